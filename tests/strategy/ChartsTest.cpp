// The arms and troop charts under the map of the sample game, driven by
// injected mouse and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "strategy/ArmsDetailDlg.h"
#include "strategy/Charts.h"

namespace {

struct ChartGame : BasicSampleStrategy<SeForm> {
  TSLGMode* s = nullptr;
  bool Start() {
    if (!FirstTurn()) return false;
    s = Slg();
    return s != nullptr;
  }
  void Move(int x, int y) {
    h->Mouse(TInputEvent::MouseMove, x, y);
    h->Frames(1);  // the hover follows at the frame
  }
  void Click(int x, int y) {
    Move(x, y);
    h->Mouse(TInputEvent::MouseDown, x, y);
    h->Mouse(TInputEvent::MouseUp, x, y);
    h->Frames(1);
  }
  void ClickRow(int row) { Click(40, s->ChartRowSprites[row]->Y + 9); }
  // The troop chart over the given troops, as if they were the player's.
  void ChartOf(std::vector<TButai*> troops) {
    if (s->ChartShown()) s->CloseChart();
    h->Key('X');
    h->Frames(1);
    EXPECT_TRUE(s->ChartShown());
    s->ChartList.Items = std::move(troops);
    s->DrawChart();
  }
  std::vector<TButai*> Troops(int n) {
    std::vector<TButai*> v(s->ButaiList.begin(), s->ButaiList.end());
    v.resize(static_cast<std::size_t>(std::min<int>(n, static_cast<int>(v.size()))));
    return v;
  }
};

bool SamePixels(const TABitmap& a, const TABitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row32(y), b.Row32(y), static_cast<std::size_t>(a.Width()) * 4) != 0) return false;
  return true;
}

}  // namespace

TEST(ChartWords, HeaderRangesAndDamageWords) {
  const struct {
    int x;
    TButaiOrdering compare;
  } header[] = {{0, nullptr},
                {1, CompareButaiCamp},
                {79, CompareButaiCamp},
                {80, nullptr},
                {81, CompareButaiClass},
                {131, CompareButaiClass},
                {132, nullptr},
                {133, CompareButaiStatus},
                {187, CompareButaiStatus},
                {188, nullptr},
                {189, CompareButaiArmsName},
                {343, CompareButaiArmsName},
                {344, nullptr},
                {345, CompareButaiArea},
                {467, CompareButaiArea},
                {468, nullptr},
                {469, CompareButaiStrength},
                {519, CompareButaiStrength},
                {520, nullptr},
                {790, nullptr},
                {-3, nullptr}};
  for (const auto& c : header) EXPECT_EQ(ChartHeaderOrdering(c.x), c.compare) << "x " << c.x;

  const struct {
    int32_t strength, max;
    const char* word;
  } words[] = {{100, 100, " "},      {91, 100, " "},          {90, 100, "小破"}, {61, 100, "小破"}, {60, 100, "中破"},
               {31, 100, "中破"},    {30, 100, "大破"},       {1, 100, "大破"},  {0, 100, "大破"},  {-4, 100, "大破"},
               {62, 200, "中破"},    {61, 200, "大破"},       {150, 100, " "},   {5, 0, " "},       {0, 0, " "},
               {2147483647, 1, " "}, {-2147483647, 1, "大破"}};
  for (const auto& c : words)
    EXPECT_EQ(ChartDamageWord(c.strength, c.max), Utf8ToSjis(c.word)) << c.strength << "/" << c.max;
}

TEST(Charts, TroopChartRowsScrollSortAndTheEmptyRows) {
  ChartGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  g.h->form->se.clear();
  g.h->Key('X');
  g.h->Frames(1);
  ASSERT_TRUE(s->ChartShown());
  EXPECT_EQ(s->ChartType, 1);
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  const int mine = static_cast<int>(
      std::count_if(s->ButaiList.begin(), s->ButaiList.end(), [](const TButai* b) { return b->Camp == PlayerCamp; }));
  ASSERT_EQ(s->ChartList.Count(), mine);
  ASSERT_GT(mine, 8) << "the sample side has a list that scrolls";
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->ChartRowSprites[i]->Tag, i);
  EXPECT_EQ(s->ChartRowSprites[8]->Tag, -1) << "the ninth row is always empty";
  EXPECT_EQ(s->ChartSlider->X, 520);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);

  // the mouse over a row moves the highlight onto it
  g.Move(60, s->ChartRowSprites[3]->Y + 9);
  EXPECT_TRUE(s->ChartFrame->Visible);
  EXPECT_EQ(s->ChartFrame->Y, s->ChartRowSprites[3]->Y);

  // scrolling: the sound even at the ends, the knob by the first row
  g.h->form->se.clear();
  s->ChartScrollUp();
  EXPECT_EQ(s->ChartFirstRow, 0);
  for (int i = 0; i < mine + 3; ++i) s->ChartScrollDown();
  EXPECT_EQ(s->ChartFirstRow, mine - 8);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderBottom);
  EXPECT_EQ(g.h->form->se, std::vector<int>(static_cast<std::size_t>(mine + 4), 124));
  EXPECT_EQ(s->ChartRowSprites[0]->Tag, mine - 8);

  // a release on the header's strength column sorts by strength, keeping the first row
  s->ChartList[0]->Rec.Strength = 1;
  g.Click(490, 380);
  EXPECT_TRUE(std::is_sorted(s->ChartList.begin(), s->ChartList.end(),
                             [](const TButai* a, const TButai* b) { return a->Rec.Strength < b->Rec.Strength; }));
  EXPECT_EQ(s->ChartFirstRow, mine - 8);
  // and on the area column by area index; the gap between columns sorts nothing
  g.Click(400, 380);
  EXPECT_TRUE(std::is_sorted(s->ChartList.begin(), s->ChartList.end(),
                             [](const TButai* a, const TButai* b) { return a->Area->Index < b->Area->Index; }));
  const std::vector<TButai*> before = s->ChartList.Items;
  g.Click(468, 380);
  EXPECT_EQ(s->ChartList.Items, before);

  // three troops: rows 0 to 2 show them, the rest the empty row and carry no entry
  g.ChartOf(g.Troops(3));
  const TABitmap& empty = *s->ChartRowSprites[8]->Image;
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(s->ChartRowSprites[i]->Visible);
    EXPECT_EQ(s->ChartRowSprites[i]->Tag, i < 3 ? i : -1) << "row " << i;
    EXPECT_EQ(SamePixels(*s->ChartRowSprites[i]->Image, empty), i >= 3) << "row " << i;
  }
  const TArea* area = s->SelArea;
  const int sx = s->MapScrollX, sy = s->MapScrollY;
  g.ClickRow(5);
  EXPECT_EQ(s->SelArea, area);
  EXPECT_EQ(s->MapScrollX, sx);
  EXPECT_EQ(s->MapScrollY, sy);

  // a troop that goes leaves the chart too
  TButai* gone = s->ChartList[1];
  s->RemoveButai(gone);
  EXPECT_EQ(s->ChartList.Count(), 2);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s->ChartRowSprites[i]->Tag, -1);
  g.h->Frames(1);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(s->ChartRowSprites[i]->Tag, i < 2 ? i : -1) << "drawn again";
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "chart_troops_short.png", g.h->form->Screen.Buffer));
}

TEST(Charts, RowClickCentresTheMapOnTheTroopClampedWithTheChartOpen) {
  ChartGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  // one troop of each of the four extreme areas, by label position
  std::vector<TButai*> picks;
  auto pick = [&](auto better) {
    TButai* best = nullptr;
    for (TButai* b : s->ButaiList)
      if (b->Inst && b->Inst->Area && (!best || better(b->Inst->Area->Row, best->Inst->Area->Row))) best = b;
    picks.push_back(best);
  };
  pick([](const AreaRow* a, const AreaRow* b) { return a->LabelX < b->LabelX; });
  pick([](const AreaRow* a, const AreaRow* b) { return a->LabelX > b->LabelX; });
  pick([](const AreaRow* a, const AreaRow* b) { return a->LabelY < b->LabelY; });
  pick([](const AreaRow* a, const AreaRow* b) { return a->LabelY > b->LabelY; });
  g.ChartOf(picks);
  const int w = s->MapSprite->Image->Width(), h = s->MapSprite->Image->Height();
  bool clampedX = false, clampedY = false;
  for (int i = 0; i < 4; ++i) {
    const TInst* inst = picks[static_cast<std::size_t>(i)]->Inst;
    const AreaRow& row = *inst->Area->Row;
    g.ClickRow(i);
    const int x = std::clamp(280 - row.LabelX, 544 - w, 0), y = std::clamp(204 - row.LabelY, 563 - h - 192, 0);
    clampedX |= x != 280 - row.LabelX;
    clampedY |= y != 204 - row.LabelY;
    EXPECT_EQ(s->MapScrollX, x) << "row " << i;
    EXPECT_EQ(s->MapScrollY, y) << "row " << i;
    EXPECT_EQ(s->MapSprite->X, x);
    EXPECT_EQ(s->OverlaySprite->Y, y);
    EXPECT_EQ(s->SelArea, inst->Area);
    EXPECT_EQ(s->SelInst, inst);
  }
  EXPECT_TRUE(clampedX && clampedY) << "the picks reach the map's edges";
  // closing the chart brings the map down to the bottom of the screen again
  s->MapScrollY = 563 - h - 192;
  s->ApplyMapScroll();
  s->CloseChart();
  EXPECT_EQ(s->MapScrollY, 600 - h);
  EXPECT_EQ(s->MapSprite->Y, 600 - h);
  EXPECT_FALSE(s->ChartShown());
  for (TModeSprite* r : s->ChartRowSprites) EXPECT_FALSE(r->Visible);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
}

// The knob dragged through the real event path: the knob's release runs its
// press again, and the strategy mode's mouse-up snaps and draws.
TEST(Charts, KnobDragScrollsTheArmsChartAndAChartOfEightStays) {
  ChartGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  g.h->Key('Z');
  g.h->Frames(1);
  ASSERT_TRUE(s->ChartShown());
  EXPECT_EQ(s->ChartType, 0);
  EXPECT_EQ(s->ChartSlider->X, 775);
  EXPECT_EQ(s->ChartRowSprites[7]->Tag, 7);
  auto drag = [&](int dy) {
    const int x = s->ChartSlider->X + 5, y = s->ChartSlider->Y + 5;
    g.Move(x, y);
    g.h->Mouse(TInputEvent::MouseDown, x, y);
    g.h->Mouse(TInputEvent::MouseMove, x, y + dy);
    g.h->Mouse(TInputEvent::MouseUp, x, y + dy);
    g.h->Frames(1);
  };
  drag(400);
  EXPECT_EQ(s->ChartFirstRow, ArmsCount - 8);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderBottom);
  EXPECT_EQ(s->ChartRowSprites[0]->Tag, ArmsCount - 8) << "the release drew the chart";
  EXPECT_FALSE(s->ChartSliderDragging);
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "chart_arms_end.png", g.h->form->Screen.Buffer));

  // a row of the arms chart opens the arms sheet of the row it shows, silently
  g.h->form->se.clear();
  g.ClickRow(2);
  auto* sheet = dynamic_cast<TArmsDetailDlgMode*>(g.Current());
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Arms, ArmsCount - 6);
  EXPECT_TRUE(g.h->form->se.empty());
  g.h->Mouse(TInputEvent::MouseDown, 700, 560, mbRight);
  g.h->Mouse(TInputEvent::MouseUp, 700, 560, mbRight);
  g.h->Frames(2);
  ASSERT_EQ(g.Current(), s);

  // the troop chart's button over the scrolled arms chart starts it at the top
  g.Click(s->ButaiChartButton->X + 10, s->ButaiChartButton->Y + 10);
  EXPECT_EQ(s->ChartType, 1);
  EXPECT_EQ(s->ChartFirstRow, 0);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
  EXPECT_EQ(s->ChartRowSprites[0]->Tag, 0);

  // a troop chart of exactly eight rows does not scroll: the knob stays at the top
  g.h->Key('Z');  // closes the chart
  g.h->Frames(1);
  EXPECT_FALSE(s->ChartShown());
  g.ChartOf(g.Troops(8));
  s->PlaceChartKnob();
  s->ChartScrollDown();
  EXPECT_EQ(s->ChartFirstRow, 0);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
  drag(60);
  EXPECT_EQ(s->ChartFirstRow, 0);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
  EXPECT_EQ(s->ChartRowSprites[7]->Tag, 7);

  // closed while the knob is held, the chart stays closed on the release
  const int x = s->ChartSlider->X + 5, y = s->ChartSlider->Y + 5;
  g.Move(x, y);
  g.h->Mouse(TInputEvent::MouseDown, x, y);
  g.h->Key('X');
  g.h->Frames(1);
  g.h->Mouse(TInputEvent::MouseUp, x, y);
  g.h->Frames(1);
  EXPECT_FALSE(s->ChartShown());
  for (TModeSprite* r : s->ChartRowSprites) EXPECT_FALSE(r->Visible);
}

TEST(Charts, TroopChartOverTheMapScreenshot) {
  ChartGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  // a damaged ship among the rows, so the damage word shows
  for (TButai* b : s->ButaiList)
    if (b->Camp == PlayerCamp && b->Domain() == kDomainSea) {
      b->Rec.Strength = std::max(1, b->Rec.MaxStrength * 3 / 10);
      break;
    }
  g.h->Key('X');
  g.h->Frames(1);
  g.Move(60, s->ChartRowSprites[2]->Y + 9);
  g.h->Frames(2);
  EXPECT_TRUE(s->ChartFrame->Visible);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "chart_troops.png", g.h->form->Screen.Buffer));
}

// Troops that go while the chart is scrolled to its end: the rows still show
// a full window and the knob stays on its track.
TEST(Charts, TroopsGoingFromAScrolledChartPullItsFirstRowBack) {
  ChartGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  g.ChartOf(g.Troops(12));
  for (int i = 0; i < 4; ++i) s->ChartScrollDown();
  ASSERT_EQ(s->ChartFirstRow, 4);
  for (int i = 0; i < 3; ++i) s->RemoveButai(s->ChartList.Last());
  g.h->Frames(1);
  EXPECT_EQ(s->ChartFirstRow, 1);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderBottom);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->ChartRowSprites[i]->Tag, i + 1) << "row " << i;
  s->ChartScrollUp();
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
  // down to no troops at all: nothing to show, the knob at the top
  s->ChartScrollDown();
  while (!s->ChartList.Empty()) s->RemoveButai(s->ChartList.Last());
  g.h->Frames(1);
  EXPECT_EQ(s->ChartFirstRow, 0);
  EXPECT_EQ(s->ChartSlider->Y, s->ChartSliderTop);
  for (TModeSprite* r : s->ChartRowSprites) EXPECT_EQ(r->Tag, -1);
}
