// The map screen: the map and its overlays on the left, the panels in the
// column from x 544, the bar along the bottom and the chart panel that opens
// over the lower map. Every sprite is made once per game; the panels' contents,
// the map painting and the handlers change them afterwards.
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "strategy/SLGMode.h"

namespace {
// A button on a picture of four cells (normal, hover, pressed, disabled), side
// by side unless said otherwise; the sprite remembers the picture's index.
TButtonSprite* AddButton(TSLGMode& m, std::string_view picture, int x, int y, int z, bool keyed, bool hover,
                         int cols = 4, int rows = 1) {
  // LoadImage returns the index of the first cell and the other three follow it, so the sheet's
  // cells must be in the order normal, hover, pressed, disabled.
  int first = m.LoadImage(picture, cols, rows);
  auto* b = new TButtonSprite;
  m.AddSprite(b, first, x, y, z, 255, keyed, true);
  b->HoverImage = m.Images.GetImage(first + 1);
  b->PressedImage = m.Images.GetImage(first + 2);
  b->DisabledImage = m.Images.GetImage(first + 3);
  b->HoverEffect = hover ? 1 : 0;
  return b;
}

// 0 for a sprite without a picture, so the slider's limits can still be computed.
int PictureHeight(const TModeSprite* s) { return s && s->Image ? s->Image->Height() : 0; }
}  // namespace

// Builds the sprites from back to front and connects their handlers. The order matters:
// LoadMapSources comes first because the blank tag cells are stored in MapSources, and panels come
// before the sprites placed relative to them.
void TSLGMode::BuildMapScreen() {
  LoadMapSources();
  // the map and its two overlays
  MapSprite = AddSprite(new TModeSprite, LoadImage("EuropeMap.bmp", 0, 0), 0, 0, 0, 255, true, true);
  // Drawn one level above the map at opacity 96 of 255, so the map shows through. It stays hidden
  // until ShowReachableAreas.
  OverlaySprite = AddSprite(new TModeSprite, LoadImage("EuropeMap_I.bmp", 0, 0), 0, 0, 1, 96, true, false);
  OverlaySprite->Tag = 1;
  // The overlay lies over the map and would swallow its clicks, so both get the same handlers.
  // MapClick is told which sprite was hit, because only the map itself selects an area.
  for (TModeSprite* s : {MapSprite, OverlaySprite}) {
    s->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { MapMouseDown(x, y); };
    s->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { MapMouseUp(); };
    s->OnClick = [this, s](TObject*) { MapClick(s); };
  }
  MiniMapSprite = AddSprite(new TModeSprite, LoadImage("EuropeMapMini_o.bmp", 0, 0), 0, 0, 1, 255, false, false);
  // Never shown: AreaAtScreen reads its colours to find the area under the mouse.
  ClickMap.LoadPlain("EuropeMap_C.png");
  // The same picture as MapSources->Areas, so AreaMask has the right size before the first
  // repaint.
  AreaMask.LoadFromStg("EuropeMap_I.bmp");

  // the panel column: date, area, installations
  TopPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Top.jpg", 0, 0), 544, 0, 2, 255, false, true);
  AreaPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Area.jpg", 0, 0), 544, 49, 2, 255, false, true);
  InstPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Inst.jpg", 0, 0), 544, 114, 2, 255, false, true);
  for (int k = 0; k < 5; ++k) {
    // Placed relative to the panel, 44 pixels apart: x runs from 563 for the first button to 739
    // for the fifth.
    InstButtons[k] = AddButton(*this, u8"Ic_B空き地.png"_sj, InstPanel->X + 19 + 44 * k, InstPanel->Y + 3,
                               InstPanel->Z + 1, true, true);
    // A plain position. InstOnClick opens an installation only for a tag with a kInstButtonBase
    // bit.
    InstButtons[k]->Tag = k;
    // The pointer is copied into the handler, which runs long after the loop variable is gone.
    InstButtons[k]->OnClick = [this, b = InstButtons[k]](TObject*) { InstOnClick(b); };
  }
  BuildButton = AddButton(*this, "Btn_tl000.jpg", 563, 160, 4, false, false);
  ToolButtonImage = BuildButton->ImageIndex;
  BuildButton->OnClick = [this](TObject*) { ToolBtnonClick(); };
  ProduceButton = AddButton(*this, "Btn_tl000.jpg", 599, 160, 4, false, false);

  // the troops: the panel, fifteen tags in three columns, their tools
  ButaiPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Bti_pp.jpg", 0, 0), 544, 180, 2, 255, false, true);
  for (int k = 0; k < 15; ++k) {
    // Three to a row: tag 7 is column 1, row 2, at x 632, y 308.
    ButaiTags[k] = AddButton(*this, "Pnl_ButaiTag.jpg", 550 + 82 * (k % 3), 200 + 54 * (k / 3), 3, true, true);
    // Without a kTagRowBase bit TagTroop finds no troop, so a tag that was never given a row
    // ignores clicks.
    ButaiTags[k]->Tag = k;
    ButaiTags[k]->Visible = 0;
    ButaiTags[k]->OnClick = [this, t = ButaiTags[k]](TObject*) { ButaiTagClick(t); };
    ButaiTags[k]->OnRightClick = [this, t = ButaiTags[k]](TObject*) { ButaiTagRightClick(t); };
  }
  // the blank tag, from which the tag drawing restores each tag
  TButtonSprite* first = ButaiTags[0];
  const TABitmap* cells[4] = {first->NormalImage, first->HoverImage, first->PressedImage, first->DisabledImage};
  for (int c = 0; c < 4; ++c) {
    // Copies, so that drawing on a tag's own pictures cannot change the blank ones. ButaiTagImages
    // points into MapSources, so calling LoadMapSources again would leave these pointers dangling
    // until they are set anew.
    if (cells[c]) MapSources->TagCells[c].Assign(*cells[c]);
    ButaiTagImages[c] = &MapSources->TagCells[c];
  }
  SelectAllButton = AddButton(*this, "Btn_tl000.jpg", 718, 162, 3, false, false);
  SupplyButton = AddButton(*this, "Btn_tl000.jpg", 754, 162, 3, false, false);
  RefitButton = AddButton(*this, "Btn_tl000.jpg", 682, 162, 3, false, false);
  TagListUp = AddButton(*this, "ScBtn_UP.png", 736, 475, 4, true, false);
  TagListUp->OnClick = [this](TObject*) { InstListScrollUp(); };
  TagListDown = AddButton(*this, "ScBtn_DW.png", 763, 475, 4, true, false);
  TagListDown->OnClick = [this](TObject*) { InstListScrollDown(); };
  for (TButtonSprite* b : {TagListUp, TagListDown}) b->SetEnabled(false);
  DetailPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Detail.jpg", 0, 0), 544, 490, 2, 255, false, true);

  // the bar and its buttons
  BarPanel = AddSprite(new TModeSprite, LoadImage("Pnl_Bar.jpg", 0, 0), 0, 535, 10, 255, false, true);
  MenuButton = AddButton(*this, "Btn_Menu.jpg", 7, 542, 11, false, true);
  ArmsChartButton = AddButton(*this, "Btn_Bar01.jpg", 90, 543, 11, false, true);
  ArmsChartButton->OnClick = [this](TObject*) { ShowArmsChart(); };
  ButaiChartButton = AddButton(*this, "Btn_Bar02.jpg", 147, 543, 11, false, true);
  ButaiChartButton->OnClick = [this](TObject*) { ShowButaiChart(); };
  // the phase pictures are one column of four cells
  PhaseButton = AddButton(*this, "Btn_Phase_pp.jpg", 622, 552, 11, false, true, 1, 4);
  PhaseButton->OnClick = [this](TObject*) { EndPhaseClick(); };

  // the chart panel over the lower map, hidden until a chart opens
  ChartPanel = AddSprite(new TModeSprite, LoadImage("Chrt_Arms.jpg", 0, 0), 0, 372, 9, 255, false, false);
  for (int k = 0; k < 9; ++k) {
    // Rows are 18 pixels apart below the panel's header: the first at y 399, the ninth at 543.
    TModeSprite* row = AddSprite(new TModeSprite, LoadImage("Chrt_Pnl01.png", 0, 0), ChartPanel->X + 4,
                                 ChartPanel->Y + 27 + 18 * k, 10, 255, true, false);
    row->KeyColour = clBlack;
    row->Tag = k;
    ChartRowSprites[k] = row;
    // The ninth row is drawn like the others but reacts to neither hover nor click.
    if (k < 8) {
      row->OnMouseEnter = [this, k](TObject*) { ChartRowEnter(k); };
      row->OnClick = [this, k](TObject*) { ChartRowClick(k); };
    }
  }
  // The header wants x counted from the panel's left edge, so moving the panel does not shift its
  // columns.
  ChartPanel->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int) {
    ChartHeaderClick(x - ChartPanel->X);
  };
  // One level above the rows, so the frame lies over them.
  ChartFrame = AddSprite(new TModeSprite, LoadImage("Chrt_Frm.png", 0, 0), ChartPanel->X + 4, ChartPanel->Y + 27,
                         ChartPanel->Z + 2, 255, false, false);
  ChartUpButton = AddButton(*this, "ScBtn_UP.png", 775, 398, 11, true, true);
  ChartUpButton->OnClick = [this](TObject*) { ChartScrollUp(); };
  ChartDownButton = AddButton(*this, "ScBtn_DW.png", 775, 539, 11, true, true);
  ChartDownButton->OnClick = [this](TObject*) { ChartScrollDown(); };
  // Starts directly under the up button, which must therefore exist already: a button 14 high puts
  // the slider at 412.
  ChartSlider = AddButton(*this, "ScBtn_Slider.png", 775, 398 + PictureHeight(ChartUpButton), 11, true, false);
  ChartSlider->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int y) { ChartSliderMouseDown(y); };
  ChartSlider->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ChartSliderMouseUp(); };
  ChartLine = AddSprite(new TModeSprite, LoadImage("ScBtn_Line.png", 0, 0), 785, 412, 10, 255, false, false);
  ChartCloseButton = AddButton(*this, "Btn_Close.png", 775, 372, 10, true, true);
  ChartCloseButton->OnClick = [this](TObject*) { CloseChart(); };
  // AddButton makes its sprites visible, so the chart's controls are hidden here to match their
  // panel.
  for (TModeSprite* s : {static_cast<TModeSprite*>(ChartUpButton), static_cast<TModeSprite*>(ChartDownButton),
                         static_cast<TModeSprite*>(ChartSlider), static_cast<TModeSprite*>(ChartCloseButton)})
    s->Visible = 0;
  // Top and bottom are the limits of the slider's own Y. The bottom subtracts the slider's height,
  // so at 20 pixels high it stops at 519 with its lower edge on the down button at 539.
  ChartSliderTop = ChartUpButton->Y + PictureHeight(ChartUpButton);
  ChartSliderBottom = ChartDownButton->Y - PictureHeight(ChartSlider);

  DigitStrip14 = LoadImage("Mj14.png", 0, 0);
  DigitStrip12 = LoadImage("Mj12.png", 0, 0);
  // Comes last, when all the buttons made above exist.
  WirePanelButtons();
}

// Moves map and overlay together; if one lagged, the reach would lie over the wrong areas. Must
// run after each change of MapScrollX or MapScrollY.
void TSLGMode::ApplyMapScroll() {
  for (TModeSprite* s : {MapSprite, OverlaySprite})
    if (s) {
      s->SetX(MapScrollX);
      s->SetY(MapScrollY);
    }
}

// The scroll values are the map's position on the screen, so they are subtracted: with MapScrollX
// at -300, screen x 100 is map x 400. Gives -1 outside the click map or on a colour that names no
// area.
int TSLGMode::AreaAtScreen(int x, int y) const {
  const int px = x - MapScrollX, py = y - MapScrollY;
  if (px < 0 || py < 0 || px >= ClickMap.Width() || py >= ClickMap.Height()) return -1;
  if (ClickMap.PixelFormat() != TPixelFormat::pf32bit) return -1;
  return ClickMapArea(static_cast<uint32_t>(ClickMap.GetPixelColor(px, py)), AreaCount);
}

// Also false before BuildMapScreen has made the panel.
bool TSLGMode::ChartShown() const { return ChartPanel && ChartPanel->Visible; }
