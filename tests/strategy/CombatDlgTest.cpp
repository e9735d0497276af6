// The battle dialog over a strategy game without a window: one action a frame,
// the hand-back, the capture of a fallen installation, and a battle the player
// takes part in fought by the same rules.
#include "rules/StrategyFixture.h"
#include "framework/DebugLog.h"
#include "framework/Mode.h"
#include "platform/Input.h"
#include "rules/battle/BattleRules.h"
#include "strategy/CombatDlg.h"
#include "strategy/SLGMode.h"

namespace {
// The strategy mode's place: a mode that holds the game.
struct GameMode : TMode, TSLGState {
  GameMode() : TMode(nullptr) { State = 2; }
};
}  // namespace

class CombatDlgTest : public StrategyTest {
 protected:
  std::unique_ptr<TSLGState> MakeState() override { return std::make_unique<GameMode>(); }
  GameMode& Game() { return static_cast<GameMode&>(*s); }
  TCombatInfo e;

  void SetUp() override {
    StrategyTest::SetUp();
    Start();
    TArea* london = A("London");
    e.TargetArea = london;
    e.DefInst = london->Slots[0];
    e.AttackCamp = C("ドイツ");
    e.DefendCamp = C("イギリス");
    // three tanks against three infantry
    for (int k = 0; k < 3; ++k) {
      e.AttackSlots[k] = s->NewButai(A("Berlin")->Slots[0], Arms("戦車"));
      e.SankaButai.Add(e.AttackSlots[k]);
      e.DefendSlots[k] = s->NewButai(london->Slots[0], Arms("歩兵"));
    }
    e.DefenderCount = 3;
  }
  TCombatDlgMode* Open(uint8_t automatic) {
    auto* d = new TCombatDlgMode(&Game());
    d->Combat = &e;
    d->Automatic = automatic;
    return d;
  }
  void Frame(TMode* m) { m->DoTimer(nullptr, 0); }
  std::vector<int32_t> Strengths() const {
    std::vector<int32_t> out;
    for (int k = 0; k < 3; ++k) out.insert(out.end(), {e.AttackSlots[k]->Rec.Strength, e.DefendSlots[k]->Rec.Strength});
    return out;
  }
};

TEST_F(CombatDlgTest, AutomaticBattleResolvesOneActionAFrameThenHandsBack) {
  MessageList.Add("old line");
  TCombatDlgMode* d = Open(1);
  EXPECT_EQ(d->Name, "TCombatDlgMode");
  EXPECT_EQ(d->State, 1);
  EXPECT_EQ(MessageList.Count(), 0);
  EXPECT_TRUE(DebugLogContains("TCombatDlgMode.Create"));
  EXPECT_EQ(Game().State, -1);
  Frame(d);  // the set-up
  ASSERT_EQ(d->Rules()->TotalActions, 18);
  for (int i = 1; i <= 18; ++i) {
    Frame(d);
    EXPECT_EQ(d->Rules()->ActionsLeft(), 18 - i);
    EXPECT_EQ(d->State, 4);
  }
  EXPECT_EQ(Game().Result, -1);
  Frame(d);  // the frame after the last action
  EXPECT_EQ(Game().Result, 0x40000);
  EXPECT_EQ(d->State, 99);
  Frame(d);  // freed
  EXPECT_TRUE(Game().OwnedModes().empty());
  EXPECT_EQ(MessageList.Count(), 0) << "an automatic battle records nothing";
  EXPECT_EQ(A("London")->CapturingCamp, -1) << "the installation stands";
}

TEST_F(CombatDlgTest, EmptyBattleEndsInItsSecondFrame) {
  for (auto& slot : e.AttackSlots) slot = nullptr;
  for (auto& slot : e.DefendSlots) slot = nullptr;
  TCombatDlgMode* d = Open(1);
  Frame(d);
  Frame(d);
  EXPECT_EQ(Game().Result, 0x40000);
  Frame(d);
  EXPECT_TRUE(Game().OwnedModes().empty());
}

TEST_F(CombatDlgTest, FallenInstallationIsCapturedByTheFirstAttackersCamp) {
  A("London")->CapturingCamp = C("ソ連")->Index;  // set earlier in the turn
  e.DefInst->Info.HP = 0;
  TCombatDlgMode* d = Open(1);
  while (!Game().OwnedModes().empty()) Frame(d);
  EXPECT_EQ(A("London")->CapturingCamp, C("ドイツ")->Index);
  EXPECT_TRUE(DebugLogContains("\rFinalInstBrk:" + Sj("ドイツ")));
}

TEST_F(CombatDlgTest, PlayerBattleFollowsTheAutomaticRulesAndKeepsItsLines) {
  std::vector<int32_t> start = Strengths();
  auto fight = [&](uint8_t automatic) {
    for (int k = 0; k < 3; ++k) {
      e.AttackSlots[k]->Rec.Strength = start[2 * k];
      e.DefendSlots[k]->Rec.Strength = start[2 * k + 1];
    }
    GameRandom().SetSeed(77);
    TCombatDlgMode* d = Open(automatic);
    // no screen draws the markers here, so the records play without blinking
    uint16_t ctrl = vk::Control, space = vk::Space;
    d->KeyDown(nullptr, ctrl, ssCtrl);
    while (!Game().OwnedModes().empty()) {
      Frame(d);
      if (!Game().OwnedModes().empty() && d->State == 2) d->KeyDown(nullptr, space, 0);
    }
    EXPECT_EQ(Game().Result, 0x40000);
    return Strengths();
  };
  std::vector<int32_t> automatic = fight(1);
  EXPECT_NE(automatic, start) << "the battle did damage";
  std::vector<int32_t> shown = fight(0);
  EXPECT_EQ(shown, automatic);
  // an attack line and a hit line for each action that found a target, and a line for each troop wiped out
  int attacks = 0, hits = 0, wiped = 0;
  for (int i = 0; i < MessageList.Count(); ++i) {
    const std::string& line = MessageList[i];
    attacks += line.ends_with(Sj("の攻撃"));
    hits += line.ends_with(Sj("の損傷を受けた")) || line.ends_with(Sj("には、被害なし"));
    wiped += line.ends_with(Sj("は全滅"));
  }
  EXPECT_GT(attacks, 0);
  EXPECT_EQ(hits, attacks);
  int broken = 0, destroyed = 0;
  for (int k = 0; k < 3; ++k) broken += e.AttackSlots[k]->Broken + e.DefendSlots[k]->Broken;
  for (int32_t strength : shown) destroyed += strength == 0;
  EXPECT_EQ(broken, destroyed);
  EXPECT_EQ(wiped, destroyed);
  EXPECT_EQ(e.AttackSlots[0]->PanelIndex, 0);
  EXPECT_EQ(e.DefendSlots[2]->PanelIndex, 9);
}
