#pragma once
// A new game on the sample scenario, on the form harness: the archives the
// build packs, the side chosen, the flow run to the player's first phase.
// TForm may be a test's own main form.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "LineUpFill.h"
#include "SceneMessages.h"
#include "framework/FormHarness.h"
#include "framework/ScopedTempDir.h"
#include "platform/Input.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"

template <class TForm = TMainForm>
struct BasicSampleStrategy {
  ScopedTempDir temp;
  std::unique_ptr<BasicFormHarness<TForm>> h;

  explicit BasicSampleStrategy(int side = 1) {
    const auto game = std::filesystem::path(TAVRIN_BINARY_DIR) / "game";
    for (const char* f : {"Graph_QV.nsr", "Sound_QV.nsr", "Text_QV.nsr"}) std::filesystem::create_symlink(game / f, f);
    h = std::make_unique<BasicFormHarness<TForm>>(std::vector<std::string>{}, false);
    h->form->PlayerChoice = side;
    h->form->RootMode->State = 9;  // as after the side selection
  }
  TSLGMode* Slg() const { return h->form->SlgMode; }
  TMode* Current() const { return h->form->Current; }
  bool Idle() const { return Slg() && Slg()->ModeState == 99 && Current() == Slg() && h->window.PostedCount() == 0; }
  // Passes of the message loop until `done`, OK pressed in every report and
  // message box, every battle line-up filled before its OK, and Space at every
  // scene message.
  bool RunUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h->clock.Advance(16);
      PressThroughSceneMessage(*h, h->form->ProcessOne() == TMainForm::TPass::Frame);
      auto* dialog = dynamic_cast<TSLGDialog*>(Current());
      if (dialog && dialog->State == 2 && h->window.PostedCount() == 0) {
        // a line-up the caller waits for is left to the caller
        if (dynamic_cast<TSelectButaiDlgMode*>(dialog) && !done()) FillLineUp(dialog);
        h->Key(vk::Space);
      }
    }
    return done();
  }
  // The preparation phase of the first turn, waiting for the player.
  bool FirstTurn() {
    return RunUntil([&] { return Slg() && Slg()->PhaseState == 2 && Idle(); });
  }
};
using SampleStrategy = BasicSampleStrategy<>;

struct CapsLockOn {
  SDL_Keymod keep = SDL_GetModState();
  CapsLockOn() { SDL_SetModState(static_cast<SDL_Keymod>(keep | KMOD_CAPS)); }
  ~CapsLockOn() { SDL_SetModState(keep); }
};
