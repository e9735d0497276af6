// Who meets whom in an engagement: the defender choice, the battle lines, the
// colliding engagement, the target slot and the relations after a battle.
#include <algorithm>

#include "StrategyFixture.h"

namespace {
// Germany attacks Britain; Italy is Germany's plain ally, Japan its ally
// under a pact as well.
class EngagementRulesTest : public StrategyTest {
 protected:
  void Start() {
    data.AddArms("対空砲", "陸", "対", 10, 10, 5, 5, {20, 5}, 10);
    data.AddArms("砲兵", "陸", "砲", 10, 10, 6, 5, {0, 20}, 10);
    data.AddCamp("イタリア", "-1", 1, 0);
    data.AddCamp("日本", "-1", 1, 16);
    data.Rows["CampData.csv"]["#CAMPNEGO"][3][2] = "16";  // Germany's pact with Japan
    StrategyTest::Start();
  }
  TInst* Slot(const char* area, int k) const { return A(area)->Slots[k]; }
  TButai* Troop(const char* area, int k, const char* arms) { return s->NewButai(Slot(area, k), Arms(arms)); }
  std::vector<TButai*> Troops(const char* area, int k, const char* arms, int n) {
    std::vector<TButai*> v;
    for (int i = 0; i < n; ++i) v.push_back(Troop(area, k, arms));
    return v;
  }
  TCombatInfo Attack(int domain, TInst* target) {
    TCombatInfo e;
    e.AttackCamp = C("ドイツ");
    e.AttackDomain = domain;
    e.DefInst = target;
    return e;
  }
  static std::vector<TButai*> Slots(TButai* const (&slots)[6]) { return {std::begin(slots), std::end(slots)}; }
};
}  // namespace

TEST_F(EngagementRulesTest, DefenderChoiceTakesTheStrongestDomainAndSeaOnTiesAtSeaOrAPort) {
  Start();
  struct Case {
    const char* what;
    int attackDomain;
    bool port;
    int infantry, destroyers, battleships, fighters;
    int expected;
  } cases[] = {
      {"land and air tie: land", 0, false, 1, 0, 0, 1, kDomainLand},
      {"air above land and sea", 0, false, 1, 0, 0, 2, kDomainAir},
      {"a stronger fleet away from a port stays out", 0, false, 1, 0, 1, 0, kDomainLand},
      {"the same fleet in a port", 0, true, 1, 0, 1, 0, kDomainSea},
      {"three-way tie in a port: sea", 0, true, 1, 1, 0, 1, kDomainSea},
      {"three-way tie away from a port: land", 0, false, 1, 1, 0, 1, kDomainLand},
      {"air above a tying fleet in a port", 0, true, 1, 1, 0, 2, kDomainAir},
      {"by sea the fleet's attack on ships counts", 1, false, 0, 0, 1, 1, kDomainSea},
      {"nobody there: land", 0, false, 0, 0, 0, 0, kDomainLand},
  };
  for (const Case& c : cases) {
    while (!s->ButaiList.Empty()) s->RemoveButai(s->ButaiList.Last());
    Troops("London", 0, "歩兵", c.infantry);
    Troops("London", 0, "駆逐艦", c.destroyers);
    Troops("London", 0, "戦艦", c.battleships);
    auto fighters = Troops("London", 0, "戦闘機", c.fighters);
    // the capital is a port too; the empty slot is none
    TCombatInfo e = Attack(c.attackDomain, Slot("London", c.port ? 1 : 2));
    e.DefendSlots[5] = s->ButaiList.Empty() ? nullptr : B(0);  // a former line goes
    s->SelectDeffender2(&e, &e, C("イギリス"));
    EXPECT_EQ(e.DefendDomain, c.expected) << c.what;
    int inDomain = static_cast<int>(std::count_if(s->ButaiList.begin(), s->ButaiList.end(),
                                                  [&](const TButai* b) { return b->Domain() == c.expected; }));
    EXPECT_EQ(e.DefenderCount, inDomain) << c.what;
    auto placed = Slots(e.DefendSlots);
    EXPECT_EQ(static_cast<int>(std::count(placed.begin(), placed.end(), nullptr)), 6 - inDomain) << c.what;
    for (TButai* b : placed) {
      if (!b) continue;
      EXPECT_EQ(b->Domain(), c.expected) << c.what;
    }
  }
}

TEST_F(EngagementRulesTest, DefendersAreThoseStayingOrOnTheirWayAndAPlaneCountsOnce) {
  Start();
  TButai* staying = Troop("London", 0, "戦闘機");
  TButai* leaving = Troop("London", 0, "戦闘機");
  leaving->Rec.MoveArea = A("Berlin")->Index;
  TButai* coming = Troop("Kiel", 1, "戦闘機");
  coming->SetCamp(C("イギリス"));
  coming->Rec.MoveArea = A("London")->Index;
  TButai* foreign = Troop("London", 0, "戦闘機");
  foreign->SetCamp(C("ソ連"));
  TButai* spent = Troop("London", 0, "戦闘機");
  spent->Rec.Strength = 0;
  TButai* carrier = Troop("London", 1, "空母");
  TButai* plane = s->NewCarriedButai(carrier, Arms("艦載機"));
  ASSERT_EQ(plane->Area, A("London"));  // standing there itself as well

  TCombatInfo e = Attack(kDomainAir, Slot("London", 0));
  s->SelectDeffender2(&e, &e, C("イギリス"));
  EXPECT_EQ(e.DefendDomain, kDomainAir);
  auto placed = Slots(e.DefendSlots);
  EXPECT_EQ(e.DefenderCount, 3);
  for (TButai* b : {staying, coming, plane}) EXPECT_EQ(std::count(placed.begin(), placed.end(), b), 1);
  for (TButai* b : {leaving, foreign, spent}) EXPECT_EQ(std::count(placed.begin(), placed.end(), b), 0);
}

TEST_F(EngagementRulesTest, BattleLinesPutDirectFireInFrontAndPullTheRightTroopsForward) {
  Start();
  // anti-air guns come first against an air attack on land defenders, else they are left out
  for (int domain : {kDomainAir, kDomainLand}) {
    TButaiList list;
    for (TButai* b : Troops("London", 0, "戦車", 5)) list.Add(b);
    auto guns = Troops("London", 0, "対空砲", 2);
    for (TButai* b : guns) list.Add(b);
    TCombatInfo e = Attack(domain, Slot("London", 0));
    s->ArrangeBattleLine(&e, list, 1);
    auto placed = Slots(e.DefendSlots);
    for (TButai* g : guns) {
      bool in = std::count(placed.begin(), placed.end(), g) == 1;
      EXPECT_EQ(in, domain == kDomainAir || g == guns[0]) << domain;
    }
    for (int k = 0; k < 3; ++k) EXPECT_EQ(placed[k]->Arms->IndirectFire, 0) << "the front row fires directly";
    for (TButai* b : placed) EXPECT_EQ(b->Side, 1);
  }
  // guns alone fill the rear row, then the front; a rear row alone steps forward
  for (int n : {4, 3}) {
    TButaiList list;
    for (TButai* b : Troops("London", 0, "対空砲", n)) list.Add(b);
    TCombatInfo e = Attack(kDomainAir, Slot("London", 0));
    s->ArrangeBattleLine(&e, list, 1);
    std::vector<TButai*> expected{list[0], list[1], list[2], nullptr, nullptr, nullptr};
    if (n == 4) expected = {list[3], nullptr, nullptr, list[0], list[1], list[2]};
    EXPECT_EQ(Slots(e.DefendSlots), expected) << n;
  }
  // taking an area nobody holds: the infantry goes first, at most three, the
  // last one pulled at the head; a slot already taken stays so
  {
    TButaiList list;
    TButai* tank = Troop("Berlin", 0, "戦車");
    TButai* kept = Troop("Berlin", 0, "戦車");
    auto infantry = Troops("Berlin", 0, "歩兵", 4);
    for (TButai* b : infantry) list.Add(b);
    list.Add(tank);
    TCombatInfo e = Attack(kDomainLand, Slot("Kiel", 1));  // Kiel holds nobody
    e.AttackSlots[1] = kept;
    s->ArrangeBattleLine(&e, list, 0);
    EXPECT_EQ(list.Items, (std::vector<TButai*>{infantry[2], infantry[1], infantry[0], tank, infantry[3]}));
    EXPECT_EQ(Slots(e.AttackSlots),
              (std::vector<TButai*>{infantry[2], kept, infantry[1], infantry[0], tank, infantry[3]}));
  }
  // with a defender there, no pull: strongest defence first; a spent troop stays out
  {
    TButaiList list;
    TButai* inf = Troop("Berlin", 0, "歩兵");
    TButai* tank = Troop("Berlin", 0, "戦車");
    TButai* spent = Troop("Berlin", 0, "戦車");
    spent->Rec.Strength = 0;
    for (TButai* b : {inf, spent, tank}) list.Add(b);
    Troop("London", 0, "歩兵");
    TCombatInfo e = Attack(kDomainLand, Slot("London", 0));
    s->ArrangeBattleLine(&e, list, 0);
    EXPECT_EQ(Slots(e.AttackSlots), (std::vector<TButai*>{tank, inf, nullptr, nullptr, nullptr, nullptr}));
  }
}

TEST_F(EngagementRulesTest, CollidingEngagementIsTheLastHostileOneAtTheSameTargetAndDomain) {
  Start();
  auto engagement = [&](const char* camp, int domain, const char* arms, int slot) {
    auto e = std::make_unique<TCombatInfo>();
    TButai* b = Troop("Sea2", 0, arms);
    b->SetCamp(C(camp));
    b->Rec.MoveArea = A("Kiel")->Index;
    b->Rec.MoveSlot = slot;
    e->SankaButai.Add(b);
    e->AttackDomain = domain;
    e->AttackCamp = C(camp);
    TCombatInfo* raw = e.get();
    s->CombatList.push_back(std::move(e));
    return raw;
  };
  TCombatInfo* de = engagement("ドイツ", kDomainAir, "戦闘機", 0);
  engagement("イギリス", kDomainAir, "戦闘機", 1);  // another slot counts for planes
  TCombatInfo* su = engagement("ソ連", kDomainAir, "戦闘機", 0);
  engagement("イタリア", kDomainAir, "戦闘機", 0);  // an ally
  engagement("ソ連", kDomainLand, "歩兵", 0);       // another domain
  EXPECT_EQ(s->FindBattingCombat(de), su);
  EXPECT_EQ(s->FindBattingCombat(su), s->CombatList[3].get());  // Italy is at war with the Soviets

  TCombatInfo* deShips = engagement("ドイツ", kDomainSea, "戦艦", 0);
  engagement("イギリス", kDomainSea, "戦艦", 1);  // ships meet only at the same slot
  EXPECT_EQ(s->FindBattingCombat(deShips), nullptr);

  // freeing an engagement leaves no pointer to it
  de->Colliding = su;
  s->DropCombat(su);
  EXPECT_EQ(de->Colliding, nullptr);
  EXPECT_EQ(s->CombatList.size(), 6u);
}

TEST_F(EngagementRulesTest, TargetSlotIsTheHighestLivingInstallation) {
  Start();
  const TCamp* uk = C("イギリス");
  EXPECT_EQ(s->ChooseTargetSlot(uk, A("Berlin")), 2);
  Slot("Berlin", 2)->Info.HP = 0;
  EXPECT_EQ(s->ChooseTargetSlot(uk, A("Berlin")), 1);
  Slot("Berlin", 1)->Info.HP = 0;
  Slot("Berlin", 0)->Info.HP = 0;
  EXPECT_EQ(s->ChooseTargetSlot(uk, A("Berlin")), -1);
  EXPECT_EQ(s->ChooseTargetSlot(C("イタリア"), A("Berlin")), 0);  // an ally's area
  EXPECT_EQ(s->ChooseTargetSlot(uk, A("Moscow")), 0);            // a vacant plot is no target
  EXPECT_EQ(s->ChooseTargetSlot(uk, A("Sea2")), 0);
  EXPECT_TRUE(DebugLogContains(Sj("施設みつけた？ -1")));
}

TEST_F(EngagementRulesTest, AShownBattleCostsRelationsDownToZero) {
  Start();
  auto rel = [&](const char* from, const char* to) -> int32_t& { return C(from)->Row->Relation[C(to)->Index]; };
  struct Case {
    const char* what;
    const char* slotCamp;  // camp of the troop in defender slot 0, none for an empty slot
    int defenderCount;
    const char* defender;
  } cases[] = {
      {"the troop in front defends", "ソ連", 1, "ソ連"},
      {"no defender placed: the owner", "ソ連", 0, "イギリス"},
      {"a slot emptied meanwhile: the owner", nullptr, 2, "イギリス"},
  };
  for (const Case& c : cases) {
    for (int a = 0; a < CampCount; ++a)
      for (int b = 0; b < CampCount; ++b) CampData[a].Relation[b] = 100;
    rel("日本", "ドイツ") = 1;
    TCombatInfo e = Attack(kDomainLand, Slot("London", 0));
    e.DefenderCount = c.defenderCount;
    if (c.slotCamp) {
      e.DefendSlots[0] = Troop("London", 0, "歩兵");
      e.DefendSlots[0]->SetCamp(C(c.slotCamp));
    }
    s->LowerRelationsAfterBattle(&e);
    const std::string defender = c.defender;
    EXPECT_EQ(rel("ドイツ", c.defender), 90) << c.what;
    EXPECT_EQ(rel(c.defender, "ドイツ"), 88) << c.what;  // and 2 more as a major camp not allied
    const char* other = defender == "ソ連" ? "イギリス" : "ソ連";
    EXPECT_EQ(rel("ドイツ", other), 100) << c.what;
    EXPECT_EQ(rel(other, "ドイツ"), 98) << c.what;
    EXPECT_EQ(rel("イタリア", "ドイツ"), 100) << c.what;  // plainly allied
    EXPECT_EQ(rel("日本", "ドイツ"), 0) << c.what;        // allied under a pact is not plain
    EXPECT_EQ(rel("ドイツ", "ドイツ"), 100) << c.what;
    EXPECT_EQ(rel("小国", "ドイツ"), 100) << c.what;  // minor camps keep theirs
  }
}
