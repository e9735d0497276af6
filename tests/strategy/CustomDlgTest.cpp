// The refit dialog over the sample game's map: its options, the sheet, the
// start rule and what a start or a right click hands back.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "strategy/CustomDlg.h"

namespace {

ArmsRow Priced(int32_t funds, int32_t industry, int32_t devState = 1) {
  ArmsRow a{};
  a.PriceMoney = funds;
  a.PriceIndus = industry;
  a.DevState = devState;
  return a;
}

struct RefitGame : BasicSampleStrategy<SeForm> {
  TSLGMode* s = nullptr;
  TButai* troop = nullptr;
  int f2 = -1, j = -1;

  // A player's 3号戦車E型 whose targets are 3号戦車J型 (not developed), "-1",
  // 4号戦車F2型 (developed here), a name of no arms and "-1" unless given.
  bool Start(std::array<const char*, kRefitCount> targets = {"3号戦車J型", "-1", "4号戦車F2型", "存在しない兵器",
                                                             "-1"}) {
    if (!FirstTurn()) return false;
    s = Slg();
    for (TButai* b : s->ButaiList)
      if (b->Camp == PlayerCamp && b->Arms->Name == u8"3号戦車E型"_sj) troop = b;
    j = ArmsIndexByName(u8"3号戦車J型"_sj);
    f2 = ArmsIndexByName(u8"4号戦車F2型"_sj);
    if (!troop || j < 0 || f2 < 0) return false;
    ArmsRow& own = *troop->Arms;
    for (int k = 0; k < kRefitCount; ++k) own.RefitTarget[k] = Utf8ToSjis(targets[k]);
    ArmsData[static_cast<std::size_t>(j)].DevState = 0;
    ArmsData[static_cast<std::size_t>(f2)].DevState = 1;
    // the refit into F2 costs (420 - 350) / 2 and (360 - 300) / 2: exactly what the camp holds
    PlayerCamp->Row->Money = 35;
    PlayerCamp->Row->Indus = 30;
    return true;
  }
  TCustomDlgMode* Open() {
    s->SelButai = troop;
    s->OpenCustomDlg();
    h->Frames(1);
    return dynamic_cast<TCustomDlgMode*>(Current());
  }
  void Move(int x, int y) {
    h->Mouse(TInputEvent::MouseMove, x, y);
    h->Frames(1);
  }
  void Click(const TModeSprite* sp, TMouseButton b = mbLeft) {
    const int x = sp->X + sp->Image->Width() / 2, y = sp->Y + sp->Image->Height() / 2;
    Move(x, y);
    h->Mouse(TInputEvent::MouseDown, x, y, b);
    h->Mouse(TInputEvent::MouseUp, x, y, b);
    h->Frames(1);
  }
};

// Red digits in the cost field at y of the sheet.
bool RedIn(const TABitmap& sheet, int y) {
  for (int yy = y; yy < y + 14; ++yy)
    for (int x = 134; x < 194; ++x) {
      const uint32_t p = sheet.Row32(yy)[x];
      const int r = (p >> 16) & 255, g = (p >> 8) & 255;
      if (r > 200 && g < 140) return true;
    }
  return false;
}

}  // namespace

TEST(RefitRules, CostStartRuleAndLabels) {
  const struct {
    ArmsRow from, to;
    int32_t funds, industry;
  } costs[] = {
      {Priced(350, 300), Priced(420, 360), 35, 30},                              // half the difference
      {Priced(100, 100), Priced(201, 100), 50, 0},                               // rounded toward zero
      {Priced(420, 360), Priced(350, 300), 0, 0},                                // cheaper: nothing, never a refund
      {Priced(100, 0), Priced(-1, -101), 0, 0},                                  // odd and negative: still 0
      {Priced(INT_MIN, INT_MIN), Priced(INT_MAX, 0), INT_MAX, INT_MAX / 2 + 1},  // no wrap
  };
  for (const auto& c : costs) {
    const TRefitCost cost = RefitCost(c.from, c.to);
    EXPECT_EQ(cost.Funds, c.funds) << c.from.PriceMoney << " -> " << c.to.PriceMoney;
    EXPECT_EQ(cost.Indus, c.industry) << c.from.PriceIndus << " -> " << c.to.PriceIndus;
  }
  const ArmsRow developed = Priced(0, 0, 1), locked = Priced(0, 0, 0), building = Priced(0, 0, 2);
  EXPECT_TRUE(RefitCanStart(developed, {35, 30}, 35, 30)) << "exactly what the camp holds";
  EXPECT_FALSE(RefitCanStart(developed, {35, 30}, 34, 30));
  EXPECT_FALSE(RefitCanStart(developed, {35, 30}, 35, 29));
  EXPECT_TRUE(RefitCanStart(developed, {0, 0}, -50, -1)) << "a free refit needs nothing in hand";
  EXPECT_FALSE(RefitCanStart(locked, {0, 0}, 100, 100));
  EXPECT_FALSE(RefitCanStart(building, {0, 0}, 100, 100));

  EXPECT_EQ(CustomizeLabel(3, 3), Utf8ToSjis("上位機体に改造"));
  EXPECT_EQ(CustomizeLabel(0, 1), Utf8ToSjis("戦闘機に改造"));
  EXPECT_EQ(CustomizeLabel(5, 3), Utf8ToSjis("対空兵器に改造"));
  EXPECT_EQ(CustomizeLabel(6, 3), Utf8ToSjis("砲兵器に改造"));
  EXPECT_EQ(CustomizeLabel(7, 3), Utf8ToSjis("歩兵に改造"));
  EXPECT_EQ(CustomizeLabel(10, 9), Utf8ToSjis("航空母艦に改造"));
  EXPECT_EQ(CustomizeLabel(99, 3), Utf8ToSjis("改造"));
}

TEST(RefitDialog, OptionsKeepTheirPositionAndTheStartRefitsTheTroop) {
  RefitGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  g.h->form->se.clear();
  TCustomDlgMode* d = g.Open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name, "ConfirmDlg");
  EXPECT_EQ(s->ModeState, -1);
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  EXPECT_EQ(d->State, 2);

  // "-1" leaves a gap, a name of no arms row makes no option; positions follow the options made
  ASSERT_NE(d->OptionButtons[0], nullptr);
  ASSERT_NE(d->OptionButtons[2], nullptr);
  for (int k : {1, 3, 4}) {
    EXPECT_EQ(d->OptionButtons[k], nullptr) << k;
    EXPECT_EQ(d->OptionLabels[k], nullptr) << k;
  }
  EXPECT_EQ(d->OptionButtons[0]->X, 57);
  EXPECT_EQ(d->OptionButtons[0]->Y, 153);
  EXPECT_EQ(d->OptionButtons[2]->Y, 212);
  EXPECT_EQ(d->OptionLabels[0]->X, 22);
  EXPECT_EQ(d->OptionLabels[0]->Y, 148);
  EXPECT_EQ(d->OptionLabels[2]->X, 21);
  EXPECT_EQ(d->OptionLabels[2]->Y, 175);
  EXPECT_EQ(d->OptionButtons[2]->Tag, 2);
  EXPECT_FALSE(d->StartButton->Enabled);
  // the target not developed carries the mark over its icon
  TStgBitmap plain;
  LoadCellInto("Ic_A" + std::string(ArmsData[static_cast<std::size_t>(g.j)].PictureKey.View()) + ".png", plain, 4, 1,
               0);
  bool marked = false;
  for (int y = 0; y < plain.Height() && !marked; ++y)
    for (int x = 0; x < plain.Width(); ++x)
      marked |= plain.Row32(y)[x] != d->OptionButtons[0]->NormalImage->Row32(y)[x];
  EXPECT_TRUE(marked);

  // the locked target shows on the sheet but cannot start
  g.Click(d->OptionButtons[0]);
  EXPECT_EQ(d->ShownTarget, g.j);
  EXPECT_FALSE(d->StartButton->Enabled);
  // the developed one costs exactly the camp's funds: white, and it may start
  g.Click(d->OptionLabels[2]);
  EXPECT_EQ(d->ShownTarget, g.f2);
  EXPECT_TRUE(d->StartButton->Enabled);
  EXPECT_EQ(d->StartButton->Tag, 2);
  EXPECT_FALSE(RedIn(*d->Sheet->Image, 320));
  EXPECT_FALSE(RedIn(*d->Sheet->Image, 338));
  PlayerCamp->Row->Money = 34;
  d->ShowOption(2);
  EXPECT_TRUE(RedIn(*d->Sheet->Image, 320));
  EXPECT_FALSE(RedIn(*d->Sheet->Image, 338));
  EXPECT_FALSE(d->StartButton->Enabled);
  PlayerCamp->Row->Money = 35;
  d->ShowOption(2);
  EXPECT_TRUE(d->StartButton->Enabled);
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "refit_dialog.png", g.h->form->Screen.Buffer));

  // the second shown option is target name 2: 0x90002, and the troop is in refit
  g.Click(d->StartButton);
  EXPECT_EQ(s->Result, 0x90002);
  EXPECT_EQ(g.troop->Rec.Status, kStatusRefit);
  EXPECT_EQ(g.troop->Rec.RefitTarget, g.f2);
  EXPECT_EQ(g.troop->Rec.TurnsLeft, 1);
  EXPECT_EQ(PlayerCamp->Row->Money, 0);
  EXPECT_EQ(PlayerCamp->Row->Indus, 0);
  g.h->Frames(2);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->ModeState, 99);

  // the next turn's info phase turns the troop into the target
  g.h->Key('E');
  ASSERT_TRUE(g.RunUntil([&] { return s->PhaseState == phase::kCommand && g.Idle(); }));
  EXPECT_EQ(g.troop->Rec.Status, kStatusRefit);
  g.h->Key('E');
  ASSERT_TRUE(g.RunUntil([&] { return s->PhaseState == phase::kPrepare && g.Idle(); }, 20000));
  ASSERT_TRUE(s->ButaiList.Contains(g.troop));
  EXPECT_EQ(g.troop->Rec.Status, kStatusIdle);
  EXPECT_EQ(g.troop->Arms, &ArmsData[static_cast<std::size_t>(g.f2)]);
  EXPECT_EQ(g.troop->Rec.ArmsIndex, g.f2);
}

TEST(RefitDialog, RightClickClosesWithoutAResult) {
  RefitGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  // a target whose pictures are missing still makes its option and its sheet
  ArmsData[static_cast<std::size_t>(g.f2)].PictureKey = "NoSuchPicture";
  TCustomDlgMode* d = g.Open();
  ASSERT_NE(d, nullptr);
  g.Click(d->OptionLabels[2]);
  EXPECT_EQ(d->ShownTarget, g.f2);
  EXPECT_TRUE(d->StartButton->Enabled);
  const int32_t money = PlayerCamp->Row->Money;
  g.Move(700, 560);
  g.h->Mouse(TInputEvent::MouseDown, 700, 560, mbRight);
  g.h->Mouse(TInputEvent::MouseUp, 700, 560, mbRight);
  g.h->Frames(2);
  EXPECT_EQ(g.Current(), s);
  EXPECT_EQ(s->Result, -1);
  EXPECT_EQ(s->ModeState, -1) << "nothing to decode";
  EXPECT_EQ(g.troop->Rec.Status, kStatusIdle);
  EXPECT_EQ(PlayerCamp->Row->Money, money);
  // and the map's commands work again
  g.h->Key('X');
  g.h->Frames(1);
  EXPECT_TRUE(s->ChartShown());
}

TEST(RefitDialog, ATroopThatGoesUnderTheDialogIsNotRefitted) {
  RefitGame g;
  ASSERT_TRUE(g.Start());
  TSLGMode* s = g.s;
  TCustomDlgMode* d = g.Open();
  ASSERT_NE(d, nullptr);
  g.Click(d->OptionLabels[2]);
  ASSERT_TRUE(d->StartButton->Enabled);
  s->RemoveButai(g.troop);
  EXPECT_EQ(d->Troop, nullptr);
  g.Click(d->OptionLabels[0]);
  g.Click(d->StartButton);
  EXPECT_EQ(PlayerCamp->Row->Money, 35);
  EXPECT_EQ(s->Result, -1);
  g.h->Mouse(TInputEvent::MouseDown, 700, 560, mbRight);
  g.h->Mouse(TInputEvent::MouseUp, 700, 560, mbRight);
  g.h->Frames(2);
  EXPECT_EQ(g.Current(), s);
}

TEST(RefitDialog, EachOptionLabelLiesOverTheNext) {
  RefitGame g;
  ASSERT_TRUE(g.Start({"3号戦車J型", "4号戦車F2型", "パンター", "3号突撃砲", "-1"}));
  TCustomDlgMode* d = g.Open();
  ASSERT_NE(d, nullptr);
  g.h->Frames(1);
  const TABitmap& screen = g.h->form->Screen.Buffer;
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "refit_dialog_four.png", screen));
  for (int k = 0; k + 1 < 4; ++k) {
    SCOPED_TRACE(k);
    const TModeSprite* label = d->OptionLabels[k];
    const TModeSprite* next = d->OptionLabels[k + 1];
    ASSERT_NE(label, nullptr);
    ASSERT_NE(next, nullptr);
    // a point of this label under the next one's top rows
    const int x = 200, y = next->Y - label->Y + 8;
    ASSERT_LT(y, label->Image->Height());
    EXPECT_EQ(screen.Row32(label->Y + y)[label->X + x] & 0xFFFFFF, label->Image->Row32(y)[x] & 0xFFFFFF);
  }
}
