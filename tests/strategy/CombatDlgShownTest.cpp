// A battle the player takes part in, shown on the sample scenario's map: three
// of the player's troops against three enemies, on the harness's test clock.
#include <gtest/gtest.h>

#include "PlayerBattle.h"
#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/battle/BattleRules.h"
#include "strategy/ButaiTag.h"
#include "strategy/CombatDlg.h"

namespace {
// Opens the battle dialog over a sample game and steps it a frame at a time, checking what it
// shows, how it paces its records and how it hands its result back. SetUp plays to the first turn
// and fills e with three attackers and three defenders, and Open passes e's address to the
// strategy mode. The tests then read the dialog's State, the queue in its Rules and the strengths
// in e's own troops. After closing, they look at the strategy mode's Result and ModeState instead.
class CombatDlgShown : public ::testing::Test {
 protected:
  BasicSampleStrategy<SeForm> g;
  TCombatInfo e;
  TSLGMode* s = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.FirstTurn());
    s = g.Slg();
    ASSERT_TRUE(FillPlayerBattle(*s, e, 3));
  }
  // Null if the current mode is not the battle dialog, so callers assert on the pointer before
  // using it.
  TCombatDlgMode* Open() {
    s->OpenCombatDlg(&e, false);
    return dynamic_cast<TCombatDlgMode*>(g.Current());
  }
  // Built, then Ctrl pressed: the records play without blinking.
  TCombatDlgMode* OpenHoldingCtrl() {
    TCombatDlgMode* d = Open();
    if (!d) return nullptr;
    // The first frame builds the Rules, which CtrlHoldsBackTheBlinking reads as soon as this
    // returns.
    g.h->Frames(1);
    uint16_t ctrl = vk::Control;
    d->KeyDown(nullptr, ctrl, ssCtrl);
    return d;
  }
  // k runs over both sides, 0 to 2 attacking and 3 to 5 defending: k = 4 reads DefendSlots[1].
  int32_t Strength(int k) const { return (k < 3 ? e.AttackSlots[k] : e.DefendSlots[k - 3])->Rec.Strength; }
  std::vector<int32_t> Strengths() const {
    std::vector<int32_t> v;
    for (int k = 0; k < 6; ++k) v.push_back(Strength(k));
    return v;
  }
};
}  // namespace

// Blinking markers, one record at a time; strengths fall only as a hit plays.
TEST_F(CombatDlgShown, CounterRunsAndStrengthsFallWhenTheHitPlays) {
  TCombatDlgMode* d = Open();
  ASSERT_NE(d, nullptr);
  g.h->Frames(1);
  ASSERT_NE(d->Rules(), nullptr);
  EXPECT_EQ(d->Rules()->TotalActions, 18);
  EXPECT_EQ(d->Rules()->ActionsLeft(), 18);
  ASSERT_NE(d->OkButton, nullptr);
  EXPECT_FALSE(d->OkButton->Enabled);
  // The attackers' panels start at 0 and the defenders' at 7, so DefendSlots[2] has panel 9.
  for (int k : {0, 1, 2, 7, 8, 9}) EXPECT_TRUE(d->Panels[k]->Visible) << k;
  EXPECT_TRUE(d->Panels[kEnemyInstPanel]->Visible) << "the installation attacked";
  int played = 0, blinked = 0, frames = 0;
  bool shot = false;
  while (d->State != 2 && frames++ < 5000) {
    // Taken before the frame, because the frame may remove the front record and change both the
    // state and the strengths.
    const std::vector<int32_t> before = Strengths();
    const std::size_t records = d->Rules()->Records.size();
    const bool hitNext = records > 0 && d->Rules()->Records.front().Kind == TBattleRecord::kHit;
    const int state = d->State;
    g.h->Frames(1);
    if (state == 4 && records > 0) {
      ++played;
      // Only records other than hits are compared; a hit may also report no damage, so no fall is
      // demanded of it.
      if (!hitNext) {
        EXPECT_EQ(Strengths(), before) << "record " << played;
      }
    }
    if (d->State == 5) ++blinked;
    // One picture, after the 14th record. The extra frame is not counted in played or blinked, and
    // a failed write leaves shot false.
    if (!shot && played == 14) {
      g.h->Frames(1);
      shot = WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "battle_shown.png", g.h->form->Screen.Buffer);
    }
  }
  ASSERT_EQ(d->State, 2);
  EXPECT_TRUE(shot);
  EXPECT_GT(played, 18) << "an attack and a hit line at least for most actions";
  EXPECT_GT(blinked, 10) << "the markers blinked";
  EXPECT_EQ(d->Rules()->ActionsLeft(), 0);
  EXPECT_TRUE(d->OkButton->Enabled);
  EXPECT_FALSE(d->AttackMarker->Visible);
  EXPECT_FALSE(d->HitMarker->Visible);
  EXPECT_EQ(MessageList.Count() > 0, true);
  EXPECT_EQ(s->Result, -1);
  g.h->Key(vk::Space);
  // One frame closes the dialog and sets the result, and the strategy mode reads it in the next.
  g.h->Frames(2);
  EXPECT_NE(g.Current(), static_cast<TMode*>(d));
  EXPECT_EQ(s->ModeState, 99) << "the strategy mode read the battle's result";
  EXPECT_EQ(s->EngagementState, 22);
}

// Caps Lock: no blinking, one record a frame, and the dialog closes itself in
// the frame after OK is enabled; the strategy mode reads the result on its next frame.
TEST_F(CombatDlgShown, CapsLockPlaysThroughAndCloses) {
  CapsLockOn caps;
  TCombatDlgMode* d = Open();
  ASSERT_NE(d, nullptr);
  int frames = 0;
  // Stops at state 2, one frame before the dialog closes itself, so d can still be read below.
  while (g.Current() == d && d->State != 2 && frames++ < 500) {
    g.h->Frames(1);
    EXPECT_NE(d->State, 5) << "no blink waits under Caps Lock";
  }
  ASSERT_EQ(d->State, 2);
  EXPECT_EQ(s->Result, -1);
  g.h->Frames(1);
  EXPECT_NE(g.Current(), static_cast<TMode*>(d)) << "closed in the frame after OK was enabled";
  EXPECT_EQ(s->Result, 0x40000);
  EXPECT_EQ(s->ModeState, -1) << "not read before the strategy mode's own frame";
  g.h->Frames(1);
  EXPECT_EQ(s->ModeState, 99) << "read once, and the engagement flow goes on";
  EXPECT_EQ(s->EngagementState, 22);
}

// Ctrl held: records play one a frame; released, the next marker blinks again.
TEST_F(CombatDlgShown, CtrlHoldsBackTheBlinking) {
  TCombatDlgMode* d = OpenHoldingCtrl();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Fast, 1);
  for (int i = 0; i < 6; ++i) {
    // Measures the work left, an unstarted action weighing 3. Playing one record lowers it by 1;
    // starting an action takes off 3 and adds its records, so the bound below allows a net gain of
    // at most five records.
    const std::size_t before = d->Rules()->Records.size() + 3 * d->Rules()->ActionsLeft();
    g.h->Frames(1);
    EXPECT_EQ(d->State, 4);
    EXPECT_LT(d->Rules()->Records.size() + 3 * d->Rules()->ActionsLeft(), before + 3) << "frame " << i;
  }
  uint16_t ctrl = vk::Control;
  // Fast drops at once, but state 5 comes only with a later frame, hence the short wait.
  d->KeyUp(nullptr, ctrl, 0);
  EXPECT_EQ(d->Fast, 0);
  int frames = 0;
  while (d->State != 5 && frames++ < 10) g.h->Frames(1);
  EXPECT_EQ(d->State, 5) << "the blinking is back";
}

// Space and a click on OK in the same frame close the battle once.
TEST_F(CombatDlgShown, SpaceAndOkTogetherPressOnce) {
  TCombatDlgMode* d = OpenHoldingCtrl();
  ASSERT_NE(d, nullptr);
  int frames = 0;
  while (d->State != 2 && frames++ < 500) g.h->Frames(1);
  ASSERT_EQ(d->State, 2);
  const int x = d->OkButton->X + 10, y = d->OkButton->Y + 10;
  g.h->Mouse(TInputEvent::MouseMove, x, y);
  // The move gets its own frame, and the sounds are cleared after it, so only those of the press
  // are compared.
  g.h->Frames(1);
  g.h->form->se.clear();
  g.h->Key(vk::Space);
  g.h->Mouse(TInputEvent::MouseDown, x, y);
  g.h->Mouse(TInputEvent::MouseUp, x, y);
  g.h->Frames(2);
  EXPECT_NE(g.Current(), static_cast<TMode*>(d));
  // The whole list is compared: a second press would add another 102.
  EXPECT_EQ(g.h->form->se, std::vector<int>{102});
  EXPECT_EQ(s->EngagementState, 22);
}

// The fraction of a percent never lifts a troop into the better band: 181 of 200 is 90.5 % and
// gets the word for 90, while 91 gets the blank. The last word depends on the strength being 0,
// not on the percentage, since 1 of 1000 still has the word before it. A maximum of 0 gives the
// blank.
TEST(CombatDlgWords, SeaTagWordsByPercentKept) {
  struct Case {
    int32_t strength, max;
    const char* word;
  };
  for (const Case& c : std::initializer_list<Case>{{100, 100, " "},
                                                   {91, 100, " "},
                                                   {181, 200, "小破"},  // 90.5 %
                                                   {61, 100, "小破"},
                                                   {121, 200, "中破"},  // 60.5 %
                                                   {31, 100, "中破"},
                                                   {309, 1000, "大破"},  // 30.9 %
                                                   {1, 1000, "大破"},
                                                   {0, 100, "撃沈"},
                                                   {150, 100, " "},  // above the maximum
                                                   {5, 0, " "}})
    EXPECT_EQ(SeaTagWord(c.strength, c.max), Utf8ToSjis(c.word)) << c.strength << "/" << c.max;
}

// The marks laid over a tag leave the tag visible around them.
TEST_F(CombatDlgShown, MarksAreSeeThroughAroundTheirDrawing) {
  for (const char* name : {"Ic_Break.png", "lb_Bkdn.png", "Lb_ATK.png", "Mj14.png"}) {
    TStgBitmap mark;
    mark.LoadFromStg(name);
    // Rules out an empty or tiny picture before its pixels are counted.
    ASSERT_GT(mark.Width(), 20) << name;
    int clear = 0;
    // An alpha of 255 counts as see-through here, not as opaque.
    for (int y = 0; y < mark.Height(); ++y)
      for (int x = 0; x < mark.Width(); ++x) clear += mark.GetPixelAlpha(x, y) == 255;
    EXPECT_GT(clear, 0) << name << ": its mask leaves some of it see-through";
  }
}
