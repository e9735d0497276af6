// The computer camps' economy: the choice tables, the threat assessment and
// the production run on the small data set.
#include "ComFixture.h"

namespace {
constexpr int kLand = 1, kSea = 2, kAir = 4;
}  // namespace

TEST_F(ComTest, BestArmsScoresEveryDevelopedEntryAndFavoursClassesOnHighDraws) {
  Start();
  // land score: Trunc(Log2(defence + 1) * anti-land / 4 + 0.5 + the other attacks)
  const std::vector<Spec> list = {
      {"inf", kDomainLand, 7, 100, 50, 7, {0, 10}},            // 3 * 10 / 4 + 0.5 -> 8
      {"tank", kDomainLand, 3, 300, 200, 15, {0, 20}},         // 4 * 20 / 4 + 0.5 -> 20
      {"slow", kDomainLand, 6, 100, 50, 15, {0, 90}, 3},       // three turns: never
      {"locked", kDomainLand, 3, 100, 50, 15, {0, 90}, 1, 0},  // not developed
      {"fighter", kDomainAir, 0, 100, 50, 0, {100}},           // sea and air: attacks / 10 -> 10
      {"attacker", kDomainAir, 1, 100, 50, 0, {30, 30}},       // 6, or 60 when favoured
      {"fighter2", kDomainAir, 0, 100, 50, 0, {100}},          // ties the first fighter
  };
  Products("ドイツ", list);
  const int inf = 7, tank = 8, fighter = 11, attacker = 12;
  struct Case {
    const char* what;
    int32_t mask;
    std::vector<int32_t> draws;
    int want;
    std::size_t drawCount;
  } cases[] = {
      {"land: the best score", kLand, {}, tank, 3 * 2},
      {"land: a tank favoured tenfold", kLand, {0, 6, 0}, tank, 6},
      {"air: the first of equal scores", kAir, {}, fighter, 3 * 3},
      {"air: a favoured attacker", kAir, {0, 0, 0, 6, 0, 0}, attacker, 9},
      {"air: a draw of 5 favours nobody", kAir, {0, 0, 0, 5, 0, 0}, fighter, 9},
      {"sea: nothing to build", kSea, {}, -1, 0},
      {"land and air", kLand | kAir, {}, tank, 3 * 5},
  };
  for (const Case& c : cases) {
    Script({});
    for (int32_t d : c.draws) draws.answers.push_back(d);
    EXPECT_EQ(s->ChooseBestArms(C("ドイツ"), c.mask), c.want) << c.what;
    EXPECT_EQ(draws.asked.size(), c.drawCount) << c.what;
    for (int32_t n : draws.asked) EXPECT_EQ(n, 10) << c.what;
  }
  (void)inf;
}

TEST_F(ComTest, ProductionDrawsAClassByTheShortfallOfTheTargetMix) {
  Start();
  RemoveAllTroops();
  Row("ドイツ").Money = 1000;
  Row("ドイツ").Indus = 1000;
  Products("ドイツ", {
                         {"inf", kDomainLand, 7, 100, 50, 7, {0, 10}},
                         {"tank", kDomainLand, 3, 2000, 50, 15, {0, 20}},       // too dear
                         {"destroyer", kDomainLand, 4, 5000, 50, 15, {0, 30}},  // dearer still
                         {"gun", kDomainLand, 6, 100, 50, 7, {0, 5}, 1, 0},     // locked: class 6 unavailable
                         {"ship", kDomainSea, 8, 100, 50, 7, {0, 5}},
                         {"inf2", kDomainLand, 7, 100, 50, 7, {0, 15}},  // the strongest infantry
                         {"inf0", kDomainLand, 7, 100, 50, 7, {0, 5}},
                     });
  // no troops: every weight is its share of 40 in hundredths; land allows the
  // available classes 3 (15), 4 (5) and 7 (5), 25 in all
  struct Case {
    const char* what;
    int32_t mask, draw;
    int want;
  } cases[] = {
      {"tanks: the tank destroyer, unpaid", kLand, 0, 9},
      {"tank destroyers, which the camp cannot pay", kLand, 15, -1},
      {"infantry: the strongest of three affordable", kLand, 24, 12},
      {"sea: destroyers", kSea, 0, 11},
  };
  for (const Case& c : cases) {
    Script({c.draw});
    EXPECT_EQ(s->ChooseProduction(C("ドイツ"), c.mask), c.want) << c.what;
    ASSERT_EQ(draws.asked.size(), 1u) << c.what;
    EXPECT_EQ(draws.asked[0], c.mask == kLand ? 25 : 5) << c.what;
  }
  // once the camp is all infantry, nothing the land mask allows falls short
  for (int i = 0; i < 3; ++i) Put(7, "ドイツ", "Berlin");
  Products("ドイツ", {{"inf", kDomainLand, 7, 100, 50, 7, {0, 10}}});
  Script({});
  EXPECT_EQ(s->ChooseProduction(C("ドイツ"), kLand), -1);
  EXPECT_EQ(draws.asked, (std::vector<int32_t>{0}));
}

TEST_F(ComTest, DevelopmentTakesTheCheapestLockedArmsOfTheLowestTier) {
  Start();
  for (int i = 0; i < ArmsCount; ++i) ArmsData[i].Tier = 5;  // developed rows count for nothing
  Row("ドイツ").Money = 500;
  Row("ドイツ").Devel = 100;
  Products("ドイツ", {
                         {"a", kDomainLand, 7, 100, 50, 7, {0, 10}, 1, kDevLocked},
                         {"b", kDomainLand, 7, 100, 50, 7, {0, 10}, 1, kDevLocked},
                         {"needs", kDomainLand, 7, 100, 50, 7, {0, 10}, 1, kDevLocked},
                         {"higher", kDomainLand, 7, 100, 50, 7, {0, 10}, 1, kDevLocked},
                         {"dear", kDomainLand, 7, 500, 50, 7, {0, 10}, 1, kDevLocked},
                     });
  for (int i = 7; i <= 11; ++i) ArmsData[i].Tier = 1;
  ArmsData[10].Tier = 2;
  ArmsData[7].DevCost = 60;
  ArmsData[8].DevCost = 40;
  ArmsData[9].DevCost = 10;
  ArmsData[9].Prerequisite.Assign(Sj("higher"));  // still locked
  ArmsData[10].DevCost = 5;
  ArmsData[11].DevCost = 1;  // its price equals the funds: not strictly below
  EXPECT_EQ(s->ChooseDevelopment(C("ドイツ")), 2);
  EXPECT_EQ(C("ドイツ")->DevTarget, 8);
  ArmsData[10].DevState = kDevDone;  // the prerequisite is met
  EXPECT_EQ(s->ChooseDevelopment(C("ドイツ")), 3);
  EXPECT_EQ(C("ドイツ")->DevTarget, 9);
  Row("ドイツ").Devel = 10;  // development cost strictly below the points
  EXPECT_EQ(s->ChooseDevelopment(C("ドイツ")), 0);
  EXPECT_EQ(C("ドイツ")->DevTarget, -1);
}

TEST_F(ComTest, TheGuardStopsCheapArmsAboveMaxSixAndTheAreasOwned) {
  Start();
  RemoveAllTroops();
  struct Case {
    int32_t price, owned, troops;
    bool cancelled;
  } cases[] = {
      {499, 0, 6, false}, {499, 0, 7, true},   {499, 8, 8, false},
      {499, 8, 9, true},  {500, 0, 40, false}, {100, 0, 0, false},
  };
  for (const Case& c : cases) {
    RemoveAllTroops();
    ArmsData[7].PriceMoney = c.price;
    GameVars[gv::kAreaCountOf + C("ドイツ")->Index] = c.owned;
    for (int i = 0; i < c.troops; ++i) Put(7, "ドイツ", "Berlin");
    EXPECT_EQ(s->GuardCancels(C("ドイツ"), 7), c.cancelled) << c.price << " " << c.owned << " " << c.troops;
  }
}

// Berlin's neighbours are Kiel (the independent camp) and the sea zone Sea1.
TEST_F(ComTest, ThreatsAreWeightedByRegardAndOnlyDisregardedCampsSetTheMinima) {
  Start();
  RemoveAllTroops();
  TArea* berlin = A("Berlin");
  berlin->AssessThreat();
  EXPECT_EQ(berlin->MaxThr, 0);  // no troops, and nobody at war next door
  EXPECT_EQ(berlin->MinThr, 999999);
  EXPECT_EQ(berlin->MaxThrNum, -1);
  Put("歩兵", "独立勢力", "Kiel");  // power 8
  Put("戦艦", "イギリス", "Sea1");  // power 13
  struct Case {
    int32_t regardKiel, regardSea;
    int32_t maxThr, maxNum, minThr, minNum, landNum, seaNum, oneLand;
  } cases[] = {
      {50, 20, 10, A("Sea1")->Index, 4, A("Kiel")->Index, A("Kiel")->Index, A("Sea1")->Index, 1},
      {70, 20, 10, A("Sea1")->Index, 10, A("Sea1")->Index, -1, A("Sea1")->Index, 0},
      {0, 100, 8, A("Kiel")->Index, 8, A("Kiel")->Index, A("Kiel")->Index, -1, 1},
  };
  for (const Case& c : cases) {
    Regard("ドイツ", "独立勢力", c.regardKiel);
    Regard("ドイツ", "無所属", c.regardSea);
    berlin->AssessThreat();
    EXPECT_EQ(berlin->MaxThr, c.maxThr) << c.regardKiel;
    EXPECT_EQ(berlin->MaxThrNum, c.maxNum) << c.regardKiel;
    EXPECT_EQ(berlin->MinThr, c.minThr) << c.regardKiel;
    EXPECT_EQ(berlin->MinThrNum, c.minNum) << c.regardKiel;
    EXPECT_EQ(berlin->MinThrLandNum, c.landNum) << c.regardKiel;
    EXPECT_EQ(berlin->MinThrSeaNum, c.seaNum) << c.regardKiel;
    EXPECT_EQ(berlin->OneLandMin, c.oneLand) << c.regardKiel;
  }
}

class ComEconomyTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    data.AddInst("研究所2", 2, 0, 5, 0, 0, 5000, 40, 2, "研究所", 30);  // out of reach
    data.Rows["AreaData.csv"]["#AREAINFO"][20][14] = "研究所";          // Berlin's slot 3: a laboratory
  }
  void StartEconomy() {
    Start();
    RemoveAllTroops();
    PlayerCamp = s->Camps[0].get();  // as in auto play: every major camp plans
    for (int c = 3; c <= 5; ++c) CampData[c].Money = CampData[c].Indus = 1000;
  }
};

TEST_F(ComEconomyTest, ACapitalWithoutInfantryRaisesAGarrisonOnce) {
  StartEconomy();
  Products("ドイツ", {{"gun", kDomainLand, 6, 10, 10, 7, {0, 10}},
                      {"inf", kDomainLand, 7, 100, 50, 7, {0, 10}},
                      {"inf2", kDomainLand, 7, 10, 10, 7, {0, 10}}});
  s->ComProduction();
  ASSERT_EQ(A("Berlin")->Slots[0]->Butai.Count(), 1);
  TButai* b = A("Berlin")->Slots[0]->Butai[0];
  EXPECT_EQ(b->Rec.ArmsIndex, 8);  // the first affordable developed infantry
  EXPECT_EQ(b->Rec.Status, kStatusProducing);
  EXPECT_EQ(Row("ドイツ").Money, 900);
  EXPECT_EQ(Row("ドイツ").Indus, 950);
  EXPECT_EQ(Logged("守備隊生産"), 1);
  // in production it is no garrison yet, but the slot is busy; once it stands, none
  s->ComProduction();
  b->Rec.Status = kStatusIdle;
  s->ComProduction();
  EXPECT_EQ(A("Berlin")->Slots[0]->Butai.Count(), 1);
  EXPECT_EQ(Logged("守備隊生産"), 1);
}

TEST_F(ComEconomyTest, DevelopmentChoosesAgainAfterEachSpendingAndStopsWhenFundsRunShort) {
  StartEconomy();
  Products("ドイツ", {{"inf", kDomainLand, 7, 100, 50, 7, {0, 10}},
                      {"d1", kDomainLand, 7, 100, 10, 7, {0, 10}, 1, kDevLocked},
                      {"d2", kDomainLand, 7, 100, 10, 7, {0, 10}, 1, kDevLocked}});
  for (int i = 0; i < ArmsCount; ++i) ArmsData[i].Tier = 1;
  ArmsData[8].DevCost = 10;
  ArmsData[9].DevCost = 20;
  // the garrison spends the funds the first choice counted on: nothing starts, and the run ends
  Row("ドイツ").Money = 150;
  s->ComProduction();
  EXPECT_EQ(Row("ドイツ").Money, 50);
  EXPECT_EQ(ArmsData[8].DevState, kDevLocked);
  EXPECT_EQ(ArmsData[9].DevState, kDevLocked);
  // with enough, one laboratory starts both in one run
  Row("ドイツ").Money = 1000;
  Row("ドイツ").Devel = 100;
  s->ComProduction();
  for (int i : {8, 9}) {
    EXPECT_EQ(ArmsData[i].DevState, kDevRunning) << i;
    EXPECT_EQ(ArmsData[i].LabArea, A("Berlin")->Index) << i;
    EXPECT_EQ(ArmsData[i].LabSlot, 3) << i;
  }
  EXPECT_EQ(Row("ドイツ").Money, 800);
  EXPECT_EQ(Row("ドイツ").Devel, 70);
}

TEST_F(ComEconomyTest, AWorkUnderWayIsNeverChosenOrPaidAgain) {
  StartEconomy();
  TArea* moscow = A("Moscow");
  TInst* plot = moscow->Slots[1];
  ASSERT_EQ(plot->TypeName(), kVacantType());
  // the plot offers the factory and the laboratory; a map without laboratories favours neither
  Script({1});
  int t = moscow->ChooseConstruction();
  EXPECT_TRUE(t == InstTypeIndexByName(Sj("工場")) || t == InstTypeIndexByName(Sj("研究所"))) << t;
  plot->StartBuild(InstTypeIndexByName(Sj("工場")));
  const int32_t money = Row("ソ連").Money;
  EXPECT_EQ(moscow->ChooseConstruction(), -1);
  GameRandomSource = nullptr;
  s->ComProduction();
  EXPECT_EQ(Row("ソ連").Money, money);
  EXPECT_EQ(plot->Info.BuildTarget, InstTypeIndexByName(Sj("工場")));
  EXPECT_EQ(Logged("建設：ソ連"), 0);
}

// Berlin (one infantry, power 8) faces twice that of the independent camp in
// Kiel (rated 0) and counts British London among its land neighbours: the
// alliance is short of power, so Berlin is examined; its need is London's
// power less its own.
TEST_F(ComEconomyTest, NeedProducesWhereItCanAndIsOtherwiseAddedUp) {
  data.Rows["AreaData.csv"]["#LANDCONNECT"][20].push_back("London");
  struct Case {
    const char* what;
    int london;  // British infantry there
    bool invaded;
    int32_t unmet;
    int32_t need;
    int produced;
    int32_t unmetAfter;
  } cases[] = {
      {"a need is met", 2, false, 0, 8, 1, 0},
      {"no need: nothing", 1, false, 0, 0, 0, 0},
      {"no need, but an earlier unmet one", 1, false, 5, 0, 1, 5},
      {"invaded: the need is added up", 2, true, 3, 8, 0, 11},
  };
  for (const Case& c : cases) {
    StartEconomy();
    Regard("ドイツ", "独立勢力", 0);
    ArmsData[Arms("歩兵")].RefitTarget[0].Assign("-1");  // London's power stays whole
    // the garrison has the infantry's share: tanks fall short
    Products("ドイツ", {{"inf", kDomainLand, 7, 100, 50, 7, {0, 10}}, {"tank", kDomainLand, 3, 100, 50, 15, {0, 20}}});
    Put(7, "ドイツ", "Berlin");
    for (int i = 0; i < 2; ++i) Put("歩兵", "独立勢力", "Kiel");
    for (int i = 0; i < c.london; ++i) Put("歩兵", "イギリス", "London");
    if (c.invaded) Put("歩兵", "イギリス", "Berlin");
    Row("ドイツ").UnmetNeedTotal = c.unmet;
    ClearDebugLog();
    s->ComProduction();
    EXPECT_EQ(Logged("Berlin 必要度：" + std::to_string(c.need) + " 生産属性:7"), 1) << c.what;
    EXPECT_EQ(Logged("生産：ドイツ Berlin") - Logged("緊急生産：ドイツ Berlin"), c.produced) << c.what;
    EXPECT_EQ(Row("ドイツ").UnmetNeedTotal, c.unmetAfter) << c.what;
  }
}

// Berlin is invaded: Germany's other area, Hamburg, produces at once, in a
// factory that stands and where its land troops leave room.
TEST_F(ComEconomyTest, AnInvadedCampProducesInItsOtherAreasWhereTheFactoryStands) {
  data.AddArea("Hamburg", "ドイツ", {"工場"}, {});
  struct Case {
    int32_t hp;
    bool full;  // Hamburg's land troops fill its capacity
    bool produced;
  } cases[] = {{60, false, true}, {0, false, false}, {60, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << (c.full ? " full" : ""));
    StartEconomy();
    Products("ドイツ", {{"inf", kDomainLand, 7, 100, 50, 7, {0, 10}}, {"ship", kDomainSea, 8, 100, 50, 7, {0, 10}}});
    Put("歩兵", "イギリス", "Berlin");
    TArea* hamburg = A("Hamburg");
    hamburg->Slots[0]->Info.HP = c.hp;
    hamburg->UpdateSummary();
    ASSERT_GT(hamburg->LandCapacity, 0);
    if (c.full)
      for (int i = 0; i < hamburg->LandCapacity; ++i) Put("歩兵", "ドイツ", "Hamburg");
    const int before = hamburg->Slots[0]->CountProducing();
    Row("ドイツ").Emergency = 1;
    ClearDebugLog();
    s->ComProduction();
    EXPECT_EQ(Logged("緊急生産：ドイツ Hamburg inf"), c.produced ? 1 : 0);
    EXPECT_EQ(hamburg->Slots[0]->CountProducing() - before, c.produced ? 1 : 0);
    EXPECT_EQ(Logged("緊急生産：ドイツ Berlin"), 0);  // nothing where the enemy stands
    EXPECT_EQ(Row("ドイツ").Emergency, c.produced ? 0 : 1);
  }
}

// Berlin's infantry may be refitted to tanks on a draw of 0, paying half the
// difference of the prices; a cheaper target costs nothing.
TEST_F(ComEconomyTest, RefitsPayHalfTheDifferenceAndACheaperTargetIsFree) {
  struct Case {
    int32_t tankPrice, money;
    bool refitted;
    int32_t moneyAfter;
  } cases[] = {{40, 0, true, 0}, {300, 99, false, 99}, {300, 100, true, 0}};
  for (const Case& c : cases) {
    StartEconomy();
    Products("ドイツ", {});
    ArmsData[Arms("戦車")].PriceMoney = c.tankPrice;
    ArmsData[Arms("戦車")].PriceIndus = 0;
    TButai* inf = Put("歩兵", "ドイツ", "Berlin");
    Row("ドイツ").Money = c.money;
    Script({});  // every draw 0
    s->ComProduction();
    EXPECT_EQ(inf->Rec.Status, c.refitted ? kStatusRefit : kStatusIdle) << c.tankPrice << " " << c.money;
    EXPECT_EQ(Row("ドイツ").Money, c.moneyAfter) << c.tankPrice << " " << c.money;
  }
}

// A threat weighted past half the integer's reach, by a regard the tables
// would never hold, still makes an area needy: twice the threat cannot wrap.
TEST_F(ComEconomyTest, AThreatNearTheIntegersEndStillMakesTheAreaNeedy) {
  StartEconomy();
  Products("ドイツ", {});
  Regard("ドイツ", "独立勢力", -2'000'000'000);
  for (int i = 0; i < 10; ++i) Put("歩兵", "独立勢力", "Kiel");
  ClearDebugLog();
  s->ComProduction();
  ASSERT_GT(A("Berlin")->MaxThr, INT32_MAX / 2);
  EXPECT_EQ(Logged("Berlin 必要度："), 1);
}
