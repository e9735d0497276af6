// The debug window's widgets in their own window beside the game, drawn
// headless through our renderer and clicked through SDL's events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "frontend/DebugWin.h"
#include "frontend/debugview/DebugView.h"
#include "game/SampleGame.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"

namespace fs = std::filesystem;

namespace {

// The sample game started with "-debug" and the program's widgets installed.
struct DebugViewGame {
  ~DebugViewGame() {
    g.reset();
    DebugWinViewFactory = nullptr;
    DebugMode = 0;
  }
  // installed before the form is made
  bool installed = (DebugWinViewFactory = MakeDebugWinView, true);
  std::unique_ptr<SampleGame> g = std::make_unique<SampleGame>(std::vector<std::string>{"-debug"});
  TMainForm& form() { return *g->h->form; }
  TDebugWin& w() { return *form().DebugWin; }
  TDebugWinView& view() { return *form().DebugView; }
  // One pass of the message loop (which hands the debug window its events), then a drawing.
  void Pass() {
    g->h->clock.Advance(16);
    form().ProcessOne();
    form().DrawDebugWin();
  }
  void Push(uint32_t type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = DebugWinWindowId(view());
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = DebugWinWindowId(view());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // A click of a frame per event, or with `quick` all its events before one frame.
  void Click(int x, int y, bool quick = false) {
    for (uint32_t type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      Push(type, x, y);
      if (!quick) Pass();
    }
    Pass();
    Pass();
  }
};

// Every pixel alike: nothing was drawn.
bool Blank(const TBitmap& b) {
  const uint8_t* first = b.ScanLine(0);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (std::memcmp(b.ScanLine(y) + 4 * x, first, 3) != 0) return false;
  return true;
}

}  // namespace

TEST(DebugView, TheWindowBesideTheGameInAScreenshot) {
  DebugViewGame d;
  ASSERT_NE(d.form().DebugView, nullptr);
  d.g->NewGame(1);
  ASSERT_TRUE(d.g->RunUntil([&] { return d.g->Idle() && d.g->Slg()->PhaseState == 2; }));
  d.g->Slg()->SelArea = d.g->Slg()->PlayerCapital();
  d.w().AreaNo = d.g->Slg()->SelArea->Index;
  d.w().CampNo = PlayerCamp->Index;
  d.w().InstTypeNo = 1;
  DebugLog(u8"デバッグ窓のログ: 日本語の行"_sj);
  d.g->Frame();  // the labels of the map's own frame
  for (int i = 0; i < 4; ++i) d.form().DrawDebugWin();

  TBitmap debug;
  ASSERT_TRUE(ReadDebugWinPixels(d.view(), debug));
  EXPECT_EQ(debug.Width(), TDebugWin::kWidth);
  EXPECT_EQ(debug.Height(), TDebugWin::kHeight);
  EXPECT_FALSE(Blank(debug));

  // the game's window at the left, the debug window docked at its right
  const TBitmap& game = d.g->h->window.Shown();
  TBitmap shot;
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  shot.Resize(TDebugWin::kDockOffset + TDebugWin::kWidth, game.Height());
  for (int y = 0; y < shot.Height(); ++y) {
    uint8_t* row = shot.ScanLine(y);
    std::memset(row, 0x30, shot.Stride());
    std::memcpy(row, game.ScanLine(y), game.Stride());
    if (y < debug.Height()) std::memcpy(row + 4 * TDebugWin::kDockOffset, debug.ScanLine(y), debug.Stride());
  }
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "debug_window.png", shot));

  // the flag tab, its grid filled from page 10
  GameVars[1099] = 1099;
  d.w().FillFlagGrid(10);
  d.Click(62, 229);
  ASSERT_TRUE(ReadDebugWinPixels(d.view(), debug));
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "debug_window_flag.png", debug));
  for (int i = 1100; i < 1200; ++i) GameVars[i] = 100000 + i;
  d.w().FillFlagGrid(11);
  for (int i = 0; i < 3; ++i) d.form().DrawDebugWin();
  ASSERT_TRUE(ReadDebugWinPixels(d.view(), debug));
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "debug_window_flag_wide.png", debug));
  d.w().FillFlagGrid(10);  // back to a page that fits
  for (int i = 0; i < 3; ++i) d.form().DrawDebugWin();
}

TEST(DebugView, ClicksReachTheCommandsAndTheWindowDrawsWhileTheGameStands) {
  DebugViewGame d;
  ASSERT_NE(d.form().DebugView, nullptr);
  d.g->NewGame(1);
  ASSERT_TRUE(d.g->RunUntil([&] { return d.g->Idle() && d.g->Slg()->PhaseState == 2; }));
  for (int i = 0; i < 3; ++i) d.Pass();
  // the top row of buttons under the three lines of labels: "x", then "STOP"
  ASSERT_TRUE(d.w().MemoVisible);
  d.Click(9, 57);
  EXPECT_FALSE(d.w().MemoVisible);
  d.Click(35, 57);
  EXPECT_TRUE(d.w().Stopped());
  TBitmap before, after;
  ASSERT_TRUE(ReadDebugWinPixels(d.view(), before));
  // stopped: no frame runs, but the window keeps drawing and answering
  d.g->h->clock.Advance(16);
  EXPECT_NE(d.form().ProcessOne(), TMainForm::TPass::Frame);
  d.Click(9, 57);
  EXPECT_TRUE(d.w().MemoVisible);
  ASSERT_TRUE(ReadDebugWinPixels(d.view(), after));
  EXPECT_NE(std::memcmp(before.ScanLine(0), after.ScanLine(0), before.Stride() * before.Height()), 0);
  d.Click(35, 57);
  EXPECT_FALSE(d.w().Stopped());
  // focus moving from the game to the debug window keeps the game running
  for (auto [id, event] : {std::pair{d.g->h->window.Id(), SDL_WINDOWEVENT_FOCUS_LOST},
                           std::pair{DebugWinWindowId(d.view()), SDL_WINDOWEVENT_FOCUS_GAINED}}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = static_cast<uint8_t>(event);
    SDL_PushEvent(&e);
  }
  d.Pass();
  EXPECT_TRUE(d.g->h->window.IsActive());
  // a click in the log memo is the memo's, not the window's
  d.Click(100, 120);
  EXPECT_EQ(d.w().Left, 0);
  EXPECT_EQ(d.w().Top, 0);
  // a quick click off every control (press and release before one frame) docks
  // the window beside the game, on the screen
  d.Click(200, 8, true);
  int gx = 0, gy = 0, left = 0, right = 0;
  d.g->h->window.Position(gx, gy);
  ASSERT_TRUE(d.g->h->window.DisplaySpan(left, right));
  EXPECT_EQ(d.w().Left, std::max(left, std::min(gx + TDebugWin::kDockOffset, right - TDebugWin::kWidth)));
  EXPECT_EQ(d.w().Top, gy);
  // a quick click on "x" and the pointer gone on before the frame: the click
  // is the button's, where it was pressed, not the background's under the pointer
  ASSERT_TRUE(d.w().MemoVisible);
  for (uint32_t type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) d.Push(type, 9, 57);
  d.Push(SDL_MOUSEMOTION, 200, 8);
  for (int i = 0; i < 3; ++i) d.Pass();
  EXPECT_FALSE(d.w().MemoVisible);
}

TEST(DebugView, WithoutTheSwitchNothingOfTheWindowExists) {
  DebugWinViewFactory = MakeDebugWinView;
  {
    SampleGame g;
    EXPECT_EQ(g.h->form->DebugWin, nullptr);
    EXPECT_EQ(g.h->form->DebugView, nullptr);
    g.h->form->DrawDebugWin();
    EXPECT_EQ(SDL_GetWindowFromID(g.h->window.Id() + 1), nullptr);
  }
  DebugWinViewFactory = nullptr;
}
