#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../framework/ScopedTempDir.h"
#include "adventure/VuskYcript.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/NsrFormat.h"
#include "framework/YStorage.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

namespace {

// An engine on a fresh set of records, with three stub commands: MSG records
// its argument and finishes, WAIT n finishes on its n-th step, ENDING records.
class YcriptTest : public ::testing::Test {
 protected:
  // Declared before the engine that keeps a pointer to it, so it is destroyed after that engine.
  TStringList lines;
  TVuskYcript y;
  // What the stubs recorded, in order. Prepare does not empty it, so a second script in the same
  // test adds to the first one's entries unless the test clears it.
  std::vector<std::string> calls;
  // Set by OnEnd and never cleared by Prepare. While it is true RunFrames takes no step at all, so
  // it must go back to false before another script runs.
  bool ended = false;

  void SetUp() override {
    std::memset(GameVars, 0, sizeof GameVars);
    GameState = {};
    VisitedLabels.Clear();
    ConfigData.SkipSeenScenes = 0;
    SkipScene = 0;
    LoadedFromSave = 0;
    ClearDebugLog();
    y.Lines = &lines;
    y.Folder = TAVRIN_FIXTURES "/";
    y.OnEnd = [this](TYcript*) { ended = true; };
    // The stubs are registered in mixed letter case, while the scripts mostly write them in
    // capitals.
    y.AddOperation("msg", [this](TObject*, const TYcriptLine& l) {
      calls.emplace_back(l.Token(1));
      y.CurrentOp->Finish();
    }, nullptr);
    // Stays the current command until Finish. WAIT 3 records wait0, wait1 and wait2, and finishes
    // on the third step, when StepNo reaches 3.
    y.AddOperation("Wait", [this](TObject*, const TYcriptLine& l) {
      TYcriptOperation* op = y.CurrentOp;
      calls.push_back("wait" + std::to_string(op->StepNo));
      if (++op->StepNo >= std::stoi(std::string(l.Token(1)))) op->Finish();
    }, nullptr);
    y.AddOperation("ENDING", [this](TObject*, const TYcriptLine&) {
      calls.emplace_back("ending");
      y.CurrentOp->Finish();
    }, nullptr);
  }

  void Prepare(std::string_view text) {
    TStringList file;
    file.SetText(text);
    y.ClearLines();
    y.AppendLines("t.txt", file.Strings);
    y.PrepareHighSearch();
    GameState.ScriptPC = 0;
  }

  // Frames until the script ends; the number of frames it took.
  int RunFrames(int limit = 1000) {
    // The inner loop is one frame: it steps until Step returns true. Its guard and the frame limit
    // keep a script that never ends from hanging the test; such a script returns with ended still
    // false.
    int frames = 0;
    while (!ended && frames < limit) {
      ++frames;
      for (int guard = 0; guard < 10000 && !y.Step(); ++guard) {
      }
    }
    return frames;
  }

  std::vector<std::string> Run(std::string_view text) {
    Prepare(text);
    RunFrames();
    EXPECT_TRUE(ended);
    return calls;
  }
};

using Calls = std::vector<std::string>;

TEST_F(YcriptTest, GetValueAndConditions) {
  GameVars[5] = 10;
  GameVars[3] = 5;
  GameVars[4] = 4;
  struct {
    const char* token;
    int32_t value;
  } values[] = {{"#5-3", 7}, {"10+-3", 7}, {"0-5", -5}, {"12", 12}, {"#5", 10}, {"#5+#4", 10}};
  // Only the left side may be a variable. In "#5+#4" the right part is not read as one and adds
  // nothing, so the result is 10 and not 14.
  for (auto& c : values) EXPECT_EQ(y.GetValue(c.token), c.value) << c.token;

  struct {
    const char* token;
    int32_t v7;
    bool holds;
  } conds[] = {{"(#3=#4+1)", 0, true}, {"(#3=#4)", 0, false}, {"(#7&4)", 6, true},  {"(#7&4)", 3, false},
               {"(#7^&4)", 3, true},   {"(#7^&4)", 4, false}, {"(#7<>2)", 2, false}, {"(#7<>2)", 3, true},
               {"(#7<2)", 1, true},    {"(#7>2)", 1, false},  {"", 0, true},        {"(#7&6)", 4, false}};
  // The & test wants all bits of the mask: 4 & 6 leaves 4, which is not 6, so "(#7&6)" fails for
  // 4. ^& is its opposite, and an empty condition holds.
  for (auto& c : conds) {
    GameVars[7] = c.v7;
    EXPECT_EQ(y.CheckCondition(c.token), c.holds) << c.token << " with #7=" << c.v7;
  }
}

TEST_F(YcriptTest, BadNumbersAndVariablesCountAsZeroAndAreLogged) {
  struct {
    const char* token;
    const char* log;
  } cases[] = {{"abc", "Not a number"}, {"#1300", "No variable"}, {"#x", "No variable"}, {"-5", "Not a number"}};
  // "-5" is split at its sign: the empty left part is logged and counts as 0, and 0 - 5 still
  // comes to -5.
  for (auto& c : cases) {
    ClearDebugLog();
    EXPECT_EQ(y.GetValue(c.token), std::string(c.token) == "-5" ? -5 : 0) << c.token;
    EXPECT_TRUE(DebugLogContains(c.log)) << c.token;
  }
  EXPECT_FALSE(y.CheckCondition("(#1)"));
  EXPECT_TRUE(DebugLogContains("No operator"));
  // a bad store changes nothing and the script goes on
  EXPECT_EQ(Run("SET #1300 = 5\nINC #99999\nSET #2 = x\nINC #3\n"), Calls{});
  EXPECT_EQ(GameVars[2], 0);
  EXPECT_EQ(GameVars[3], 1);
}

TEST_F(YcriptTest, Arithmetic) {
  struct {
    const char* line;
    int32_t before;
    int32_t after;
  } cases[] = {{"SET #5 = 12", 0, 12},      {"SET_V #5 = 0-3", 9, 0},    {"SET #5 = #6", 0, 40},
               {"SET #5 = -4", 0, -4},      {"SET 5 = 7", 3, 3},         {"INC #5", 3, 4},
               {"INC #5 #6", 3, 43},        {"DEC #5", 3, 2},            {"DEC #5 0-2", 3, 5},
               {"MUL #5 #6", 3, 120},       {"MUL #5 65536", 65536, 0},  {"DIV #5 0", 7, 7},
               {"DIV #5 2", -7, -3},        {"MOD #5 2", -7, -1},        {"MOD #5 0", -7, -7},
               {"DIV #5 0-1", INT32_MIN, INT32_MIN}, {"MOD #5 0-1", INT32_MIN, 0}, {"INC 5", 3, 3}};
  // SET_V stores 0 for a negative value where SET keeps it. Products wrap: 65536 * 65536 is 2^32,
  // which leaves 0. Division truncates toward zero, so -7 / 2 is -3 with remainder -1, and a zero
  // divisor leaves the variable as it was. INT32_MIN by -1, undefined in plain C++, has to come
  // out as INT32_MIN with remainder 0.
  for (auto& c : cases) {
    GameVars[5] = c.before;
    GameVars[6] = 40;
    GameState.ScriptPC = 0;
    ended = false;
    Prepare(c.line);
    RunFrames();
    EXPECT_EQ(GameVars[5], c.after) << c.line;
  }
}

TEST_F(YcriptTest, NestedIfElse) {
  const char* script =
      // the inner IF's last of nine conditions decides the 1 1 1 case
      "IF (#1=1)\nTHEN\nIF (#2=1) (#1>0) (#1>0) (#1>0) (#1>0) (#1>0) (#1>0) (#1>0) (#3=0)\nTHEN\nMSG a\nELSE\nMSG b\nENDIF\n"
      "ELSE\nMSG c\nENDIF\nIF (#1=2)\nTHEN\nMSG d\nENDIF\nMSG e\n";
  struct {
    int v1, v2, v3;
    Calls expected;
  } cases[] = {{1, 1, 0, {"a", "e"}}, {1, 1, 1, {"b", "e"}}, {1, 0, 0, {"b", "e"}},
               {0, 1, 0, {"c", "e"}}, {2, 1, 0, {"c", "d", "e"}}};
  for (auto& c : cases) {
    GameVars[1] = c.v1;
    GameVars[2] = c.v2;
    GameVars[3] = c.v3;
    calls.clear();
    ended = false;
    EXPECT_EQ(Run(script), c.expected) << c.v1 << c.v2 << c.v3;
  }
}

TEST_F(YcriptTest, SwitchCases) {
  const char* script =
      "SWITCH #1\nCASE 1\nMSG one\nENDCASE\nCASE 2\nMSG two\nENDCASE\nENDSWITCH\nMSG after\n";
  struct {
    int v;
    Calls expected;
  } cases[] = {{1, {"one", "after"}}, {2, {"two", "after"}}, {3, {"after"}}};
  // The value 3 matches no CASE, so only the line after ENDSWITCH records. SwitchValue still holds
  // the value once the switch is over.
  for (auto& c : cases) {
    GameVars[1] = c.v;
    calls.clear();
    ended = false;
    EXPECT_EQ(Run(script), c.expected) << c.v;
    EXPECT_EQ(GameState.SwitchValue, c.v);
  }
}

TEST_F(YcriptTest, GosubReturnsAfterItsLine) {
  // Label lookup ignores case, so sub finds :SUB. END keeps the main part from running on into the
  // subroutine.
  EXPECT_EQ(Run("GOSUB sub\nMSG back\nEND\n:SUB\nMSG in\nRETURN\n"), (Calls{"in", "back"}));
}

TEST_F(YcriptTest, GotoMarksVisitedLabelsAndSkipsSeenScenes) {
  ConfigData.SkipSeenScenes = 1;
  Run("GOTO start\nMSG never\n:START\nMSG s\n");
  EXPECT_EQ(calls, Calls{"s"});
  // Visited labels are kept with their colon.
  EXPECT_EQ(VisitedLabels.IndexOf(":START"), 0);
  EXPECT_EQ(SkipScene, 0);

  // the same jump again: a seen scene
  calls.clear();
  ended = false;
  Run("GOTO Start\n:START\nMSG s\n");
  EXPECT_EQ(SkipScene, 1);
  // a first visit clears it
  ended = false;
  Run("GOTO other\n:OTHER\n");
  EXPECT_EQ(SkipScene, 0);
  // START was jumped to twice but is listed once.
  EXPECT_EQ(VisitedLabels.Count(), 2);

  // skipping off: a seen label does not set it
  ConfigData.SkipSeenScenes = 0;
  ended = false;
  Run("GOTO start\n:START\n");
  EXPECT_EQ(SkipScene, 0);
}

TEST_F(YcriptTest, LineFilter) {
  Prepare("// GOTO X commented\nplain text, nothing to run\nending\nMSG a\n:LABEL\nGOTO X // jumps still\n:X\nIFFY\n");
  // IFFY passes the filter although no command has that name, so stepping has to cope with lines
  // that name nothing.
  EXPECT_EQ(lines.Strings, (std::vector<std::string>{"ending", "MSG a", ":LABEL", "GOTO X // jumps still", ":X",
                                                     "IFFY"}));
  EXPECT_TRUE(DebugLogContains("PrepareHighSearch is 6"));
  RunFrames();
  EXPECT_EQ(calls, (Calls{"ending", "a"}));
  // 6 is the number of lines kept, so the counter stands just past the last one.
  EXPECT_EQ(GameState.ScriptPC, 6);  // the GOTO landed on :X, then IFFY named nothing
}

TEST_F(YcriptTest, Tokens) {
  TYcriptLine l = {};
  TYcript::SplitLine("goto  a", l);
  // The command word is upper-cased, the arguments are not. Each space ends a token, so two in a
  // row leave an empty one between them.
  EXPECT_EQ(l.Token(0), "GOTO");
  EXPECT_EQ(l.Token(1), "");
  EXPECT_EQ(l.Token(2), "a");
  EXPECT_EQ(l.Token(3), "");

  // more than nine spaces: the text between the ninth and the last is lost
  TYcript::SplitLine("w 1 2 3 4 5 6 7 8 9 10 11", l);
  EXPECT_EQ(l.Token(8), "8");
  EXPECT_EQ(l.Token(9), "11");

  // double-byte text: trail bytes are not upper-cased, the full-width space
  // does not split, a long token is cut on a character boundary
  const std::string& bi = u8"ビ"_sj;  // 83 72: its trail is 'r'
  TYcript::SplitLine(bi + " " + u8"ソ連　軍"_sj, l);
  EXPECT_EQ(l.Token(0), bi);
  EXPECT_EQ(l.Token(1), u8"ソ連　軍"_sj);
  // The x makes the offsets odd: 1 byte plus 31 two-byte characters is exactly 63. Without it a
  // cut at 63 bytes would split a character.
  std::string longText = "x" + std::string(u8"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"_sj);
  ClearDebugLog();
  TYcript::SplitLine("MSG " + longText, l);
  EXPECT_EQ(l.Token(1).size(), 63u);
  EXPECT_EQ(l.Token(1), longText.substr(0, 63));
  EXPECT_TRUE(DebugLogContains("Token cut"));
}

TEST_F(YcriptTest, CommandsIgnoreLetterCase) {
  EXPECT_EQ(y.FindOperation("MSG"), y.FindOperation("Msg"));
  EXPECT_NE(y.FindOperation("wait"), nullptr);
  // A mere beginning of a name does not match.
  EXPECT_EQ(y.FindOperation("MS"), nullptr);
  EXPECT_EQ(Run("Msg a\nmsG b\nunknown word ENDIF\n"), (Calls{"a", "b"}));
}

TEST_F(YcriptTest, PendingCommandHoldsTheProgramCounter) {
  // Nonzero beforehand, so that the check below shows the run clearing it.
  LoadedFromSave = 3;
  Prepare("WAIT 3\nMSG after\n");
  int frames = RunFrames();
  EXPECT_EQ(calls, (Calls{"wait0", "wait1", "wait2", "after"}));
  EXPECT_EQ(LoadedFromSave, 0);
  // wait: three frames; MSG: one; the end: one
  EXPECT_EQ(frames, 5);
}

TEST_F(YcriptTest, EveryCommandAndFallenThroughLabelEndsTheFrame) {
  Prepare("SET #1 = 1\nINC #1\nMSG a\n:L\nINC #1\nENDSWITCH\nGOTO L2\n:L2\nMSG b\n");
  // The || stops at the first true. SET and INC return false and go on within the frame; MSG
  // returns true, which is why a is already recorded here.
  EXPECT_TRUE(y.Step() || y.Step() || y.Step());
  EXPECT_EQ(calls, Calls{"a"});
  EXPECT_TRUE(y.Step());  // the label reached by falling through
  EXPECT_FALSE(y.Step());
  EXPECT_TRUE(y.Step());  // ENDSWITCH
  EXPECT_FALSE(y.Step());  // a jumped-to label costs nothing
  EXPECT_TRUE(y.Step());
  EXPECT_EQ(calls, (Calls{"a", "b"}));
  EXPECT_EQ(GameVars[1], 3);
}

// Each error names the file and the line it arose on.
TEST_F(YcriptTest, BadScriptsAreLoggedAndGoOn) {
  struct {
    const char* script;
    Calls expected;
    const char* log;
  } cases[] = {
      // first: the GOSUB below fills the return slot
      {"INC #9\nRETURN\nMSG a\n", {"a"}, "RETURN without GOSUB @ t.txt line 2"},
      {"GOTO nowhere\nMSG next\n", {"next"}, "No label :nowhere @ t.txt line 1"},
      {"// a comment\nGOSUB nowhere\nMSG next\n", {"next"}, "No label :nowhere @ t.txt line 2"},
      {"IF (#1=1)\nTHEN\nMSG a\n", {}, "No ELSE or ENDIF after this line, the script ends @ t.txt line 2"},
      {"IF (#1=0)\nTHEN\nELSE\nMSG a\n", {}, "No ENDIF after this line, the script ends @ t.txt line 3"},
      {"SWITCH 4\nCASE 1\nMSG a\n", {}, "No ENDSWITCH after this line, the script ends @ t.txt line 1"},
      {"SWITCH 1\nCASE 1\nENDCASE\nMSG a\n", {}, "No ENDSWITCH after this line, the script ends @ t.txt line 3"},
      {"CASE 2\nMSG a\n", {}, "No ENDCASE after this line, the script ends @ t.txt line 1"},
      {"THEN\nELSE\nMSG a\n", {"a"}, "THEN without its IF @ t.txt line 1"},
      {"MSG a\nENDIF\n", {"a"}, "ENDIF without IF @ t.txt line 2"},
      {"IF\nIF\nIF\nIF\nIF\nIF\nIF\nIF\nIF (#1=1)\nTHEN\nMSG deep\nENDIF\nMSG a\n", {"deep", "a"},
       "IF nested deeper than 8 @ t.txt line 9"},
      {"IF (#1>=0)\nTHEN\nMSG a\nENDIF\n", {}, "Not a number \"=0\" @ t.txt line 1"},
      {"IF (#1)\nTHEN\nMSG a\nENDIF\n", {}, "No operator in condition (#1) @ t.txt line 1"},
      {"SET #2 = x\n", {}, "Not a number \"x\" @ t.txt line 1"},
      {"blank\n\nINC #1300\n", {}, "No variable #1300 @ t.txt line 3"},
      {"SETUP 1\nMSG a\n", {"a"}, "Unknown command SETUP @ t.txt line 1"},
      {"MSG a\nx: y\n", {"a"}, "Unknown command X: @ t.txt line 2"},
      {"MSG a\nMSG 0123456789012345678901234567890123456789012345678901234567890123456789\n",
       {"a", "0123456789012345678901234567890123456789012345678901234567890123"}, 
       "Token cut to 64 bytes: 0123456789012345678901234567890123456789012345678901234567890123456789 @ t.txt line 2"},
      // a lone lead byte before a CR or trailing blanks; 0x5C is a trail byte
      {"MSG \x95\x5C\r\nGOSUB s\r\nMSG back\r\nGOTO e\r\n:S\r\nRETURN\x81 \t\r\n:E\r\n", {"\x95\x5C", "back"},
       "t.txt line 6 ends in a lead byte without its trail byte; dropped"},
  };
  for (auto& c : cases) {
    calls.clear();
    ended = false;
    ClearDebugLog();
    EXPECT_EQ(Run(c.script), c.expected) << c.script;
    EXPECT_TRUE(DebugLogContains(std::string("Err:") + c.log)) << c.script;
  }
  // labels, ENDSWITCH and registered commands are no unknown words
  ClearDebugLog();
  calls.clear();
  ended = false;
  Run(":LABEL\nSWITCH 1\nENDSWITCH\nmsg a\n");
  EXPECT_FALSE(DebugLogContains("Err:")) << DebugLogLine(0);
  // a program counter outside the script
  ended = false;
  GameState.ScriptPC = -5;
  y.Step();
  EXPECT_TRUE(DebugLogContains("before the start"));
}

TEST_F(YcriptTest, TooLongScriptIsCut) {
  std::string text;
  for (int i = 0; i < kScriptLineCount + 5; ++i) text += "INC #1\n";
  Prepare(text);
  EXPECT_EQ(lines.Count(), kScriptLineCount);
  EXPECT_TRUE(DebugLogContains("the rest dropped"));
  RunFrames();
  // Each line kept adds one, so the variable counts the lines that ran.
  EXPECT_EQ(GameVars[1], kScriptLineCount);
}

TEST_F(YcriptTest, LoadAndAdd) {
  // refused: nothing is included, the GOSUB finds no label
  y.OnAdd = [](std::string_view) { return false; };
  y.LoadScript("ymain.txt");
  EXPECT_EQ(lines[0], ":START");
  RunFrames();
  EXPECT_EQ(calls, (Calls{"main", "back"}));
  EXPECT_TRUE(DebugLogContains("No label :sub @ ymain.txt line 4"));

  calls.clear();
  ended = false;
  ClearAddedScripts();
  y.OnAdd = ClaimAddedScriptSlot;
  GameState.ScriptPC = 9;
  y.LoadScript("ymain.txt");
  EXPECT_EQ(GameState.ScriptPC, 0);
  RunFrames();
  EXPECT_EQ(calls, (Calls{"main", "sub", "back"}));
  EXPECT_TRUE(DebugLogContains("3 is Add"));
  EXPECT_EQ(lines[6], ":SUB");
  EXPECT_EQ(GameState.AddedScripts[0].View(), "sub.txt");
}

// The main script is loaded again at every hook: each load starts with no IF
// result held, and a file that changed is read and prepared anew.
TEST_F(YcriptTest, LoadingAgainStartsAfreshAndTakesAChangedFile) {
  ScopedTempDir tmp;
  y.Folder = tmp.dir.string() + "/";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadScript reads it.
  auto write = [&](const char* text) { std::ofstream(tmp.dir / "again.txt") << text; };
  write("IF (#1=0)\nTHEN\nmsg held\nENDIF\n");
  // The second pass loads the same unchanged file. Record 0 is the IF line, whose result is 1
  // after the first run and must be back to 0 after the load.
  for (int load = 0; load < 2; ++load) {
    y.LoadScript("again.txt");
    EXPECT_EQ(y.Records[0].IfResult, 0) << load;
    ended = false;
    RunFrames();
    EXPECT_EQ(y.Records[0].IfResult, 1) << load;
  }
  EXPECT_EQ(calls, (Calls{"held", "held"}));
  write("msg changed\n");
  y.LoadScript("again.txt");
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(y.Records[0].Token(0), "MSG");
  EXPECT_EQ(y.Records[0].IfResult, 0);
  calls.clear();
  ended = false;
  RunFrames();
  EXPECT_EQ(calls, (Calls{"changed"}));
}

// Lines keep their file and line through filtering, including, and the cache
// that serves the main script again; a lead byte cut from its trail byte at
// the end of a line is dropped, so the word before it stays that word.
TEST_F(YcriptTest, ErrorsNameTheFileAndLineALineCameFrom) {
  ScopedTempDir tmp;
  y.Folder = tmp.dir.string() + "/";
  y.OnAdd = [](std::string_view) { return true; };
  std::ofstream(tmp.dir / "main.txt", std::ios::binary)
      << "// opening\n\nADD more.txt\nGOSUB s\nmsg back\nGOTO nowhere\nEND\n:S\nmsg sub\nRETURN\x81";
  std::ofstream(tmp.dir / "more.txt", std::ios::binary) << "\n  INC #1300\n";
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    calls.clear();
    ended = false;
    ClearDebugLog();
    y.LoadScript("main.txt");
    // logged when the file is read, not when the same text is served again
    EXPECT_EQ(DebugLogContains("Err:main.txt line 10 ends in a lead byte without its trail byte; dropped"), load == 0);
    RunFrames();
    EXPECT_EQ(calls, (Calls{"sub", "back"}));
    EXPECT_TRUE(DebugLogContains("Err:No label :nowhere @ main.txt line 6"));
    GameState.ScriptPC = lines.Count() - 1;  // the included line
    ended = false;
    RunFrames();
    EXPECT_TRUE(DebugLogContains("Err:No variable #1300 @ more.txt line 2"));
  }
}

// From an archive the main script is read once while the archive stays as
// it was opened, and read again from an archive opened anew.
TEST_F(YcriptTest, AnArchivedScriptIsReadOnceWhileItsArchiveStays) {
  ScopedTempDir tmp;
  y.Folder = (tmp.dir / "text").string() + "/";  // no loose files
  TStorage storage;
  y.Storage = &storage;
  auto pack = [&](const char* text) {
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string script = text;
    ASSERT_TRUE(BuildNsrArchive({{"arc.txt", {script.begin(), script.end()}}, {"other.txt", {'x'}}}, bytes, error));
    ASSERT_TRUE(WriteFileAtomic(tmp.dir / "t.nsr", bytes.data(), bytes.size()));
    ASSERT_TRUE(storage.OpenArchive(tmp.dir / "t.nsr"));
  };
  pack("IF (#1=0)\nTHEN\nmsg held\nENDIF\n");
  for (int load = 0; load < 2; ++load) {
    y.LoadScript("arc.txt");
    ASSERT_TRUE(storage.LoadEntry("other.txt"));
    EXPECT_EQ(y.Records[0].IfResult, 0) << load;
    ended = false;
    RunFrames();
  }
  y.LoadScript("arc.txt");
  EXPECT_EQ(storage.LastName(), "other.txt") << "the script was read again";
  EXPECT_EQ(calls, (Calls{"held", "held"}));
  pack("msg changed\n");
  y.LoadScript("arc.txt");
  EXPECT_EQ(storage.LastName(), "arc.txt");
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_EQ(y.Records[0].Token(0), "MSG");
}

TEST_F(YcriptTest, AddedScriptSlots) {
  ClearAddedScripts();
  EXPECT_TRUE(ClaimAddedScriptSlot("a.txt"));
  EXPECT_FALSE(ClaimAddedScriptSlot("a.txt"));
  EXPECT_TRUE(ClaimAddedScriptSlot("a_very_long_name_of_a_script.txt"));
  // Names are kept to 16 characters and compared in that form, so two long names with the same
  // beginning count as one script.
  EXPECT_EQ(GameState.AddedScripts[1].View(), "a_very_long_name");
  EXPECT_FALSE(ClaimAddedScriptSlot("a_very_long_name_too.txt"));  // the same once cut
  // Starts at 2 because two slots are taken; once the rest are filled, even a new name is refused.
  for (int k = 2; k < kAddedScriptSlots; ++k) EXPECT_TRUE(ClaimAddedScriptSlot("s" + std::to_string(k)));
  EXPECT_FALSE(ClaimAddedScriptSlot("ninth.txt"));
}

}  // namespace
