// The sample main script as the game reads it from the built text archive, run
// on the script engine with every adventure command as a stub that records its
// call and finishes: each hook of each side must reach the stay point.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "adventure/VuskYcript.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "platform/Sjis.h"

namespace {

// The adventure mode's commands, in the order it registers them.
// clang-format off
constexpr const char* kCommands[] = {
    "DRAWBG", "DRAWTRANSBG", "DRAWFADEBG", "DRAWFADESS", "DRAWFADESTD", "DISPLAYMSG", "DRAWTEXT",
    "TRANS2OFF", "ERASESPR", "ERASEMSG", "FADE", "MOVESPR", "SETSPRITEXY", "SETMESFRMXY", "LOADSERIF",
    "CREATEBUTAI", "CHANGEAREA", "SETALLIANCE", "SETANTIWAR", "SETINSTHP", "RESETCAPITAL", "BUILDINST",
    "ADDPRODUCT", "DELPRODUCT", "CHECKINSTISEXISTS", "CHECKAREAISALLIED", "ENFORCEDBUTAI", "CHECKIFF",
    "GETPOWER", "COMMANDBUTAI", "COUNTBUTAI", "COUNTAREA", "CREATEBUTAICAT", "CHECKINVADED",
    "RESETCAPITALSUITE", "SETUNION", "GETCAMPPARA", "SETCAMPPARA", "GETAREAPARA", "SETAREAPARA",
    "GETSYSFLAG", "SETSYSFLAG", "RETURN2TITLE", "WAIT", "PLAYSE", "PLAYVOICE", "PLAYBGM", "GALLERYEND",
    "CROSSFADEBG", "HIDEFRAME", "ENDING", "SCREENSHAKE", "SCREENFLASH", "SAVESCREENSHOT", "SHOWFRAME",
    "STOP", "ERASESPRSTDALL", "FADEERASESTDALL", "EXITADV", "DISPLAYMSGG", "CHANGETICKSOUND",
};
// clang-format on
static_assert(std::size(kCommands) == 61);

// Hook numbers the strategy game raises, and the hold values a script may leave.
constexpr int kHooks[] = {-1, 0, 1, 3, 4, 5, 6, 10, 12, 13, 14};
constexpr int kSides[] = {3, 4, 5};

// The owners that GETAREAPARA answers with when a case names none.
const std::map<std::string, int> kOwners = {{"ベルリン", 3}, {"ロンドン", 4}, {"モスクワ", 5},
                                            {"パリ", 6},     {"リビア", 7},   {"ローマ", 7}};

// One line of the dialogue file: id, position, voice, unused, text (UTF-8).
struct TSerifLine {
  int Id = 0;
  std::string Fields[5];
};

// The dialogue lines split at their first four TABs; false for a line with fewer.
bool SplitSerif(const std::string& sjis, TSerifLine& out) {
  const std::string utf8 = SjisToUtf8(sjis);
  std::size_t from = 0;
  for (int k = 0; k < 4; ++k) {
    const std::size_t tab = utf8.find('\t', from);
    if (tab == std::string::npos) return false;
    out.Fields[k] = utf8.substr(from, tab - from);
    from = tab + 1;
  }
  out.Fields[4] = utf8.substr(from);
  out.Id = std::stoi(out.Fields[0]);
  return true;
}

struct TRun {
  std::vector<std::string> Calls;   // "NAME arg arg ..." in UTF-8
  int SkippedMessages = 0;          // serif messages reached while a seen scene is skipped
  std::vector<std::string> Labels;  // visited labels in visit order
  bool Stayed = false;
  bool RanPastEnd = false;
  int Steps = 0;
  std::vector<std::string> Errors;  // debug-log lines with "Err"
  std::string Leftover;             // what the scene left on screen at the stay point
};

class SampleScriptTest : public ::testing::Test {
 protected:
  TStorage archive;
  TStringList lines;
  TVuskYcript y;
  TRun* run = nullptr;
  std::map<std::string, int> owners;
  TStgStringList serif;
  std::set<int> withPicture;  // serif ids whose line shows a standing picture

  void SetUp() override {
    ASSERT_TRUE(archive.OpenArchive(std::string(TAVRIN_BINARY_DIR) + "/game/Text_QV.nsr"));
    y.Lines = &lines;
    y.Storage = &archive;
    y.Folder = std::string(TAVRIN_BINARY_DIR) + "/no-loose-files/";
    serif.Storage = &archive;
    serif.Folder = y.Folder;
    serif.LoadFromStg("mainsrf.txt");
    for (const std::string& line : serif.Strings) {
      TSerifLine l;
      if (SplitSerif(line, l) && !l.Fields[1].empty()) withPicture.insert(l.Id);
    }
    y.OnEnd = [this](TYcript*) { run->RanPastEnd = true; };
    for (const char* name : kCommands) {
      const std::string n = name;
      y.AddOperation(
          name, [this, n](TObject*, const TYcriptLine& l) { Stub(n, l); }, nullptr);
    }
  }

  void Stub(const std::string& name, const TYcriptLine& l) {
    std::string call = name;
    for (int k = 1; k < kYcriptTokens && !l.Token(k).empty(); ++k) call += " " + SjisToUtf8(l.Token(k));
    run->Calls.push_back(call);
    if (name == "DISPLAYMSGG" && SkipScene) ++run->SkippedMessages;
    if (name == "RETURN2TITLE") run->Stayed = true;
    // the one query the script reads back: the owner of an area
    if (name == "GETAREAPARA") {
      auto o = owners.find(SjisToUtf8(l.Token(2)));
      if (o != owners.end()) GameVars[std::stoi(std::string(l.Token(1).substr(1)))] = o->second;
    }
    y.CurrentOp->Finish();
  }

  // A fresh game's records with the side, hook and turn; the variables given on top.
  void NewGame(int camp, int hook, int turn, const std::vector<std::pair<int, int>>& vars = {}) {
    std::memset(GameVars, 0, sizeof GameVars);
    GameVars[1000] = camp;
    GameVars[1001] = turn;
    GameVars[1002] = hook;
    for (auto [n, v] : vars) GameVars[n] = v;
    owners = kOwners;
  }

  // Runs the main script from line 0, as the adventure mode does at a resume,
  // until the stay point or a bound of steps. With `seen`, the labels visited
  // so far stay seen and seen scenes are skipped.
  TRun Run(bool seen = false) {
    TRun r;
    run = &r;
    GameState = {};
    if (!seen) VisitedLabels.Clear();
    SkipScene = 0;
    LoadedFromSave = 0;
    ConfigData.SkipSeenScenes = seen ? 1 : 0;
    ClearDebugLog();
    y.LoadScript("mainscr.txt");
    while (!r.Stayed && !r.RanPastEnd && r.Steps < 5000) {
      ++r.Steps;
      y.Step();
    }
    for (const std::string& line : DebugLogLines())
      if (line.find("Err") != std::string::npos) r.Errors.push_back(SjisToUtf8(line));
    for (int i = 0; i < VisitedLabels.Count(); ++i) r.Labels.push_back(SjisToUtf8(VisitedLabels[i]));
    r.Leftover = Leftover(r.Calls);
    run = nullptr;
    return r;
  }

  // The state 10 stay hides only the message window, the background and
  // standing picture 1: a scene must clear what else it showed itself.
  std::string Leftover(const std::vector<std::string>& calls) const {
    bool message = false, standing = false, background = false;
    for (const std::string& c : calls) {
      const std::string name = c.substr(0, c.find(' '));
      if (name == "DISPLAYMSG") message = true;
      if (name == "DISPLAYMSGG") {
        message = true;
        standing = standing || withPicture.count(std::stoi(c.substr(c.find(' ') + 1)));
      }
      if (name == "DRAWFADESTD") standing = true;
      if (name == "DRAWFADEBG" || name == "DRAWTRANSBG") background = true;
      if (name == "ERASEMSG") message = false;
      if (name == "FADEERASESTDALL" || name == "ERASESPRSTDALL") standing = false;
      if (c == "ERASESPR 0") background = false;
    }
    return std::string(message ? "message " : "") + (standing ? "standing " : "") + (background ? "background" : "");
  }

  static int Count(const TRun& r, const std::string& call) {
    int n = 0;
    for (const std::string& c : r.Calls) n += c == call;
    return n;
  }
  static int CountName(const TRun& r, const std::string& name) {
    int n = 0;
    for (const std::string& c : r.Calls) n += c.substr(0, c.find(' ')) == name;
    return n;
  }
};

std::string Describe(int camp, int hook, int turn) {
  return "camp " + std::to_string(camp) + " hook " + std::to_string(hook) + " turn " + std::to_string(turn);
}

void ExpectHandsBack(const TRun& r, const std::string& what) {
  EXPECT_TRUE(r.Stayed) << what << ": no RETURN2TITLE within " << r.Steps << " steps";
  EXPECT_FALSE(r.RanPastEnd) << what;
  EXPECT_TRUE(r.Errors.empty()) << what << ": " << r.Errors.front();
  EXPECT_EQ(r.Leftover, "") << what;
}

// Every side, every hook, at the turns the script cares about and an ordinary one.
TEST_F(SampleScriptTest, EveryHookOfEverySideHandsControlBack) {
  for (int camp : kSides)
    for (int hook : kHooks)
      for (int turn : {0, 1, 2, 17, 19, 21, 43, 44, 55, 120}) {
        // the turn matters to the turn start and the first turn's hints only
        if (hook != 0 && turn > 2) continue;
        const std::string what = Describe(camp, hook, turn);
        for (int end : {0, 1, 2, 3}) {
          if (end && hook != 6) continue;
          NewGame(camp, hook, turn, {{1005, end}, {1015, camp}, {1016, 6}});
          const TRun r = Run();
          ExpectHandsBack(r, what + " end code " + std::to_string(end));
          // a hook of its own for every number the strategy game raises
          EXPECT_EQ(r.Labels.empty(), hook == 10 || hook == 12) << what;
          // the pact is broken once, at the turn start of turn 44, whatever the side
          EXPECT_EQ(Count(r, "SETANTIWAR ドイツ -4"), hook == 0 && turn == 44 ? 1 : 0) << what;
          EXPECT_EQ(CountName(r, "SETANTIWAR"), Count(r, "SETANTIWAR ドイツ -4")) << what;
          // the game must go on after every hook and end only through its own end check
          EXPECT_EQ(CountName(r, "ENDING") + CountName(r, "EXITADV") + CountName(r, "STOP"), 0) << what;
          EXPECT_EQ(GameVars[1002], hook) << what;
          EXPECT_EQ(GameVars[1007], 0) << what;  // never holds the phase
        }
      }
}

// On an ordinary turn, once the first battle has been told, the hooks that come
// every turn or every battle play nothing and hand back within a few frames.
TEST_F(SampleScriptTest, OrdinaryHooksPlayNothing) {
  for (int camp : kSides)
    for (int hook : {0, 1, 3, 4, 5, 6, 13, 14}) {
      NewGame(camp, hook, 30, {{220, 1}, {221, 1}, {222, 1}, {1015, camp}, {1016, 6}, {1012, 24}});
      const TRun r = Run();
      ExpectHandsBack(r, Describe(camp, hook, 30));
      for (const std::string& c : r.Calls) {
        const std::string name = c.substr(0, c.find(' '));
        EXPECT_TRUE(name == "GETAREAPARA" || name == "RETURN2TITLE") << Describe(camp, hook, 30) << ": " << c;
      }
      EXPECT_LE(r.Calls.size(), 5u) << Describe(camp, hook, 30);
    }
}

TEST_F(SampleScriptTest, EachHookPlaysItsScene) {
  struct TCase {
    int camp, hook, turn;
    std::vector<std::pair<int, int>> vars;
    std::vector<std::pair<const char*, int>> owners;
    std::vector<const char*> labels;
  } cases[] = {
      {3, -1, 0, {}, {}, {":OPENING", ":OPENING_GER"}},
      {4, -1, 0, {}, {}, {":OPENING", ":OPENING_GBR"}},
      {5, -1, 0, {}, {}, {":OPENING", ":OPENING_SOV"}},
      {3, 0, 1, {}, {}, {":TURN_START"}},
      {4, 0, 17, {}, {}, {":TURN_START", ":WEST_OFFENSIVE", ":WEST_OFFENSIVE_GBR"}},
      {5, 0, 19, {}, {}, {":TURN_START", ":ITALY_WAR", ":ITALY_WAR_SOV"}},
      {3, 0, 21, {}, {}, {":TURN_START", ":BRITAIN_AIR", ":BRITAIN_AIR_GER"}},
      {3, 0, 44, {}, {}, {":TURN_START", ":BARBAROSSA", ":BARBAROSSA_GER"}},
      {4, 0, 44, {}, {}, {":TURN_START", ":BARBAROSSA", ":BARBAROSSA_GBR"}},
      {5, 0, 44, {}, {}, {":TURN_START", ":BARBAROSSA", ":BARBAROSSA_SOV"}},
      {4, 0, 55, {}, {}, {":TURN_START", ":AMERICA_WAR", ":AMERICA_WAR_GBR"}},
      // a turning point that the war has already overtaken has no scene
      {4, 0, 17, {}, {{"パリ", 3}}, {":TURN_START"}},
      {4, 0, 19, {}, {{"ローマ", 4}}, {":TURN_START"}},
      {3, 0, 21, {}, {{"ロンドン", 3}}, {":TURN_START"}},
      {3, 0, 21, {}, {{"ロンドン", -1}}, {":TURN_START", ":BRITAIN_AIR", ":BRITAIN_AIR_GER"}},
      {3, 1, 5, {}, {}, {":PREPARE"}},
      {3, 3, 5, {}, {}, {":COMMAND"}},
      {3, 4, 5, {}, {}, {":FACTION"}},
      {3, 5, 5, {}, {}, {":TURN_END"}},
      // battles: a battle of other camps, the player's first, a later one, the capital
      {3, 14, 5, {{1015, 4}, {1016, 6}}, {}, {":BATTLE_START"}},
      {3, 14, 5, {{1015, 3}, {1016, 9}}, {}, {":BATTLE_START", ":FIRST_BATTLE"}},
      {5, 14, 5, {{1015, 3}, {1016, 5}, {1012, 49}}, {}, {":BATTLE_START", ":FIRST_BATTLE"}},
      {3, 14, 5, {{1015, 3}, {1016, 9}, {220, 1}}, {}, {":BATTLE_START"}},
      {4, 14, 5, {{1015, 3}, {1016, 4}, {1012, 20}, {220, 1}}, {}, {":BATTLE_START", ":CAPITAL_ATTACKED"}},
      {4, 14, 5, {{1015, 3}, {1016, 4}, {1012, 20}, {221, 1}}, {}, {":BATTLE_START", ":FIRST_BATTLE"}},
      {4, 13, 5, {{1015, 3}, {1016, 6}}, {}, {":BATTLE_END"}},
      {4, 13, 5, {{1015, 3}, {1016, 4}}, {}, {":BATTLE_END", ":FIRST_REPORT"}},
      {4, 13, 5, {{1015, 3}, {1016, 4}, {222, 1}}, {}, {":BATTLE_END"}},
      // the end of the faction phase: the game's end, then the capitals
      {3, 6, 30, {}, {}, {":FACTION_END"}},
      {3, 6, 30, {{1005, 1}}, {}, {":FACTION_END", ":VICTORY", ":VICTORY_GER"}},
      {4, 6, 30, {{1005, 3}}, {}, {":FACTION_END", ":DEFEAT", ":DEFEAT_GBR"}},
      {5, 6, 9999, {{1005, 2}}, {}, {":FACTION_END", ":TURN_OVER", ":TURN_OVER_SOV"}},
      {4, 6, 18, {}, {{"パリ", 3}}, {":FACTION_END", ":PARIS_FALL", ":PARIS_FALL_GBR"}},
      {4, 6, 18, {{210, 1}}, {{"パリ", 3}}, {":FACTION_END"}},
      {3, 6, 30, {}, {{"ロンドン", 3}}, {":FACTION_END", ":TAKE_LONDON"}},
      {3, 6, 30, {}, {{"モスクワ", 3}}, {":FACTION_END", ":TAKE_MOSCOW"}},
      {4, 6, 80, {}, {{"ベルリン", 4}}, {":FACTION_END", ":TAKE_BERLIN_GBR", ":VICTORY", ":VICTORY_GBR"}},
      {5, 6, 80, {}, {{"ベルリン", 5}}, {":FACTION_END", ":TAKE_BERLIN_SOV", ":VICTORY", ":VICTORY_SOV"}},
      // Berlin in Allied or Soviet hands ends the war: a defeat for Germany, a victory for the others
      {3, 6, 80, {}, {{"ベルリン", 5}}, {":FACTION_END", ":DEFEAT", ":DEFEAT_GER"}},
      {4, 6, 80, {}, {{"ベルリン", 8}}, {":FACTION_END", ":VICTORY", ":VICTORY_GBR"}},
      {5, 6, 80, {{211, 1}}, {{"ベルリン", 5}}, {":FACTION_END", ":VICTORY", ":VICTORY_SOV"}},
      {4, 6, 80, {}, {{"ベルリン", 7}}, {":FACTION_END"}},
      // so does Berlin in a minor camp's hands, after Germany's collapse
      {3, 6, 50, {}, {{"ベルリン", 1}}, {":FACTION_END", ":DEFEAT", ":DEFEAT_GER"}},
      {4, 6, 50, {}, {{"ベルリン", 1}}, {":FACTION_END", ":VICTORY", ":VICTORY_GBR"}},
      // London and Moscow both lost, or Berlin still German after May 1945: the Axis wins
      {3, 6, 80, {}, {{"ロンドン", 3}, {"モスクワ", 7}}, {":FACTION_END", ":AXIS_TRIUMPH", ":WAR_DECIDED", ":VICTORY", ":VICTORY_GER"}},
      {5, 6, 80, {}, {{"ロンドン", 1}, {"モスクワ", 3}}, {":FACTION_END", ":AXIS_TRIUMPH", ":WAR_DECIDED", ":DEFEAT", ":DEFEAT_SOV"}},
      {3, 6, 137, {}, {{"ロンドン", 3}}, {":FACTION_END", ":TAKE_LONDON"}},
      {3, 6, 138, {}, {}, {":FACTION_END", ":ARMISTICE", ":WAR_DECIDED", ":VICTORY", ":VICTORY_GER"}},
      {4, 6, 138, {}, {}, {":FACTION_END", ":ARMISTICE", ":WAR_DECIDED", ":DEFEAT", ":DEFEAT_GBR"}},
      {5, 6, 138, {}, {{"ベルリン", 5}}, {":FACTION_END", ":TAKE_BERLIN_SOV", ":VICTORY", ":VICTORY_SOV"}},
      {5, 6, 50, {}, {{"モスクワ", 3}}, {":FACTION_END", ":CAPITAL_LOST_SOV"}},
      {3, 6, 50, {}, {{"ベルリン", 7}}, {":FACTION_END", ":CAPITAL_LOST_GER"}},
      {3, 6, 50, {{212, 1}}, {{"ベルリン", 7}}, {":FACTION_END"}},
      // an owner the query could not give (-1) plays no capital scene
      {3, 6, 50, {}, {{"ベルリン", -1}}, {":FACTION_END"}},
  };
  for (const TCase& c : cases) {
    const std::string what = Describe(c.camp, c.hook, c.turn);
    NewGame(c.camp, c.hook, c.turn, c.vars);
    for (auto [area, camp] : c.owners) owners[area] = camp;
    const TRun r = Run();
    ExpectHandsBack(r, what);
    EXPECT_EQ(r.Labels, std::vector<std::string>(c.labels.begin(), c.labels.end())) << what;
  }
}

// The end code each way the war ends gives each side; a war ended by a peace
// is told by its own news, not by the fall of the last stronghold.
TEST_F(SampleScriptTest, TheWarEndsInAVictoryOrADefeatForEachSide) {
  struct TCase {
    int camp, turn;
    std::vector<std::pair<const char*, int>> owners;
    int end;
    bool peace;
  } cases[] = {
      {3, 80, {{"ベルリン", 1}}, 3, false},
      {4, 80, {{"ベルリン", 1}}, 1, false},
      {3, 80, {{"ロンドン", 3}, {"モスクワ", 7}}, 1, true},
      {4, 80, {{"ロンドン", 3}, {"モスクワ", 7}}, 3, true},
      {4, 80, {{"ロンドン", 3}}, 0, false},
      {3, 137, {}, 0, false},
      {3, 138, {}, 1, true},
      {5, 138, {}, 3, true},
  };
  for (const TCase& c : cases) {
    const std::string what = Describe(c.camp, 6, c.turn);
    NewGame(c.camp, 6, c.turn);
    for (auto [area, camp] : c.owners) owners[area] = camp;
    const TRun r = Run();
    ExpectHandsBack(r, what);
    EXPECT_EQ(GameVars[1005], c.end) << what;
    if (c.end)
      EXPECT_EQ(Count(r, "DISPLAYMSGG 2400") + Count(r, "DISPLAYMSGG 2500"), c.peace ? 0 : 1) << what;
  }
}

TEST_F(SampleScriptTest, TurningPointsCallTheStrategyCommands) {
  for (int camp : kSides) {
    NewGame(camp, 0, 44);
    TRun r = Run();
    ASSERT_EQ(Count(r, "SETANTIWAR ドイツ -4"), 1) << camp;
    // the pact is broken before the scene, so skipping the scene cannot skip it
    EXPECT_EQ(r.Calls.front(), "SETANTIWAR ドイツ -4") << camp;
  }
  // Italy's army in Libya takes the field, unless Libya has already fallen
  NewGame(4, 0, 19);
  EXPECT_EQ(Count(Run(), "CREATEBUTAI リビア 伊歩兵師団 イタリア"), 1);
  NewGame(4, 0, 19);
  owners["リビア"] = 4;
  EXPECT_EQ(CountName(Run(), "CREATEBUTAI"), 0);
  NewGame(4, 0, 19);
  owners["ローマ"] = 4;
  EXPECT_EQ(CountName(Run(), "CREATEBUTAI"), 1);
  NewGame(3, 0, 55);
  EXPECT_EQ(Count(Run(), "SETCAMPPARA アメリカ MONEY +2000"), 1);
  // the Allies' and the Soviets' war production, every turn after the German-Soviet war breaks out
  for (int turn : {44, 45, 120}) {
    NewGame(3, 0, turn);
    const TRun r = Run();
    EXPECT_EQ(Count(r, "SETCAMPPARA ソ連 MONEY +400") + Count(r, "SETCAMPPARA イギリス INDUS +200"),
              turn > 44 ? 2 : 0)
        << turn;
  }
}

// The preparation and command hooks come at the start of the phase and again at
// its end; the hint of the first turn is shown once, at the start.
TEST_F(SampleScriptTest, PhaseHintShowsOnceAtTheEntryOfTheFirstTurn) {
  for (int hook : {1, 3}) {
    NewGame(4, hook, 1);
    EXPECT_EQ(CountName(Run(), "DISPLAYMSGG"), 1) << hook;
    const TRun end = Run();
    EXPECT_EQ(CountName(end, "DISPLAYMSGG"), 0) << hook;
    ExpectHandsBack(end, "end of phase " + std::to_string(hook));
    GameVars[1001] = 2;
    EXPECT_EQ(CountName(Run(), "DISPLAYMSGG"), 0) << hook;
  }
}

// A story scene seen once (in any game) is skipped the next time when the player
// skips seen scenes; what it changes in the war happens all the same.
TEST_F(SampleScriptTest, SeenStoryScenesAreSkippedButTheirCommandsStay) {
  for (int camp : kSides) {
    NewGame(camp, 0, 44);
    const TRun first = Run();
    ASSERT_GT(CountName(first, "DISPLAYMSGG"), 0);
    EXPECT_EQ(first.SkippedMessages, 0);
    NewGame(camp, 0, 44);
    const TRun again = Run(true);
    EXPECT_EQ(again.SkippedMessages, CountName(again, "DISPLAYMSGG")) << camp;
    EXPECT_EQ(Count(again, "SETANTIWAR ドイツ -4"), 1) << camp;
    ExpectHandsBack(again, "seen scene of camp " + std::to_string(camp));
  }
  // another side's scene of the same turn is still new
  NewGame(3, 0, 44);
  Run();
  NewGame(4, 0, 44);
  EXPECT_EQ(Run(true).SkippedMessages, 0);
}

// Every line the script can reach is well formed: each command word is a
// registered command, each jump has its label, each serif id its dialogue line.
TEST_F(SampleScriptTest, ScriptAndDialogueFileAgree) {
  ClearDebugLog();
  GameState = {};
  y.LoadScript("mainscr.txt");
  for (const std::string& line : DebugLogLines()) EXPECT_EQ(line.find("Err"), std::string::npos) << SjisToUtf8(line);
  const std::set<std::string> keywords = {"IF",        "THEN",    "ELSE",    "ENDIF", "GOTO",   "END",    "SET", "ADD",
                                          "SWITCH",    "CASE",    "ENDCASE", "INC",   "DEC",    "MUL",    "DIV", "MOD",
                                          "ENDSWITCH", "HAPPEND", "SET_V",   "GOSUB", "RETURN", "SAMPEND"};
  std::set<std::string> labels;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string_view word = y.Records[i].Token(0);
    if (word.starts_with(":")) {
      EXPECT_TRUE(labels.insert(std::string(word)).second) << "label " << word << " twice";
    }
  }

  ASSERT_GT(serif.Count(), 0);
  std::set<int> ids;
  for (int i = 0; i < serif.Count(); ++i) {
    TSerifLine l;
    ASSERT_TRUE(SplitSerif(serif[i], l)) << SjisToUtf8(serif[i]);
    const std::string what = SjisToUtf8(serif[i]);
    // -1 ends the file and stands nowhere else
    EXPECT_EQ(l.Id == -1, i == serif.Count() - 1) << what;
    const std::string& pos = l.Fields[1];
    if (!pos.empty()) {
      const std::size_t colon = pos.find(':');
      ASSERT_NE(colon, std::string::npos) << what;
      const int slot = std::stoi(pos.substr(0, colon));
      EXPECT_TRUE(slot >= 1 && slot <= 3) << what;
      EXPECT_GE(std::stoi(pos.substr(colon + 1)), 1000) << what;
    }
    // a page of the message window holds three lines
    int breaks = 0;
    for (std::size_t at = l.Fields[4].find("&N"); at != std::string::npos; at = l.Fields[4].find("&N", at + 2))
      ++breaks;
    EXPECT_LE(breaks, 2) << what;
    // a message is one run of lines: an id never comes back later
    TSerifLine previous;
    if (i == 0 || !SplitSerif(serif[i - 1], previous) || previous.Id != l.Id) {
      EXPECT_TRUE(ids.insert(l.Id).second) << "id " << l.Id << " used twice";
    }
  }

  std::set<int> used;
  for (int i = 0; i < lines.Count(); ++i) {
    const TYcriptLine& r = y.Records[i];
    const std::string word(r.Token(0));
    if (word.starts_with(":")) continue;
    if (word == "GOTO" || word == "GOSUB") {
      EXPECT_TRUE(labels.count(":" + SjisUpper(r.Token(1)))) << "line " << i << " jumps to " << r.Token(1);
    }
    if (!keywords.count(word)) {
      EXPECT_NE(y.FindOperation(word), nullptr) << "line " << i << ": " << word;
    }
    if (word == "DISPLAYMSGG") {
      const int id = std::stoi(std::string(r.Token(1)));
      EXPECT_TRUE(ids.count(id)) << "serif " << id << " missing";
      used.insert(id);
    }
  }
  // and no dialogue is written for nothing
  for (int id : ids) {
    if (id != -1) {
      EXPECT_TRUE(used.count(id)) << "serif " << id << " is never shown";
    }
  }
}

}  // namespace
