// The engagement flow through the real main form: one step per posted
// message, the hooks handed to the adventure mode that returns at once, the
// announcements pressed away, the player's line-up filled, and the battle
// dialog that ends as it opens.
#include <filesystem>
#include <ostream>
#include <memory>

#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "framework/ModeSprite.h"
#include "platform/Input.h"
#include "rules/DataSet.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/CombatDlg.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"
#include "strategy/SelectButaiDlg.h"

namespace {

struct Hook {
  int number, area, attacker, owner, domain;
  bool operator==(const Hook&) const = default;
  friend void PrintTo(const Hook& k, std::ostream* os) {
    *os << "{hook " << k.number << ", area " << k.area << ", attacker " << k.attacker << ", owner " << k.owner
        << ", domain " << k.domain << "}";
  }
};
struct Battle {
  int automatic;
  std::vector<TButai*> attackers;  // the filled attacker slots
  TButai* frontDefender;
  TInst* target;
  std::vector<TArea*> attackerAreas;  // where every attacker of the engagement stands
  TCamp* defendCamp = nullptr;
};
struct Box {
  int32_t subCode;
  std::vector<std::string> lines;  // UTF-8
};

// Germany is the player.
class EngagementFlowTest : public DataFolderTest {
 protected:
  TDataSet data = TDataSet::Minimal();
  std::unique_ptr<FormHarness> h;
  TSLGMode* slg = nullptr;
  std::vector<Hook> hooks;
  std::vector<Battle> battles;
  std::vector<Box> boxes;

  void Start() {
    Write(data);
    std::filesystem::create_symlink(std::filesystem::path(TAVRIN_BINARY_DIR) / "game" / "Graph_QV.nsr",
                                    "Graph_QV.nsr");
    h = std::make_unique<FormHarness>(std::vector<std::string>{}, false);
    h->form->PlayerChoice = 1;
    h->form->RootMode->State = 9;  // as after the side selection
    for (int i = 0; i < 100 && !(h->form->SlgMode && h->form->SlgMode->ModeState == 199); ++i) h->Frames(1);
    slg = h->form->SlgMode;
    ASSERT_NE(slg, nullptr);
    ASSERT_EQ(slg->ModeState, 199);
    slg->ModeState = 99;  // no turn begins: the test brings its own engagements
    slg->PhaseState = phase::kFaction;
  }
  void TearDown() override {
    h.reset();
    MessageList.Clear();
    DataFolderTest::TearDown();
  }
  TArea* A(const char* utf8) const { return slg->AreaByName(Sj(utf8)); }
  TCamp* C(const char* utf8) const { return slg->CampByName(Sj(utf8)); }
  TButai* Troop(const char* area, int slot, const char* arms, const char* camp = nullptr) {
    TButai* b = slg->NewButai(A(area)->Slots[slot], ArmsIndexByName(Sj(arms)));
    if (camp) b->SetCamp(C(camp));
    return b;
  }
  std::vector<TButai*> Troops(const char* area, const char* arms, int n) {
    std::vector<TButai*> v;
    for (int i = 0; i < n; ++i) v.push_back(Troop(area, 0, arms));
    return v;
  }
  // As the faction phase leaves an engagement.
  TCombatInfo* Engage(const std::vector<TButai*>& attackers, TInst* target, int domain) {
    auto e = std::make_unique<TCombatInfo>();
    e->Computer = attackers[0]->Camp == PlayerCamp ? 0 : 1;
    e->DefInst = target;
    e->AttackDomain = domain;
    e->AttackCamp = attackers[0]->Camp;
    for (TButai* b : attackers) {
      b->Selected = 1;
      b->Rec.MoveArea = target->Area->Index;
      b->Rec.MoveSlot = 0;
      b->Rec.Status = kStatusOrdered;
      e->SankaButai.Add(b);
    }
    slg->CombatList.push_back(std::move(e));
    return slg->CombatList.back().get();
  }
  // The player's line-up: every candidate shown put up, and the highest target
  // that can be chosen.
  static void PutUpEveryone(TSelectButaiDlgMode& d) {
    for (int i = 0; i < TSelectButaiDlgMode::kTagCount; ++i)
      if (d.TagTroops[i]) d.CandidateClick(i);
    for (int k = TSelectButaiDlgMode::kTargetCount - 1; k >= 0; --k)
      if (d.Targets[k] && d.Targets[k]->Enabled) {
        d.TargetInstClick(k);
        break;
      }
  }
  // Starts the flow as the faction phase does and runs it to the move phase,
  // noting every hook, battle and announcement on the way.
  bool Run() {
    slg->EngagementState = 0;
    h->form->PostMessage(WM_SLGSTEP);
    TMode* last = nullptr;
    const TSelectButaiDlgMode* placed = nullptr;
    for (int i = 0; i < 3000; ++i) {
      if (slg->PhaseState == phase::kMove) return true;
      h->clock.Advance(16);
      h->form->ProcessOne();
      TMode* cur = h->form->Current;
      if (cur != last && cur == slg->AdvChild)
        hooks.push_back({GameVars[1002], GameVars[1012], GameVars[1015], GameVars[1016], GameVars[1019]});
      if (auto* d = dynamic_cast<TCombatDlgMode*>(cur); d && cur != last) {
        Battle b{d->Automatic, {}, d->Combat->DefendSlots[0], d->Combat->DefInst, {}};
        for (TButai* t : d->Combat->AttackSlots)
          if (t) b.attackers.push_back(t);
        for (TButai* t : d->Combat->SankaButai) b.attackerAreas.push_back(t->Area);
        b.defendCamp = d->Combat->DefendCamp;
        battles.push_back(b);
      }
      auto* box = dynamic_cast<TConfirmDlgMode*>(cur);
      if (box && cur != last) {
        boxes.push_back({box->SubCode, {}});
        for (const std::string& l : MessageList.Strings) boxes.back().lines.push_back(SjisToUtf8(l));
      }
      last = cur;
      if (auto* lineUp = dynamic_cast<TSelectButaiDlgMode*>(cur); lineUp && lineUp->State == 2 && lineUp != placed) {
        PutUpEveryone(*lineUp);
        placed = lineUp;
      }
      // OK in every message box and in a shown battle once it is played out
      auto* dialog = dynamic_cast<TSLGDialog*>(cur);
      if (dialog && dialog->State == 2 && h->window.PostedCount() == 0) h->Key(vk::Space);
    }
    return false;
  }
  // Both hooks, with the engagement's values, for each of them in turn.
  static std::vector<int> Numbers(const std::vector<Hook>& v) {
    std::vector<int> n;
    for (const Hook& k : v) n.push_back(k.number);
    return n;
  }
  void PlayerTakesPart(bool playerAttacks, int32_t subCode, const std::vector<std::string>& lines);
  void ExpectOver() {
    EXPECT_TRUE(slg->CombatList.empty());
    EXPECT_EQ(slg->ModeState, 99);
    EXPECT_EQ(h->window.PostedCount(), 1u);  // 1034 for the move phase
    EXPECT_TRUE(slg->MapSprite->Visible);
  }
};

}  // namespace

TEST_F(EngagementFlowTest, EveryEngagementHasBothHooksAndASeventhAttackerFightsARoundOfItsOwn) {
  Start();
  auto soviets = Troops("Moscow", "歩兵", 7);
  TButai* guard = Troop("London", 0, "歩兵");
  Engage(soviets, A("London")->Slots[0], kDomainLand);
  TButai* fighter = Troop("London", 0, "戦闘機");
  Engage({fighter}, A("Moscow")->Slots[0], kDomainAir);
  ASSERT_TRUE(Run());
  ExpectOver();

  const int london = A("London")->Index, moscow = A("Moscow")->Index, uk = 4, su = 5;
  EXPECT_EQ(hooks, (std::vector<Hook>{{14, london, su, uk, 0},
                                      {13, london, su, uk, 0},
                                      {14, london, su, uk, 0},
                                      {13, london, su, uk, 0},
                                      {14, moscow, uk, su, 2},
                                      {13, moscow, uk, su, 2}}));
  ASSERT_EQ(battles.size(), 3u);
  for (const Battle& b : battles) EXPECT_EQ(b.automatic, 1);
  // six fight and move in; the seventh fights next, the same target
  EXPECT_EQ(battles[0].attackers.size(), 6u);
  EXPECT_EQ(battles[0].frontDefender, guard);
  EXPECT_EQ(battles[1].attackers, (std::vector<TButai*>{soviets[6]}));
  for (TButai* b : battles[0].attackers) EXPECT_NE(b, soviets[6]);
  EXPECT_EQ(battles[1].target, battles[0].target);
  // the guard stands again unless the first round wiped it out
  EXPECT_EQ(battles[1].frontDefender, guard->Rec.Strength > 0 ? guard : nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(soviets[i]->Area, A("London")) << "moved before the second round";
  EXPECT_EQ(battles[1].attackerAreas, (std::vector<TArea*>{A("Moscow")}));
  EXPECT_EQ(battles[2].attackers, (std::vector<TButai*>{fighter}));
  for (TButai* b : soviets) {
    EXPECT_EQ(b->Area, A("London"));
    EXPECT_EQ(b->Selected, 0);
  }
}

// The player attacks London or defends Berlin, one troop against one.
void EngagementFlowTest::PlayerTakesPart(bool playerAttacks, int32_t subCode, const std::vector<std::string>& lines) {
  Start();
  TButai* attacker = playerAttacks ? Troop("Berlin", 0, "歩兵") : Troop("Moscow", 0, "歩兵");
  TButai* defender = playerAttacks ? Troop("London", 0, "歩兵") : Troop("Berlin", 0, "歩兵");
  TArea* target = playerAttacks ? A("London") : A("Berlin");
  Engage({attacker}, target->Slots[0], kDomainLand);
  for (int a = 0; a < CampCount; ++a)
    for (int b = 0; b < CampCount; ++b) CampData[a].Relation[b] = 50;
  ASSERT_TRUE(Run());
  ExpectOver();
  EXPECT_EQ(Numbers(hooks), (std::vector<int>{14, 13}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].subCode, subCode);
  EXPECT_EQ(boxes[0].lines, lines);
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].automatic, 0);
  EXPECT_EQ(battles[0].attackers, (std::vector<TButai*>{attacker}));
  EXPECT_EQ(battles[0].frontDefender, defender);
  EXPECT_EQ(battles[0].target, target->Slots[playerAttacks ? 1 : 2]) << "the highest living installation";
  // a shown battle: both sides 10 less, every other major camp 2 less toward the attacker
  const int at = attacker->Camp->Index, de = defender->Camp->Index, other = 3 + 4 + 5 - at - de;
  EXPECT_EQ(CampData[at].Relation[de], 40);
  EXPECT_EQ(CampData[de].Relation[at], 38);
  EXPECT_EQ(CampData[other].Relation[at], 48);
  EXPECT_EQ(CampData[at].Relation[other], 50);
  EXPECT_EQ(attacker->Area, target);
}

TEST_F(EngagementFlowTest, ThePlayersAttackIsAnnouncedAndFoughtShown) {
  PlayerTakesPart(true, 0x1200, {"ドイツ軍が", "Londonに進攻します"});
}

TEST_F(EngagementFlowTest, ThePlayersDefenceIsAnnouncedAndFoughtShown) {
  PlayerTakesPart(false, 0x1100, {"ソ連軍が", "Berlinに進攻してきました"});
}

TEST_F(EngagementFlowTest, APactProtectedTargetCallsOffThePlayersAttackWithAMessage) {
  data.Rows["CampData.csv"]["#CAMPNEGO"][3][2] = "16";  // Germany and the Soviets have a pact
  data.Rows["CampData.csv"]["#CAMPNEGO"][5][2] = "16";
  Start();
  Troop("London", 0, "歩兵", "ソ連");
  auto germans = Troops("Berlin", "歩兵", 2);
  Engage(germans, A("London")->Slots[0], kDomainLand);
  ASSERT_TRUE(Run());
  ExpectOver();
  EXPECT_EQ(Numbers(hooks), (std::vector<int>{14, 13}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].subCode, 0x1400);
  EXPECT_EQ(boxes[0].lines,
            (std::vector<std::string>{"Londonには中立条約国がいます", "作戦を中止します"}));
  EXPECT_TRUE(battles.empty());
  for (TButai* b : germans) {
    EXPECT_EQ(b->Rec.MoveArea, -1);
    EXPECT_EQ(b->Area, A("Berlin"));
  }
}

// The player's area held only by allies' troops: the first-listed ally
// defends it, in a battle the player does not see.
TEST_F(EngagementFlowTest, AnAllyDefendsThePlayersAreaTheFirstListedOfThem) {
  data.AddCamp("イタリア", "-1", 1, 0);
  data.AddCamp("日本", "-1", 1, 0);
  Start();
  TButai* japanese = Troop("Berlin", 0, "歩兵", "日本");
  Troop("Berlin", 0, "歩兵", "イタリア");
  Troop("Berlin", 0, "歩兵", "ドイツ")->Rec.Status = kStatusOrdered;  // not standing by: no defender
  Engage(Troops("Moscow", "歩兵", 1), A("Berlin")->Slots[0], kDomainLand);
  ASSERT_TRUE(Run());
  ExpectOver();
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].automatic, 1);
  EXPECT_EQ(battles[0].defendCamp, japanese->Camp);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EngagementFlowTest, DestroyedAreasAreEnteredWithoutABattleAndMarkedCaptured) {
  Start();
  for (const char* area : {"London", "Moscow"})
    for (int k = 0; k < 2; ++k) A(area)->Slots[k]->Info.HP = 0;
  A("Moscow")->CapturingCamp = 0;  // taken earlier in the turn
  auto soviets = Troops("Moscow", "歩兵", 2);
  Troop("London", 0, "歩兵");
  Engage(soviets, A("London")->Slots[0], kDomainLand);
  TButai* briton = Troop("London", 0, "歩兵");
  Engage({briton}, A("Moscow")->Slots[0], kDomainLand);
  // an empty sea zone holds no defender either; a ship left at sea is ready again
  TButai* ship = Troop("Sea2", 0, "駆逐艦", "ソ連");
  Engage({ship}, A("Sea1")->Slots[0], kDomainSea);
  ASSERT_TRUE(Run());
  ExpectOver();
  EXPECT_EQ(ship->Area, A("Sea1"));
  EXPECT_EQ(ship->Rec.Status, kStatusIdle);
  for (TButai* b : soviets) EXPECT_EQ(b->Rec.Status, kStatusOrdered) << "ashore the order stands";
  EXPECT_EQ(Numbers(hooks), (std::vector<int>{14, 13, 14, 13, 14, 13}));
  EXPECT_TRUE(battles.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(A("London")->CapturingCamp, 5);
  EXPECT_EQ(A("Moscow")->CapturingCamp, 0);
  for (TButai* b : soviets) EXPECT_EQ(b->Area, A("London"));
  EXPECT_EQ(briton->Area, A("Moscow"));
}

TEST_F(EngagementFlowTest, ACollidingEngagementFightsTheFirstAndIsSettledWithIt) {
  Start();
  auto soviets = Troops("Moscow", "歩兵", 2);
  Engage(soviets, A("Kiel")->Slots[0], kDomainLand);
  TButai* briton = Troop("London", 0, "歩兵");
  Engage({briton}, A("Kiel")->Slots[0], kDomainLand);
  ASSERT_TRUE(Run());
  ExpectOver();
  EXPECT_EQ(Numbers(hooks), (std::vector<int>{14, 13}));
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].attackers.size(), 2u);
  EXPECT_EQ(battles[0].frontDefender, briton);
  for (TButai* b : {soviets[0], soviets[1], briton}) EXPECT_EQ(b->Area, A("Kiel"));
}

// The fighter is gone before its turn: its engagement fights nothing and
// still raises both hooks.
TEST_F(EngagementFlowTest, AnEngagementWhoseAttackersWereRemovedStillHasBothHooks) {
  Start();
  auto soviets = Troops("Moscow", "歩兵", 2);
  Engage(soviets, A("London")->Slots[0], kDomainLand);
  TButai* fighter = Troop("London", 0, "戦闘機");
  Engage({fighter}, A("Moscow")->Slots[0], kDomainAir);
  slg->RemoveButai(fighter);
  ASSERT_TRUE(Run());
  ExpectOver();
  const int london = A("London")->Index, moscow = A("Moscow")->Index, uk = 4, su = 5;
  EXPECT_EQ(hooks, (std::vector<Hook>{{14, london, su, uk, 0},
                                      {13, london, su, uk, 0},
                                      {14, moscow, uk, su, 2},
                                      {13, moscow, uk, su, 2}}));
  EXPECT_EQ(battles.size(), 1u);
}


// The faction phase starts the first engagement itself, not on a later message.
TEST_F(EngagementFlowTest, TheFactionPhaseStartsTheFirstEngagementAtOnce) {
  Start();
  TButai* b = Troop("Moscow", 0, "歩兵");
  b->Rec.MoveArea = A("London")->Index;
  b->Rec.MoveSlot = 0;
  slg->FactionPhase();
  ASSERT_EQ(slg->CombatList.size(), 1u);
  EXPECT_EQ(slg->EngagementState, 4);
  EXPECT_EQ(GameVars[1002], 14);
  EXPECT_EQ(GameVars[1012], A("London")->Index);
}

// The battle dialog frees itself when handed back; its deletion waits for the
// form, and the strategy mode may go in the same frame, its engagements with it.
TEST_F(EngagementFlowTest, ABattleFreedInTheFrameItsModeIsFreedReadsNoFreedEngagement) {
  Start();
  auto soviets = Troops("Moscow", "歩兵", 2);
  Troop("London", 0, "歩兵");
  Engage(soviets, A("London")->Slots[0], kDomainLand);
  slg->EngagementState = 0;
  h->form->PostMessage(WM_SLGSTEP);
  TCombatDlgMode* d = nullptr;
  for (int i = 0; i < 3000 && !d; ++i) {
    h->clock.Advance(16);
    h->form->ProcessOne();
    d = dynamic_cast<TCombatDlgMode*>(h->form->Current);
  }
  ASSERT_NE(d, nullptr);
  d->Combat->DefInst->Info.HP = 0;  // fallen: the dialog captures it
  for (int i = 0; i < 200 && d->State != 99; ++i) d->DoTimer(nullptr, 0);
  ASSERT_EQ(d->State, 99);
  d->DoTimer(nullptr, 0);  // freed; deleted by the form later
  EXPECT_EQ(A("London")->CapturingCamp, C("ソ連")->Index);
  slg->Free();
  h->form->DeleteFreedModes();
  slg = nullptr;
}
