// The battle rules under a scripted generator: every draw is checked for its
// argument and order, so a formula that draws out of turn fails.
#include <algorithm>
#include <memory>
#include <vector>

#include "StrategyFixture.h"
#include "rules/battle/BattleRules.h"

namespace {

// One expected draw: Random(n) answered with v, or RandomReal (n = kReal).
struct Draw {
  int n;
  // Below cuts this down to an integer, while Real hands it on as it stands.
  double v;
};
constexpr int kReal = -1;

// Stands in for the game's generator while GameRandomSource points at it. A draw with the wrong
// argument is reported but still answered, so the action runs on and later draws are checked as
// well.
class ScriptedRandom : public TRandomSource {
 public:
  std::vector<Draw> script;
  // Counts the draws made, unscripted ones included, so it ends above script.size() when the rules
  // draw too often and below it when they draw too seldom.
  std::size_t next = 0;
  int32_t Below(int32_t n) override {
    Draw d = Take();
    EXPECT_EQ(d.n, n) << "draw " << next - 1 << " asked Random(" << n << ")";
    return static_cast<int32_t>(d.v);
  }
  double Real() override {
    Draw d = Take();
    EXPECT_EQ(d.n, kReal) << "draw " << next - 1 << " asked RandomReal";
    return d.v;
  }

 private:
  Draw Take() {
    if (next >= script.size()) {
      ADD_FAILURE() << "draw " << next << " was not scripted";
      ++next;
      // Past the end of the script the answer is 0, which lets the action finish instead of
      // reading beyond the vector.
      return {0, 0};
    }
    return script[next++];
  }
};

// The draws that mix n slots: n times Random(n), each answered with 0. Shuffle(3) covers one row
// of a side, Shuffle(6) both rows at once.
std::vector<Draw> Shuffle(int n) { return std::vector<Draw>(static_cast<std::size_t>(n), Draw{n, 0}); }
// Joins scripts in the order they are drawn. The left side is taken by value, so a named script
// such as a shared prefix can be used again for the next case.
std::vector<Draw> operator+(std::vector<Draw> a, const std::vector<Draw>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Dummy arms rows given the values a case needs.
enum : int { kFighter = 10, kBomber, kAntiAir, kInfantry, kTank, kDestroyer, kTransportRow, kAce, kUnarmed };

}  // namespace

class BattleRulesTest : public StrategyTest {
 protected:
  ScriptedRandom draws;
  std::unique_ptr<TBattleRules> rules;
  TCombatInfo e;
  TArea* v = nullptr;

  void SetUp() override {
    StrategyTest::SetUp();
    Start();
    //      row          domain class indirect def ev  attacks (air, land, inst, ship, sub)
    Row(kFighter, kDomainAir, 0, 0, 0, 50, {40, 10, 10, 0, 0});
    Row(kBomber, kDomainAir, 2, 1, 0, 20, {10, 30, 40, 0, 0});
    Row(kAntiAir, kDomainLand, 5, 1, 5, 0, {30, 5, 0, 0, 0});
    Row(kInfantry, kDomainLand, 7, 0, 7, 10, {0, 10, 30, 0, 0});
    Row(kTank, kDomainLand, 3, 0, 20, 10, {0, 30, 30, 0, 0});
    Row(kDestroyer, kDomainSea, 8, 1, 10, 30, {10, 10, 0, 30, 30});
    Row(kTransportRow, kDomainSea, 12, 0, 0, 0, {0, 0, 0, 0, 0});
    Row(kAce, kDomainAir, 0, 0, 0, 90, {40, 10, 10, 0, 0});
    Row(kUnarmed, kDomainLand, 7, 0, 0, 0, {0, 0, 0, 0, 0});
    // the battle is fought in London, owned by the defender
    v = A("London");
    // At defence 0 a land attack is still blocked by a draw of 0, so scripts that mean to get
    // through answer the block draw with something higher.
    v->Defence = 0;
    e.TargetArea = v;
    e.DefInst = v->Slots[0];
    e.DefInst->Info.HP = 100;
    e.AttackCamp = C("ドイツ");
    e.DefendCamp = C("イギリス");
    rules = std::make_unique<TBattleRules>(*s);
  }
  void TearDown() override {
    // The generator is a member of this fixture, so the global pointer must not outlive it. The
    // rules were built on *s and therefore go before the base fixture is torn down.
    GameRandomSource = nullptr;
    rules.reset();
    StrategyTest::TearDown();
  }

  // attacks is read at indices 0 to 4 without a size check, so a caller must give all five values,
  // in the order air, land, installation, ship, submarine.
  static void Row(int row, int domain, int cls, int indirect, int defence, int evasion, std::vector<int> attacks) {
    ArmsRow& r = ArmsData[row];
    r.Domain = domain;
    r.Class = cls;
    r.IndirectFire = indirect;
    r.Defence = defence;
    r.Evasion = evasion;
    r.AttackAir = attacks[0];
    r.AttackLand = attacks[1];
    r.AttackInst = attacks[2];
    r.AttackShip = attacks[3];
    r.AttackSub = attacks[4];
  }
  // A troop of the area's owner in the battle slot of a side, firing as its arms do.
  TButai* Place(const char* area, int arms, int side, int slot, int strength = 10) {
    TButai* b = s->NewButai(A(area)->Slots[0], arms);
    b->Rec.Strength = b->Rec.MaxStrength = strength;
    b->Side = side;
    b->BattleSlot = slot;
    // Act queues a troop by hand and skips the initiative draw, so a plausible value is set here:
    // 300 for indirect fire, kInitiativeDirect + 300 for direct fire.
    b->Initiative = (b->Arms->IndirectFire ? 0 : kInitiativeDirect) + 300;
    (side == 0 ? e.AttackSlots : e.DefendSlots)[slot] = b;
    return b;
  }
  // Needed between cases that use different slots, where a troop left over from the case before
  // could still be found as a target.
  void ClearSlots() {
    std::fill(std::begin(e.AttackSlots), std::end(e.AttackSlots), nullptr);
    std::fill(std::begin(e.DefendSlots), std::end(e.DefendSlots), nullptr);
  }
  TButai* Attacker(int arms, int slot = 0, int strength = 10) { return Place("Berlin", arms, 0, slot, strength); }
  TButai* Defender(int arms, int slot = 0, int strength = 10) { return Place("London", arms, 1, slot, strength); }

  // One action of a, every draw scripted; the script must be used up.
  void Act(TButai* a, std::vector<Draw> script, bool shown = false) {
    draws.script = std::move(script);
    draws.next = 0;
    GameRandomSource = &draws;
    rules->Reset(&e, shown);
    // Queued directly, because BuildActionQueue would add three rounds for the troops in the slots
    // and draw an initiative for each of them.
    rules->Queue.push_back(a);
    rules->ResolveAction();
    GameRandomSource = nullptr;
    EXPECT_EQ(draws.next, draws.script.size()) << "draws left unused";
    EXPECT_TRUE(rules->QueueEmpty());
  }
};

// Each case differs from "plain" in one respect or two, so the damages can be compared: 13 becomes
// 125 when r drops from 5 to 4, 38 when the actor is ordered here and 3 when the target is. Being
// outnumbered, two against six, costs nothing: the damage stays 13.
TEST_F(BattleRulesTest, AirFormulaCriticalsOrdersAntiAirAndHalfEvenRounding) {
  struct Case {
    const char* what;
    int actor, target;
    bool actorOrdered, targetOrdered;
    int attackers, defenders;
    int r;
    double real;
    int damage;
    // A target of 200 survives even the critical 125, so the whole damage can be read from its
    // strength.
    int attackerStrength = 10, targetStrength = 200;
  } cases[] = {
      // fighter against bomber: e = 20 - 50, e' = Round(0.5 × -30) = -15
      {"plain", kFighter, kBomber, false, false, 1, 1, 5, 0.5, 13},
      {"critical at r 4", kFighter, kBomber, false, false, 1, 1, 4, 0.5, 125},
      {"actor ordered here", kFighter, kBomber, true, false, 1, 1, 5, 0.5, 38},
      {"target ordered here", kFighter, kBomber, false, true, 1, 1, 5, 0.5, 3},
      {"six placed against two counted", kFighter, kBomber, false, false, 6, 2, 5, 0.5, 15},
      {"two placed against six counted", kFighter, kBomber, false, false, 2, 6, 5, 0.5, 13},
      // e = 40; 0.0625 × 40 = 2.5 rounds to 2
      {"evasion rounds half to even", kFighter, kAce, false, false, 1, 1, 4, 0.0625, 106},
      // s = (40 - 20) div 2 = 10: 13.78 rounds to 14
      {"a stronger attacker", kFighter, kBomber, false, false, 1, 1, 5, 0.5, 14, 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TButai* a = Attacker(c.actor, 0, c.attackerStrength);
    TButai* t = Defender(c.target, 0, c.targetStrength);
    a->Rec.OrderedArea = c.actorOrdered ? v->Index : -1;
    // An unordered target is given an order to Berlin rather than none, which shows that only an
    // order to the area of the battle counts.
    t->Rec.OrderedArea = c.targetOrdered ? v->Index : A("Berlin")->Index;
    // The counts are set by hand and need not match the slots: in the six against two case a
    // single troop stands on each side.
    e.AttackerCount = c.attackers;
    e.DefenderCount = c.defenders;
    Act(a, Shuffle(3) + std::vector<Draw>{{50, double(c.r)}, {kReal, c.real}});
    EXPECT_EQ(t->Rec.Strength, c.targetStrength - c.damage);
  }
}

TEST_F(BattleRulesTest, AntiAirGunDoesHalfAgainAgainstBombers) {
  // a land gun fires indirectly: six shuffle draws; e = (20 × 6) div 5 = 24, e' = 6
  struct Case {
    int target, damage;
    int r = 10;
    double real = 0.25;
  } cases[] = {{kBomber, 3}, {kFighter, 2},
               // e' = Round(1.0 × 24): 2.06 rounds to 2, where an e' of 20 would give 3
               {kBomber, 2, 20, 1.0}};
  // With both evasions at 20 the two targets give the same e, so the difference between 3 and 2
  // comes from the bomber's class. SetUp writes the row anew for the next test.
  Row(kFighter, kDomainAir, 0, 0, 0, 20, {40, 10, 10, 0, 0});  // the bomber's evasion
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    TButai* a = Attacker(kAntiAir);
    // Slot 4 is in the rear row. Indirect fire finds it with one search over six slots, where
    // direct fire would search the front row first.
    TButai* t = Defender(c.target, 4);
    e.AttackerCount = e.DefenderCount = 1;
    Act(a, Shuffle(6) + std::vector<Draw>{{50, double(c.r)}, {kReal, c.real}});
    EXPECT_EQ(t->Rec.Strength, 10 - c.damage);
  }
}

// A point is blocked when the first draw is at most the defence: 30 stops a 30 and lets a 31
// through. The last two cases pin s at (5 - 1) div 2 = 2. Evasion 6 gives the factor 100 - 6 + 2 =
// 96 and a hit; evasion 8 gives 94 and none, where an unhalved s of 4 would give 96 and hit.
TEST_F(BattleRulesTest, LandFormulaCountsHitsPointByPointWithBlocking) {
  // per point: Random(100) against the block, then Random(50), Random(evasion), Random(50)
  auto point = [](int block, int r, int ev, int q) {
    // The third draw asks for the target's evasion, so this script fits only a target of evasion
    // 10, such as the infantry used here.
    return std::vector<Draw>{{100, double(block)}, {50, double(r)}, {10, double(ev)}, {50, double(q)}};
  };
  // A blocked point ends after its first draw; the next draw already belongs to the next point.
  std::vector<Draw> blocked{{100, 0}};
  struct Case {
    const char* what;
    int actor, defence;
    std::vector<Draw> points;
    int hits;
    // The attacker's strength is the number of points it fires, so a case must script exactly that
    // many: two by default, five in the last cases.
    int attackers = 1, defenders = 1, strength = 2, targetStrength = 10;
  } cases[] = {
      // infantry against infantry: weight 15, d = (8 × 7) div 10 = 5
      {"a hit and a miss", kInfantry, 0, point(50, 10, 0, 0) + point(50, 40, 9, 49), 1},
      {"a draw of 0 blocks at defence 0, and draws nothing more", kInfantry, 0, blocked + point(50, 10, 0, 0), 1},
      {"defence 30 blocks a draw of 30", kInfantry, 30, std::vector<Draw>{{100, 30}} + point(31, 10, 0, 0), 0},
      {"defence 100 blocks every point", kInfantry, 100, std::vector<Draw>{{100, 99}, {100, 99}}, 0},
      // from the air: f = 1.3 and d = 5 div 4
      {"a fighter against land", kFighter, 0, point(50, 10, 0, 0) + point(50, 40, 9, 49), 2},
      // r 6, q 0: x = 95 / 95 x 3 - 2 with the factor 100 - e + 5 m + s at 95
      {"x of exactly 1 is no hit", kInfantry, 0, point(50, 6, 5, 0) + blocked, 0},
      {"one more placed: 5 x m", kInfantry, 0, point(50, 6, 9, 0) + blocked, 1, 2, 1},
      // 5 against 1: s = (5 - 1) div 2 = 2; four points blocked, then one
      {"a stronger attacker: s", kInfantry, 0, blocked + blocked + blocked + blocked + point(50, 6, 6, 0), 1, 1, 1,
       5, 1},
      {"a stronger attacker: s halved", kInfantry, 0, blocked + blocked + blocked + blocked + point(50, 6, 8, 0), 0, 1,
       1, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v->Defence = c.defence;
    TButai* a = Attacker(c.actor, 0, c.strength);
    TButai* t = Defender(kInfantry, 0, c.targetStrength);
    e.AttackerCount = c.attackers;
    e.DefenderCount = c.defenders;
    Act(a, Shuffle(3) + c.points);
    EXPECT_EQ(t->Rec.Strength, c.targetStrength - c.hits);
  }
}

TEST_F(BattleRulesTest, AttackersAreNeverShieldedByTheAreaDefence) {
  v->Defence = 100;
  TButai* t = Attacker(kAntiAir);  // defence 5: d = (15 × 5) div 10 = 7
  // Strength 1 fires a single point, which keeps the script to one set of draws.
  TButai* a = Defender(kInfantry, 0, 1);
  e.AttackerCount = e.DefenderCount = 1;
  // a critical point: weight 8, x = 43.2 → 16.24 - 3
  Act(a, Shuffle(3) + std::vector<Draw>{{100, 99}, {50, 4}, {0, 0}, {50, 0}});
  // The draw of 99 would be blocked at defence 100 if the area shielded this side. x comes to
  // 13.24, yet one firing point takes off only one strength.
  EXPECT_EQ(t->Rec.Strength, 9);
}

// At sea only r 0 is critical, and r 1 is already plain: 17 against 2. In the air formula r 4
// still counts as critical.
TEST_F(BattleRulesTest, SeaFormulaCriticalAtZeroAndTransports) {
  Row(kTank, kDomainSea, 9, 1, 50, 0, {30, 40, 0, 60, 0});  // a battleship without evasion
  struct Case {
    const char* what;
    int target, r, damage;
    int attackerStrength = 10;
  } cases[] = {
      {"critical at r 0", kTank, 0, 17}, {"plain", kTank, 1, 2}, {"a transport takes double", kTransportRow, 1, 3},
      // s = (118 - 30) div 2 = 44: 2.51 rounds to 3
      {"a stronger attacker", kTank, 6, 3, 118}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TButai* a = Attacker(kDestroyer, 0, c.attackerStrength);
    TButai* t = Defender(c.target, 0, 30);
    e.AttackerCount = e.DefenderCount = 1;
    // The destroyer fires indirectly, hence six shuffle draws. Both targets have evasion 0, and
    // the evasion draw is still made, as Random(0).
    Act(a, Shuffle(6) + std::vector<Draw>{{50, double(c.r)}, {0, 0}});
    EXPECT_EQ(t->Rec.Strength, 30 - c.damage);
  }
}

// Infantry and tank both have 30 against installations, so 2 against 1 shows the doubling. An air
// attack makes no block draw at all: its script starts at Random(50).
TEST_F(BattleRulesTest, InstallationFormulaInfantryDoubleAndBlocking) {
  // no defender stands: a direct-fire attacker looks at both rows, then turns to the installation
  std::vector<Draw> look = Shuffle(3) + Shuffle(3);
  struct Case {
    const char* what;
    int actor, defence;
    std::vector<Draw> formula;
    int damage;
  } cases[] = {
      {"infantry does twice the rounded damage", kInfantry, 10, {{100, 50}, {50, 10}}, 2},
      {"a tank", kTank, 10, {{100, 50}, {50, 10}}, 1},
      {"a draw of 0 blocks at defence 0", kInfantry, 0, {{100, 0}}, 0},
      {"defence 100 blocks a land attack", kTank, 100, {{100, 99}}, 0},
      {"an air attack is never blocked", kFighter, 10, {{50, 49}}, 1},
      {"but comes to nothing at defence 100", kFighter, 100, {{50, 49}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v->Defence = c.defence;
    // The cases share one installation, so its hit points are restored before each of them.
    e.DefInst->Info.HP = 100;
    TButai* a = Attacker(c.actor);
    e.AttackerCount = 1;
    e.DefenderCount = 0;
    Act(a, look + c.formula);
    EXPECT_EQ(e.DefInst->Info.HP, 100 - c.damage);
  }
}

// No generator is scripted here, so the draws are unknown and only what holds for any of them is
// checked: the counts, one turn per troop and round, the ranges and the sorting.
TEST_F(BattleRulesTest, InitiativeOrdersEachRoundAndCountsActions) {
  TButai* troops[] = {Attacker(kInfantry, 0), Attacker(kBomber, 3),  Attacker(kDestroyer, 4),
                      Defender(kTank, 0),     Defender(kFighter, 1), Defender(kAntiAir, 3)};
  troops[0]->Rec.Strength = 0;  // queued like the others
  rules->Reset(&e, false);
  rules->BuildActionQueue();
  ASSERT_EQ(rules->TotalActions, 18);
  // The troop without strength is counted too.
  EXPECT_EQ(e.AttackerCount, 3);
  for (int round = 0; round < 3; ++round) {
    std::vector<TButai*> seen;
    for (int i = 0; i < 6; ++i) {
      // Round r fills the places r × 6 to r × 6 + 5 of the queue.
      TButai* b = rules->Queue[static_cast<std::size_t>(round * 6 + i)];
      EXPECT_EQ(std::count(seen.begin(), seen.end(), b), 0) << "acts twice in round " << round;
      seen.push_back(b);
    }
  }
  // A troop keeps only the initiative drawn last, so the values can be held against the queue for
  // the third round alone, places 12 to 17.
  for (TButai* b : troops) {
    EXPECT_EQ(b->Side, b->Camp == C("ドイツ") ? 0 : 1);
    EXPECT_EQ(b->Selected, 0);
    // the last round's initiative: indirect fire below 4096, then by domain
    int base = (b->Arms->IndirectFire ? 0 : kInitiativeDirect) + (512 >> b->Domain());
    EXPECT_GE(b->Initiative, base);
    // The random part is Random(256), which adds 0 to 255.
    EXPECT_LT(b->Initiative, base + 256);
  }
  // the last round, sorted: every indirect-fire troop first
  for (int i = 13; i < 18; ++i) EXPECT_LE(rules->Queue[i - 1]->Initiative, rules->Queue[i]->Initiative);
}

TEST_F(BattleRulesTest, EqualInitiativesKeepTheSlotOrder) {
  TButai* a0 = Attacker(kInfantry, 0);
  TButai* a1 = Attacker(kTank, 1);
  TButai* d0 = Defender(kInfantry, 0);
  TButai* d2 = Defender(kTank, 2);
  // Four troops over three rounds make 12 draws; empty slots draw nothing. All four are land
  // troops with direct fire, so equal draws give equal initiatives.
  draws.script.assign(12, Draw{256, 0});  // one draw per troop and round, all equal
  GameRandomSource = &draws;
  rules->Reset(&e, false);
  rules->BuildActionQueue();
  GameRandomSource = nullptr;
  EXPECT_EQ(draws.next, 12u);
  // Ties go slot by slot, the attacker before the defender: slot 0 of both sides, then slot 1,
  // then slot 2. A sort that is not stable would break this.
  std::vector<TButai*> want{a0, d0, a1, d2};
  for (int round = 0; round < 3; ++round)
    EXPECT_EQ(std::vector<TButai*>(rules->Queue.begin() + round * 4, rules->Queue.begin() + round * 4 + 4), want);
}

TEST_F(BattleRulesTest, TargetRules) {
  e.AttackerCount = e.DefenderCount = 1;
  {
    ClearSlots();
    SCOPED_TRACE("a direct-fire troop in the rear row loses its turn");
    TButai* a = Attacker(kInfantry, 3);
    TButai* t = Defender(kInfantry, 0);
    // The empty script shows that the turn is lost before any target is looked for.
    Act(a, {});
    EXPECT_EQ(t->Rec.Strength, 10);
  }
  {
    ClearSlots();
    SCOPED_TRACE("the rear row only when the front has no strength, an emptied slot read as none");
    TButai* a = Attacker(kFighter, 0);
    Defender(kBomber, 0, 0);
    e.DefendSlots[1] = nullptr;
    TButai* rear = Defender(kBomber, 5, 200);
    // Two searches, front then rear, and then the draws of the plain fighter against bomber case,
    // hence the same damage of 13.
    Act(a, Shuffle(3) + Shuffle(3) + std::vector<Draw>{{50, 5}, {kReal, 0.5}});
    EXPECT_EQ(rear->Rec.Strength, 200 - 13);
  }
  {
    ClearSlots();
    SCOPED_TRACE("attack 0 against the target loses the turn, with no second choice");
    TButai* a = Attacker(kUnarmed);
    TButai* t = Defender(kInfantry, 0);
    // The target is found, and then neither a formula draw nor a second search follows.
    Act(a, Shuffle(3));
    EXPECT_EQ(t->Rec.Strength, 10);
    EXPECT_EQ(e.DefInst->Info.HP, 100);
  }
  {
    ClearSlots();
    SCOPED_TRACE("defenders never attack the installation");
    TButai* a = Defender(kInfantry, 0);
    Act(a, Shuffle(3) + Shuffle(3));
    EXPECT_EQ(e.DefInst->Info.HP, 100);
  }
  {
    ClearSlots();
    SCOPED_TRACE("an attacking bomber firing indirectly over allied land hits the installation, defenders or not");
    TButai* a = Attacker(kBomber, 3);
    e.DefenderCount = 1;
    // No shuffle draws come first: this attack goes to the installation without looking at the
    // slots.
    Act(a, {{50, 10}});
    EXPECT_EQ(e.DefInst->Info.HP, 99);
  }
  {
    ClearSlots();
    SCOPED_TRACE("never when the area's owner is not allied with the defender camp");
    e.DefendCamp = C("ソ連");
    e.DefenderCount = 0;
    TButai* a = Attacker(kInfantry, 0);
    Act(a, Shuffle(3) + Shuffle(3));
    // Still 99 from the block before, since the blocks share the installation.
    EXPECT_EQ(e.DefInst->Info.HP, 99);
    // Put back so that in the next block the alliance holds and only the 0 hit points can stop the
    // attack.
    e.DefendCamp = C("イギリス");
  }
  {
    ClearSlots();
    SCOPED_TRACE("an installation at 0 hit points is not attacked");
    e.DefInst->Info.HP = 0;
    TButai* a = Attacker(kInfantry, 1);
    Act(a, Shuffle(3) + Shuffle(3));
    EXPECT_EQ(e.DefInst->Info.HP, 0);
  }
}

TEST_F(BattleRulesTest, NoStrengthRowNeverDivides) {
  TButai* a = Attacker(kFighter);
  TButai* t = Defender(kBomber, 0, 200);
  // r 4 would be critical, but without a maximum strength the attack comes to nothing. Its draws
  // are made all the same.
  a->Rec.MaxStrength = 0;
  e.AttackerCount = e.DefenderCount = 1;
  Act(a, Shuffle(3) + std::vector<Draw>{{50, 4}, {kReal, 0.5}});
  EXPECT_EQ(t->Rec.Strength, 200);
  // a ship of no maximum strength is reported, not divided by
  Row(kTank, kDomainSea, 9, 1, 50, 0, {30, 40, 0, 60, 0});
  TButai* ship = Defender(kTank, 1, 30);
  ship->Rec.MaxStrength = 0;
  // Takes the bomber out of the search, so that the ship is the only target left.
  e.DefendSlots[0] = nullptr;
  TButai* d = Attacker(kDestroyer, 1);
  Act(d, Shuffle(6) + std::vector<Draw>{{50, 0}, {0, 0}}, true);
  // Stops the test here if a record is missing, as the next line would read past the end.
  ASSERT_EQ(rules->Records.size(), 2u);
  EXPECT_EQ(rules->Records[1].Format.Str(), u8"%sは、大破"_sj);
}

// Both points hit, but the target has only one strength left, so the recorded damage is 1 and not
// 2. In a shown battle the records carry the outcome, and PlayRecord applies it and writes the
// messages.
TEST_F(BattleRulesTest, ShownBattleRecordsTheActionAndPlaysItsHit) {
  TButai* a = Attacker(kInfantry, 0, 2);
  TButai* t = Defender(kInfantry, 0, 1);
  t->PanelIndex = 7;
  e.AttackerCount = e.DefenderCount = 1;
  // The list is global, and the count below expects only this action's messages.
  MessageList.Clear();
  Act(a, Shuffle(3) + std::vector<Draw>{{100, 50}, {50, 10}, {10, 0}, {50, 0}, {100, 50}, {50, 10}, {10, 0}, {50, 0}},
      true);
  EXPECT_EQ(t->Rec.Strength, 1) << "nothing is taken off before the hit is played";
  ASSERT_EQ(rules->Records.size(), 3u);
  const TBattleRecord& hit = rules->Records[1];
  EXPECT_EQ(rules->Records[0].Sound, 122);
  EXPECT_EQ(hit.Damage, 1);
  EXPECT_EQ(hit.Panel, 7);
  EXPECT_EQ(rules->Records[2].Sound, 120);
  while (!rules->Records.empty()) rules->PlayRecord();
  EXPECT_EQ(t->Rec.Strength, 0);
  EXPECT_EQ(t->Broken, 1);
  ASSERT_EQ(MessageList.Count(), 3);
  EXPECT_EQ(MessageList[0], Sj("ドイツDummy13の攻撃"));
  EXPECT_EQ(MessageList[1], Sj("Dummy13は、1の損傷を受けた"));
  EXPECT_EQ(MessageList[2], Sj("イギリスDummy1は全滅"));
}

// A troop removed while the battle runs (its slot emptied) loses its
// remaining turns; nobody reads it again.
TEST_F(BattleRulesTest, ATroopRemovedMidBattleLosesItsTurns) {
  TButai* a = Attacker(kTank);
  TButai* t = Defender(kInfantry);
  // a pending engagement of the game, so that removing a troop empties its slot
  s->CombatList.push_back(std::make_unique<TCombatInfo>(e));
  // The rules must run on the game's own copy: RemoveButai empties the slot there, while the
  // fixture's e would keep pointing at the removed troop.
  TCombatInfo& pending = *s->CombatList.back();
  rules->Reset(&pending, false);
  rules->BuildActionQueue();
  ASSERT_EQ(rules->TotalActions, 6);
  // The queue was built before this and still has the removed troop's three turns to come; t must
  // not be used from here on.
  s->RemoveButai(t);
  ASSERT_EQ(pending.DefendSlots[0], nullptr);
  while (!rules->QueueEmpty()) rules->ResolveAction();
  // The tank is unhurt, so none of the infantry's queued turns was fought.
  EXPECT_EQ(a->Rec.Strength, 10);
}
