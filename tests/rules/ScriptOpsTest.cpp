// The strategy operations that the scenario scripts call, on the minimal world
// (areas 20 Berlin, 21 London, 22 Moscow, 23 Kiel, 24 Fort; camps 3 Germany,
// 4 Britain, 5 the Soviet Union in blocs 1, 2 and 4, no pacts).
#include <algorithm>
#include <array>
#include <cstdint>

#include "StrategyFixture.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"

namespace {

class ScriptOpsTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    // every slot used, none free for a construction
    data.AddArea("Fort", "ドイツ", {"首都", "港", "飛行場", "工場", "研究所"}, {"Berlin"});
    Start();
  }
  TButai* Troop(const char* area, const char* arms, int strength = 10) {
    TButai* b = s->NewButai(A(area)->Slots[0], Arms(arms));
    b->Rec.Strength = strength;
    return b;
  }
  int LogCount(const std::string& utf8) const {
    const std::string part = Sj(utf8);
    const auto lines = DebugLogLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
  }
};

TEST_F(ScriptOpsTest, BlocsAndPactsChangeOnceAndNotAgainstAPartnersTroops) {
  CampRow& soviet = *C("ソ連")->Row;
  s->SetAlliance(Sj("ソ連"), 2);
  s->SetAlliance(Sj("ソ連"), 2);
  EXPECT_EQ(soviet.Doumei, 6);
  EXPECT_EQ(LogCount("ソ連はイギリスと同盟しました。"), 1);
  EXPECT_TRUE(DebugLogContains(Sj("ドイツ-イギリス:0")));  // the leaders' relations follow
  EXPECT_EQ(s->GetRelation(C("ソ連"), C("イギリス")), 1);

  ClearDebugLog();
  s->SetAlliance(Sj("ソ連"), -1);  // not in that bloc: nothing, not even a log line
  EXPECT_EQ(soviet.Doumei, 6);
  EXPECT_TRUE(DebugLogLines().empty());
  s->SetAlliance(Sj("ソ連"), -2);
  EXPECT_EQ(soviet.Doumei, 4);
  EXPECT_EQ(LogCount("ソ連はイギリスと同盟破棄しました。"), 1);
  for (int32_t odd : {0, 3, 8, -8})  // no bloc of that value
    s->SetAlliance(Sj("ソ連"), odd);
  EXPECT_EQ(soviet.Doumei, 4);

  s->SetUnion(Sj("ドイツ"), 1);  // the bloc's leader itself
  s->SetUnion(Sj("ソ連"), 1);
  EXPECT_EQ(soviet.Doumei, 5);
  EXPECT_EQ(C("ドイツ")->Row->Doumei, 1);

  // A pact is news in the message list.
  MessageList.Clear();
  s->SetAntiWar(Sj("ドイツ"), 4);
  s->SetAntiWar(Sj("ソ連"), 4);
  EXPECT_EQ(s->GetRelation(C("ドイツ"), C("ソ連")), 3);
  ASSERT_EQ(MessageList.Count(), 2);
  EXPECT_EQ(MessageList[0], Sj("ドイツはソ連と中立条約を締結しました。"));
  // With a pact partner's troop in Berlin, Germany joins nothing.
  Troop("Berlin", "歩兵")->SetCamp(C("ソ連"));
  s->SetAlliance(Sj("ドイツ"), 2);
  s->SetAntiWar(Sj("ドイツ"), 2);
  EXPECT_EQ(C("ドイツ")->Row->Doumei, 1);
  EXPECT_EQ(C("ドイツ")->Row->Fusen, 4);
  s->SetAntiWar(Sj("ドイツ"), -4);  // breaking is never refused
  EXPECT_EQ(MessageList[2], Sj("ドイツはソ連と中立条約を破棄しました。"));
  EXPECT_EQ(s->GetRelation(C("ドイツ"), C("ソ連")), 1);
}

TEST_F(ScriptOpsTest, CreatedTroopsAreHeldAndServeTheNamedCamp) {
  // A carrier in a sea zone whose linked ports have room brings its plane
  // troop, and both serve the named camp, not the sea zone's owner.
  const int before = s->ButaiList.Count();
  TButai* carrier = s->CreateButai("Sea1", Sj("空母"), Sj("イギリス"));
  ASSERT_NE(carrier, nullptr);
  ASSERT_EQ(s->ButaiList.Count(), before + 2);
  ASSERT_NE(carrier->Plane, nullptr);
  EXPECT_EQ(carrier->Rec.HoldFlag, 1);
  EXPECT_EQ(carrier->Camp, C("イギリス"));
  EXPECT_EQ(carrier->Plane->Camp, C("イギリス"));
  EXPECT_EQ(carrier->Plane->Rec.CampName, Sj("イギリス"));
  EXPECT_EQ(A("Sea1")->Owner, C("無所属"));
  // A troop of another camp in a foreign area; the area keeps its owner.
  TButai* tank = s->CreateButai(Sj("London"), Sj("戦車"), Sj("ドイツ"));
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->Camp, C("ドイツ"));
  EXPECT_EQ(tank->Inst, A("London")->Slots[0]);
  EXPECT_EQ(A("London")->Owner, C("イギリス"));
  // A land troop created at sea is shipped as a transport, as every other way to sea ships it.
  TButai* shipped = s->CreateButai(Sj("Sea2"), Sj("歩兵"), Sj("ドイツ"));
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->Arms, &ArmsData[kTransportArms]);
  EXPECT_EQ(shipped->Rec.SavedArms, Arms("歩兵"));
  // An unknown camp name leaves the troop the owner's.
  EXPECT_EQ(s->CreateButai(Sj("London"), Sj("歩兵"), Sj("誰か"))->Camp, C("イギリス"));
  // Refused: no port in Sea5, unknown names.
  struct {
    const char *area, *arms;
  } refused[] = {{"Sea5", "空母"}, {"Nowhere", "歩兵"}, {"London", "無い兵器"}};
  for (const auto& r : refused) {
    ClearDebugLog();
    EXPECT_EQ(s->CreateButai(Sj(r.area), Sj(r.arms), Sj("ドイツ")), nullptr) << r.area;
    EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ CreateButai"));
  }
}

TEST_F(ScriptOpsTest, CreateButaiCatTakesTheStrongestDevelopedArmsOfTheClass) {
  // Dummy9 is the strongest class-7 arms but not developed; Dummy10 only
  // equals the infantry, which comes first; the tank is of another class.
  ArmsRow& locked = ArmsData[Arms("Dummy9")];
  locked.AttackLand = 100;
  locked.DevState = kDevLocked;
  ArmsRow& twin = ArmsData[Arms("Dummy10")];
  twin.Defence = 7;
  twin.AttackLand = 10;
  twin.AttackAir = 0;
  TName32* list = C("ドイツ")->Row->Product;
  const char* entries[] = {"Dummy7", "戦車", "Dummy9", "-1", "歩兵", "Dummy10", "-1"};
  for (std::size_t i = 0; i < std::size(entries); ++i) list[i].Assign(Sj(entries[i]));
  struct {
    const char* letter;
    const char* arms;  // none: nothing is created
  } cases[] = {{"兵", "歩兵"}, {"戦", "戦車"}, {"?", "戦車"}, {"艦", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    TButai* b = s->CreateButaiCat(Sj("London"), Sj(c.letter), Sj("ドイツ"));
    if (!c.arms) {
      EXPECT_EQ(b, nullptr);
      continue;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Arms, &ArmsData[Arms(c.arms)]);
    EXPECT_EQ(b->Camp, C("ドイツ"));
    EXPECT_EQ(b->Rec.HoldFlag, 1);
  }
  // A land troop created at sea is shipped as a transport.
  TButai* shipped = s->CreateButaiCat(Sj("Sea2"), Sj("兵"), Sj("ドイツ"));
  ASSERT_NE(shipped, nullptr);
  EXPECT_EQ(shipped->Arms, &ArmsData[kTransportArms]);
  EXPECT_EQ(shipped->Rec.SavedArms, Arms("歩兵"));
  EXPECT_EQ(s->CreateButaiCat(Sj("London"), Sj("兵"), Sj("誰か")), nullptr);
}

TEST_F(ScriptOpsTest, CommandButaiOrdersTheStrongestShare) {
  std::vector<TButai*> troops;
  for (int strength : {3, 9, 5, 1, 7}) troops.push_back(Troop("Berlin", "歩兵", strength));
  const int kiel = A("Kiel")->Index;
  struct {
    int percent;
    std::vector<int> ordered;  // strengths
  } cases[] = {{0, {9}}, {20, {9}}, {50, {9, 7}}, {60, {9, 7, 5}}, {100, {9, 7, 5, 3, 1}}, {250, {9, 7, 5, 3, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    for (TButai* b : troops) b->Rec.MoveArea = -1, b->Rec.Status = kStatusIdle;
    s->CommandButai(Sj("Berlin"), Sj("ドイツ"), Sj("陸"), c.percent, Sj("Kiel"));
    std::vector<int> got;
    for (TButai* b : troops) {
      EXPECT_EQ(b->Rec.ScriptOrdered, 1);
      if (b->Rec.MoveArea == kiel) got.push_back(b->Rec.Strength);
    }
    std::sort(got.rbegin(), got.rend());
    EXPECT_EQ(got, c.ordered);
  }
}

TEST_F(ScriptOpsTest, CommandButaiLeavesProductionsRefitsAndPlanesAlone) {
  TButai* producing = Troop("Berlin", "歩兵");
  producing->Rec.Status = kStatusProducing;
  producing->Rec.TurnsLeft = 2;
  TButai* refitting = Troop("Berlin", "歩兵");
  refitting->Rec.Status = kStatusRefit;
  TButai* carrier = s->CreateButai(Sj("Berlin"), Sj("空母"), Sj("ドイツ"));
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->Plane, nullptr);
  TButai* fighter = Troop("Berlin", "戦闘機");
  TButai* soldier = Troop("Berlin", "歩兵");
  TButai* british = Troop("Berlin", "歩兵");
  british->SetCamp(C("イギリス"));
  s->CommandButai(Sj("Berlin"), Sj("ドイツ"), Sj("陸"), 100, Sj("Kiel"));
  s->CommandButai(Sj("Berlin"), Sj("ドイツ"), Sj("空"), 100, Sj("Kiel"));
  const int kiel = A("Kiel")->Index;
  EXPECT_EQ(soldier->Rec.MoveArea, kiel);
  EXPECT_EQ(fighter->Rec.MoveArea, kiel);
  for (TButai* b : {producing, refitting, carrier->Plane, british, carrier}) {
    EXPECT_EQ(b->Rec.MoveArea, -1);
    EXPECT_NE(b->Rec.ScriptOrdered, 1);
  }
  EXPECT_EQ(producing->Rec.Status, kStatusProducing);
  EXPECT_EQ(producing->Rec.TurnsLeft, 2);
  EXPECT_EQ(refitting->Rec.Status, kStatusRefit);
  // Unknown names order nothing.
  s->CommandButai(Sj("Berlin"), Sj("ドイツ"), Sj("陸"), 100, Sj("Nowhere"));
  s->CommandButai(Sj("Nowhere"), Sj("ドイツ"), Sj("陸"), 100, Sj("Kiel"));
}

TEST_F(ScriptOpsTest, ConstructionsCapitalsAndProductionLists) {
  // An empty slot becomes a vacant plot of the area and is built on; the owner pays.
  CampRow& britain = *C("イギリス")->Row;
  const int32_t money = britain.Money;
  s->BuildInst(Sj("London"), Sj("工場"));
  const TInst* plot = A("London")->Slots[2];
  EXPECT_EQ(plot->TypeName(), Sj("空き地"));
  EXPECT_EQ(plot->Info.AreaIndex, A("London")->Index);
  EXPECT_EQ(plot->Info.SlotIndex, 2);
  EXPECT_EQ(plot->Info.BuildTarget, InstTypeIndexByName(Sj("工場")));
  EXPECT_EQ(plot->Info.BuildTurnsLeft, 3);
  EXPECT_EQ(britain.Money, money - 100);
  // A plot already being built on is not free: the next construction takes the next slot.
  s->BuildInst(Sj("London"), Sj("工場"));
  EXPECT_EQ(plot->Info.BuildTurnsLeft, 3);
  EXPECT_EQ(A("London")->Slots[3]->Info.BuildTarget, InstTypeIndexByName(Sj("工場")));
  EXPECT_EQ(A("London")->Slots[3]->Info.BuildTurnsLeft, 3);
  EXPECT_EQ(britain.Money, money - 200);
  s->BuildInst(Sj("Fort"), Sj("工場"));
  EXPECT_TRUE(DebugLogContains("Err:No InstSlot @ BuildInst"));
  s->BuildInst(Sj("London"), Sj("城"));
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ BuildInst"));

  // The most valuable other area becomes the capital; the camp is no longer surrendered.
  GameVars[gv::kSurrendered] = 1;
  GameVars[gv::kSurrenderTurn] = 30;
  s->ChangeArea(Sj("Kiel"), Sj("ドイツ"));
  EXPECT_EQ(A("Kiel")->Owner, C("ドイツ"));
  s->ResetCapitalSuite(Sj("ドイツ"), Sj("Berlin"));
  EXPECT_EQ(C("ドイツ")->Row->Capital, Sj("Fort"));
  EXPECT_EQ(GameVars[gv::kSurrendered], 0);
  EXPECT_EQ(GameVars[gv::kSurrenderTurn], 0);
  s->ResetCapital(Sj("ドイツ"), Sj("Nowhere"));
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ ResetCapital"));
  EXPECT_EQ(C("ドイツ")->Row->Capital, Sj("Fort"));
  s->ChangeArea(Sj("Kiel"), Sj("誰か"));
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ ChangeArea"));

  // A removal leaves a gap that the next addition fills; the end mark moves on.
  TName32* list = C("ソ連")->Row->Product;
  list[0].Assign(Sj("歩兵"));
  list[1].Assign(Sj("戦車"));
  list[2].Assign("-1");
  s->DelProduct(Sj("ソ連"), Sj("歩兵"));
  EXPECT_EQ(list[0], "-1");
  s->AddProduct(Sj("ソ連"), Sj("戦闘機"));
  s->AddProduct(Sj("ソ連"), Sj("戦艦"));
  const char* want[] = {"戦闘機", "戦車", "戦艦", "-1"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], Sj(want[i])) << i;
  s->AddProduct(Sj("ソ連"), Sj("無い兵器"));
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ AddProduct"));

  // Hit points of a used slot only.
  s->SetInstHP(Sj("London"), 1, 7);
  EXPECT_EQ(A("London")->Slots[1]->Info.HP, 7);
  // Hit points stay between destroyed and the installation's maximum.
  const TInst* port = A("London")->Slots[1];
  for (int32_t hp : {-5, INT32_MIN, INT32_MAX}) {
    s->SetInstHP(Sj("London"), 1, hp);
    EXPECT_EQ(port->Info.HP, hp < 0 ? 0 : port->Info.MaxHP) << hp;
  }
  EXPECT_GE(A("London")->ControlRatio(), 0);
  for (int slot : {-1, 4, 5}) {
    ClearDebugLog();
    s->SetInstHP(Sj("London"), slot, 7);
    EXPECT_TRUE(DebugLogContains("Err @ SetInstHP")) << slot;
  }
}

// A construction of no turns leaves its plot free at once, so a script can pay
// for it again and again: the owner's debt stops at the stocks' floor.
TEST_F(ScriptOpsTest, ConstructionsWithoutTurnsPaidOverAndOverStopAtTheFloor) {
  InstRow& factory = InstData[InstTypeIndexByName(Sj("工場"))];
  factory.BuildTurns = 0;
  factory.BuildMoney = factory.BuildIndus = kCost.Hi;
  CampRow& britain = *C("イギリス")->Row;
  for (int i = 0; i < 2 * (INT32_MAX / kCost.Hi); ++i) s->BuildInst(Sj("London"), Sj("工場"));
  EXPECT_EQ(britain.Money, kStockInPlay.Lo);
  EXPECT_EQ(britain.Indus, kStockInPlay.Lo);
}

TEST_F(ScriptOpsTest, Checks) {
  // A living installation of the type.
  EXPECT_TRUE(s->CheckInstIsExists(Sj("London"), Sj("港")));
  EXPECT_FALSE(s->CheckInstIsExists(Sj("London"), Sj("飛行場")));
  A("London")->Slots[1]->Info.HP = 0;
  EXPECT_FALSE(s->CheckInstIsExists(Sj("London"), Sj("港")));
  EXPECT_FALSE(s->CheckInstIsExists(Sj("London"), Sj("城")));
  EXPECT_TRUE(DebugLogContains("Err:Not Match Name @ CheckInstIsExists"));

  // Areas up to the first name of no area.
  const int soviet = s->CampIndexByName(Sj("ソ連"));
  const std::string moscow = Sj("Moscow"), kiel = Sj("Kiel"), none = Sj("Nowhere");
  EXPECT_TRUE(s->CheckAreaIsAllied(soviet, std::array<std::string_view, 2>{kiel, moscow}));
  EXPECT_FALSE(s->CheckAreaIsAllied(soviet, std::array<std::string_view, 2>{none, moscow}));
  EXPECT_FALSE(s->CheckAreaIsAllied(-1, std::array<std::string_view, 1>{moscow}));
  EXPECT_FALSE(s->CheckAreaIsAllied(kCampCapacity, std::array<std::string_view, 1>{moscow}));

  // Areas 20 to 23 are the British homeland; the Soviet homeland lies past
  // this small table's end.
  EXPECT_TRUE(s->CheckInvaded(Sj("イギリス"), Sj("独立勢力")));  // Kiel
  EXPECT_FALSE(s->CheckInvaded(Sj("イギリス"), Sj("小国")));
  s->ChangeArea(Sj("London"), Sj("小国"));
  EXPECT_TRUE(s->CheckInvaded(Sj("イギリス"), Sj("小国")));
  s->ChangeArea(Sj("Moscow"), Sj("ドイツ"));
  EXPECT_FALSE(s->CheckInvaded(Sj("ソ連"), Sj("ドイツ")));
  EXPECT_FALSE(s->CheckInvaded(Sj("小国"), Sj("ドイツ")));
  EXPECT_FALSE(s->CheckInvaded(Sj("誰か"), Sj("ドイツ")));
}

}  // namespace
