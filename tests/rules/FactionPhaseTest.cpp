#include "StrategyFixture.h"
#include "rules/records/StrategyVars.h"

// Germany, Britain and the Soviets are at war with each other; the sea zones
// belong to a minor camp.
class PhasesTest : public StrategyTest {
 protected:
  // A troop of the camp placed in the area's slot, with no script order.
  TButai* Put(const char* arms, const char* camp, const char* area, int slot = 0) {
    TButai* b = s->NewButai(A(area)->Slots[slot], Arms(arms));
    EXPECT_NE(b, nullptr) << arms;
    b->SetCamp(C(camp));
    b->Rec.ScriptOrdered = -1;
    return b;
  }
  void Order(TButai* b, const char* area, int slot = 0) {
    b->Rec.MoveArea = A(area)->Index;
    b->Rec.MoveSlot = slot;
  }
  void RemoveAllTroops() {
    while (!s->ButaiList.Empty()) s->RemoveButai(s->ButaiList.Last());
  }
  // The engagement of a camp against an installation in a domain, none when absent.
  TCombatInfo* Engagement(const char* camp, const char* area, int slot, int domain) const {
    for (const auto& e : s->CombatList)
      if (e->AttackCamp == C(camp) && e->DefInst == A(area)->Slots[slot] && e->AttackDomain == domain) return e.get();
    return nullptr;
  }
};

TEST_F(PhasesTest, ReservedMovesAreGroupedIntoEngagementsThatRunAirSeaLand) {
  Start();
  PlayerCamp = C("ドイツ");
  TButai* i1 = Put("歩兵", "ドイツ", "Berlin");
  TButai* i2 = Put("歩兵", "ドイツ", "Berlin");
  TButai* i3 = Put("歩兵", "ドイツ", "Berlin");
  TButai* f1 = Put("戦闘機", "ドイツ", "Berlin");
  TButai* i4 = Put("歩兵", "ドイツ", "Berlin");
  TButai* idleFighter = Put("戦闘機", "ドイツ", "Berlin");  // the player's: no patrol
  Order(i1, "London");
  Order(i2, "London");
  Order(i3, "London", 1);  // the port: an engagement of its own
  Order(f1, "London");
  Order(i4, "Sea1");
  // a British troop left in Berlin, whose capital is in ruins, attacks the port
  TButai* squatter = Put("歩兵", "イギリス", "Berlin");
  A("Berlin")->Slots[0]->Info.HP = 0;
  // an idle British fighter patrols London
  TButai* patrol = Put("戦闘機", "イギリス", "London");

  ASSERT_TRUE(s->PrepareEngagements());
  ASSERT_EQ(s->CombatList.size(), 6u);
  std::vector<int> domains;
  for (const auto& e : s->CombatList) domains.push_back(e->AttackDomain);
  EXPECT_EQ(domains, (std::vector<int>{2, 2, 1, 0, 0, 0}));
  for (std::size_t i = 1; i < s->CombatList.size(); ++i)
    EXPECT_LE(s->CombatList[i - 1]->OrderKey, s->CombatList[i]->OrderKey);

  TCombatInfo* london = Engagement("ドイツ", "London", 0, kDomainLand);
  ASSERT_NE(london, nullptr);
  EXPECT_EQ(london->SankaButai.Items, (std::vector<TButai*>{i2, i1}));  // gathered from the last
  EXPECT_EQ(london->Computer, 0);
  TCombatInfo* port = Engagement("ドイツ", "London", 1, kDomainLand);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->SankaButai.Items, (std::vector<TButai*>{i3}));
  EXPECT_EQ(i3->Rec.MoveSlot, 0);  // the engagement keeps the target now
  EXPECT_EQ(i3->Rec.MoveArea, A("London")->Index);
  TCombatInfo* sky = Engagement("ドイツ", "London", 0, kDomainAir);
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->SankaButai.Items, (std::vector<TButai*>{f1}));
  // a land troop ordered out to sea is a transport from now on
  TCombatInfo* sea = Engagement("ドイツ", "Sea1", 0, kDomainSea);
  ASSERT_NE(sea, nullptr);
  EXPECT_EQ(sea->SankaButai.Items, (std::vector<TButai*>{i4}));
  EXPECT_EQ(i4->Class(), kClassTransport);

  TCombatInfo* ruins = Engagement("イギリス", "Berlin", 1, kDomainLand);
  ASSERT_NE(ruins, nullptr);
  EXPECT_EQ(ruins->SankaButai.Items, (std::vector<TButai*>{squatter}));
  EXPECT_EQ(ruins->Computer, 1);
  TCombatInfo* watch = Engagement("イギリス", "London", 0, kDomainAir);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->SankaButai.Items, (std::vector<TButai*>{patrol}));
  EXPECT_EQ(idleFighter->Rec.MoveArea, -1);
  for (TButai* b : {i1, i2, i3, i4, f1, squatter, patrol}) EXPECT_EQ(b->Selected, 1);
  EXPECT_EQ(idleFighter->Selected, 0);

  // who attacked whom: Britain was attacked by Germany (bit 0), Germany by
  // Britain (bit 1); the patrol and the minor camp's sea count for nobody
  EXPECT_EQ(GameVars[850 + 4], 1);
  EXPECT_EQ(GameVars[850 + 3], 2);
  EXPECT_EQ(GameVars[850 + 1], 0);
}

TEST_F(PhasesTest, ComputerCampsCallOffAttacksTheyCannotWin) {
  data.AddArms("哨戒艇", "海", "駆", 10, 10, 5, 10, {0, 0, 0, 2, 0}, 10);
  data.AddArms("砲艇", "海", "駆", 10, 10, 5, 10, {0, 0, 0, 9, 0}, 10);
  data.AddArms("爆撃機", "空", "爆", 10, 10, 0, 10, {20, 40, 40, 0, 0}, 10);
  data.AddArms("対地機", "空", "爆", 10, 10, 0, 10, {20, 20, 5, 0, 0}, 10);
  data.AddArms("対施設機", "空", "爆", 10, 10, 0, 10, {20, 5, 20, 0, 0}, 10);
  Start();
  struct Case {
    const char* what;
    const char* arms;
    int count;
    const char* from;
    const char* defender;  // a British troop in London, or none
    int scriptOrdered;
    bool player, stands;
  } cases[] = {
      {"land, weaker than the defence", "歩兵", 2, "Berlin", "戦車", -1, false, false},
      {"land, stronger", "戦車", 3, "Berlin", "戦車", -1, false, true},
      {"land, ordered by a script", "歩兵", 2, "Berlin", "戦車", 1, false, true},
      {"land, the player's", "歩兵", 2, "Berlin", "戦車", -1, true, true},
      {"land, from enemy ground", "歩兵", 2, "Moscow", "戦車", -1, false, true},
      {"sea, four boats against 9", "哨戒艇", 4, "Sea1", "砲艇", -1, false, true},
      {"sea, three boats against 9", "哨戒艇", 3, "Sea1", "砲艇", -1, false, false},
      {"sea, stronger", "戦艦", 1, "Sea1", "砲艇", -1, false, true},
      {"air, weak against the ground", "戦闘機", 2, "Berlin", nullptr, -1, false, false},
      {"air, outfought", "爆撃機", 2, "Berlin", "戦闘機", -1, false, false},
      {"air, clear sky", "爆撃機", 2, "Berlin", nullptr, -1, false, true},
      // called off only when both the land and the installation attack average below 20
      {"air, 20 against land only", "対地機", 2, "Berlin", nullptr, -1, false, true},
      {"air, 20 against installations only", "対施設機", 2, "Berlin", nullptr, -1, false, true},
  };
  for (const Case& c : cases) {
    RemoveAllTroops();
    PlayerCamp = C(c.player ? "ドイツ" : "ソ連");
    std::vector<TButai*> attackers;
    for (int i = 0; i < c.count; ++i) {
      TButai* b = Put(c.arms, "ドイツ", c.from);
      b->Rec.ScriptOrdered = c.scriptOrdered;
      Order(b, "London");
      attackers.push_back(b);
    }
    if (c.defender) Put(c.defender, "イギリス", "London");
    s->PrepareEngagements();
    TCombatInfo* e = Engagement("ドイツ", "London", 0, ArmsData[Arms(c.arms)].Domain);
    EXPECT_EQ(e != nullptr, c.stands) << c.what;
    for (TButai* b : attackers) {
      EXPECT_EQ(b->Rec.MoveArea, c.stands ? A("London")->Index : -1) << c.what;
      EXPECT_EQ(b->Selected, 1) << c.what;  // until the next turn start
    }
  }
}

TEST_F(PhasesTest, CapturedAreasChangeHands) {
  Start();
  struct Case {
    const char* what;
    int capturer;
    const char* squatterCamp;  // a troop left in Kiel, or none
    int owner;
  } cases[] = {
      {"by a major camp", 3, nullptr, 3},
      {"by a major camp facing hostile troops", 3, "小国", 1},
      {"by a minor camp", 2, nullptr, 1},
      {"by camp 0: not taken", 0, nullptr, 0},
  };
  TArea* kiel = A("Kiel");
  for (const Case& c : cases) {
    RemoveAllTroops();
    kiel->SetCamp(s->Camps[0].get());
    kiel->Slots[0]->Info.HP = 0;
    kiel->Slots[1]->Info.HP = 0;
    kiel->CapturingCamp = c.capturer;
    if (c.squatterCamp) Put("歩兵", c.squatterCamp, "Kiel");
    s->SettleLosses();
    EXPECT_EQ(kiel->Owner->Index, c.owner) << c.what;
    EXPECT_EQ(GameVars[kiel->Index], c.owner) << c.what;
    EXPECT_EQ(kiel->Slots[0]->Info.HP, c.owner != 0 ? 1 : 0) << c.what;
  }
}

TEST_F(PhasesTest, AFallenCapitalDissolvesItsCamp) {
  Start();
  TArea* kiel = A("Kiel");
  kiel->SetCamp(C("イギリス"));
  kiel->Row->DefenceBonus = 20;
  kiel->Slots[1]->Info.BuildTurnsLeft = 3;
  TButai* refit = Put("歩兵", "イギリス", "Kiel");
  refit->Rec.Status = kStatusRefit;
  TButai* producedInKiel = Put("歩兵", "イギリス", "Kiel", 1);
  producedInKiel->Rec.Status = kStatusProducing;
  ArmsRow& tank = ArmsData[Arms("戦車")];
  tank.DevState = kDevRunning;
  tank.LabArea = kiel->Index;
  tank.LabSlot = 1;
  // London has fallen to Germany with British troops still in it
  A("London")->SetCamp(C("ドイツ"));
  TButai* stayed = Put("歩兵", "イギリス", "London");
  TButai* producedInLondon = Put("歩兵", "イギリス", "London", 1);
  producedInLondon->Rec.Status = kStatusProducing;
  TButai* german = Put("歩兵", "ドイツ", "Berlin");

  s->SettleLosses();
  EXPECT_EQ(kiel->Owner, s->Camps[1].get());
  EXPECT_EQ(GameVars[kiel->Index], 1);
  EXPECT_EQ(kiel->Row->DefenceBonus, 0);
  EXPECT_EQ(kiel->Slots[1]->Info.BuildTurnsLeft, 0);
  EXPECT_EQ(kiel->Slots[0]->Info.OwnerName.View(), s->Camps[1]->Name());
  EXPECT_EQ(tank.DevState, kDevLocked);
  // productions are gone, refits stopped; the rest join the owners where they stand
  EXPECT_EQ(s->ButaiList.Items, (std::vector<TButai*>{refit, stayed, german}));
  EXPECT_EQ(refit->Rec.Status, kStatusIdle);
  EXPECT_EQ(refit->Camp, s->Camps[1].get());
  EXPECT_EQ(stayed->Camp, C("ドイツ"));
  EXPECT_EQ(stayed->Rec.Status, kStatusIdle);
  EXPECT_EQ(A("London")->Slots[1]->Butai.Count(), 0);
  EXPECT_EQ(A("Berlin")->Owner, C("ドイツ"));
  EXPECT_EQ(A("Moscow")->Owner, C("ソ連"));
  EXPECT_EQ(german->Camp, C("ドイツ"));
}

TEST_F(PhasesTest, PortsAndAirfieldsKeepToTheirCapacities) {
  data.AddArea("Airbase", "ドイツ", {"空き地", "飛行場"}, {"Berlin"});
  data.AddArea("Isle", "ドイツ", {"空き地", "港"});  // no link: no sea zone to go out to
  Start();
  TButai* f1 = Put("戦闘機", "ドイツ", "Airbase");
  TButai* f2 = Put("戦闘機", "ドイツ", "Airbase");
  TButai* f3 = Put("戦闘機", "ドイツ", "Airbase");
  TButai* carrier = Put("空母", "ドイツ", "Kiel");
  TButai* plane = s->NewCarriedButai(carrier, Arms("艦載機"));
  std::vector<TButai*> destroyers, stranded;
  for (int i = 0; i < 3; ++i) destroyers.push_back(Put("駆逐艦", "ドイツ", "Kiel"));
  for (int i = 0; i < 4; ++i) stranded.push_back(Put("駆逐艦", "ドイツ", "Isle"));

  s->SettleMoves();
  // airfield capacity 2: the first-listed goes
  EXPECT_FALSE(s->ButaiList.Contains(f1));
  EXPECT_EQ(A("Airbase")->Slots[0]->Butai.Items, (std::vector<TButai*>{f2, f3}));
  // port capacity 3: the first-listed goes out to Kiel's sea zone, its plane troop with it
  EXPECT_EQ(A("Kiel")->Slots[0]->Butai.Items, destroyers);
  EXPECT_EQ(A("Sea2")->Slots[0]->Butai.Items, (std::vector<TButai*>{carrier, plane}));
  EXPECT_EQ(carrier->Area, A("Sea2"));
  EXPECT_EQ(plane->Area, A("Sea2"));
  EXPECT_EQ(A("Isle")->Slots[0]->Butai.Items, stranded);
}

// An infantry troop on its own camp's ground repairs the first damaged
// installation there by half its strength, rounded down, up to the maximum.
TEST_F(PhasesTest, InfantryRepairsAnInstallationByHalfItsStrength) {
  Start();
  TInst* berlin = A("Berlin")->Slots[0];
  struct Case {
    int strength, damage, repaired;
  } cases[] = {{7, 10, 3}, {1, 10, 0}, {10, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    RemoveAllTroops();
    Put("歩兵", "ドイツ", "Berlin")->Rec.Strength = c.strength;
    berlin->Info.HP = berlin->Info.MaxHP - c.damage;
    s->SettleMoves();
    EXPECT_EQ(berlin->Info.HP, berlin->Info.MaxHP - c.damage + c.repaired);
  }
}

TEST_F(PhasesTest, DestroyedTroopsGoWithTheirPlaneTroopsAndOrderedOnesAreReplaced) {
  Start();
  TButai* holder = Put("駆逐艦", "ドイツ", "Sea1");  // power next to Berlin
  TButai* keptCarrier = Put("空母", "ドイツ", "Sea1");
  TButai* keptPlane = s->NewCarriedButai(keptCarrier, Arms("艦載機"));
  keptPlane->Rec.Strength = 0;  // a carried plane troop stays, even destroyed
  TButai* ordered = Put("歩兵", "ドイツ", "Berlin");
  ordered->Rec.Strength = 0;
  ordered->Rec.OrderedArea = A("London")->Index;
  TButai* carrier = Put("空母", "ドイツ", "Sea2");
  TButai* plane = s->NewCarriedButai(carrier, Arms("艦載機"));
  carrier->Rec.Strength = 0;
  TButai* lost = Put("歩兵", "ドイツ", "Berlin");  // without an ordered area: simply gone
  lost->Rec.Strength = 0;
  Put("戦闘機", "ドイツ", "Berlin")->Rec.Strength = 0;
  // the plane troop listed before its carrier: freeing the carrier frees a troop
  // the walk has yet to reach
  auto& items = s->ButaiList.Items;
  std::iter_swap(std::find(items.begin(), items.end(), carrier), std::find(items.begin(), items.end(), plane));

  s->SettleLosses();
  ASSERT_EQ(s->ButaiList.Count(), 4);
  EXPECT_EQ(s->ButaiList[0], holder);
  EXPECT_EQ(s->ButaiList[1], keptCarrier);
  EXPECT_EQ(s->ButaiList[2], keptPlane);
  TButai* fresh = s->ButaiList[3];
  EXPECT_EQ(fresh->Arms, &ArmsData[Arms("歩兵")]);
  EXPECT_EQ(fresh->Rec.Strength, fresh->Arms->FullStrength);
  EXPECT_EQ(fresh->Camp, C("ドイツ"));
  EXPECT_EQ(fresh->Rec.OrderedArea, A("London")->Index);
  EXPECT_EQ(fresh->Rec.MoveArea, A("London")->Index);
  EXPECT_EQ(A("Berlin")->Slots[0]->Butai.Items, (std::vector<TButai*>{fresh}));
  EXPECT_TRUE(A("Sea2")->Slots[0]->Butai.Empty());
}
