// The adventure mode with the real strategy mode on the sample scenario: the
// hook cycle (stay point, suspend, resume, reload), a game loaded from the
// title, ENDING, and the scene screen over the map. Main scripts are loose
// files in the game folder's text folder, which wins over the archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"

namespace fs = std::filesystem;

namespace {

void WriteScript(const std::string& name, const std::string& text) {
  fs::create_directories("text");
  std::ofstream(fs::path("text") / name, std::ios::binary) << text;
}

// The adventure mode's states as they follow each other, and what the script
// saw at each hand-back.
struct AdvTrace {
  std::vector<int> states;
  std::vector<int> hooksSeen;  // GameVars[1201] at each stay
  std::vector<int> linesSeen;  // the script's line count at each stay
  int staysWithoutResult = 0;  // hand-backs that left the strategy mode without 0x400000

  void Record(const SampleGame& g) {
    TSLGMode* s = g.Slg();
    TAdvMode* a = s ? s->AdvChild : nullptr;
    if (!a) return;
    if (!states.empty() && states.back() == 10 && a->State == 11) {
      hooksSeen.push_back(GameVars[1201]);
      linesSeen.push_back(a->ScriptLines.Count());
      if (s->Result != kAdvBackResult || g.Current() != s) ++staysWithoutResult;
    }
    if (states.empty() || states.back() != a->State) states.push_back(a->State);
  }
};

// Every run of the script counts itself and notes the hook number.
constexpr const char* kCountingScript = "INC #1200\nSET #1201 = #1002\nADD extra.txt\nRETURN2TITLE\n";

// A new game whose script waits at the preparation hook in HOLD, a command
// that counts its steps and never finishes.
TAdvMode* NewGameHoldingAtThePreparation(SampleGame& g, int& holds) {
  WriteScript("mainscr.txt", "IF (#1002=1)\nTHEN\nHOLD\nENDIF\nRETURN2TITLE\n");
  g.NewGame(1);
  if (!g.RunUntil([&] { return g.Slg() && g.Slg()->AdvChild; })) return nullptr;
  TAdvMode* adv = g.Slg()->AdvChild;
  adv->Engine->AddOperation(
      "HOLD", [&holds](TObject*, const TYcriptLine&) { ++holds; }, nullptr);
  return adv;
}

}  // namespace

TEST(AdvHook, EveryHookOfATurnRunsTheMainScriptFromLineZeroAndHandsBack) {
  SampleGame g;
  WriteScript("mainscr.txt", kCountingScript);
  WriteScript("extra.txt", "INC #1202\n");
  g.NewGame(1);
  AdvTrace t;
  ASSERT_TRUE(g.RunUntil([&] {
    t.Record(g);
    return g.Slg() && GameVars[1001] == 2 && g.Idle();
  }));
  std::vector<int> phaseHooks;
  for (int hook : t.hooksSeen)
    if (hook != 13 && hook != 14) phaseHooks.push_back(hook);
  EXPECT_EQ(phaseHooks, (std::vector<int>{-1, 0, 1, 1, 3, 3, 4, 6, 0, 1}));
  EXPECT_EQ(GameVars[1200], static_cast<int>(t.hooksSeen.size()));
  EXPECT_EQ(GameVars[1202], 0);  // lines after the stay point never run
  EXPECT_EQ(t.staysWithoutResult, 0);
  // the new game's screen, the opening, then the same cycle at every hook
  ASSERT_GE(t.states.size(), 9u);
  EXPECT_EQ(std::vector<int>(t.states.begin(), t.states.begin() + 9),
            (std::vector<int>{0, 1, 2, 10, 11, 1, 2, 10, 11}));
  // reloaded at each resume: the included file joins once, its slot is freed again
  for (int n : t.linesSeen) EXPECT_EQ(n, 5);
  EXPECT_EQ(GameState.AddedScripts[0], "extra.txt");
  EXPECT_TRUE(GameState.AddedScripts[1].Empty());
  // the file is read again at the next hook
  WriteScript("mainscr.txt", "INC #1200 100\nRETURN2TITLE\n");
  const int32_t before = GameVars[1200];
  ASSERT_TRUE(g.RunUntil([&] { return GameVars[1200] != before; }));
  EXPECT_EQ(GameVars[1200], before + 100);
}

// A game loaded from the title: the adventure mode is made before the saved
// game is read, and takes its included scripts, serif file and IF data at
// the first resume, continuing at the saved position.
TEST(AdvHook, TheFirstResumeAfterALoadContinuesAtTheSavedPosition) {
  SampleGame g;
  WriteScript("mainscr.txt", "SET #1210 = 1\nRETURN2TITLE\n");
  WriteScript("saved.txt", "SET #1211 = #1002\nRETURN2TITLE\n");
  WriteScript("savedsrf.txt", "77\t\t\t\tsaved\n-1\t\t\t\t\n");
  ClearAddedScripts();
  TAdvMode* adv = nullptr;
  // what the saved-game reader brings (it goes on one line before the saved position)
  ASSERT_TRUE(g.LoadedGame(4, 3, [&] {
    adv = g.Slg()->AdvChild;
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv->ScriptLines.Count(), 2);  // nothing of the save known yet
    GameState.ScriptPC = 3;
    GameState.AddedScripts[0] = "saved.txt";
    GameState.SerifFile = "savedsrf.txt";
    IfLinks[0] = 123;
  }));
  ASSERT_NE(adv, nullptr);
  ClearDebugLog();
  ASSERT_TRUE(g.RunUntil([&] { return adv->State == 11; }, nullptr, 500));
  EXPECT_EQ(GameVars[1211], 3);  // the command phase's hook, from the included script
  EXPECT_EQ(GameVars[1210], 0);  // line 0 did not run
  EXPECT_EQ(LoadedFromSave, 0);
  EXPECT_TRUE(DebugLogContains("saved.txt is Loaded !"));
  EXPECT_EQ(adv->ScriptLines.Count(), 4);
  EXPECT_EQ(adv->SerifIds[0], 77);
  EXPECT_EQ(adv->Engine->Records[0].IfLink, 123);
  // later hooks start the main script from line 0 again
  ASSERT_TRUE(g.RunUntil([&] { return GameVars[1210] == 1; }, nullptr, 2000));
  EXPECT_EQ(adv->ScriptLines.Count(), 2);
}

// ENDING frees the adventure mode; the strategy mode forgets it, halts at the
// return and frees nothing twice when it goes.
TEST(AdvHook, EndingFreesTheSceneOnceAndHaltsTheGame) {
  SampleGame g;
  WriteScript("mainscr.txt", "IF (#1002=1)\nTHEN\nENDING\nENDIF\nRETURN2TITLE\n");
  g.NewGame(2);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->ModeState == 999; }));
  TSLGMode* s = g.Slg();
  EXPECT_EQ(s->Ending, 1);
  EXPECT_EQ(s->AdvChild, nullptr);
  EXPECT_EQ(g.Current(), s);
  g.RunUntil([] { return false; }, nullptr, 100);
  EXPECT_EQ(s->ModeState, 999);
  for (TMode* m : s->OwnedModes()) EXPECT_NE(m->Name, "AdvMode");
  // a hook raised now goes straight back
  s->RaiseHook(true);
  EXPECT_EQ(s->ModeState, 999);
  // back to the title
  s->SavedModeState = 999;
  s->Result = 0x800005;
  s->ModeState = -1;
  g.Frame();
  g.Frame();
  EXPECT_EQ(g.Slg(), nullptr);
}

// EXITADV leaves the scenes for good: the game goes on, every later hook
// coming straight back.
TEST(AdvHook, AfterExitAdvTheGameGoesOnWithoutScenes) {
  SampleGame g;
  WriteScript("mainscr.txt", "IF (#1002=0)\nTHEN\nEXITADV\nENDIF\nRETURN2TITLE\n");
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->AdvChild == nullptr; }));
  ASSERT_TRUE(g.RunUntil([&] { return GameVars[1001] == 2 && g.Slg()->PhaseState == 2 && g.Idle(); }));
  EXPECT_EQ(g.Slg()->Ending, 0);
  for (TMode* m : g.Slg()->OwnedModes()) EXPECT_NE(m->Name, "AdvMode");
}

// The game ending takes the scene with it, whether the scene runs, waits for
// the next hook or has its options screen open.
TEST(AdvHook, FreeingTheGameFreesTheSceneOnceWhereverItIs) {
  enum { kRunning, kSuspended, kOptionsOpen };
  for (int where : {kRunning, kSuspended, kOptionsOpen}) {
    SampleGame g;
    int holds = 0;
    TAdvMode* adv = NewGameHoldingAtThePreparation(g, holds);
    ASSERT_NE(adv, nullptr);
    if (where == kSuspended) {
      // handed back after the opening
      ASSERT_TRUE(g.RunUntil([&] { return adv->State == 11 && g.Current() == g.Slg(); })) << where;
    } else {
      ASSERT_TRUE(g.RunUntil([&] { return holds > 0; })) << where;
      if (where == kOptionsOpen) {
        adv->ConfigClick();
        ASSERT_EQ(g.Current()->Name, "ConfigMode");
      }
    }
    g.Slg()->Free();
    g.Frame();
    g.Frame();
    EXPECT_EQ(g.Slg(), nullptr) << where;
    EXPECT_NE(g.Current()->Name, "AdvMode") << where;
    EXPECT_NE(g.Current()->Name, "ConfigMode") << where;
  }
}

// The scene as the player sees it at the preparation hook: the map copied
// under it, the message frame and its buttons, the skip button hovered.
TEST(AdvHook, ScreenshotOfTheMessageFrameOverTheMap) {
  SampleGame g;
  int holds = 0;
  TAdvMode* adv = NewGameHoldingAtThePreparation(g, holds);
  ASSERT_NE(adv, nullptr);
  ASSERT_TRUE(g.RunUntil([&] { return holds > 0; }));
  EXPECT_EQ(g.Current(), adv);
  adv->ShowMessageWindow(true);
  g.h->Mouse(TInputEvent::MouseMove, 713 + 16, 514 + 16);
  g.h->Frames(3);
  EXPECT_EQ(adv->SkipButton->Image, adv->SkipButton->HoverImage);
  const TABitmap& screen = g.h->form->Screen.Buffer;
  // above the frame the map shows as the strategy mode drew it
  EXPECT_EQ(screen.Row32(300)[400] & 0xFFFFFFu, adv->BottomLayer().Row32(300)[400] & 0xFFFFFFu);
  EXPECT_NE(screen.Row32(300)[400] & 0xFFFFFFu, 0u);
  auto out = fs::path(TAVRIN_BINARY_DIR) / "adventure_frame.png";
  EXPECT_TRUE(WritePng(out, screen));
  // clicks as the player makes them: the hide button, then the scene brings the window back
  auto click = [&](int x, int y, TMouseButton b = mbLeft) {
    g.h->Mouse(TInputEvent::MouseMove, x, y);
    g.h->Frames(1);  // the hover follows at the frame
    g.h->Mouse(TInputEvent::MouseDown, x, y, b);
    g.h->Mouse(TInputEvent::MouseUp, x, y, b);
    g.h->Frames(1);
  };
  click(728 + 16, 479 + 16);
  EXPECT_EQ(adv->State, 7);
  EXPECT_FALSE(adv->FrameSprite->Visible);
  click(400, 300);
  EXPECT_EQ(adv->State, 2);
  EXPECT_TRUE(adv->FrameSprite->Visible);
  ClickCount = 0;
  click(400, 300);
  EXPECT_EQ(ClickCount, 1);
  click(400, 300, mbRight);  // in state 2 with no backlog shown: nothing
  EXPECT_EQ(adv->State, 2);
  // Escape finishes the waiting command while the frame is shown; the game goes on
  g.h->Key(vk::Escape);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg()->PhaseState == 2 && g.Idle(); }));
}

// A scene that shows nothing at a hook leaves the window as it was: handing
// the screen to it and back presents at most the map's own news, and no two
// presents in a row carry the same picture.
TEST(AdvHook, AHookWhoseSceneShowsNothingPresentsNoPictureTwice) {
  SampleGame g;
  CapsLockOn caps;  // the computer camps' thinking is not painted area by area
  WriteScript("mainscr.txt", "RETURN2TITLE\n");
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Idle() && GameVars[1001] == 1; }));
  const TABmpSprite& screen = g.h->form->Screen;
  const TBitmap& shown = g.h->window.Shown();
  std::vector<uint8_t> last(shown.Bits(), shown.Bits() + shown.Stride() * shown.Height());
  uint64_t presented = screen.PresentedFrames;
  int hooks = 0, repeats = 0, presentsInHook = 0, mostInAHook = 0;
  TMode* before = g.Current();
  ASSERT_TRUE(g.RunUntil([&] {
    const bool scene = g.Current() == g.Slg()->AdvChild;
    if (scene && before != g.Current()) {
      ++hooks;
      presentsInHook = 0;
    }
    before = g.Current();
    if (screen.PresentedFrames != presented) {
      EXPECT_EQ(screen.PresentedFrames, presented + 1);
      repeats += std::equal(last.begin(), last.end(), shown.Bits());
      last.assign(shown.Bits(), shown.Bits() + last.size());
      presented = screen.PresentedFrames;
      if (scene) mostInAHook = std::max(mostInAHook, ++presentsInHook);
    }
    return g.Idle() && GameVars[1001] == 2;
  }));
  EXPECT_GE(hooks, 6);
  EXPECT_EQ(repeats, 0);
  EXPECT_LE(mostInAHook, 1);
}
