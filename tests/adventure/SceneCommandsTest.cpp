// The scene commands on a test clock: how long each takes, what a fade and a
// rule transition show on the way, what the gallery learns, and that a skipped
// scene changes nothing.
#include <algorithm>

#include "SceneHarness.h"
#include "adventure/AdvSceneParts.h"

namespace fs = std::filesystem;

namespace {

constexpr TColor kRed = RGB(200, 40, 40), kBlue = RGB(40, 40, 200), kYellow = RGB(220, 200, 40);

struct SceneCommands : SceneHarness {
  void SetUp() override {
    SceneHarness::SetUp();
    WritePicture("pic00001.jpg", Plain(800, 600, 200, 40, 40));
    WritePicture("pic00002.jpg", Plain(800, 600, 40, 40, 200));
    WritePicture("pic00012.jpg", Plain(800, 600, 40, 200, 40));
    WritePicture("pic00040.jpg", Plain(800, 600, 40, 40, 200));
    WritePicture("rule000.jpg", Plain(800, 600, 220, 200, 40));
    WritePicture("std01000.jpg", Plain(800, 600, 128, 128, 128));
    // the rule turns from the left: its level is the column
    TBitmap rule;
    rule.SetPixelFormat(TPixelFormat::pf8bit);
    rule.Resize(800, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) rule.ScanLine(y)[x] = static_cast<uint8_t>(x * 255 / 799);
    WritePicture("rule01.bmp", rule);
  }
  // Frames until the command of `line` runs.
  void FramesUntilCommand(std::string_view name) {
    for (int i = 0; i < 400 && !(Running() && Op() == adv->Engine->FindOperation(name)); ++i) Frame();
  }
};

}  // namespace

// Each timed command holds the script for its duration on the tick clock, and
// no longer than a few frames past it.
TEST_F(SceneCommands, TimedCommandsHoldTheScriptForTheirDuration) {
  struct Case {
    const char* line;
    uint32_t ms, slack;
  } cases[] = {
      {"WAIT 1000", 1000, 20},
      {"WAIT -5", 0, 20},  // the first later step
      {"MOVESPR 1 100 0", 300, 60},
      {"MOVESPR 1 100 0 1000", 1000, 60},
      {"DRAWFADESTD 2 1000 -200 0 0 255", 300, 60},
      {"FADE 1 255 0", 3000, 60},
      {"FADE 1 255 0 2 0 255", 3000, 60},
      {"FADE 2 0 255 1 255 0", 3000, 60},
      {"DRAWFADEBG 12 0 255 0", 500, 60},
      {"DRAWFADEBG 12 0 255 1", 500, 110},  // cross-fades run 50 ms past
      {"DRAWTRANSBG 2 rule01 800", 800, 110},
      {"SCREENSHAKE 500", 500, 20},
      {"SCREENFLASH 255 200", 200, 20},
      {"CROSSFADEBG", 3000, 200},
  };
  for (const Case& c : cases) {
    Start(c.line);
    ASSERT_TRUE(Running()) << c.line;
    uint32_t took = RunToEnd();
    EXPECT_GE(took, c.ms) << c.line;
    EXPECT_LE(took, c.ms + c.slack) << c.line;
    delete adv;
  }
}

// A duration no scene should wait for is cut to a minute, on a log line that
// names the script's line.
TEST_F(SceneCommands, HugeDurationsAreCutToAMinute) {
  for (const char* line : {"WAIT 2147483647", "SCREENSHAKE 2147483647", "SCREENFLASH 2147483647 2147483647",
                           "MOVESPR 1 100 0 2147483647", "DRAWTRANSBG 2 rule01 2147483647"}) {
    ClearDebugLog();
    Start(line);
    ASSERT_TRUE(Running()) << line;
    const uint32_t start = clock.Now();
    while (Running() && clock.Now() - start < 120000) Frame(1000);
    EXPECT_GE(clock.Now() - start, 60000u) << line;
    EXPECT_LE(clock.Now() - start, 64000u) << line;
    EXPECT_EQ(LogCount("Err:Duration 2147483647 ms cut to 60000 @ mainscr.txt line 1"), 1) << line;
    delete adv;
  }
}

// DRAWFADEBG 12 0 255 0: the background fades in over 500 ms; variable 1009
// and every number cell among the first eight of a row that holds 12 learn it.
TEST_F(SceneCommands, AFadedBackgroundUnlocksTheGalleryCellsThatHoldIt) {
  CgCount = 2;
  for (auto& row : CgList)
    for (auto& cell : row.Pictures) cell = "-1";
  CgList[0].Pictures[0] = "00012";
  CgList[0].Pictures[2] = "abc";  // no number: matches nothing
  CgList[0].Pictures[3] = "12x";
  CgList[0].Pictures[8] = "00012";  // past the eight this command reads
  CgList[1].Pictures[5] = "12";
  CgList[2].Pictures[0] = "12";  // past CgCount
  Start("DRAWFADEBG 12 0 255 0");
  EXPECT_EQ(AdvScene.Background, 12);
  EXPECT_EQ(GameVars[1009], 12);
  EXPECT_EQ(CgSeenFlags[0][0], 12);
  EXPECT_EQ(CgSeenFlags[1][5], 12);
  for (auto [r, c] : {std::pair{0, 2}, {0, 3}, {0, 8}, {2, 0}}) EXPECT_EQ(CgSeenFlags[r][c], 0) << r << "," << c;
  EXPECT_TRUE(fs::exists("Save/config.sav"));
  while (Running() && adv->BackgroundSprite->Opacity < 100) Frame();
  EXPECT_TRUE(Running());
  EXPECT_LT(adv->BackgroundSprite->Opacity, 160);
  RunToEnd();
  EXPECT_TRUE(Near(ScreenAt(400, 300), RGB(40, 200, 40)));
  // DRAWBG only records: nothing is drawn, -1 and words do nothing
  struct Case {
    const char* token;
    int32_t background;
  } cases[] = {{"-1", 5}, {"word", 5}, {"#3", 0}, {"2", 2}};
  for (const Case& c : cases) {
    Start(std::string("DRAWBG 5\nDRAWBG ") + c.token);
    EXPECT_EQ(AdvScene.Background, c.background) << c.token;
    delete adv;
  }
}

// DRAWTRANSBG reveals the new background through the rule picture, from the
// screen as it was; 40 unlocks among all ten cells but is no value for 1009.
TEST_F(SceneCommands, ARuleTransitionRevealsTheNewBackgroundColumnByColumn) {
  CgCount = 1;
  for (auto& cell : CgList[0].Pictures) cell = "-1";
  CgList[0].Pictures[9] = "00040";
  Start("DRAWFADEBG 1 0 255 0\nDRAWTRANSBG 40 rule01 1000");
  RunToEnd();
  FramesUntilCommand("DRAWTRANSBG");
  ASSERT_TRUE(Running());
  EXPECT_EQ(adv->ShowParent, 0);
  EXPECT_EQ(GameVars[1009], 1);
  EXPECT_EQ(CgSeenFlags[0][9], 40);
  EXPECT_EQ(AdvScene.Background, 40);
  uint32_t start = clock.Now();
  while (clock.Now() - start < 500) Frame();
  EXPECT_TRUE(Near(ScreenAt(60, 300), kBlue)) << std::hex << ScreenAt(60, 300);
  EXPECT_TRUE(Near(ScreenAt(740, 300), kRed)) << std::hex << ScreenAt(740, 300);
  RunToEnd();
  EXPECT_TRUE(Near(ScreenAt(740, 300), kBlue));
  EXPECT_EQ(adv->BackgroundSprite->Image, adv->BackgroundSprite->CrossFadeBitmap);
}

// Two cross-fades in a row: the second fades from the first's picture
// instead of jumping.
TEST_F(SceneCommands, ASecondCrossFadeStartsFromTheFirstOnesPicture) {
  Start("DRAWFADEBG 1 0 255 0\nDRAWFADEBG 2 0 255 1\nSET #9 = 1\nDRAWFADEBG 1 0 255 1");
  for (int i = 0; i < 200 && !(GameVars[9] && Running()); ++i) Frame();
  ASSERT_TRUE(Running());
  EXPECT_TRUE(Near(ScreenAt(400, 300), kBlue, 30)) << std::hex << ScreenAt(400, 300);
  for (int i = 0; i < 6; ++i) Frame();
  TColor early = ScreenAt(400, 300);
  EXPECT_FALSE(Near(early, kRed, 30)) << std::hex << early;
  EXPECT_FALSE(Near(early, kBlue, 30)) << std::hex << early;
  RunToEnd();
  EXPECT_TRUE(Near(ScreenAt(400, 300), kRed));
}

// Positions past the integer's reach are held far off the screen, where the
// compositor can still add a picture's size to them, with a line in the log.
TEST_F(SceneCommands, PositionsFromScriptsAreHeldWhereTheCompositorCanAddToThem) {
  constexpr int32_t kFar = kScriptCoordLimit;
  struct Case {
    const char* line;
    int32_t x, y;
    bool frame;  // the message frame rather than standing picture 1
    bool logged;
  } cases[] = {
      {"MOVESPR 1 2147483647 -2147483648 10", kFar, -kFar, false, true},
      {"DRAWFADESTD 1 1000 -2147483647 2147483647 0 255", -kFar, kFar, false, true},
      {"SETSPRITEXY 1 2147483647 -2147483647", kFar, -kFar, false, true},
      {"SETMESFRMXY -2147483648 2147483647", -kFar, kFar, true, true},
      {"SETSPRITEXY 1 -1000000 1000000", -kFar, kFar, false, false},  // at the limit
      {"DRAWTEXT 1 2147483647 -2147483648 x", 0, 0, false, true},
  };
  for (const Case& c : cases) {
    ClearDebugLog();
    Start(std::string("DRAWFADESTD 1 1000 0 0 255 255\n") + c.line);
    RunToEnd();
    const TModeSprite* s = c.frame ? adv->FrameSprite : adv->StandingSprites[0];
    EXPECT_EQ(s->X, c.x) << c.line;
    EXPECT_EQ(s->Y, c.y) << c.line;
    const std::string word(std::string_view(c.line).substr(0, std::string_view(c.line).find(' ')));
    EXPECT_EQ(DebugLogContains(" @ " + word), c.logged) << c.line;
    delete adv;
  }
}

// Standing pictures: DRAWFADESTD and MOVESPR record slots 1 to 3 in the scene,
// SETSPRITEXY and FADE do not; ERASESPR and the fades to 0 record them as gone.
TEST_F(SceneCommands, StandingPicturesAreRecordedForTheRestoreAfterALoad) {
  Start("DRAWFADESTD 2 1000 -200 10 0 255\nMOVESPR 2 -150 20\nSETSPRITEXY 2 33 44\nFADE 2 255 0");
  EXPECT_EQ(AdvScene.Standing[1], 1000);
  EXPECT_EQ(AdvScene.StandingX(1), -200);
  EXPECT_EQ(AdvScene.StandingY(1), 10);
  for (int i = 0; i < 200 && Op() != adv->Engine->FindOperation("FADE"); ++i) Frame();
  EXPECT_EQ(AdvScene.StandingX(1), -150);
  EXPECT_EQ(AdvScene.StandingY(1), 20);
  EXPECT_EQ(adv->StandingSprites[1]->X, 33);
  EXPECT_EQ(AdvScene.Standing[1], 1000);
  RunToEnd();
  EXPECT_EQ(AdvScene.Standing[1], kNoStanding);  // faded to nothing
  delete adv;
  Start("DRAWFADESTD 1 1000 0 0 255 255\nDRAWFADESTD 3 1000 200 0 255 255\nERASESPR 3\nSET #9 = 1");
  for (int i = 0; i < 20 && !GameVars[9]; ++i) Frame();
  EXPECT_EQ(AdvScene.Standing[0], 1000);
  EXPECT_EQ(AdvScene.Standing[2], kNoStanding);
  EXPECT_FALSE(adv->StandingSprites[2]->Visible);
  // the restore after a load puts back what the records say
  adv->StandingSprites[0]->SetVisible(false);
  adv->ShownScene = {};
  adv->RestoreScene(AdvScene);
  EXPECT_TRUE(adv->StandingSprites[0]->Visible);
}

// The screen shakes through its offsets and ends at (0, 0); a flash shows
// one frame of its colour and leaves the screen black behind.
TEST_F(SceneCommands, ShakeAndFlashLeaveTheScreenAsItWas) {
  Start("SCREENSHAKE 500");
  bool moved = false;
  while (Running()) {
    Frame();
    moved = moved || form->Screen.DrawOffsetX != 0 || form->Screen.DrawOffsetY != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(form->Screen.DrawOffsetX, 0);
  EXPECT_EQ(form->Screen.DrawOffsetY, 0);
  delete adv;
  Start("SCREENFLASH 16777215 200");
  EXPECT_TRUE(Near(ScreenAt(10, 10), RGB(255, 255, 255)));
  RunToEnd();
  EXPECT_EQ(form->Screen.BackColour, RGB(0, 0, 0));
  EXPECT_EQ(form->Screen.Frozen, 0);
  delete adv;
  // Escape cuts a shake short without leaving the screen shaken
  Start("SCREENSHAKE 5000");
  for (int i = 0; i < 3; ++i) Frame();
  adv->ShowMessageWindow(true);
  uint16_t key = vk::Escape;
  adv->KeyDown(nullptr, key, 0);
  EXPECT_FALSE(Running());
  EXPECT_EQ(form->Screen.DrawOffsetX, 0);
  EXPECT_EQ(form->Screen.DrawOffsetY, 0);
}

// A seen scene being skipped: the commands that skip finish at once and
// change neither the screen, nor the scene records, nor the gallery.
TEST_F(SceneCommands, NothingChangesWhileASeenSceneIsSkipped) {
  CgCount = 1;
  for (auto& cell : CgList[0].Pictures) cell = "00002";
  SkipScene = 1;
  Start(
      "DRAWTRANSBG 2 rule01\nDRAWFADEBG 2 0 255 0\nDRAWFADEBG 2 0 255 1\nDRAWFADESS 2 0 255 0\nCROSSFADEBG\n"
      "DRAWFADESTD 1 1000 0 0 0 255\nSCREENSHAKE 500\nSCREENFLASH 255 500\nWAIT 1000\nPLAYSE 5\nPLAYBGM 3\n"
      "FADEERASESTDALL");
  const TAdvScene before = AdvScene;
  for (int i = 0; i < 40 && adv->State != 11; ++i) Frame();
  EXPECT_EQ(adv->State, 11);
  EXPECT_LT(clock.Now(), 5000u + 40 * 16);
  EXPECT_EQ(std::memcmp(&before, &AdvScene, sizeof AdvScene), 0);
  EXPECT_EQ(GameVars[1009], 0);
  EXPECT_EQ(CgSeenFlags[0][0], 0);
  EXPECT_FALSE(adv->BackgroundSprite->Visible);
  EXPECT_EQ(adv->BackgroundSprite->Fading + adv->BackgroundSprite->CrossFading + adv->BackgroundSprite->RuleTransition,
            0);
  EXPECT_EQ(form->Screen.DrawOffsetX, 0);
  EXPECT_EQ(form->Screen.BackColour, RGB(0, 0, 0));
  // only the stay at the end stops the voice and the effect
  for (const auto& call : form->calls)
    EXPECT_TRUE(call.what == "voice:" || (call.what == "se" && call.number == 0)) << call.what;
  EXPECT_FALSE(fs::exists("Save/config.sav"));
}

// CROSSFADEBG, whose number the scripts never give, fades through
// "rule000.jpg", holds it a second, then fades the background out.
TEST_F(SceneCommands, CrossFadeBgShowsRule000ThenFadesOut) {
  Start("DRAWFADEBG 1 0 255 0\nCROSSFADEBG");
  RunToEnd();
  FramesUntilCommand("CROSSFADEBG");
  while (Running() && Op()->StepNo != 1) Frame();
  Frame();
  EXPECT_TRUE(Near(ScreenAt(400, 300), kYellow)) << std::hex << ScreenAt(400, 300);
  RunToEnd();
  EXPECT_FALSE(adv->BackgroundSprite->Visible);
}

// Screenshot names from scripts are plain names in the save folder; anything
// that could leave it is refused and logged.
TEST_F(SceneCommands, ScreenshotsAreWrittenAndShownUnderPlainNamesOnly) {
  Start("DRAWFADEBG 1 0 255 0\nSAVESCREENSHOT shot1\nDRAWFADEBG 2 0 255 0\nDRAWFADESS shot1 0 255 0\nSET #9 = 1");
  for (int i = 0; i < 400 && !GameVars[9]; ++i) Frame();
  ASSERT_TRUE(fs::exists("Save/SSSshot1.jpg"));
  EXPECT_TRUE(Near(ScreenAt(400, 300), kRed)) << std::hex << ScreenAt(400, 300);
  EXPECT_EQ(AdvScene.Background, 0);  // "shot1" is no number
  delete adv;
  for (const char* bad : {"../up", "a/b", "a\\b", "..", "x..y"}) {
    ClearDebugLog();
    Start(std::string("SAVESCREENSHOT ") + bad + "\nDRAWFADESS " + bad + " 0 255 0\nSET #9 = 2");
    for (int i = 0; i < 10 && GameVars[9] != 2; ++i) Frame();
    EXPECT_EQ(GameVars[9], 2) << bad;
    EXPECT_EQ(LogCount("is not a plain name"), 2) << bad;
    delete adv;
  }
  std::vector<fs::path> left;
  for (const auto& e : fs::recursive_directory_iterator(".")) left.push_back(e.path());
  for (const fs::path& p : left) EXPECT_EQ(p.filename().string().find("up"), std::string::npos) << p;
  EXPECT_EQ(std::distance(fs::directory_iterator("Save"), fs::directory_iterator()), 1);
}

// Sprites that do not exist, missing or refused pictures and words for
// numbers: each command logs or does what it can, and the script goes on.
TEST_F(SceneCommands, BadArgumentsNeverStopTheScript) {
  Start(
      "DRAWFADESTD 7 1000 0 0 0 255\nDRAWFADESTD word 1000 0 0 0 255\nFADE 9 0 255 8 0 255\nMOVESPR 8 1 1\n"
      "SETSPRITEXY 42 1 1\nDRAWTEXT 77 0 0 x\nERASESPR x\nDRAWTRANSBG 3 nosuchrule 100\nDRAWTRANSBG 3 ../evil 100\n"
      "DRAWFADEBG 99 0 255 0\nDRAWFADEBG 98 0 255 1\nSCREENSHAKE word\nWAIT word\nDRAWTEXT 0 -50 -50 text\n"
      "MOVESPR 1 0 0 -5\nDRAWFADESS 5 0 255 0\nSET #9 = 1");
  for (int i = 0; i < 400 && !GameVars[9]; ++i) Frame();
  EXPECT_EQ(GameVars[9], 1);
  EXPECT_GE(LogCount("No sprite"), 5);
  EXPECT_EQ(adv->StandingSprites[0]->X, 0);
}

// A mode freed while its shake or flash runs leaves the screen to the next
// mode neither shifted nor frozen.
TEST_F(SceneCommands, AModeFreedMidEffectLeavesTheScreenAsItWas) {
  for (const char* script : {"SCREENSHAKE 5000", "SCREENFLASH 255 5000"}) {
    SCOPED_TRACE(script);
    Start(script);
    for (int i = 0; i < 2; ++i) Frame();
    ASSERT_TRUE(Running());
    delete adv;
    adv = nullptr;
    EXPECT_EQ(form->Screen.DrawOffsetX, 0);
    EXPECT_EQ(form->Screen.DrawOffsetY, 0);
    EXPECT_EQ(form->Screen.Frozen, 0);
    EXPECT_EQ(form->Screen.BackColour, RGB(0, 0, 0));
  }
}

// Numbers out of range, pictures missing or of another size, and a cross-fade
// started over a running one: the script goes on and nothing reads outside a
// picture.
TEST_F(SceneCommands, OddNumbersAndPicturesAreSurvived) {
  TBitmap small;
  small.SetPixelFormat(TPixelFormat::pf8bit);
  small.Resize(40, 30);
  WritePicture("rulesmall.bmp", small);
  WritePicture("rulebig.bmp", Plain(1200, 900, 1, 2, 3));
  WritePicture("pic00003.jpg", Plain(30, 20, 1, 2, 3));
  Start(
      "DRAWFADESTD -5 1000 0 0 0 255\nDRAWFADESTD 2147483647 1000 0 0 0 255\nDRAWFADESTD 99999999999 1000 0 0 0 255\n"
      "FADE -2147483648 0 255\nFADE 1 0 255 -7 0 255\nMOVESPR 1 5 5 0\nMOVESPR 1 5 5 -2147483648\n"
      "MOVESPR 1 5 5 99999999999\nMOVESPR 2 5 5 4294967295\nDRAWTRANSBG 1 rulesmall 0\nDRAWTRANSBG 2 rulebig -1\n"
      "DRAWTRANSBG 3 rule01 50\nDRAWTRANSBG 77 nosuch 50\nDRAWFADEBG 1 0 255 1\nDRAWFADEBG 2 9999 -9999 1\n"
      "DRAWFADEBG 3 0 255 1\nDRAWFADESTD 3 nosuch 0 0 0 255\nDRAWFADESTD 1 1000 99999 -99999 0 255\n"
      "WAIT -2147483648\nWAIT 0\nSCREENSHAKE 0\nSCREENSHAKE -1\nSCREENFLASH -1 -1\nSCREENFLASH 99999999999 0\n"
      "ERASESPR 2147483647\nERASESPR -1\nSETSPRITEXY 99 1 1\nCROSSFADEBG\nSET #9 = 1");
  for (int i = 0; i < 3000 && !GameVars[9]; ++i) Frame();
  EXPECT_EQ(GameVars[9], 1);
  EXPECT_EQ(form->Screen.DrawOffsetX, 0);
  EXPECT_EQ(form->Screen.Frozen, 0);
}

// A rule transition started while an Escaped cross-fade still runs reveals the
// new background through the rule only; the old cross-fade does not go on
// blending the new background into the columns not yet revealed.
TEST_F(SceneCommands, ARuleTransitionOverARunningCrossFadeKeepsItsStart) {
  Start("DRAWFADEBG 1 0 255 0\nDRAWFADEBG 2 0 255 1\nDRAWTRANSBG 12 rule01 1000");
  RunToEnd();
  FramesUntilCommand("DRAWFADEBG");
  for (int i = 0; i < 3; ++i) Frame();
  adv->ShowMessageWindow(true);
  uint16_t key = vk::Escape;
  adv->KeyDown(nullptr, key, 0);
  FramesUntilCommand("DRAWTRANSBG");
  ASSERT_TRUE(adv->BackgroundSprite->RuleTransition);
  const TColor right = ScreenAt(790, 200);
  uint32_t start = clock.Now();
  while (clock.Now() - start < 500) Frame();
  EXPECT_TRUE(Near(ScreenAt(790, 200), right)) << std::hex << right << " " << ScreenAt(790, 200);
}

// A plain fade started over a cross-fade or rule transition cut short by
// Escape ends on its own background, not on the one the old blend was heading
// for.
TEST_F(SceneCommands, APlainFadeOverAnEscapedBlendEndsOnItsOwnBackground) {
  for (const char* blend : {"DRAWFADEBG 2 0 255 1", "DRAWTRANSBG 2 rule01 3000"}) {
    SCOPED_TRACE(blend);
    Start(std::string("DRAWFADEBG 1 0 255 0\n") + blend + "\nDRAWFADEBG 12 0 255 0\nSET #9 = 1\nWAIT 100000");
    RunToEnd();
    for (int i = 0; i < 3; ++i) Frame();
    adv->ShowMessageWindow(true);
    uint16_t key = vk::Escape;
    adv->KeyDown(nullptr, key, 0);
    GameVars[9] = 0;
    for (int i = 0; i < 400 && !GameVars[9]; ++i) Frame();
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_TRUE(Near(ScreenAt(400, 200), RGB(40, 200, 40))) << std::hex << ScreenAt(400, 200);
    delete adv;
  }
}
