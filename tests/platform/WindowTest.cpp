#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "SdlEvents.h"
#include "platform/Window.h"

// Only the left, right and middle buttons reach the game; the side buttons
// would otherwise arrive as left clicks.
TEST(Window, OnlyTheThreeMouseButtonsArrive) {
  TPlatformWindow window;
  ASSERT_TRUE(window.Open("Tavrin"));
  struct Case {
    uint8_t sdlButton;
    bool arrives;
    TMouseButton button;
  } cases[] = {
      {SDL_BUTTON_LEFT, true, mbLeft},    {SDL_BUTTON_RIGHT, true, mbRight}, {SDL_BUTTON_MIDDLE, true, mbMiddle},
      {SDL_BUTTON_X1, false, mbLeft},     {SDL_BUTTON_X2, false, mbLeft},
  };
  for (const Case& c : cases) {
    window.PumpSystemEvents();
    TInputEvent drop;
    while (window.TakeInput(drop)) {}
    for (uint32_t type : {uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = c.sdlButton;
      e.button.x = 7;
      e.button.y = 9;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    window.PumpSystemEvents();
    std::vector<TInputEvent> got;
    TInputEvent t;
    while (window.TakeInput(t))
      if (t.kind == TInputEvent::MouseDown || t.kind == TInputEvent::MouseUp) got.push_back(t);
    SCOPED_TRACE(int(c.sdlButton));
    if (!c.arrives) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, TInputEvent::MouseDown);
    EXPECT_EQ(got[1].kind, TInputEvent::MouseUp);
    EXPECT_EQ(got[0].button, c.button);
    EXPECT_EQ(got[1].x, 7);
  }
  window.Close();
}

namespace {
SDL_Window* SdlWindow(const TPlatformWindow& w) { return SDL_GetWindowFromID(w.Id()); }

std::vector<TInputEvent> Drain(TPlatformWindow& window) {
  window.PumpSystemEvents();
  std::vector<TInputEvent> got;
  TInputEvent t;
  while (window.TakeInput(t)) got.push_back(t);
  return got;
}
}  // namespace

// A program that ends during start-up must not have shown its window.
TEST(Window, OpensHiddenAndShowsWhenAsked) {
  TPlatformWindow window;
  ASSERT_TRUE(window.Open("Tavrin"));
  ASSERT_NE(SdlWindow(window), nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(SdlWindow(window)) & SDL_WINDOW_HIDDEN);
  window.Show();
  EXPECT_TRUE(SDL_GetWindowFlags(SdlWindow(window)) & SDL_WINDOW_SHOWN);
  window.Close();
}

// Scaled full screen, the fallback where the display has no 800 by 600 mode:
// the wheel lands where a click at the same window pixel lands.
TEST(Window, WheelPositionIsInGameCoordinatesLikeClicks) {
  TPlatformWindow window;
  ASSERT_TRUE(window.Open("Tavrin"));
  window.Show();
  ASSERT_EQ(SDL_SetWindowFullscreen(SdlWindow(window), SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
  Drain(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(SdlWindow(window), &w, &h);
  if (w == TPlatformWindow::kWidth && h == TPlatformWindow::kHeight) GTEST_SKIP() << "the display is 800 by 600";
  SDL_Event b = SdlLeftButton(window.Id(), true, w * 3 / 4, h * 3 / 4);
  ASSERT_EQ(SDL_PushEvent(&b), 1);
  for (int dir : {1, -1}) {
    SDL_Event e = SdlWheel(window.Id(), dir, w * 3 / 4, h * 3 / 4);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  auto got = Drain(window);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, TInputEvent::MouseDown);
  EXPECT_NEAR(got[0].x, 600, 1);  // three quarters of 800 by 600
  EXPECT_NEAR(got[0].y, 450, 1);
  EXPECT_EQ(got[1].kind, TInputEvent::WheelUp);
  EXPECT_EQ(got[2].kind, TInputEvent::WheelDown);
  for (int i : {1, 2}) {
    EXPECT_EQ(got[i].x, got[0].x);
    EXPECT_EQ(got[i].y, got[0].y);
  }
  window.SetFullScreen(false);
  window.Close();
}

// Every event names the window it happened in, so that a second window of the
// program (the debug window) keeps its input to itself; quitting names none.
TEST(Window, EventsCarryTheirWindow) {
  TPlatformWindow window;
  ASSERT_TRUE(window.Open("Tavrin"));
  SDL_Window* other = SDL_CreateWindow("debug", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr);
  uint32_t ids[] = {window.Id(), SDL_GetWindowID(other)};
  ASSERT_NE(ids[0], ids[1]);
  Drain(window);
  for (uint32_t id : ids) {
    SCOPED_TRACE(id);
    SDL_Event e[] = {SdlMotion(id), SdlLeftButton(id, true), SdlWheel(id, 1), SdlKeyDown(id, SDLK_RETURN),
                     SdlClose(id)};
    for (SDL_Event& ev : e) ASSERT_EQ(SDL_PushEvent(&ev), 1);
    auto got = Drain(window);
    ASSERT_EQ(got.size(), 5u);
    for (const TInputEvent& t : got) EXPECT_EQ(t.window, id) << int(t.kind);
  }
  SDL_Event q{};
  q.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&q), 1);
  auto got = Drain(window);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, TInputEvent::Quit);
  EXPECT_EQ(got[0].window, 0u);
  SDL_DestroyWindow(other);
  window.Close();
}

// The window's pixels follow its picture whether a present hands on every
// row, a few changed rows, or nothing; a resize in between shows it whole.
TEST(Window, RendererHoldsThePictureAfterPartialPresents) {
  TPlatformWindow window;
  ASSERT_TRUE(window.Open("Tavrin"));
  TBitmap back;
  if (!window.ReadBack(back)) GTEST_SKIP() << "no renderer";
  const int W = TPlatformWindow::kWidth, H = TPlatformWindow::kHeight;
  TBitmap picture;
  picture.SetPixelFormat(TPixelFormat::pf32bit);
  picture.Resize(W, H);
  auto paint = [&](int y0, int y1, uint32_t pixel) {
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(picture.ScanLine(y));
      for (int x = 0; x < W; ++x) row[x] = pixel ^ static_cast<uint32_t>(x * 7 + y);
    }
  };
  struct Step {
    const char* what;
    int y0, y1;
    uint32_t pixel;
    int resizeTo;  // window width, 0 for none
    bool shown;
  } steps[] = {
      {"whole", 0, H, 0x204080, 0, true},       {"top rows", 10, 21, 0xA0A0A0, 0, true},
      {"bottom row", H - 1, H, 0x00FF00, 0, true}, {"nothing", 0, 0, 0, 0, false},
      {"scaled", 300, 310, 0x123456, 1000, true}, {"back to size", 50, 60, 0x654321, W, true},
      {"after size", 0, 1, 0xFFFFFF, 0, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.resizeTo) {
      SDL_SetWindowSize(SDL_GetWindowFromID(window.Id()), s.resizeTo, s.resizeTo * H / W);
      window.PumpSystemEvents();
    }
    paint(s.y0, s.y1, s.pixel);
    EXPECT_EQ(window.PresentChanges(picture), s.shown);
    ASSERT_TRUE(window.ReadBack(back));
    if (back.Width() != W || back.Height() != H) continue;  // scaled: nothing to compare pixel for pixel
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
      const auto* want = reinterpret_cast<const uint32_t*>(picture.ScanLine(y));
      const auto* got = reinterpret_cast<const uint32_t*>(back.ScanLine(y));
      for (int x = 0; x < W; ++x) wrong += ((want[x] ^ got[x]) & 0xFFFFFFu) != 0;
    }
    EXPECT_EQ(wrong, 0);
  }
}
