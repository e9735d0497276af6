/*
 * Drives the main form through a test harness, one frame or one pass of its loop at a time, and
 * checks how the root mode's state, posted messages, window input, start-up settings, shut-down
 * and display switches behave. Several tests set a mode's State or Result directly to enter the
 * flow at a chosen point, then read the outcome from the form and from globals such as GameVars
 * and ConfigData. Those globals outlive a single test, so tests reset or restore the ones they
 * depend on. The single-instance tests instead start the built program as child processes and
 * watch whether they exit.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "SdlEvents.h"
#include "framework/ButtonSprite.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "framework/Mode.h"
#include "framework/YStorage.h"
#include "frontend/SelHeadTutor.h"
#include "frontend/Title.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"
#include "strategy/SLGMode.h"

TEST(RootFlow, ChildResultsLeadToTheNextState) {
  FormHarness h;
  TMode* root = h.form->RootMode;
  struct Case {
    int result, state;
  } cases[] = {{0, 4}, {1, 5}, {4, 8}, {10, 3}, {21, 3}, {7, -1}, {-1, -1}};
  for (auto c : cases) {
    // With -1 set beforehand, an expected state of -1 (results 7 and -1) means the tick chose no
    // new state, while 10 and 21 both lead to 3.
    root->State = -1;
    root->Result = c.result;
    h.form->FrameTick(h.form.get(), 0);
    EXPECT_EQ(root->State, c.state) << "result " << c.result;
  }
}

TEST(RootFlow, SideSelectionCancelledOrChosen) {
  FormHarness h;
  TMode* root = h.form->RootMode;
  root->State = 9;
  h.form->PlayerChoice = -1;
  h.form->FrameTick(h.form.get(), 0);
  EXPECT_EQ(root->State, 3);
  // The cancelled choice has just moved the root to 3, so it is put back to 9 before the second
  // choice is tried. A choice of 2 creates the strategy mode within the same tick.
  root->State = 9;
  h.form->PlayerChoice = 2;
  h.form->FrameTick(h.form.get(), 0);
  ASSERT_NE(h.form->SlgMode, nullptr);
  EXPECT_EQ(h.form->Current->Name, "SlgMode");
  EXPECT_EQ(ScriptFile, "mainscr.txt");
  EXPECT_EQ(SerifFile, "mainsrf.txt");
  EXPECT_EQ(h.form->PlayerChoice, 2);
}

TEST(RootFlow, WholeFlowThroughTheScreensButtons) {
  FormHarness h;
  TMode* root = h.form->RootMode;
  EXPECT_EQ(root->State, 1);
  h.Frames(1);
  EXPECT_EQ(root->State, 3);
  h.Frames(2);
  ASSERT_EQ(h.form->Current->Name, "TitleMode");
  // The cast is unchecked; the name assertion just before it is what makes it valid.
  auto* title = static_cast<TTitleMode*>(h.form->Current);
  h.Frames(2);
  EXPECT_TRUE(title->State == 3 || title->State == 11);  // the first logo fades in or holds
  h.Key(vk::Escape);                                     // the logos are skipped
  h.Frames(3);
  EXPECT_EQ(h.form->TitleShown, 1);
  EXPECT_EQ(title->State, 2);
  title->Buttons[0]->Click();
  h.Frames(2);
  EXPECT_EQ(root->State, 9);
  ASSERT_EQ(h.form->Current->Name, "SelHeadTutor");
  h.Frames(1);
  static_cast<TSelHeadTutorMode*>(h.form->Current)->Buttons[1]->Click();
  h.Frames(2);
  ASSERT_EQ(h.form->Current->Name, "SlgMode");
  EXPECT_EQ(h.form->PlayerChoice, 2);
  // this folder holds no scenario: the strategy game refuses to start and the flow is back at the title
  h.Frames(2);
  EXPECT_EQ(h.form->SlgMode, nullptr);
  h.Frames(2);
  ASSERT_EQ(h.form->Current->Name, "TitleMode");
  // The flow has left the title and come back, so the pointer is taken again from Current instead
  // of reusing the one from the first visit.
  title = static_cast<TTitleMode*>(h.form->Current);
  h.Frames(2);
  EXPECT_EQ(title->State, 2) << "a later visit shows the menu at once";
  title->Buttons[4]->Click();
  h.Frames(3);
  EXPECT_TRUE(h.form->Closed());
}

TEST(RootFlow, GameVar1010ChangesEveryFrame) {
  FormHarness h;
  int changes = 0, last = GameVars[1010];
  for (int i = 0; i < 20; ++i) {
    h.form->FrameTick(h.form.get(), 0);
    ASSERT_GE(GameVars[1010], 0);
    ASSERT_LT(GameVars[1010], 256);
    // Two neighbouring frames may hold the same value, so the test asks for at least 11 changes in
    // 20 ticks, not 20.
    changes += GameVars[1010] != last;
    last = GameVars[1010];
  }
  EXPECT_GT(changes, 10);
}

TEST(PostedMessages, HandledInOrderBeforeTheNextFrameAndDroppedWithTheMode) {
  FormHarness h;
  h.form->RootMode->State = 5;
  h.form->FrameTick(h.form.get(), 0);
  TSLGMode* slg = h.form->SlgMode;
  ASSERT_NE(slg, nullptr);
  // a phase step rewrites GameVars[1008] from the camp count; an engagement step does not
  const int camps = CampCount;
  // The phase step stores the count less two, so 7 camps give 5. The -1 written beforehand is a
  // marker: if it is still there after a pass, no phase step ran in it.
  CampCount = 7;
  GameVars[1008] = -1;
  h.form->PostMessage(WM_SLGPHASE);
  h.form->PostMessage(WM_SLGSTEP);
  h.form->PostMessage(WM_SLGPHASE);
  EXPECT_EQ(GameVars[1008], -1);  // posting never calls a handler
  EXPECT_EQ(h.form->ProcessOne(), TMainForm::TPass::Message);
  EXPECT_EQ(GameVars[1008], 5);
  // One pass takes exactly one message, so two of the three are left.
  EXPECT_EQ(h.window.PostedCount(), 2u);
  GameVars[1008] = -1;
  // The key arrives while two messages still wait. The passes that follow show the order: both
  // messages first, then the input, then a frame.
  h.Key('A');
  EXPECT_EQ(h.form->ProcessOne(), TMainForm::TPass::Message);
  EXPECT_EQ(GameVars[1008], -1);
  EXPECT_EQ(h.form->ProcessOne(), TMainForm::TPass::Message);
  EXPECT_EQ(GameVars[1008], 5);
  EXPECT_EQ(h.form->ProcessOne(), TMainForm::TPass::Input);
  EXPECT_EQ(h.form->ProcessOne(), TMainForm::TPass::Frame);
  CampCount = camps;
  // a freed strategy mode takes its waiting messages with it
  h.form->PostMessage(WM_SLGPHASE);
  h.form->PostMessage(WM_SLGSTEP);
  slg->Free();
  h.form->DeleteFreedModes();
  EXPECT_EQ(h.form->SlgMode, nullptr);
  EXPECT_EQ(h.window.PostedCount(), 0u);
  h.form->WMSlgPhase();  // a late message without a strategy mode does nothing
}

namespace {
// Records at its deletion whether the archives were still open.
struct ArchiveWitness : TMode {
  // References to the test's own variables, because the result has to be read after the object is
  // gone.
  bool &deleted, &archiveOpen;
  ArchiveWitness(TMode* owner, bool& d, bool& a) : TMode(owner), deleted(d), archiveOpen(a) {}
  ~ArchiveWitness() override {
    deleted = true;
    archiveOpen = GraphStorage != nullptr;
  }
};
}  // namespace

TEST(ShutDown, ModesAreFreedBeforeTheArchivesClose) {
  bool deleted = false, archiveOpen = false;
  FormHarness h;
  h.form->RootMode->State = 1000;  // keep the top-level flow out of the way
  auto* child = new ArchiveWitness(h.form->RootMode, deleted, archiveOpen);
  // The second witness is owned by the first, so freeing has to reach down the tree. Both write to
  // the same flags, which end up holding what the one destroyed last saw.
  new ArchiveWitness(child, deleted, archiveOpen);
  h.form->FormDestroy();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(archiveOpen);
  EXPECT_EQ(GraphStorage, nullptr);
}

namespace {
// Counts the input events that reach a mode and does nothing else with them, so a test can tell
// whether a window's events were passed on.
struct InputProbe : TMode {
  int downs = 0, ups = 0, wheels = 0, keys = 0;
  using TMode::TMode;
  void MouseDown(TObject*, TMouseButton, TShiftState, int, int) override { ++downs; }
  void MouseUp(TObject*, TMouseButton, TShiftState, int, int) override { ++ups; }
  void MouseWheelUp(TObject*, TShiftState, TPoint, bool&) override { ++wheels; }
  void KeyDown(TObject*, uint16_t&, TShiftState) override { ++keys; }
};

void PushWindowInput(uint32_t id, bool close) {
  // The close event stands last so that leaving it out only shortens the loop from 5 to 4.
  // SDL_PushEvent returns 1 only when the event was really queued, not filtered out.
  SDL_Event e[] = {SdlLeftButton(id, true), SdlLeftButton(id, false), SdlWheel(id, 1), SdlKeyDown(id, SDLK_a),
                   SdlClose(id)};
  for (int i = 0; i < (close ? 5 : 4); ++i) ASSERT_EQ(SDL_PushEvent(&e[i]), 1);
}
}  // namespace

// A second window of the program (the debug window) keeps its clicks, keys and
// close button to itself.
TEST(Routing, OnlyTheGameWindowsEventsReachTheGame) {
  FormHarness h;
  h.form->RootMode->State = 1000;  // keep the top-level flow out of the way
  auto* probe = new InputProbe(h.form->RootMode);
  SDL_Window* other = SDL_CreateWindow("debug", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr);
  // Creating a window queues events of its own; they are worked off here, before the counted input
  // is pushed.
  h.form->ProcessMessages();
  PushWindowInput(SDL_GetWindowID(other), true);
  h.form->ProcessMessages();
  EXPECT_FALSE(h.form->Closed());
  // The counters only ever go up, so a sum of 0 means each of them is 0.
  EXPECT_EQ(probe->downs + probe->ups + probe->wheels + probe->keys, 0);

  // The close event is held back at first, so the counts are checked on a form that is still open.
  PushWindowInput(h.window.Id(), false);
  h.form->ProcessMessages();
  EXPECT_EQ(probe->downs, 1);
  EXPECT_EQ(probe->ups, 1);
  EXPECT_EQ(probe->wheels, 1);
  EXPECT_EQ(probe->keys, 1);
  EXPECT_FALSE(h.form->Closed());
  PushWindowInput(h.window.Id(), true);
  h.form->ProcessMessages();
  EXPECT_TRUE(h.form->Closed());
  SDL_DestroyWindow(other);
}

TEST(CommandLine, OneCaseSensitiveSwitch) {
  struct Case {
    std::vector<std::string> args;
    int debug, autoplay;
  } cases[] = {{{}, 0, 0},           {{"-auto"}, 0, 1},  {{"-debug"}, 1, 0},
               {{"-nomovie"}, 0, 0}, {{"-Debug"}, 0, 0}, {{"-debug", "-auto"}, 0, 0}};
  for (auto& c : cases) {
    // Both switches are globals, so they are cleared to keep one case's result out of the next.
    // The last case shows that two switches together set neither.
    DebugMode = AutoPlay = 0;
    ParseCommandLine(c.args);
    EXPECT_EQ(DebugMode, c.debug) << c.args.size();
    EXPECT_EQ(AutoPlay, c.autoplay) << c.args.size();
  }
  DebugMode = AutoPlay = 0;
}

namespace {
namespace fs = std::filesystem;

// Starts the program headless in `dir`, with `runtime` as its runtime folder.
pid_t SpawnGame(const fs::path& dir, const fs::path& runtime) {
  fs::path exe = fs::path(TAVRIN_BINARY_DIR) / "tavrin";
  EXPECT_TRUE(fs::exists(exe));
  // Set before the fork so that the child inherits them; they also stay set in the test process
  // afterwards.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    // execl returns only on failure. _exit then ends the child without running the test program's
    // exit handlers, and 126 or 127 cannot be mistaken for the game's own exit code 0.
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// True, with its status, when the process ended within `ms` milliseconds.
bool EndsWithin(pid_t pid, int ms, int& status) {
  for (int waited = 0; waited <= ms; waited += 50) {
    // Polls every 50 ms, so 5000 ms allows 101 looks. A true result has also reaped the process,
    // and its id must not be waited for again.
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    usleep(50000);
  }
  return false;
}

void Kill(pid_t pid) {
  kill(pid, SIGKILL);
  // Waits for the killed process to be gone, so no zombie remains and its folder can be removed.
  waitpid(pid, nullptr, 0);
}
}  // namespace

TEST(SingleInstance, SecondCopyEndsAtOnceWhileTheFirstRuns) {
  // The process id in the name keeps parallel test runs apart. Both copies get this same folder as
  // runtime folder, so they compete for one lock.
  fs::path run = fs::temp_directory_path() / ("tavrin-lock-" + std::to_string(getpid()));
  fs::create_directories(run);
  pid_t first = SpawnGame(run, run);
  // wait until the first copy holds its lock
  for (int i = 0; i < 100 && !fs::exists(run / "hTavrinrun.lock"); ++i) usleep(50000);
  // The lock file can exist a moment before the lock on it is taken, hence the extra 300 ms.
  usleep(300000);
  pid_t second = SpawnGame(run, run);
  int status = 0;
  bool ended = EndsWithin(second, 5000, status);
  EXPECT_TRUE(ended);
  if (ended) {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    Kill(second);
  }
  // With WNOHANG, 0 means the child exists and has not changed state; its own id would mean it had
  // ended.
  EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy is still running";
  Kill(first);
  fs::remove_all(run);
}

// No runtime folder, so no lock at all: that is no other copy, and the game runs.
TEST(SingleInstance, GameRunsWhenTheLockCannotBeHad) {
  fs::path run = fs::temp_directory_path() / ("tavrin-nolock-" + std::to_string(getpid()));
  fs::create_directories(run);
  // The folder "gone" is never created. Surviving 1500 ms counts as running.
  pid_t game = SpawnGame(run, run / "gone");
  int status = 0;
  EXPECT_FALSE(EndsWithin(game, 1500, status)) << "the game ended at once";
  Kill(game);
  fs::remove_all(run);
}

#include "framework/CGList.h"
#include "framework/ConfigFile.h"

namespace {
void WriteConfig(int soundOn, int effects) {
  ResetConfig();
  ConfigData.VoiceOn = ConfigData.BgmOn = ConfigData.SeOn = soundOn;
  ConfigData.Volume = 40000;
  ConfigData.Effects = effects;
  ASSERT_TRUE(SaveConfig());
  // Memory is reset after saving, so values seen later must have been read from the file.
  ResetConfig();
}
}  // namespace

TEST(StartUp, ConfigurationSurvivesARestartAndEffectsFollowIt) {
  ScopedTempDir temp;
  WriteConfig(1, 1);
  {
    FormHarness h({}, false);
    EXPECT_EQ(ConfigData.Volume, 40000);
    EXPECT_EQ(SkipEffects, 0);
    ConfigData.Effects = 0;
    ConfigData.TextSpeed = 7;
    // Changing ConfigData alone is not what is tested: ApplyConfig carries it over, with the sense
    // inverted, so Effects 0 gives SkipEffects 1.
    h.form->ApplyConfig();
    EXPECT_EQ(SkipEffects, 1);
  }  // shut-down writes the file
  ResetConfig();
  LoadConfig();
  EXPECT_EQ(ConfigData.TextSpeed, 7);
  EXPECT_EQ(ConfigData.Effects, 0);
  EXPECT_EQ(ConfigData.Volume, 40000);
}

TEST(StartUp, WithoutASoundDeviceTheSwitchesAreOffAndTheGalleryEmpty) {
  const char* old = getenv("SDL_AUDIODRIVER");
  // Copied at once, because a later setenv may invalidate the pointer getenv returned.
  std::string keep = old ? old : "";
  // The pass with a device must come first: the second one replaces the driver name, which is
  // restored only after the loop.
  for (bool device : {true, false}) {
    if (!device) setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CgCount = 0;  // as in a fresh process
    ScopedTempDir temp;
    std::filesystem::create_directories("text");
    std::FILE* f = std::fopen("text/CGLIST.csv", "wb");
    std::fputs("#CGLIST\r\n00001,-1,-1,-1,-1,-1,-1,-1,-1,-1,A\r\n#END\r\n", f);
    std::fclose(f);
    WriteConfig(1, 1);
    FormHarness h({}, false);
    EXPECT_EQ(h.form->NoSound, device ? 0 : 1);
    // One sum covers the three switches WriteConfig turned on: 3 when all stay on, 0 when all were
    // switched off.
    EXPECT_EQ(ConfigData.VoiceOn + ConfigData.BgmOn + ConfigData.SeOn, device ? 3 : 0);
    EXPECT_EQ(CgCount, device ? 1 : 0);
  }
  if (old)
    setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// A switch of the display mode may bring no expose: the next paint shows the
// whole picture again, unchanged as it is; a refused switch repaints nothing.
TEST(DisplayMode, ASwitchRepaintsTheWholePicture) {
  FormHarness h;
  h.Frames(3);
  TABmpSprite& screen = h.form->Screen;
  // Paints once and returns how many frames that presented. AlwaysRedraw is cleared so that an
  // unchanged picture counts as 0.
  auto presentsOnce = [&] {
    screen.AlwaysRedraw = 0;
    screen.Enabled = 1;
    const uint64_t before = screen.PresentedFrames;
    screen.Paint(&h.window);
    return screen.PresentedFrames - before;
  };
  // Uses up any repaint still due from the frames before, so the 0 that follows is a true
  // baseline.
  presentsOnce();
  EXPECT_EQ(presentsOnce(), 0u);
  for (int i = 0; i < 2; ++i) {
    const bool wasFull = FullScreenActive != 0;
    SCOPED_TRACE(wasFull ? "back to a window" : "to full screen");
    const bool switched = h.form->ToggleDisplayMode(800, 600);
    EXPECT_EQ(presentsOnce(), switched ? 1u : 0u);
    EXPECT_EQ(presentsOnce(), 0u);
    if (!switched) FullScreenActive = 1;  // the way back is tested all the same
  }
  FullScreenActive = 0;
}
