// The chart panel under the map: every arms row (the arms chart) or the
// player's troops (the troop chart) in eight rows, with scrolling, a knob,
// header sorts and row clicks.
#include "strategy/Charts.h"

#include <algorithm>
#include <cstdio>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "strategy/ButaiTag.h"
#include "strategy/CustomDlg.h"
#include "strategy/MapScroll.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"

const std::array<std::string, 5>& ButaiStatusNames() {
  static const std::array<std::string, 5> names = {u8"待機中"_sj, u8"改造中"_sj, "", u8"生産中"_sj, u8"発令済"_sj};
  return names;
}

std::string_view ChartDamageWord(int32_t strength, int32_t maxStrength) {
  if (maxStrength <= 0) return SeaTagWord(1, 1);
  // the whole percentage; from 1 % up the tag's steps of 30 give the same words,
  // and 0 % or less reads as the first step
  const int64_t percent = std::clamp<int64_t>(static_cast<int64_t>(strength) * 100 / maxStrength, 1, 1000);
  return SeaTagWord(static_cast<int32_t>(percent), 100);
}

TButaiOrdering ChartHeaderOrdering(int x) {
  static const struct {
    int from, to;
    TButaiOrdering compare;
  } columns[] = {{1, 79, CompareButaiCamp},        {81, 131, CompareButaiClass}, {133, 187, CompareButaiStatus},
                 {189, 343, CompareButaiArmsName}, {345, 467, CompareButaiArea}, {469, 519, CompareButaiStrength}};
  for (const auto& c : columns)
    if (x >= c.from && x <= c.to) return c.compare;
  return nullptr;
}

namespace {

constexpr int kShownRows = 8;

// Texts of one row, in the row picture's white font without smoothing.
struct TRowPen {
  TABitmap& pic;
  TFont font;
  char num[24];

  explicit TRowPen(TABitmap& p) : pic(p) {
    font.Height = 12;
    font.Color = clWhite;
  }
  void Text(int x, std::string_view s) { DrawTextSolid(pic, x, 2, font, s); }
  void Number(int x, const char* format, int64_t v) {
    std::snprintf(num, sizeof num, format, static_cast<long long>(v));
    Text(x, num);
  }
};

void DrawArmsRow(TABitmap& pic, int e) {
  const ArmsRow& a = ArmsData[static_cast<std::size_t>(e)];
  TRowPen pen(pic);
  pen.Number(4, "%.3lld", e);
  pen.Text(48, ArmsClassName(a.Class));
  pen.Text(100, UnescapeCsvText(a.Name.View()));
  if (a.DevState == 0)
    pen.Number(288, "%6lld", a.DevCost);
  else if (a.DevState == 1)
    pen.Text(288, u8"開発済"_sj);
  else if (a.DevState == 2)
    pen.Text(288, u8"開発中"_sj);
  pen.Number(353, "%6lld", a.PriceMoney);
  pen.Number(425, "%6lld", a.PriceIndus);
  pen.Number(472, "%2lld", a.MoveRange);
  const int32_t values[] = {a.Defence, a.Evasion, a.AttackAir, a.AttackLand, a.AttackInst, a.AttackShip, a.AttackSub};
  int x = 510;
  for (int32_t v : values) {
    pen.Number(x, "%3lld", v);
    x += x == 510 ? 26 : 32;
  }
  if (a.Domain == kDomainSea)
    pen.Text(728, "  1");
  else
    pen.Number(728, "%3lld", a.FullStrength);
}

void DrawButaiRow(TABitmap& pic, const TButai& t) {
  TRowPen pen(pic);
  pen.Text(6, t.Camp ? t.Camp->Name() : std::string_view(kUnaffiliatedName()));
  if (t.Arms) pen.Text(86, ArmsClassName(t.Class()));
  const auto& status = ButaiStatusNames();
  if (t.Rec.Status >= 0 && t.Rec.Status < static_cast<int32_t>(status.size()))
    pen.Text(138, status[static_cast<std::size_t>(t.Rec.Status)]);
  if (t.Arms) pen.Text(194, UnescapeCsvText(t.Arms->Name.View()));
  pen.Text(348, t.Area ? t.Area->Name() : t.Rec.AreaName.View());
  if (t.Arms && t.Domain() == kDomainSea)
    pen.Text(476, ChartDamageWord(t.Rec.Strength, t.Rec.MaxStrength));
  else
    pen.Number(476, "%3lld", t.Rec.Strength);
}

}  // namespace

void TSLGMode::PlaceChartKnob() {
  if (!ChartSlider) return;
  const int32_t rows = ChartRows();
  int32_t y = ChartSliderTop;
  // the product in integers, the division in floating point
  if (rows > kShownRows)
    y += static_cast<int32_t>(
        Round(static_cast<double>((ChartSliderBottom - ChartSliderTop) * ChartFirstRow) / (rows - kShownRows)));
  ChartSlider->SetY(y);
  if (Screen) Screen->Dirty = 1;
}

void TSLGMode::DrawChart() {
  const int32_t n = ChartRows();
  const char* picture = ChartType == 0 ? "Chrt_Pnl01.png" : "Chrt_Pnl02.png";
  for (int i = 0; i <= kShownRows; ++i) {
    TModeSprite* row = ChartRowSprites[i];
    if (!row) continue;
    ReloadSprite(row, picture, row->X, row->Y, -1, 255, true, true);
    // a row past the end of the list, and the always empty ninth, stand for no entry
    row->Tag = -1;
    const int e = ChartFirstRow + i;
    if (i == kShownRows || e < 0 || e >= n || !row->Image) continue;
    if (ChartType == 0)
      DrawArmsRow(*row->Image, e);
    else if (const TButai* t = ChartList[e])
      DrawButaiRow(*row->Image, *t);
    row->Tag = e;
  }
}

// The panel and highlight of a chart, its scroll controls at controlsX.
void TSLGMode::OpenChart(int type, std::string_view panel, std::string_view frame, int controlsX) {
  PlaySE(102);
  ReloadSprite(ChartPanel, panel, ChartPanel->X, ChartPanel->Y, -1, 255, false, true);
  ReloadSprite(ChartFrame, frame, ChartFrame->X, ChartFrame->Y, -1, 255, false, false);
  for (TButtonSprite* b : {ChartUpButton, ChartDownButton, ChartSlider, ChartCloseButton}) {
    b->SetX(controlsX);
    b->SetVisible(true);
  }
  ChartLine->SetX(ChartUpButton->X + 10);
  ChartLine->SetVisible(true);
  ChartFirstRow = 0;
  ChartType = type;
}

void TSLGMode::ShowArmsChart() {
  OpenChart(0, "Chrt_Arms.jpg", "Chrt_Frm.png", 775);
  // sorted by the header, though this chart does not show it
  ChartList.Items = ButaiList.Items;
  PlaceChartKnob();
  DrawChart();
}

void TSLGMode::ShowButaiChart() {
  OpenChart(1, "Chrt_Butai.jpg", "Chrt_Frm2.png", 520);
  ChartList.Clear();
  for (TButai* b : ButaiList)
    if (b->Camp == PlayerCamp) ChartList.Add(b);
  PlaceChartKnob();
  DrawChart();
}

void TSLGMode::CloseChart() {
  for (TModeSprite* s :
       {ChartPanel, static_cast<TModeSprite*>(ChartUpButton), static_cast<TModeSprite*>(ChartDownButton),
        static_cast<TModeSprite*>(ChartSlider), ChartLine, static_cast<TModeSprite*>(ChartCloseButton), ChartFrame})
    if (s) s->SetVisible(false);
  for (TModeSprite* row : ChartRowSprites)
    if (row) row->SetVisible(false);
  ChartFirstRow = 0;
  // a knob still held must not draw the rows of a closed chart on its release
  ChartSliderDragging = 0;
  if (ChartSlider) ChartSlider->SetY(ChartSliderTop);
  // the map reaches the bottom of the screen again
  const TABitmap* map = MapSprite ? MapSprite->Image : nullptr;
  if (map && MapScrollY < 600 - map->Height()) MapScrollY = 600 - map->Height();
  ApplyMapScroll();
  if (Screen) Screen->Dirty = 1;
}

void TSLGMode::ChartScrollUp() {
  ChartFirstRow = std::max(ChartFirstRow - 1, 0);
  PlaySE(124);
  PlaceChartKnob();
  DrawChart();
}

void TSLGMode::ChartScrollDown() {
  PlaySE(124);
  if (ChartFirstRow + kShownRows < ChartRows()) ++ChartFirstRow;
  PlaceChartKnob();
  DrawChart();
}

void TSLGMode::ChartRowEnter(int row) {
  if (!ChartFrame || row < 0 || row >= kShownRows || !ChartRowSprites[row]) return;
  ChartFrame->SetY(ChartRowSprites[row]->Y);
  ChartFrame->SetVisible(true);
}

void TSLGMode::ChartRowClick(int row) {
  if (row < 0 || row >= kShownRows || !ChartRowSprites[row]) return;
  const int e = ChartRowSprites[row]->Tag;
  if (e < 0 || e >= ChartRows()) return;  // a row that shows no entry
  if (ChartType == 0) {
    OpenArmsDetail(e);
    // the sheet hands back nothing the strategy mode acts on
    if (Form && Form->Current != this) ModeState = -1;
    return;
  }
  const TButai* t = ChartList[e];
  const TInst* inst = t ? t->Inst : nullptr;
  const TArea* area = inst && inst->Area ? inst->Area : (t ? t->Area : nullptr);
  if (!area || !area->Row) return;
  AreaCentreScroll(*area->Row, MapScrollX, MapScrollY);
  ClampMapScroll();  // with the chart still open
  ApplyMapScroll();
  if (Screen) Screen->Dirty = 1;
  SelectInst(area->Index, inst ? inst->SlotIndex : 0);
}

void TSLGMode::ChartSliderMouseDown(int y) {
  SliderGrabY = y;
  ChartSliderDragging = 1;
}

// The knob is a button: its release runs the press again, so this never comes
// before the strategy mode's mouse-up, which ends the drag and draws the chart.
void TSLGMode::ChartSliderMouseUp() { ChartSliderDragging = 0; }

void TSLGMode::ChartHeaderClick(int x) {
  TButaiOrdering compare = ChartHeaderOrdering(x);
  if (!compare) return;
  ChartList.Sort(compare);
  DrawChart();
}

void TSLGMode::ForgetButai(TButai* butai) {
  if (ChartList.Contains(butai)) {
    ChartList.RemoveAll(butai);
    // until then its rows name no entry: a click must not find the troop after it
    for (TModeSprite* row : ChartRowSprites)
      if (row) row->Tag = -1;
    // a shorter list still fills the window, with the knob on its track
    ChartFirstRow = std::clamp(ChartFirstRow, 0, std::max(ChartRows() - kShownRows, 0));
    PlaceChartKnob();
    ChartRedraw = 1;
  }
  // the refit dialog over the map must not start a troop that is gone
  for (TMode* m : OwnedModes())
    if (auto* refit = dynamic_cast<TCustomDlgMode*>(m); refit && refit->Troop == butai) refit->Troop = nullptr;
  TSLGState::ForgetButai(butai);
}
