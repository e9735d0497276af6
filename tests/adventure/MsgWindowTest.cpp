// The message commands on an adventure mode without a window: serif lines and
// their fields, typing at each text speed, clicks, Ctrl with the voice wait,
// standing-picture steps, pages after a load, and the window commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgFixture.h"
#include "adventure/AdvMessage.h"
#include "framework/ButtonSprite.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"

namespace {

// A main form without a window whose voice the test starts and stops.
struct VoiceForm : TMainFormBase {
  VoiceForm() : TMainFormBase(nullptr) {}
  std::vector<std::string> voices;
  int status = 0;
  void PlayVoice(const std::string& Name, bool) override {
    voices.push_back(Name);
    status = Name.empty() ? 0 : 2;
  }
  int VoiceStatus() override { return status; }
  void ProcessMessages() override {}
  void ForgetSlgMode(TMode*) override {}
};

struct MsgWindowTest : MsgFixture {};

}  // namespace

TEST(SerifFields, ALineSplitsIntoItsFiveFields) {
  struct Case {
    const char* line;
    int id, slot, picture;
    const char *voice, *speaker, *text;
    bool complete, changes;
  } cases[] = {
      {"1002\t1:1000\telza001\tElsa\tElsa: Sir.", 1002, 1, 1000, "elza001", "Elsa", "Elsa: Sir.", true, true},
      {"7\t*2:2001\t\t\ta\tb", 7, 2, 2001, "", "", "a\tb", true, true},  // the text keeps its TABs
      {"x\t\t\t\t", 0, 0, 0, "", "", "", true, false},
      {"9\t0:0\t\t\tt", 9, 0, 0, "", "", "t", true, false},
      {"3\t4:1000\t\t\tt", 3, 4, 1000, "", "", "t", true, true},
      {"5\t1:1000\tv", 5, 1, 1000, "v", "", "", false, true},
      {"-1", -1, 0, 0, "", "", "", false, false},
      {"", 0, 0, 0, "", "", "", false, false},
  };
  for (const Case& c : cases) {
    const TSerifFields f = SplitSerifLine(c.line);
    EXPECT_EQ(f.Id, c.id) << c.line;
    EXPECT_EQ(f.Slot, c.slot) << c.line;
    EXPECT_EQ(f.Picture, c.picture) << c.line;
    EXPECT_EQ(f.Voice, c.voice) << c.line;
    EXPECT_EQ(f.Speaker, c.speaker) << c.line;
    EXPECT_EQ(f.Text, c.text) << c.line;
    EXPECT_EQ(f.Complete, c.complete) << c.line;
    EXPECT_EQ(f.ChangesPicture(), c.changes) << c.line;
  }
}

// Every line gets its id however long the file; short lines and an id
// without a line are logged, and the script goes on.
TEST_F(MsgWindowTest, IdsCoverTheWholeFileAndAMissingIdFinishes) {
  std::string serif;
  for (int i = 0; i < 9000; ++i) serif += std::to_string(i + 10) + "\t\t\t\tpage\n";
  serif += "20\t1:1000\n30\t\t\t\tx\n";
  Write("mainsrf.txt", serif);
  Write("mainscr.txt", "DISPLAYMSGG 12345\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  ASSERT_EQ(adv->SerifIds.size(), 9002u);
  EXPECT_EQ(adv->SerifIds[8999], 9009);
  EXPECT_EQ(adv->SerifIds[9000], 20);
  EXPECT_EQ(LogCount("Serif line 9001 has fewer than four TABs"), 1);
  EXPECT_EQ(adv->FindSerifLine(9009), 8999);
  FramesUntilStay();
  EXPECT_EQ(GameVars[1], 1);
  EXPECT_EQ(LogCount("No serif line with id 12345"), 1);
  // only the end line "-1" before the id: no line either
  delete adv;
  Write("mainsrf.txt", "1\t\t\t\ta\n-1\t\t\t\t\n2\t\t\t\tb\n");
  Write("mainscr.txt", "DISPLAYMSGG 2\nSET #2 = 1\nRETURN2TITLE\n");
  ClearDebugLog();
  Make();
  FramesUntilStay();
  EXPECT_EQ(GameVars[2], 1);
  EXPECT_EQ(LogCount("No serif line with id 2"), 1);
}

// A 10-character page: speed 0 types one character every 6th frame, 1 one a
// frame, 2 all at once, and so does speed 0 with the effects off.
TEST_F(MsgWindowTest, TypingFollowsTheTextSpeed) {
  Write("mainsrf.txt", "5\t\t\t\tあいうえおかきくけこ\n-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSGG 5\nRETURN2TITLE\n");
  struct Case {
    int speed, effects, frames, afterFive;
  } cases[] = {{0, 1, 61, 0}, {1, 1, 11, 10}, {2, 1, 2, 20}, {0, 0, 7, 0}, {5, 1, 11, 10}};
  for (const Case& c : cases) {
    ConfigData.TextSpeed = c.speed;
    ConfigData.Effects = c.effects;
    Make();
    adv->TypeCounter = 0;
    FramesUntilStep(1);
    ASSERT_EQ(Step(), 1) << c.speed;
    int typed = -1;
    int n = 0;
    while (n < 200 && Step() != 998) {
      Frames(1);
      if (++n == 5) typed = MsgCursor.CharIndex;
    }
    EXPECT_EQ(n, c.frames) << "speed " << c.speed << " effects " << c.effects;
    if (c.frames > 5) EXPECT_EQ(typed, c.afterFive) << c.speed;
    EXPECT_EQ(MsgCursor.CharIndex, 20);
    EXPECT_EQ(ClickCount, 1);
    delete adv;
  }
}

// One click while typing completes the page, the next turns it; the second
// page of the same id starts afresh, and the last one ends the message.
TEST_F(MsgWindowTest, AClickCompletesThePageAndTheNextTurnsIt) {
  ConfigData.TextSpeed = 0;
  Write("mainsrf.txt", "4\t\t\t\tまえ\n5\t\t\t\tいちまいめのぺーじ\n5\t\t\t\tにまいめ\n6\t\t\t\tあと\n");
  Write("mainscr.txt", "DISPLAYMSGG 5\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  FramesUntilStep(1);
  Frames(13);
  EXPECT_EQ(MsgCursor.CharIndex, 4);  // two characters in 13 frames
  adv->ScreenClick();
  EXPECT_LE(FramesUntilStep(998), 7);  // at the next typing frame
  EXPECT_EQ(MsgCursor.CharIndex, 18);
  Frames(20);
  EXPECT_EQ(Step(), 998);  // the page waits
  EXPECT_EQ(GameState.SerifIndex, 1);
  adv->ScreenClick();
  Frames(3);
  EXPECT_EQ(Op()->SubStep, 1);
  EXPECT_EQ(GameState.SerifIndex, 2);
  EXPECT_EQ(MsgCursor.CharIndex, 0);
  EXPECT_EQ(GameVars[1], 0);
  adv->ScreenClick();  // completes
  FramesUntilStep(998);
  adv->ScreenClick();  // turns: the message is over
  Frames(3);
  EXPECT_EQ(GameVars[1], 1);
  EXPECT_EQ(adv->BacklogLines.Count(), 2);
  EXPECT_EQ(adv->BacklogCursor, adv->BacklogSize);
}

// Ctrl turns pages every frame, except that with the voice wait on a page
// waits for its voice; the voice starts once per page.
TEST_F(MsgWindowTest, CtrlSkipsButTheVoiceWaitHoldsWhileTheVoicePlays) {
  VoiceForm form;
  ConfigData.TextSpeed = 0;
  Write("mainsrf.txt", "5\t\tv001\t\tいち\n5\t\t\t\tに\n-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSGG 5\nSET #1 = 1\nRETURN2TITLE\n");
  struct Case {
    int voiceWait;
    bool holds;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    ConfigData.VoiceWait = c.voiceWait;
    GameVars[1] = 0;
    form.voices.clear();
    Make();
    CtrlSkip = 1;
    FramesUntilStep(998);
    ASSERT_EQ(form.voices, std::vector<std::string>{"v001"});
    Frames(10);
    EXPECT_EQ(Op()->SubStep, c.holds ? 0 : 1) << c.voiceWait;
    form.status = 0;  // the voice ends
    FramesUntilStay();
    EXPECT_EQ(GameVars[1], 1) << c.voiceWait;
    EXPECT_EQ(form.voices, (std::vector<std::string>{"v001", ""}));  // the stay stops it
    CtrlSkip = 0;
    delete adv;
  }
}

// Step 0 of a page chooses the standing picture's steps by what the slot shows.
TEST_F(MsgWindowTest, TheStandingPictureStepFollowsWhatTheSlotShows) {
  struct Case {
    int32_t shown;
    const char* position;
    int step;
    int32_t after;
  } cases[] = {
      {kNoStanding, "1:1000", 1002, 1000},  // an empty slot fades in
      {1000, "1:1000", 1, 1000},            // the same picture changes nothing
      {1000, "*1:1001", 1006, 1001},        // the same character: replaced at once
      {1000, "1:2000", 1000, 2000},         // another character: out, then in
      {1000, "", 1, 1000},
      {1000, "0:0", 1, 1000},
      {1000, "4:1001", 1, 1000},  // no such slot: logged
  };
  Write("mainscr.txt", "DISPLAYMSGG 5\nRETURN2TITLE\n");
  for (const Case& c : cases) {
    Write("mainsrf.txt", std::string("5\t") + c.position + "\t\t\tx\n-1\t\t\t\t\n");
    Make();
    Frames(2);  // the screen, the script
    AdvScene.Standing[0] = c.shown;
    Frames(1);
    EXPECT_EQ(Step(), c.step) << c.position;
    EXPECT_EQ(AdvScene.Standing[0], c.after) << c.position;
    delete adv;
  }
  EXPECT_EQ(LogCount("standing slot 4"), 1);
  // the fades run their steps through to typing
  Write("mainsrf.txt", "5\t2:2000\t\t\tx\n-1\t\t\t\t\n");
  Make();
  Frames(2);
  AdvScene.Standing[1] = 1000;
  SkipEffects = 1;
  std::vector<int> steps;
  for (int i = 0; i < 8 && Step() != 998; ++i) {
    Frames(1);
    adv->StandingSprites[1]->Update();  // what a painted frame does
    if (steps.empty() || steps.back() != Step()) steps.push_back(Step());
  }
  EXPECT_EQ(steps, (std::vector<int>{1000, 1001, 1002, 1003, 1, 2, 998}));
  EXPECT_EQ(adv->StandingSprites[1]->Opacity, 255);
  EXPECT_TRUE(adv->StandingSprites[1]->Visible);
}

// After a load the message resumes at the saved page once; its later pages
// turn as usual.
TEST_F(MsgWindowTest, TheSavedPageIsTakenOnceAfterALoad) {
  Write("mainsrf.txt", "1\t\t\t\ta\n5\t\t\t\tp1\n5\t\t\t\tp2\n5\t\t\t\tp3\n-1\t\t\t\t\n");
  Write("mainscr.txt", "SET #1 = 1\nDISPLAYMSGG 5\nSET #2 = 2\nRETURN2TITLE\n");
  LoadedFromSave = 1;
  GameState.ScriptPC = 1;
  GameState.SerifIndex = 2;  // the second page
  Make();
  FramesUntilStep(998);
  EXPECT_EQ(Op()->SubStep, 1);
  EXPECT_EQ(GameState.SerifIndex, 2);
  adv->ScreenClick();
  FramesUntilStep(998);
  EXPECT_EQ(Op()->SubStep, 2);
  EXPECT_EQ(GameState.SerifIndex, 3);
  adv->ScreenClick();
  Frames(3);
  EXPECT_EQ(GameVars[2], 2);
  EXPECT_EQ(GameVars[1], 0);  // the saved position, not line 0
  EXPECT_EQ(LoadedFromSave, 0);
  // a saved index past this message (another file's) starts it at its first page
  delete adv;
  LoadedFromSave = 1;
  GameState.ScriptPC = 1;
  GameState.SerifIndex = 4;
  Make();
  FramesUntilStep(998);
  EXPECT_EQ(Op()->SubStep, 0);
  EXPECT_EQ(GameState.SerifIndex, 1);
}

// A plain message: five full-width spaces, then the script's text, typed one
// character a frame; one click after it is complete ends it.
TEST_F(MsgWindowTest, DisplayMsgTypesTheScriptTextAfterFiveSpaces) {
  Write("mainsrf.txt", "-1\t\t\t\t\n");
  Write("mainscr.txt", "DISPLAYMSG 大軍が\nSET #1 = 1\nRETURN2TITLE\n");
  Make();
  FramesUntilStep(1);
  Frames(4);
  EXPECT_EQ(MsgCursor.CharIndex, 8);
  EXPECT_TRUE(adv->FrameSprite->Transparent);
  FramesUntilStep(998);
  EXPECT_EQ(MsgCursor.CharIndex, 16);
  Frames(5);
  EXPECT_EQ(GameVars[1], 0);
  adv->ScreenClick();
  adv->ScreenClick();  // two clicks within one frame still end it
  Frames(3);
  EXPECT_EQ(GameVars[1], 1);
}

TEST_F(MsgWindowTest, WindowCommandsMoveHideAndShowTheFrame) {
  Write("mainsrf.txt", "-1\t\t\t\t\n");
  Write("mainscr.txt",
        "SHOWFRAME\nSET #1 = 1\nSETMESFRMXY 10 400\nERASEMSG\nSET #2 = 1\nSHOWFRAME 2\nSET #3 = 1\nSHOWFRAME\n"
        "HIDEFRAME\nSET #4 = 1\nLOADSERIF other.txt\nRETURN2TITLE\n");
  Write("other.txt", "77\t\t\t\tx\n");
  Make();
  auto runUntilVar = [&](int var) {
    for (int i = 0; i < 40 && !GameVars[var]; ++i) {
      Frames(1);
      if (adv->FrameSprite) adv->FrameSprite->Update();
    }
  };
  runUntilVar(1);
  EXPECT_TRUE(adv->FrameSprite->Visible && adv->SkipButton->Visible);
  EXPECT_EQ(adv->FrameSprite->Opacity, 255);
  runUntilVar(2);
  EXPECT_EQ(adv->FrameSprite->X, 10);
  EXPECT_EQ(adv->FrameSprite->Y, 400);
  EXPECT_EQ(adv->HideButton->Y, 479);  // the buttons keep their places
  // ERASEMSG hid the window and SHOWFRAME 2 left it so
  EXPECT_FALSE(adv->FrameSprite->Visible || adv->HideButton->Visible);
  runUntilVar(3);
  EXPECT_TRUE(adv->FrameSprite->Visible);
  SkipEffects = 1;
  runUntilVar(4);
  EXPECT_FALSE(adv->FrameSprite->Visible || adv->OptionsButton->Visible);
  EXPECT_EQ(adv->FrameSprite->Opacity, 0);
  Frames(3);
  EXPECT_EQ(GameState.SerifFile, "other.txt");
  ASSERT_EQ(adv->SerifIds.size(), 1u);
  EXPECT_EQ(adv->SerifIds[0], 77);
}
