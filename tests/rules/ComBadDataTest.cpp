// The computer camps on damaged data: camps without areas or capitals, areas
// without links, free arms, troops gone from under the planning.
#include "ComFixture.h"

class ComBadDataTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    data.AddCamp("フランス", "-1", 2, 0);       // a major camp with no area and no capital
    data.AddCamp("イタリア", "Nowhere", 1, 0);  // a capital of no area
    data.AddArea("Isle", "ドイツ", {"工場", "研究所", "飛行場"}, {});
    data.AddArea("Rome", "イタリア", {"工場"}, {"London"});
  }
};

TEST_F(ComBadDataTest, PlanningSurvivesDamagedData) {
  Start();
  PlayerCamp = s->Camps[0].get();
  for (int i = 0; i < ArmsCount; ++i) ArmsData[i].PriceMoney = ArmsData[i].PriceIndus = 0;
  for (int c = 3; c < CampCount; ++c) {
    CampData[c].Money = CampData[c].Indus = 0;
    for (int k = 0; k < 7; ++k) CampData[c].Product[k].Assign(ArmsData[k].Name.View());
  }
  TButai* lost = Put("歩兵", "ドイツ", "Isle");
  lost->Rec.AITarget = 150;
  TButai* home = Put("歩兵", "ドイツ", "Isle");
  home->Rec.AITarget = A("Isle")->Index;
  TButai* carrier = Put("空母", "ドイツ", "Sea1");
  s->NewCarriedButai(carrier, Arms("艦載機"));
  s->RemoveButai(carrier->Plane);
  TButai* nobody = Put("歩兵", "ドイツ", "Berlin");
  nobody->SetCamp(nullptr);
  Put("歩兵", "イギリス", "Berlin");
  Put("戦闘機", "イタリア", "Rome", 0);
  Put("歩兵", "フランス", "London");
  // out-of-range columns set by hand
  Row("ドイツ").Relation[C("イギリス")->Index] = -50;
  Row("イギリス").Relation[C("ドイツ")->Index] = 250;
  A("Sea1")->Row->RandomLinkCount = 50;
  A("London")->Row->LinkCount = -3;
  ArmsData[Arms("戦車")].Defence = -1;
  ArmsData[Arms("駆逐艦")].Domain = 7;
  ArmsData[Arms("駆逐艦")].Class = 20;
  Put("駆逐艦", "ドイツ", "Berlin");
  Put("戦車", "イギリス", "Berlin");
  Row("フランス").Money = Row("フランス").Indus = Row("フランス").Devel = 1000;
  for (int turn = 0; turn < 4; ++turn) {
    s->ComProduction();
    s->ComThink();
    for (int c = 3; c < CampCount; ++c) EXPECT_GE(CampData[c].Money, 0) << c;
    // an island reaches nothing: no route leaves it
    EXPECT_EQ(lost->Rec.MoveArea, -1);
    EXPECT_EQ(home->Rec.MoveArea, -1);
  }
  // a camp without areas spends nothing
  EXPECT_EQ(Row("フランス").Money, 1000);
  EXPECT_EQ(Row("フランス").Devel, 1000);
}
