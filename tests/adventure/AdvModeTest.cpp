// The adventure mode on its own, under a plain parent mode and without a
// window: its states, play modes, replays, the restart past the last line, the
// included-script slots, the keys and the step cap. Scripts are loose files in
// a fresh text folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AdvRecords.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "framework/ScopedTempDir.h"
#include "platform/Input.h"
#include "rules/records/ScriptRecords.h"

namespace fs = std::filesystem;

namespace {

struct AdvModeTest : ::testing::Test {
  ScopedTempDir temp;
  TMode parent{nullptr};
  TAdvMode* adv = nullptr;

  void SetUp() override {
    ResetAdventureRecords();
    ClearDebugLog();
    fs::create_directory("text");
    Write("mainsrf.txt", "-1\t\t\t\t\n");
  }
  void TearDown() override { LoadedFromSave = 0; }

  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(fs::path("text") / name, std::ios::binary) << text;
  }
  TAdvMode* Make() { return adv = new TAdvMode(&parent); }
  bool Alive() const { return !parent.OwnedModes().empty(); }
  // Frames of the mode; stops early once it has freed itself.
  void Frames(int n) {
    for (int i = 0; i < n && Alive(); ++i) adv->DoTimer(nullptr, 16);
  }
  void FramesUntilState(int state, int limit = 50) {
    for (int i = 0; i < limit && Alive() && adv->State != state; ++i) adv->DoTimer(nullptr, 16);
  }
  static int LogCount(const std::string& needle) {
    int n = 0;
    for (const std::string& line : DebugLogLines()) n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(AdvModeTest, PlayModeComesFromTheExactScriptName) {
  struct Case {
    const char* file;
    int playMode;
    bool buttonsEnabled;
  } cases[] = {{"mainscr.txt", 0, true}, {"MainScr.txt", 1, false}, {"opening.txt", 3, false}, {"ev_03.txt", 1, false}};
  for (const Case& c : cases) {
    ScriptFile = c.file;
    Make();
    EXPECT_EQ(adv->Engine->PlayMode, c.playMode) << c.file;
    EXPECT_EQ(adv->Name, "AdvMode");
    EXPECT_EQ(adv->State, 0);
    Frames(1);  // the screen is built
    EXPECT_EQ(adv->State, 1) << c.file;
    ASSERT_NE(adv->BacklogButton, nullptr);
    EXPECT_EQ(adv->BacklogButton->Enabled, c.buttonsEnabled) << c.file;
    EXPECT_EQ(adv->OptionsButton->Enabled, c.buttonsEnabled) << c.file;
    EXPECT_TRUE(adv->HideButton->Enabled && adv->SkipButton->Enabled) << c.file;
    delete adv;
  }
}

TEST_F(AdvModeTest, TheScreenHoldsEveryNumberedSpriteAndNoOther) {
  Make();
  Frames(1);
  struct Case {
    int number, x, y, z;
    bool visible, transparent, hit;
  } cases[] = {
      {99, 0, 0, -1, true, false, true},     {0, 0, 0, 0, false, true, true},
      {1, 0, 0, 1, true, true, false},       {2, -200, 0, 2, true, true, false},
      {3, 200, 0, 3, true, true, false},     {19, 0, 472, 7, false, false, false},
      {22, 728, 479, 8, false, false, true}, {20, 713, 514, 8, false, false, true},
      {21, 679, 479, 8, false, false, true}, {23, 679, 529, 8, false, false, true},
  };
  for (const Case& c : cases) {
    TModeSprite* s = adv->SpriteByNumber(c.number);
    ASSERT_NE(s, nullptr) << c.number;
    EXPECT_EQ(s->X, c.x) << c.number;
    EXPECT_EQ(s->Y, c.y) << c.number;
    EXPECT_EQ(s->Z, c.z) << c.number;
    EXPECT_EQ(s->Visible != 0, c.visible) << c.number;
    EXPECT_EQ(s->Transparent != 0, c.transparent) << c.number;
    EXPECT_EQ(s->HitTest != 0, c.hit) << c.number;
  }
  EXPECT_EQ(adv->Sprites.size(), 10u);
  for (int n : {-1, 4, 18, 24, 98, 100}) EXPECT_EQ(adv->SpriteByNumber(n), nullptr) << n;
  EXPECT_NE(adv->BackgroundSprite->CrossFadeBitmap, nullptr);
  adv->ShowMessageWindow(true);
  for (int n : {19, 20, 21, 22, 23}) EXPECT_TRUE(adv->SpriteByNumber(n)->Visible) << n;
}

TEST_F(AdvModeTest, TheCommandsAreRegisteredInTheirOrder) {
  auto names = TAdvMode::CommandNames();
  ASSERT_EQ(names.size(), 61u);
  EXPECT_EQ(names.front(), "DRAWBG");
  EXPECT_EQ(names[42], "RETURN2TITLE");
  EXPECT_EQ(names[50], "ENDING");
  EXPECT_EQ(names.back(), "CHANGETICKSOUND");
  Make();
  for (std::string_view n : names) EXPECT_NE(adv->Engine->FindOperation(n), nullptr) << n;
}

// A replay starts at its label, runs nothing before it, and GALLERYEND frees
// the mode with 0x400000 for the gallery.
TEST_F(AdvModeTest, AReplayStartsAtItsLabelAndGalleryEndFreesIt) {
  Write("ev_01.txt", "SET #1 = 1\n:EV0\nSET #2 = 2\nGALLERYEND ev0\n:EV1\nSET #3 = 3\nGALLERYEND ev1\n");
  ScriptFile = "ev_01.txt";
  StartLabel = "EV1";
  Make();
  EXPECT_GE(VisitedLabels.IndexOf(":EV1"), 0);
  Frames(20);
  EXPECT_FALSE(Alive());
  EXPECT_EQ(GameVars[1] + GameVars[2], 0);
  EXPECT_EQ(GameVars[3], 3);
  EXPECT_EQ(parent.Result, kAdvBackResult);
  EXPECT_EQ(LogCount("SaveConfig"), 1);
}

// A replay whose label is missing plays nothing, wherever the script position
// was left by what ran before.
TEST_F(AdvModeTest, AReplayWithoutItsLabelEndsAtOnce) {
  Write("ev_03.txt", "SET #4 = 4\n:EV0\nSET #5 = 5\nGALLERYEND ev0\n");
  ScriptFile = "ev_03.txt";
  StartLabel = "EV9";
  GameState.ScriptPC = 2;
  Make();
  Frames(20);
  EXPECT_FALSE(Alive());
  EXPECT_EQ(parent.Result, kAdvBackResult);
  EXPECT_EQ(GameVars[4] + GameVars[5], 0);
  EXPECT_EQ(LogCount("No label :EV9"), 1);
  if (Alive()) delete adv;
}

// Only the strategy mode resumes a scene: a replay or the opening that
// reaches a stay point ends instead of waiting for good.
TEST_F(AdvModeTest, AStayPointOutsideTheGameEndsTheScene) {
  Write("ev_02.txt", ":EV1\nRETURN2TITLE\nSET #3 = 3\nGALLERYEND ev1\n");
  Write("opening.txt", "RETURN2TITLE\nSET #3 = 3\n");
  struct Case {
    const char* file;
    const char* label;
  } cases[] = {{"ev_02.txt", "EV1"}, {"opening.txt", ""}};
  for (const Case& c : cases) {
    ScriptFile = c.file;
    StartLabel = c.label;
    GameVars[3] = 0;
    parent.Result = -1;
    Make();
    Frames(20);
    EXPECT_FALSE(Alive()) << c.file;
    EXPECT_EQ(parent.Result, kAdvBackResult) << c.file;
    EXPECT_EQ(GameVars[3], 0) << c.file;
    if (Alive()) delete adv;
  }
}

// Past its last line the main script is loaded again and runs from line 0.
TEST_F(AdvModeTest, RunningPastTheLastLineStartsAgainFromLineZero) {
  Write("mainscr.txt", "INC #100\n");
  Make();
  Frames(3);
  EXPECT_EQ(GameVars[100], 1);
  Write("mainscr.txt", "INC #100 10\n");  // the reload reads the file again
  Frames(8);
  EXPECT_GE(GameVars[100], 21);
  EXPECT_TRUE(adv->State == 1 || adv->State == 2);
}

TEST_F(AdvModeTest, AnIncludedScriptNeedsAFreeSlotAndANewName) {
  Make();
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {{"a.txt", true},
               {"a.txt", false},
               {"b.txt", true},
               {"a_very_long_script_name.txt", true},
               {"a_very_long_script_other.txt", false}};  // the same first 16 characters
  for (const Case& c : cases) EXPECT_EQ(adv->AddScriptFile(c.name), c.taken) << c.name;
  EXPECT_EQ(GameState.AddedScripts[2], "a_very_long_scri");
  for (int k = 3; k < kAddedScriptSlots; ++k) EXPECT_TRUE(adv->AddScriptFile("f" + std::to_string(k) + ".txt"));
  EXPECT_FALSE(adv->AddScriptFile("z.txt"));  // all eight in use
  // through the script: the file's lines join once
  delete adv;
  Write("mainscr.txt", "ADD sub.txt\nADD sub.txt\nRETURN2TITLE\n");
  Write("sub.txt", "INC #7\n");
  ClearAddedScripts();
  Make();
  FramesUntilState(11);
  EXPECT_EQ(adv->ScriptLines.Count(), 4);
  EXPECT_EQ(GameState.AddedScripts[0], "sub.txt");
  EXPECT_TRUE(GameState.AddedScripts[1].Empty());
}

// Escape finishes a waiting command only while the message frame is shown.
TEST_F(AdvModeTest, EscapeWithTheFrameHiddenDoesNothing) {
  Write("mainscr.txt", "HOLD\nSET #20 = 1\nRETURN2TITLE\n");
  Make();
  int holds = 0;
  adv->Engine->AddOperation(
      "HOLD", [&](TObject*, const TYcriptLine&) { ++holds; }, nullptr);
  Frames(4);
  ASSERT_NE(adv->Engine->CurrentOp, nullptr);
  uint16_t esc = vk::Escape;
  adv->KeyDown(nullptr, esc, 0);
  Frames(2);
  EXPECT_EQ(adv->Engine->CurrentOp->StepNo, 0);
  EXPECT_EQ(GameVars[20], 0);
  adv->ShowMessageWindow(true);
  adv->KeyDown(nullptr, esc, 0);
  EXPECT_EQ(adv->Engine->CurrentOp->StepNo, -1);
  Frames(1);
  EXPECT_EQ(GameVars[20], 1);
  EXPECT_GE(holds, 3);
}

TEST_F(AdvModeTest, ClicksKeysAndButtonsMoveTheState) {
  Write("mainscr.txt", "HOLD\n");
  Make();
  adv->Engine->AddOperation(
      "HOLD", [](TObject*, const TYcriptLine&) {}, nullptr);
  FramesUntilState(2);
  adv->ShowMessageWindow(true);
  uint16_t ctrl = vk::Control, space = vk::Space;
  adv->KeyDown(nullptr, ctrl, ssCtrl);
  EXPECT_EQ(CtrlSkip, 1);
  adv->KeyUp(nullptr, ctrl, 0);
  EXPECT_EQ(CtrlSkip, 0);
  adv->SkipClick();
  EXPECT_EQ(CtrlSkip, 1);
  adv->ScreenClick();  // a click ends skipping and counts
  EXPECT_EQ(CtrlSkip, 0);
  adv->KeyDown(nullptr, space, 0);
  EXPECT_EQ(ClickCount, 2);
  adv->HideClick();
  EXPECT_EQ(adv->State, 7);
  EXPECT_FALSE(adv->FrameSprite->Visible);
  Frames(2);  // the script waits
  EXPECT_EQ(adv->State, 7);
  adv->ScreenClick();
  EXPECT_EQ(adv->State, 2);
  EXPECT_TRUE(adv->FrameSprite->Visible && adv->HideButton->Visible);
  adv->HideClick();
  adv->SpriteRightClick(nullptr);
  EXPECT_EQ(adv->State, 2);
  // the options screen (a child) closes with 21: the script runs again
  adv->ConfigClick();
  EXPECT_EQ(adv->State, -1);
  ASSERT_EQ(adv->OwnedModes().size(), 1u);
  TMode* options = adv->OwnedModes()[0];
  EXPECT_EQ(options->Name, "ConfigMode");
  options->DoTimer(nullptr, 16);
  options->SpriteRightClick(nullptr);
  EXPECT_EQ(adv->Result, 21);
  options->DoTimer(nullptr, 16);
  Frames(1);
  EXPECT_EQ(adv->State, 2);
  // a right click leaves the opening
  delete adv;
  ScriptFile = "opening.txt";
  Write("opening.txt", "HOLD\n");
  Make();
  adv->Engine->AddOperation(
      "HOLD", [](TObject*, const TYcriptLine&) {}, nullptr);
  FramesUntilState(2);
  adv->HideClick();
  adv->ScreenRightClick();
  EXPECT_EQ(adv->State, 99);
  Frames(1);
  EXPECT_FALSE(Alive());
  EXPECT_EQ(parent.Result, kAdvBackResult);
}

// A right click or the options button in the frame between the command and
// the stay (or the leave) it asked for must not undo it: the script would run
// on past its RETURN2TITLE.
TEST_F(AdvModeTest, InputBeforeAStayOrALeaveTakesEffectDoesNotUndoIt) {
  struct Case {
    const char* script;
    int pending;
    bool options;
  } cases[] = {{"RETURN2TITLE\nINC #41\nRETURN2TITLE\n", 10, false},
               {"RETURN2TITLE\nINC #41\nRETURN2TITLE\n", 10, true},
               {"EXITADV\nINC #41\nRETURN2TITLE\n", 99, false},
               {"EXITADV\nINC #41\nRETURN2TITLE\n", 99, true}};
  for (const Case& c : cases) {
    Write("mainscr.txt", c.script);
    GameVars[41] = 0;
    parent.Result = -1;
    Make();
    FramesUntilState(c.pending);
    ASSERT_EQ(adv->State, c.pending);
    adv->ShowMessageWindow(true);
    if (c.options)
      adv->ConfigClick();
    else
      adv->ScreenRightClick();
    EXPECT_EQ(adv->State, c.pending) << c.script << c.options;
    Frames(5);
    EXPECT_EQ(GameVars[41], 0) << c.script << c.options;
    EXPECT_EQ(parent.Result, kAdvBackResult) << c.script << c.options;
    EXPECT_EQ(Alive(), c.pending == 10) << c.script << c.options;
    if (Alive()) delete adv;
  }
}

// A script that loops without waiting is cut off each frame and goes on in
// the next one.
TEST_F(AdvModeTest, AScriptThatNeverWaitsIsCappedPerFrame) {
  Write("mainscr.txt", ":LOOP\nINC #30\nGOTO LOOP\n");
  Make();
  FramesUntilState(2);
  Frames(1);  // the label line
  Frames(1);
  const int32_t once = GameVars[30];
  EXPECT_EQ(once, TAdvMode::kMaxStepsPerFrame / 2);
  EXPECT_EQ(LogCount("steps in one frame"), 1);
  EXPECT_EQ(LogCount("in the next frame (mainscr.txt line 2)"), 1) << "named as the script's errors are";
  Frames(1);
  EXPECT_EQ(GameVars[30], 2 * once);
  // logged once: the frame's own lines have pushed the first report out of the ring
  EXPECT_EQ(LogCount("steps in one frame"), 0);
}

// A main script that is missing or empty hands back at once; a replay without
// lines ends.
TEST_F(AdvModeTest, AScriptWithoutLinesEndsTheSceneInsteadOfStalling) {
  Make();  // no mainscr.txt in the folder
  FramesUntilState(11);
  EXPECT_EQ(adv->State, 11);
  EXPECT_EQ(parent.Result, kAdvBackResult);
  EXPECT_EQ(LogCount("has no lines"), 1);
  delete adv;
  ScriptFile = "missing.txt";
  Make();
  Frames(5);
  EXPECT_FALSE(Alive());
}

// The backlog button steps back one message at a time, never past the first
// and not while skipping.
TEST_F(AdvModeTest, TheBacklogButtonStepsBackOneMessage) {
  Make();
  Frames(1);
  adv->BacklogSize = adv->BacklogCursor = 16;
  adv->ShownScene.Background = 5;
  CtrlSkip = 1;
  adv->BacklogBack();
  EXPECT_EQ(adv->BacklogCursor, 16);
  CtrlSkip = 0;
  adv->BacklogBack();
  EXPECT_EQ(adv->BacklogCursor, 8);
  EXPECT_EQ(adv->BacklogRequest, 1);
  EXPECT_EQ(adv->ShownScene.Background, kSceneUnknown);  // the scene is compared afresh
  adv->BacklogBack();
  adv->BacklogBack();
  EXPECT_EQ(adv->BacklogCursor, 0);
}

// After a load the scene is put back as the records say: only what differs
// from the screen, the positions read as signed 16-bit values.
TEST_F(AdvModeTest, RestoreSceneChangesOnlyWhatDiffers) {
  Make();
  Frames(1);
  TAdvScene scene = {};
  scene.Background = 12;
  scene.Standing[0] = 1001;
  scene.Standing[1] = kNoStanding;
  scene.Standing[2] = 2003;
  scene.SetStandingXY(0, -150, 20);
  scene.SetStandingXY(2, 70000, -5);  // 70000 keeps its low 16 bits: 4464
  scene.Bgm = 4;
  adv->RestoreScene(scene);
  EXPECT_TRUE(adv->BackgroundSprite->Visible);
  EXPECT_FALSE(adv->BackgroundSprite->Transparent);
  EXPECT_EQ(adv->StandingSprites[0]->X, -150);
  EXPECT_EQ(adv->StandingSprites[0]->Y, 20);
  EXPECT_FALSE(adv->StandingSprites[1]->Visible);
  EXPECT_EQ(adv->StandingSprites[2]->X, 4464);
  EXPECT_EQ(adv->StandingSprites[2]->Y, -5);
  EXPECT_EQ(adv->ShownScene.Background, 12);
  EXPECT_EQ(adv->ShownScene.Standing[2], 2003);
  EXPECT_EQ(adv->ShownScene.Bgm, 4);
  // the same scene again touches nothing
  adv->StandingSprites[0]->SetX(3);
  adv->BackgroundSprite->SetVisible(false);
  adv->RestoreScene(scene);
  EXPECT_EQ(adv->StandingSprites[0]->X, 3);
  EXPECT_FALSE(adv->BackgroundSprite->Visible);
}
