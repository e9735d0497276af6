// The flow, sound and system commands: the sounds they ask the main form for,
// the system flags and their bounds, the gallery's event marks, PLAYVOICE and
// STOP.
#include "SceneHarness.h"

namespace {
struct FlowCommands : SceneHarness {};
}  // namespace

TEST_F(FlowCommands, SoundCommandsAskTheMainFormAndFinish) {
  struct Case {
    const char* line;
    const char* what;  // nullptr: nothing is played
    int number;
    bool loop;
  } cases[] = {
      {"PLAYSE 5 TRUE", "se", 5, true},
      {"PLAYSE 5 true", "se", 5, true},
      {"PLAYSE 5", "se", 5, false},
      {"PLAYSE -1 TRUE", nullptr, 0, false},
      {"PLAYSE boom", nullptr, 0, false},
      {"PLAYBGM 3 false", "bgm", 3, false},
      {"PLAYBGM 3 FALSE", "bgm", 3, true},
      {"PLAYBGM 3", "bgm", 3, true},
      {"PLAYVOICE elza001", "voice:", 0, false},
  };
  for (const Case& c : cases) {
    form->calls.clear();
    // the wait keeps the stay, which stops the voice and the effect, away
    Start(std::string(c.line) + "\nSET #9 = 1\nWAIT 100000");
    EXPECT_EQ(GameVars[9], 1) << c.line;  // the voice does not hold the script
    GameVars[9] = 0;
    const std::vector<SoundForm::Call>& played = form->calls;
    if (!c.what) {
      EXPECT_TRUE(played.empty()) << c.line;
    } else {
      ASSERT_FALSE(played.empty()) << c.line;
      EXPECT_EQ(played.front().what, c.what) << c.line;
      EXPECT_EQ(played.front().number, c.number) << c.line;
      EXPECT_EQ(played.front().loop, c.loop) << c.line;
    }
    if (std::string(c.what ? c.what : "") == "bgm") EXPECT_EQ(AdvScene.Bgm, 3) << c.line;
    delete adv;
  }
}

// Outside the strategy game (a replay) SETSYSFLAG writes nothing; GETSYSFLAG
// reads flags 0 to 11 into a variable and refuses anything else.
TEST_F(FlowCommands, SystemFlagsAreReadWithinTheirBoundsAndNotWrittenInAReplay) {
  ConfigData.SysFlags[2] = 7;
  ConfigData.SysFlags[11] = 11;
  CgSeenFlags[0][0] = 99;
  GameVars[41] = GameVars[42] = GameVars[43] = GameVars[44] = -5;
  GameVars[40] = 3;
  Start(
      "GETSYSFLAG #41 2\nGETSYSFLAG #42 11\nGETSYSFLAG #43 12\nGETSYSFLAG #44 -1\nGETSYSFLAG 45 2\nSETSYSFLAG 2 #40\n"
      "SET #9 = 1");
  for (int i = 0; i < 20 && !GameVars[9]; ++i) Frame();
  EXPECT_EQ(GameVars[41], 7);
  EXPECT_EQ(GameVars[42], 11);
  EXPECT_EQ(GameVars[43], -5);
  EXPECT_EQ(GameVars[44], -5);
  EXPECT_EQ(GameVars[45], 0);
  EXPECT_EQ(LogCount("is not 0 to 11"), 2);
  EXPECT_EQ(LogCount("GETSYSFLAG needs a variable"), 1);
  EXPECT_EQ(ConfigData.SysFlags[2], 7);  // a replay leaves the flags alone
  EXPECT_EQ(CgSeenFlags[0][0], 99);
}

TEST_F(FlowCommands, GalleryEndMarksTheNamedEventSeenAndSaves) {
  EventCount = 2;
  EventList[0].Name = "EV0";
  EventList[1].Name = "EV1";
  EventSeenFlags[0] = EventSeenFlags[1] = 0;
  Start("GALLERYEND EV1");
  EXPECT_EQ(EventSeenFlags[0], 0);
  EXPECT_GE(EventSeenFlags[1], 1);
  EXPECT_LE(EventSeenFlags[1], 65535);
  EXPECT_TRUE(std::filesystem::exists("Save/config.sav"));
  EventCount = 0;
}

TEST_F(FlowCommands, StopHaltsTheFramesAndTheTickSoundIsOnlyAccepted) {
  Start("CHANGETICKSOUND 3\nCHANGETICKSOUND\nSTOP\nSET #9 = 1");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(form->FrameTimerEnabled, 0);
}
