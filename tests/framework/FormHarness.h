#pragma once
// A main form on the offscreen video driver, with a test clock. TForm may be a
// test's own main form (one that counts its sound effects, say).
#include <memory>
#include <optional>

#include "ScopedTempDir.h"
#include "game/Main.h"
#include "platform/Tick.h"
#include "platform/Window.h"

template <class TForm = TMainForm>
struct BasicFormHarness {
  // start-up reads and shut-down writes Save/config.sav in the current folder:
  // a fresh one unless the test has prepared its own
  std::optional<ScopedTempDir> temp;
  TTestClock clock;
  std::unique_ptr<TPlatformWindow> windowPtr = std::make_unique<TPlatformWindow>();
  TPlatformWindow& window = *windowPtr;
  std::unique_ptr<TForm> form;

  explicit BasicFormHarness(std::vector<std::string> args = {}, bool ownFolder = true) {
    if (ownFolder) temp.emplace();
    window.Open("Tavrin");
    form = std::make_unique<TForm>(&window);
    form->FormCreate(args);
    window.Show();  // as the program does once start-up succeeded
  }
  ~BasicFormHarness() {
    form->FormDestroy();
    form.reset();
    windowPtr.reset();
    PlatformShutdown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(16);
      form->RunFrames(1);
    }
  }
  void Key(uint16_t key, TShiftState shift = 0) {
    TInputEvent e;
    e.kind = TInputEvent::KeyDown;
    e.key = key;
    e.shift = shift;
    window.InjectInput(e);
  }
  void Mouse(TInputEvent::Kind kind, int x, int y, TMouseButton b = mbLeft) {
    TInputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = b;
    window.InjectInput(e);
  }
};
using FormHarness = BasicFormHarness<>;
