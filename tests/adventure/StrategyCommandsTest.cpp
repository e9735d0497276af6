// The script's strategy commands on the sample scenario as the build packs it
// (September 1939: camps 3 Germany, 4 Britain, 5 the Soviet Union; area 68 is
// "アメリカ"), one line at a time and through the script engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adventure/StrategyCommands.h"
#include "adventure/VuskYcript.h"
#include "framework/DebugLog.h"
#include "framework/YStorage.h"
#include "platform/Sjis.h"
#include "strategy/SLGMode.h"

namespace fs = std::filesystem;

namespace {

std::string Sj(const std::string& utf8) { return Utf8ToSjis(utf8); }

class StrategyCommandsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TSLGMode> slg;

  void SetUp() override {
    old_ = fs::current_path();
    fs::current_path(fs::path(TAVRIN_BINARY_DIR) / "game");
    OpenArchives();
    ClearDebugLog();
    LoadedFromSave = 0;
    std::memset(GameVars, 0, sizeof GameVars);
    GameState = {};
    slg = std::make_unique<TSLGMode>(nullptr);
    slg->ResetGameVars();
    ASSERT_TRUE(TextStorage && slg->StartGame()) << "build the game folder first";
  }
  void TearDown() override {
    slg.reset();
    CloseArchives();
    fs::current_path(old_);
  }

  static TYcriptLine Line(const std::string& utf8) {
    TYcriptLine l{};
    TYcript::SplitLine(Sj(utf8), l);
    return l;
  }
  // Runs one command line on the strategy mode (or on none).
  static void Run(TSLGMode* s, const std::string& utf8) {
    const TYcriptLine l = Line(utf8);
    for (const TStrategyCommand& c : StrategyCommands())
      if (l.Token(0) == c.Name) return c.Run(s, l);
    ADD_FAILURE() << "no command " << utf8;
  }
  void Run(const std::string& utf8) { Run(slg.get(), utf8); }

  TCamp* C(const char* utf8) const { return slg->CampByName(Sj(utf8)); }
  TArea* A(const char* utf8) const { return slg->AreaByName(Sj(utf8)); }

 private:
  fs::path old_;
};

TEST_F(StrategyCommandsTest, TheTableHoldsTheTwentySixCommandsOnce) {
  std::vector<std::string> names;
  for (const TStrategyCommand& c : StrategyCommands()) names.emplace_back(c.Name);
  EXPECT_EQ(names.size(), 26u);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST_F(StrategyCommandsTest, SetCampParaOperators) {
  CampRow& row = *C("ドイツ")->Row;
  GameVars[12] = 77;
  struct {
    const char* value;
    int32_t money;
  } steps[] = {
      {"1000", 1000}, {"+500", 1500}, {"-#12", 1423}, {"*2", 2846}, {"/0", 2846}, {"/3", 948}, {"&7", 4},
      {"^1", 5},      {"#12", 77},    {"0-5", -5},    {"/2", -2},   {"-3", -5},   {"#12+3", 80},
  };
  for (const auto& st : steps) {
    Run(std::string("SETCAMPPARA ドイツ money ") + st.value);
    EXPECT_EQ(row.Money, st.money) << st.value;
  }
  // a mask takes any value: a division truncates toward zero
  for (const auto& st : {std::pair{"0-5", -5}, {"/2", -2}, {"-3", -5}}) {
    Run(std::string("SETCAMPPARA ドイツ DOUMEI ") + st.first);
    EXPECT_EQ(row.Doumei, st.second) << st.first;
  }
  // the stocks saturate at the tables' ceiling, and as far below zero
  for (const auto& st : {std::pair{"2147483647", 100'000'000}, {"+1", 100'000'000}, {"*-3", -100'000'000},
                         {"-5", -100'000'000}, {"-2147483648", -100'000'000}, {"+2147483647", 100'000'000}}) {
    Run(std::string("SETCAMPPARA ドイツ DEVEL ") + st.first);
    EXPECT_EQ(row.Devel, st.second) << st.first;
  }
  struct {
    const char* key;
    int32_t* field;
  } keys[] = {{"MONEY", &row.Money},   {"Indus", &row.Indus}, {"DEVEL", &row.Devel},
              {"DOUMEI", &row.Doumei}, {"FUSEN", &row.Fusen}, {"color", &row.Color}};
  for (const auto& k : keys) {
    Run(std::string("SETCAMPPARA ドイツ ") + k.key + " 12345");
    EXPECT_EQ(*k.field, 12345) << k.key;
  }
  // An unknown key or camp changes nothing.
  const CampRow before = row;
  Run("SETCAMPPARA ドイツ FOO 1");
  Run("SETCAMPPARA 誰か MONEY 1");
  EXPECT_EQ(std::memcmp(&before, &row, sizeof row), 0);
}

TEST_F(StrategyCommandsTest, CountsLeaveOutAmerica) {
  GameVars[20] = GameVars[21] = -7;
  Run("COUNTAREA #20 アメリカ");
  EXPECT_EQ(GameVars[20], 0);  // it owns only the area named アメリカ
  for (const char* a : {"アイルランド", "スペイン", "ポルトガル", "トルコ"})
    Run(std::string("CHANGEAREA ") + a + " アメリカ");
  Run("COUNTAREA #20 アメリカ");
  EXPECT_EQ(GameVars[20], 4);
  Run("COUNTBUTAI #21 アメリカ");
  const int32_t troops = GameVars[21];
  Run("CREATEBUTAI アメリカ 米歩兵師団 アメリカ");
  Run("COUNTBUTAI #21 アメリカ");
  EXPECT_EQ(GameVars[21], troops);
  Run("CREATEBUTAI ロンドン 米歩兵師団 アメリカ");
  Run("COUNTBUTAI #21 アメリカ");
  EXPECT_EQ(GameVars[21], troops + 1);
  // A target that is no variable is left alone, and logged.
  GameVars[20] = 9;
  Run("COUNTAREA 20 アメリカ");
  EXPECT_EQ(GameVars[20], 9);
  EXPECT_TRUE(DebugLogContains("Err:No variable"));
}

TEST_F(StrategyCommandsTest, AreaParameters) {
  GameVars[5] = -7;
  Run("GETAREAPARA #5 ロンドン camp");
  EXPECT_EQ(GameVars[5], 4);
  Run("CHANGEAREA ロンドン ドイツ");
  Run("GETAREAPARA #5 ロンドン CAMP");
  EXPECT_EQ(GameVars[5], 3);
  Run("GETAREAPARA #5 ロンドン OWNER");
  Run("GETAREAPARA #5 どこか CAMP");
  EXPECT_EQ(GameVars[5], 3);

  TArea* paris = A("パリ");
  paris->UpdateSummary();
  const int32_t defence = paris->Defence;
  Run("SETAREAPARA パリ def 20");
  EXPECT_EQ(paris->Row->DefenceBonus, 20);
  EXPECT_EQ(paris->Defence, defence + 20);
  // A bonus past what any installation gives is cut to that, so the defence sum cannot overflow.
  Run("SETAREAPARA パリ DEF 2147483647");
  EXPECT_EQ(paris->Row->DefenceBonus, 10000);
  Run("SETAREAPARA パリ DEF -2147483648");
  EXPECT_EQ(paris->Row->DefenceBonus, -10000);
  EXPECT_EQ(paris->Defence, defence - 10000);
}

TEST_F(StrategyCommandsTest, YesNoQueriesAnswerZeroWhenTheyFail) {
  struct {
    const char* line;
    int32_t answer;
  } cases[] = {
      {"CHECKINSTISEXISTS ロンドン 港", 1},
      {"CHECKINSTISEXISTS ロンドン 軍港", 0},
      {"CHECKINSTISEXISTS どこか 港", 0},
      {"CHECKINSTISEXISTS ロンドン 城", 0},
      {"CHECKAREAISALLIED フランス ベルリン ロンドン", 1},
      {"CHECKAREAISALLIED ドイツ ロンドン パリ", 0},
      {"CHECKAREAISALLIED ドイツ どこか ベルリン", 0},  // the names end at the first that is no area
      {"CHECKAREAISALLIED 誰か ロンドン", 0},
      {"CHECKINVADED イギリス 中立国", 1},  // Ireland, area 23
      {"CHECKINVADED ソ連 独立勢力", 0},    // the Soviet row is full: the walk ends with it
      {"CHECKINVADED ポーランド ドイツ", 0},
      {"CHECKINVADED 誰か ドイツ", 0},
      {"GETPOWER どこか イギリス", 0},
  };
  for (const auto& c : cases) {
    GameVars[998] = 7;
    Run(c.line);
    EXPECT_EQ(GameVars[998], c.answer) << c.line;
  }
  Run("GETPOWER ロンドン イギリス");
  EXPECT_EQ(GameVars[998], A("ロンドン")->GetPower(4));
  EXPECT_GT(GameVars[998], 0);

  // Relations by camp name and camp index.
  GameVars[11] = 5;
  Run("CHECKIFF #10 ドイツ #11");
  EXPECT_EQ(GameVars[10], 2);  // the German-Soviet pact
  GameVars[11] = 60;
  Run("CHECKIFF #10 ドイツ #11");
  EXPECT_EQ(GameVars[10], 2);
  GameVars[11] = 4;
  Run("CHECKIFF #10 誰か #11");
  EXPECT_EQ(GameVars[10], 2);

  GameVars[3] = -1;
  Run("GETCAMPPARA #3 イギリス money");
  EXPECT_EQ(GameVars[3], C("イギリス")->Row->Money);
  Run("GETCAMPPARA #3 イギリス 港");
  EXPECT_EQ(GameVars[3], slg->CountCampInsts(Sj("イギリス"), Sj("港")));
  Run("GETCAMPPARA #3 イギリス フランス");
  EXPECT_EQ(GameVars[3], slg->CountBorders(Sj("イギリス"), Sj("フランス")));
  GameVars[3] = -1;
  Run("GETCAMPPARA #3 イギリス NOTHING");
  EXPECT_EQ(GameVars[3], -1);
}

TEST_F(StrategyCommandsTest, EnforcedTroopsAndTheEnding) {
  Run("ENFORCEDBUTAI ロンドン イギリス");
  int enforced = 0;
  for (const TButai* b : A("ロンドン")->Slots[0]->Butai)
    if (b->Camp == C("イギリス")) {
      EXPECT_EQ(b->Rec.OrderedArea, A("ロンドン")->Index);
      ++enforced;
    }
  EXPECT_GT(enforced, 0);
  Run("ENDING");
  EXPECT_EQ(slg->Ending, 1);
}

// One line per command, as a scenario would write them.
const char* const kEveryCommand[] = {
    "SETALLIANCE ソ連 2",
    "SETUNION ソ連 1",
    "SETANTIWAR ドイツ -4",
    "CREATEBUTAI ロンドン 英歩兵師団 イギリス",
    "CREATEBUTAICAT ロンドン 兵 イギリス",
    "CHANGEAREA ロンドン ドイツ",
    "SETINSTHP ロンドン 1 0",
    "RESETCAPITAL イギリス スコットランド",
    "RESETCAPITALSUITE イギリス ロンドン",
    "BUILDINST イングランド北部 工場",
    "ADDPRODUCT イギリス 歩兵師団",
    "DELPRODUCT イギリス 英歩兵師団",
    "CHECKINSTISEXISTS ロンドン 港",
    "CHECKAREAISALLIED フランス ロンドン",
    "CHECKINVADED イギリス 中立国",
    "GETPOWER ロンドン イギリス",
    "COMMANDBUTAI ロンドン イギリス 陸 100 イングランド北部",
    "COUNTBUTAI #20 イギリス",
    "COUNTAREA #21 イギリス",
    "ENFORCEDBUTAI ロンドン イギリス",
    "CHECKIFF #22 ドイツ #1000",
    "GETCAMPPARA #23 イギリス MONEY",
    "SETCAMPPARA イギリス MONEY +500",
    "GETAREAPARA #24 ロンドン CAMP",
    "SETAREAPARA ロンドン DEF 20",
    "ENDING",
};

// The commands registered on an engine as the adventure mode registers them:
// each runs on the strategy mode (none in a replay) and finishes.
void Register(TYcript& y, TSLGMode* s) {
  for (const TStrategyCommand& c : StrategyCommands())
    y.AddOperation(
        c.Name,
        [&y, s, run = c.Run](TObject*, const TYcriptLine& l) {
          run(s, l);
          y.CurrentOp->Finish();
        },
        nullptr);
}

// Runs the script to its end; false when it does not get there.
bool RunScript(TVuskYcript& y, TStringList& lines, const std::string& utf8) {
  bool ended = false;
  y.Lines = &lines;
  y.OnEnd = [&](TYcript*) { ended = true; };
  lines.SetText(Sj(utf8));
  y.PrepareHighSearch();
  GameState.ScriptPC = 0;
  for (int frame = 0; frame < 1000 && !ended; ++frame)
    for (int guard = 0; guard < 10000 && !y.Step(); ++guard) {
    }
  return ended;
}

TEST_F(StrategyCommandsTest, InAGalleryReplayEveryCommandFinishesWithoutEffect) {
  std::string script;
  for (const char* line : kEveryCommand) script += std::string(line) + "\n";
  GameVars[998] = 7;
  const std::vector<int32_t> vars(GameVars, GameVars + kGameVarCount);
  std::vector<CampRow> camps(CampData, CampData + CampCount);
  std::vector<AreaRow> areas(AreaData, AreaData + AreaCount);
  std::vector<InstRow> insts;
  for (const TInst* inst : slg->InstList) insts.push_back(inst->Info);
  std::vector<TButaiRecord> troops;
  for (const TButai* b : slg->ButaiList) troops.push_back(b->Rec);
  MessageList.Clear();

  TStringList lines;
  TVuskYcript y;
  Register(y, nullptr);
  ASSERT_TRUE(RunScript(y, lines, script));
  EXPECT_EQ(lines.Count(), static_cast<int>(std::size(kEveryCommand)));  // every line ran

  EXPECT_EQ(std::vector<int32_t>(GameVars, GameVars + kGameVarCount), vars);
  EXPECT_EQ(std::memcmp(camps.data(), CampData, camps.size() * sizeof(CampRow)), 0);
  EXPECT_EQ(std::memcmp(areas.data(), AreaData, areas.size() * sizeof(AreaRow)), 0);
  ASSERT_EQ(slg->InstList.Count(), static_cast<int>(insts.size()));
  for (int i = 0; i < slg->InstList.Count(); ++i)
    EXPECT_EQ(std::memcmp(&insts[static_cast<std::size_t>(i)], &slg->InstList[i]->Info, sizeof(InstRow)), 0) << i;
  ASSERT_EQ(slg->ButaiList.Count(), static_cast<int>(troops.size()));
  for (int i = 0; i < slg->ButaiList.Count(); ++i)
    EXPECT_EQ(std::memcmp(&troops[static_cast<std::size_t>(i)], &slg->ButaiList[i]->Rec, sizeof(TButaiRecord)), 0) << i;
  EXPECT_EQ(MessageList.Count(), 0);
  EXPECT_EQ(slg->Ending, 0);
}

// A scene that brings the Soviet Union into the Allied bloc, hands Poznan to
// Germany, and sends Soviet help to London when the new ally is confirmed.
TEST_F(StrategyCommandsTest, AScriptSceneChangesAnAllianceAndAnOwner) {
  const char* script =
      "SETALLIANCE ソ連 2\n"
      "CHANGEAREA ポズナン ドイツ\n"
      "SET #11 = 4\n"
      "CHECKIFF #10 ソ連 #11\n"
      "IF (#10&1)\n"
      "THEN\n"
      "SET #30 = 1\n"
      "CREATEBUTAI ロンドン 狙撃兵師団 ソ連\n"
      "ELSE\n"
      "SET #30 = 2\n"
      "ENDIF\n"
      "GETAREAPARA #12 ポズナン CAMP\n"
      "END\n";
  const int troops = slg->ButaiList.Count();
  EXPECT_EQ(slg->GetRelation(C("ソ連"), C("イギリス")) & 1, 0);
  TStringList lines;
  TVuskYcript y;
  Register(y, slg.get());
  ASSERT_TRUE(RunScript(y, lines, script));
  EXPECT_EQ(slg->GetRelation(C("ソ連"), C("イギリス")), 1);
  EXPECT_EQ(A("ポズナン")->Owner, C("ドイツ"));
  EXPECT_EQ(A("ポズナン")->Row->OwnerName, Sj("ドイツ"));
  EXPECT_EQ(GameVars[A("ポズナン")->Index], 3);  // the owner variable of the area
  EXPECT_EQ(GameVars[10], 1);
  EXPECT_EQ(GameVars[30], 1);
  EXPECT_EQ(GameVars[12], 3);
  ASSERT_EQ(slg->ButaiList.Count(), troops + 1);
  const TButai* help = slg->ButaiList.Last();
  EXPECT_EQ(help->Camp, C("ソ連"));
  EXPECT_EQ(help->Area, A("ロンドン"));
}

}  // namespace
