// The map screen as far as the phase machine needs it: the map, the troop
// panel, the bar with its four buttons and the chart panel. The panels'
// contents, the map painting and the chart commands come with the map screen;
// until then they draw nothing.
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "strategy/SLGMode.h"

namespace {
// A four-cell button picture: normal, hover, pressed, disabled; side by side
// unless said otherwise.
TButtonSprite* AddButton(TSLGMode& m, std::string_view picture, int x, int y, int z, int cols = 4, int rows = 1) {
  int first = m.LoadImage(picture, cols, rows);
  auto* b = new TButtonSprite;
  m.AddSprite(b, first, x, y, z, 255, false, true);
  b->HoverImage = m.Images.GetImage(first + 1);
  b->PressedImage = m.Images.GetImage(first + 2);
  b->DisabledImage = m.Images.GetImage(first + 3);
  b->HoverEffect = 1;
  return b;
}
}  // namespace

void TSLGMode::BuildMapScreen() {
  MapSprite = AddSprite(new TModeSprite, LoadImage("EuropeMap.bmp", 0, 0), 0, 0, 0, 255, true, true);
  OverlaySprite = AddSprite(new TModeSprite, LoadImage("EuropeMap_I.bmp", 0, 0), 0, 0, 1, 96, true, false);
  OverlaySprite->Tag = 1;
  ButaiPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Bti_pp.jpg", 0, 0), 544, 180, 2, 255, false, true);
  AddSprite(new TModeSprite, LoadImage("Pnl_Bar.jpg", 0, 0), 0, 535, 10, 255, false, true);
  MenuButton = AddButton(*this, "Btn_Menu.jpg", 7, 542, 11);
  ArmsChartButton = AddButton(*this, "Btn_Bar01.jpg", 90, 543, 11);
  ArmsChartButton->OnClick = [this](TObject*) { ShowArmsChart(); };
  ButaiChartButton = AddButton(*this, "Btn_Bar02.jpg", 147, 543, 11);
  ButaiChartButton->OnClick = [this](TObject*) { ShowButaiChart(); };
  // the phase pictures are one column of four cells
  PhaseButton = AddButton(*this, "Btn_Phase_pp.jpg", 622, 552, 11, 1, 4);
  PhaseButton->OnClick = [this](TObject*) { EndPhaseClick(); };
  ChartPanel = AddSprite(new TModeSprite, LoadImage("Chrt_Arms.jpg", 0, 0), 0, 372, 9, 255, false, false);
}

void TSLGMode::ApplyMapScroll() {
  for (TModeSprite* s : {MapSprite, OverlaySprite})
    if (s) {
      s->SetX(MapScrollX);
      s->SetY(MapScrollY);
    }
}

void TSLGMode::SelectInst(int areaIndex, int slot) {
  SelArea = AreaAt(areaIndex);
  SelInst = SelArea && slot >= 0 && slot < kSlotCount ? SelArea->Slots[slot] : nullptr;
}

bool TSLGMode::ChartShown() const { return ChartPanel && ChartPanel->Visible; }

void TSLGMode::DrawMap() {}
void TSLGMode::ShowThinkingArea(int) {}
void TSLGMode::DrawStatusBar() {}
void TSLGMode::DisplayInstDetail(int, int) {}
void TSLGMode::DisplayButaiDetail(TSLGObj*) {}
void TSLGMode::DrawChart() {}
void TSLGMode::ShowArmsChart() {}
void TSLGMode::ShowButaiChart() {}
void TSLGMode::CloseChart() {}
void TSLGMode::ChartScrollUp() {}
void TSLGMode::ChartScrollDown() {}
void TSLGMode::InstListScrollUp() {}
void TSLGMode::InstListScrollDown() {}
void TSLGMode::SelectAllToggle() {}
void TSLGMode::SupplySelected() {}
