// The development dialog and the arms sheet over the map of a new game on the
// sample scenario, opened as the laboratory's button and the arms chart's rows
// open them, with injected clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"
#include "strategy/ArmsDetailDlg.h"
#include "strategy/DevelopDlg.h"

namespace {

int Arms(const char* utf8) { return ArmsIndexByName(Utf8ToSjis(utf8)); }

TStgBitmap Fresh(const std::string& name) {
  TStgBitmap b;
  b.LoadFromStg(name);
  return b;
}

// Pixels of a rectangle where the picture differs from its fresh copy.
int Changed(const TABitmap& a, const TABitmap& fresh, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1 && y < a.Height(); ++y)
    for (int x = x0; x < x1 && x < a.Width(); ++x)
      if ((a.Row32(y)[x] & 0xFFFFFF) != (fresh.Row32(y)[x] & 0xFFFFFF)) ++n;
  return n;
}

// Reddish pixels (the red digit strip) in a rectangle.
int Reddish(const TABitmap& a, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint8_t r, g, b;
      a.GetPixelRGB(x, y, r, g, b);
      if (r > 180 && g < 140 && b < 140) ++n;
    }
  return n;
}

class DevelopDlgTest : public ::testing::Test {
 protected:
  BasicSampleStrategy<SeForm> g;
  TSLGMode* s = nullptr;
  TInst* lab = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.FirstTurn());
    s = g.Slg();
    // the player's laboratory
    for (int i = 0; i < AreaCount && !lab; ++i)
      if (TArea* a = s->AreaAt(i); a && a->Owner == PlayerCamp)
        for (TInst* inst : a->Slots)
          if (inst && inst->Info.TypeName.View() == Utf8ToSjis("研究所")) lab = inst;
    ASSERT_NE(lab, nullptr);
    g.h->form->se.clear();
  }

  TDevelopDlgMode* OpenDevelop() {
    s->SelectInst(lab->AreaIndex, lab->SlotIndex);
    s->OpenDevelopDlg();
    g.h->Frames(1);
    return dynamic_cast<TDevelopDlgMode*>(g.Current());
  }
  TDevelopDlgMode* Dialog() const { return dynamic_cast<TDevelopDlgMode*>(g.Current()); }
  void Click(const TModeSprite* sp, TMouseButton b = mbLeft) { ClickAt(sp->X + 10, sp->Y + 10, b); }
  void ClickAt(int x, int y, TMouseButton b = mbLeft) {
    g.h->Mouse(TInputEvent::MouseMove, x, y);
    g.h->Frames(1);
    g.h->Mouse(TInputEvent::MouseDown, x, y, b);
    g.h->Mouse(TInputEvent::MouseUp, x, y, b);
    g.h->Frames(1);
  }
  // The list row that shows arms a, scrolling down to it; none when it is not listed.
  TButtonSprite* RowOf(TDevelopDlgMode* d, int a) {
    for (int turn = 0; turn < 60; ++turn) {
      for (TButtonSprite* r : d->RowSprites)
        if (r->Tag == a) return r;
      if (d->Bar.First + TDevelopDlgMode::kRows >= static_cast<int>(d->Candidates.size())) return nullptr;
      Click(d->Bar.DownButton);
    }
    return nullptr;
  }
};

// Which arms the laboratory may start: locked, of the camp, with the
// prerequisite none or developed; names of no row, "-1" and the empty last
// entry add nothing.
TEST_F(DevelopDlgTest, CandidatesFollowPrerequisiteCampAndState) {
  CampRow& camp = *PlayerCamp->Row;
  auto listed = [&](int a) {
    std::vector<int> c = DevelopCandidates(camp);
    return std::find(c.begin(), c.end(), a) != c.end();
  };
  const int mech = Arms("装甲擲弾兵師団"), pz3j = Arms("3号戦車J型"), pz3e = Arms("3号戦車E型");
  const int fw190 = Arms("Fw190A"), bf109f = Arms("Bf109F"), britInf = Arms("英歩兵師団");
  ASSERT_GE(std::min({mech, pz3j, pz3e, fw190, bf109f, britInf}), 0);
  EXPECT_TRUE(listed(mech)) << "no prerequisite";
  EXPECT_TRUE(listed(pz3j)) << "prerequisite developed";
  EXPECT_FALSE(listed(pz3e)) << "developed already";
  EXPECT_FALSE(listed(fw190)) << "prerequisite locked";
  ArmsData[bf109f].DevState = kDevRunning;
  EXPECT_FALSE(listed(bf109f)) << "being developed";
  EXPECT_FALSE(listed(fw190)) << "prerequisite being developed";
  ArmsData[bf109f].DevState = kDevDone;
  EXPECT_TRUE(listed(fw190)) << "prerequisite developed now";
  // another camp's arms in this camp's list
  ArmsData[britInf].DevState = kDevLocked;
  camp.Product[40].Assign(ArmsData[britInf].Name.View());
  EXPECT_FALSE(listed(britInf));
  // a prerequisite that names no row
  ArmsData[mech].Prerequisite.Assign("nothing");
  EXPECT_FALSE(listed(mech));
  ArmsData[mech].Prerequisite.Assign("-1");
  // every listed row once per entry, in the list's order; "-1" and empty entries are skipped
  camp.Product[41].Assign("-1");
  camp.Product[42].Assign("");
  camp.Product[kProductCount - 1].Assign("");
  std::vector<int> c = DevelopCandidates(camp);
  std::vector<int> order;
  for (const TName32& e : camp.Product)
    if (int a = ArmsIndexByName(e.View()); a >= 0 && std::count(c.begin(), c.end(), a)) order.push_back(a);
  EXPECT_EQ(c, order);
}

// The chart of an arms: successors in table order without its refit targets
// and at most five, the refit targets by their slot, the predecessor.
TEST_F(DevelopDlgTest, EvolutionChartOfAnArms) {
  const int f2 = Arms("4号戦車F2型");
  TEvolution e = EvolutionOf(f2);
  // the Panther names F2 as its prerequisite but is one of F2's refit targets
  EXPECT_EQ(e.SuccessorCount, 1);
  EXPECT_EQ(e.Successors[0], Arms("ティーガー"));
  EXPECT_EQ(e.RefitTargets, (std::array<int, 5>{Arms("パンター"), Arms("4号駆逐戦車"), -1, -1, -1}));
  EXPECT_EQ(e.Predecessor, Arms("4号戦車D型"));
  EXPECT_EQ(EvolutionOf(Arms("装甲擲弾兵師団")).Predecessor, -1);

  // seven rows name the infantry as their prerequisite; one of them is also a refit target
  const int inf = Arms("歩兵師団");
  std::vector<int> rows;
  for (int r = 0; r < ArmsCount && rows.size() < 7; ++r)
    if (r != inf && ArmsData[r].CampName.View() == Utf8ToSjis("イギリス")) rows.push_back(r);
  ASSERT_EQ(rows.size(), 7u);
  for (int r : rows) ArmsData[r].Prerequisite.Assign(ArmsData[inf].Name.View());
  ArmsData[inf].RefitTarget[1].Assign(ArmsData[rows[1]].Name.View());
  e = EvolutionOf(inf);
  EXPECT_EQ(e.SuccessorCount, 5);
  std::vector<int> want{rows[0], rows[2], rows[3], rows[4], rows[5]};
  EXPECT_EQ(std::vector<int>(e.Successors.begin(), e.Successors.end()), want);
  EXPECT_EQ(e.RefitTargets[1], rows[1]);
  EXPECT_EQ(e.RefitTargets[2], -1);
  EXPECT_EQ(EvolutionOf(-1).SuccessorCount, 0);
  EXPECT_EQ(EvolutionOf(ArmsCount).Predecessor, -1);
}

// Opened as the laboratory's button opens it: the hint goes, sound 102, the
// strategy mode waits; a row shows the sheet and the chart; the start
// develops in the laboratory and hands back 0x70000.
TEST_F(DevelopDlgTest, StartADevelopmentInTheLaboratory) {
  g.h->form->HintSprite->SetVisible(true);
  TDevelopDlgMode* d = OpenDevelop();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name, "DevelopDlgMode");
  EXPECT_EQ(d->State, 2);
  EXPECT_EQ(s->ModeState, -1);
  EXPECT_FALSE(g.h->form->HintSprite->Visible);
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  EXPECT_EQ(d->Candidates, DevelopCandidates(*PlayerCamp->Row));
  ASSERT_GT(d->Candidates.size(), 9u) << "the sample list scrolls";
  for (int i = 0; i < TDevelopDlgMode::kRows; ++i) EXPECT_EQ(d->RowSprites[i]->Tag, d->Candidates[i]);
  EXPECT_FALSE(d->StartButton->Enabled);

  const int f2 = Arms("4号戦車F2型");
  TButtonSprite* row = RowOf(d, f2);
  ASSERT_NE(row, nullptr);
  g.h->form->se.clear();
  Click(row);
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  EXPECT_TRUE(d->StartButton->Enabled);
  EXPECT_EQ(d->StartButton->Tag, f2);
  // the chart: one successor, two refit targets, the predecessor, each its halved icon
  EXPECT_TRUE(d->SuccessorIcons[0]->Visible);
  for (int k = 1; k < 5; ++k) EXPECT_FALSE(d->SuccessorIcons[k]->Visible) << k;
  EXPECT_TRUE(d->RefitIcons[0]->Visible && d->RefitIcons[1]->Visible);
  EXPECT_FALSE(d->RefitIcons[2]->Visible);
  EXPECT_TRUE(d->PredecessorIcon->Visible);
  TStgBitmap tiger = Fresh("Ic_A" + std::string(ArmsData[Arms("ティーガー")].PictureKey.View()) + ".png");
  const TABitmap& cell = *d->SuccessorIcons[0]->Image;
  ASSERT_EQ(cell.Width(), tiger.Width() / 8);
  ASSERT_EQ(cell.Height(), tiger.Height() / 2);
  EXPECT_EQ(cell.Row32(5)[7], tiger.Row32(10)[14]);
  // with a predecessor the values are compared ("old => new") from x 88; the costs stay white
  const TStgBitmap sheet = Fresh("Dlg_ArmsDetail.jpg");
  EXPECT_GT(Changed(*d->Sheet->Image, sheet, 88, 171, 120, 185), 0);
  // the difference stands in brackets, which the digit strips do not hold
  for (int y = 171; y <= 297; y += 18) {
    EXPECT_GT(Changed(*d->Sheet->Image, sheet, 88 + 80, y, 88 + 92, y + 14), 0) << "( at " << y;
    EXPECT_GT(Changed(*d->Sheet->Image, sheet, 88 + 124, y, 88 + 136, y + 14), 0) << ") at " << y;
  }
  EXPECT_EQ(Reddish(*d->Sheet->Image, 134, 320, 200, 352), 0);

  // without one they stand plain at x 176
  TButtonSprite* mechRow = RowOf(d, Arms("装甲擲弾兵師団"));
  ASSERT_NE(mechRow, nullptr);
  Click(mechRow);
  EXPECT_EQ(Changed(*d->Sheet->Image, sheet, 88, 171, 170, 310), 0);
  EXPECT_GT(Changed(*d->Sheet->Image, sheet, 176, 171, 208, 185), 0);
  EXPECT_FALSE(d->PredecessorIcon->Visible);

  // back to F2, and start it
  row = RowOf(d, f2);
  Click(row);
  const int32_t money = PlayerCamp->Row->Money, devel = PlayerCamp->Row->Devel;
  g.h->form->se.clear();
  Click(d->StartButton);
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  const ArmsRow& a = ArmsData[f2];
  EXPECT_EQ(a.DevState, kDevRunning);
  EXPECT_EQ(a.DevTurnsLeft, a.DevTurns);
  EXPECT_EQ(a.LabArea, lab->AreaIndex);
  EXPECT_EQ(a.LabSlot, lab->SlotIndex);
  EXPECT_EQ(lab->Info.Job, kJobDevelop + f2);
  EXPECT_EQ(PlayerCamp->Row->Money, money - a.PriceMoney);
  EXPECT_EQ(PlayerCamp->Row->Devel, devel - a.DevCost);
  EXPECT_NE(Dialog(), d) << "closed";
  EXPECT_EQ(g.Current(), s);
  g.h->Frames(1);
  EXPECT_EQ(s->ModeState, 99) << "0x70000 decoded";
  EXPECT_EQ(s->SelArea, lab->Area);
}

// Too dear: listed, the cost in red, no start. A right click closes without
// a result; rows past the end of a short list do nothing.
TEST_F(DevelopDlgTest, DearArmsShortListsAndRightClicks) {
  // a list of two: the camp's list holds only these
  CampRow& camp = *PlayerCamp->Row;
  const int mech = Arms("装甲擲弾兵師団"), gz = Arms("グラーフ・ツェッペリン");
  for (TName32& e : camp.Product) e.Assign("-1");
  camp.Product[0].Assign(ArmsData[mech].Name.View());
  camp.Product[1].Assign(ArmsData[gz].Name.View());
  camp.Money = ArmsData[gz].PriceMoney - 1;
  camp.Devel = ArmsData[gz].DevCost;  // exactly enough points
  // bad data on the way: no pictures for the key, a class of no name, a refit target of its own kind
  ArmsData[gz].PictureKey.Assign("nothing");
  ArmsData[gz].Class = 99;
  ArmsData[gz].RefitTarget[0].Assign(ArmsData[gz].Name.View());
  TDevelopDlgMode* d = OpenDevelop();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Candidates, (std::vector<int>{mech, gz}));
  for (int i = 2; i < TDevelopDlgMode::kRows; ++i) EXPECT_EQ(d->RowSprites[i]->Tag, -1);
  const int knob = d->Bar.Knob->Y;
  g.h->form->se.clear();
  Click(d->Bar.DownButton);
  Click(d->Bar.UpButton);
  Click(d->RowSprites[5]);  // past the end
  EXPECT_EQ(g.h->form->se, (std::vector<int>{102, 102}));
  EXPECT_EQ(d->Bar.Knob->Y, knob);
  EXPECT_EQ(d->Bar.First, 0);
  // the knob dragged on a list shorter than its window stays
  g.h->Mouse(TInputEvent::MouseMove, d->Bar.Knob->X + 5, knob + 5);
  g.h->Frames(1);
  g.h->Mouse(TInputEvent::MouseDown, d->Bar.Knob->X + 5, knob + 5);
  g.h->Mouse(TInputEvent::MouseMove, d->Bar.Knob->X + 5, knob + 80);
  g.h->Frames(1);
  g.h->Mouse(TInputEvent::MouseUp, d->Bar.Knob->X + 5, knob + 80);
  g.h->Frames(1);
  EXPECT_EQ(d->Bar.Knob->Y, knob);
  EXPECT_EQ(d->Bar.First, 0);

  Click(d->RowSprites[1]);
  EXPECT_TRUE(d->RefitIcons[0]->Visible);
  EXPECT_EQ(d->RefitIcons[0]->Image->Width(), 0) << "no picture to halve";
  EXPECT_FALSE(d->StartButton->Enabled);
  EXPECT_GT(Reddish(*d->Sheet->Image, 134, 320, 200, 334), 0) << "the price exceeds the funds";
  EXPECT_EQ(Reddish(*d->Sheet->Image, 134, 338, 200, 370), 0) << "the points just suffice";
  Click(d->StartButton);
  EXPECT_EQ(Dialog(), d) << "a disabled start does nothing";
  EXPECT_EQ(ArmsData[gz].DevState, kDevLocked);

  ClickAt(600, 20, mbRight);
  g.h->Frames(1);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->ModeState, -1) << "no result to decode";
  EXPECT_EQ(s->Result, -1);
  EXPECT_EQ(camp.Money, ArmsData[gz].PriceMoney - 1);
}

// The arms chart's row opens the sheet without a sound; OK (sound 102) and a
// right click both close it with the result 0, which changes nothing; Space
// does nothing.
TEST_F(DevelopDlgTest, ArmsSheetClosesOnOkOrRightClickWithResultZero) {
  const int tiger = Arms("ティーガー");
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "right click");
    g.h->form->se.clear();
    s->ModeState = 99;
    s->OpenArmsDetail(tiger);
    EXPECT_EQ(s->ModeState, -1);
    g.h->Frames(1);
    auto* d = dynamic_cast<TArmsDetailDlgMode*>(g.Current());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name, "ProductDlgMode");
    EXPECT_EQ(d->State, 2);
    EXPECT_TRUE(g.h->form->se.empty());
    EXPECT_GT(Changed(*d->Sheet->Image, Fresh("Dlg_Detail.jpg"), 172, 66, 204, 80), 0);
    g.h->Key(vk::Space);
    g.h->Frames(2);
    ASSERT_EQ(g.Current(), d);
    if (ok)
      Click(d->OkButton);
    else
      ClickAt(20, 500, mbRight);
    g.h->Frames(1);
    EXPECT_EQ(g.Current(), s);
    EXPECT_EQ(s->Result, 0);
    EXPECT_EQ(s->ModeState, -1);
    EXPECT_EQ(g.h->form->se, ok ? std::vector<int>{102} : std::vector<int>{});
  }
  // no such row: nothing opens
  s->ModeState = 99;
  s->OpenArmsDetail(-1);
  s->OpenArmsDetail(ArmsCount);
  g.h->Frames(1);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->ModeState, 99);
}

// A development started in the preparation phase is in the records at once
// and finishes in the next turn's report.
TEST_F(DevelopDlgTest, TheNextTurnsReportCountsTheDevelopment) {
  const int bf109f = Arms("Bf109F");
  ArmsData[bf109f].DevTurns = 1;
  TDevelopDlgMode* d = OpenDevelop();
  ASSERT_NE(d, nullptr);
  TButtonSprite* row = RowOf(d, bf109f);
  ASSERT_NE(row, nullptr);
  Click(row);
  Click(d->StartButton);
  ASSERT_EQ(ArmsData[bf109f].DevState, kDevRunning);
  ASSERT_EQ(lab->Info.Job, kJobDevelop + bf109f);
  const int turn = GameVars[1001];
  // the player's phases end with the phase key until the next report stands
  bool reported = g.RunUntil(
      [&] {
        if (g.Idle() && (s->PhaseState == 2 || s->PhaseState == 4) && s->PhaseButton->Enabled) g.h->Key('E');
        return GameVars[1001] > turn && dynamic_cast<TInfoDlgMode*>(g.Current()) && g.Current()->State == 2;
      },
      20000);
  ASSERT_TRUE(reported);
  ASSERT_GE(MessageList.Count(), 6);
  EXPECT_EQ(MessageList[5], "     1") << "developments completed";
  const std::string done = UnescapeCsvText(ArmsData[bf109f].ShortName.View()) + Utf8ToSjis("の開発が完了しました");
  EXPECT_NE(std::find(s->TurnMessages.Strings.begin(), s->TurnMessages.Strings.end(), done),
            s->TurnMessages.Strings.end());
  EXPECT_EQ(ArmsData[bf109f].DevState, kDevDone);
  EXPECT_EQ(lab->Info.Job, 0) << "the laboratory is free again";
}

TEST_F(DevelopDlgTest, Screenshots) {
  const auto dir = std::filesystem::path(TAVRIN_BINARY_DIR);
  TDevelopDlgMode* d = OpenDevelop();
  ASSERT_NE(d, nullptr);
  Click(RowOf(d, Arms("4号戦車F2型")));
  g.h->Mouse(TInputEvent::MouseMove, 700, 560);
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(dir / "develop_dialog.png", g.h->form->Screen.Buffer));
  ClickAt(700, 560, mbRight);
  g.h->Frames(1);
  s->OpenArmsDetail(Arms("ティーガー"));
  g.h->Frames(3);
  EXPECT_TRUE(WritePng(dir / "arms_sheet.png", g.h->form->Screen.Buffer));
}

}  // namespace
