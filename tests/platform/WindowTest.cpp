#include <gtest/gtest.h>

#include <SDL.h>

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
