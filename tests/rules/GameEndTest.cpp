#include "StrategyFixture.h"
#include "framework/Globals.h"
#include "rules/records/StrategyVars.h"

// The map of the victory test: 69 area rows, the last of which counts for no one.
class GameEndTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    data.AddCamp("イタリア", "-1", 1, 0);
    data.AddCamp("スイス", "-1", 0, 8);
    for (int i = 0; i < 45; ++i) data.AddArea("L" + std::to_string(i), "ドイツ", {"空き地"});
    Start();
    ASSERT_EQ(AreaCount, 69);
    PlayerCamp = C("ドイツ");
  }
  void TearDown() override {
    AutoPlay = 0;
    StrategyTest::TearDown();
  }
  // Areas [first, last) go to the camp.
  void Give(const char* camp, int first, int last) {
    for (int i = first; i < last; ++i) s->Areas[static_cast<std::size_t>(i)]->SetCamp(C(camp));
  }
};

TEST_F(GameEndTest, TurnLimitDefeatAndVictoryInTheirOrder) {
  struct Case {
    const char* what;
    int turn;
    bool autoPlay;
    const char* owner;  // of rows 0 to 67, before the rows below are handed out
    const char* lastRow;
    int playerRows, enemyRows, peaceRows;  // from rows 20, 30 and 0 on
    int code;
  } cases[] = {
      {"running", 20, false, "イギリス", "ドイツ", 1, 0, 0, 0},
      {"turn limit", 9999, false, "イギリス", "ドイツ", 1, 0, 0, 2},
      {"all lost: the last row is no refuge", 20, false, "イギリス", "ドイツ", 0, 0, 0, 3},
      {"all lost at the turn limit", 9999, false, "イギリス", "ドイツ", 0, 0, 0, 3},
      {"no defeat in auto play", 20, true, "イギリス", "イギリス", 0, 0, 0, 0},
      {"allies hold every counted row", 20, false, "イタリア", "イギリス", 0, 0, 0, 1},
      {"victory over the turn limit", 9999, false, "イタリア", "イギリス", 0, 0, 0, 1},
      {"camps at peace with all are left out", 20, false, "イタリア", "イギリス", 0, 0, 5, 1},
      {"one row short", 20, false, "イタリア", "イタリア", 1, 1, 0, 0},
  };
  const int italy = C("イタリア")->Index, britain = C("イギリス")->Index, germany = C("ドイツ")->Index;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Give(c.owner, 0, 68);
    Give(c.lastRow, 68, 69);
    Give("ドイツ", 20, 20 + c.playerRows);
    Give("イギリス", 30, 30 + c.enemyRows);
    Give("スイス", 0, c.peaceRows);
    AutoPlay = c.autoPlay ? 1 : 0;
    GameVars[gv::kTurn] = c.turn;
    GameVars[gv::kEndCode] = 0;
    GameVars[gv::kAreaCountOf + germany] = 99;  // left from the last check
    s->CheckGameEnd();
    EXPECT_EQ(GameVars[gv::kEndCode], c.code);
  }
  // the last case: the last row belongs to Italy but is not counted
  EXPECT_EQ(GameVars[gv::kAreaCountOf + italy], 66);
  EXPECT_EQ(GameVars[gv::kAreaCountOf + britain], 1);
  EXPECT_EQ(GameVars[gv::kAreaCountOf + germany], 1);
}
