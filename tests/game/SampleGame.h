#pragma once
// The main form in a fresh folder that holds the sample scenario's archives,
// driven one pass of the message loop at a time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LineUpFill.h"
#include "SceneMessages.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "framework/ScopedTempDir.h"
#include "platform/Files.h"
#include "platform/NumRules.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"
#include "strategy/SaveGame.h"

struct SampleGame {
  static constexpr int kSceneFrameMs = 250;
  ScopedTempDir temp;
  std::unique_ptr<FormHarness> h;
  struct Trace {
    std::vector<int> phases;  // PhaseState each time it changed
    std::vector<int> hooks;   // GameVars[1002] each time the adventure mode took over
  };

  explicit SampleGame(std::vector<std::string> args = {}) {
    std::filesystem::path game = std::filesystem::path(TAVRIN_BINARY_DIR) / "game";
    for (const char* f : {"Graph_QV.nsr", "Sound_QV.nsr", "Text_QV.nsr"}) std::filesystem::create_symlink(game / f, f);
    h = std::make_unique<FormHarness>(args, false);
    // a fast reader: every page is typed at once
    ConfigData.TextSpeed = 2;
  }
  ~SampleGame() {
    h.reset();
    AutoPlay = 0;
    LoadedFromSave = 0;
  }
  TSLGMode* Slg() const { return h->form->SlgMode; }
  TMode* Current() const { return h->form->Current; }

  // The flow as after the side selection: a new game for `side`.
  void NewGame(int side) {
    h->form->PlayerChoice = side;
    h->form->RootMode->State = 9;
  }
  // A new game in auto play (the form made with "-auto"), started and seeded.
  bool StartAutoGame(uint32_t seed) {
    NewGame(1);
    bool started = RunUntil([&] { return Slg() && Slg()->ModeState != 0; });
    GameRandom().SetSeed(seed);
    return started;
  }
  // The flow as after a saved game was chosen on the title: the file holds the
  // game as the mode has built it, with the records set here and by `records`.
  bool LoadedGame(int camp, int hookNumber, const std::function<void()>& records = {}) {
    LoadedFromSave = 1;
    h->form->RootMode->State = 5;
    if (!RunUntil([&] { return Slg() && Slg()->ModeState == 2; }, nullptr, 50)) return false;
    GameVars[1000] = camp;
    GameVars[1002] = hookNumber;
    GameVars[1001] = 5;  // the saved turn
    if (records) records();
    auto saved = CaptureSavedGame(*Slg(), nullptr, MakeSaveHeader(std::tm{}));
    std::vector<uint8_t> bytes = EncodeSavedGame(*saved);
    LoadFileName = "Save/Tavrin000.sav";
    return WriteFileAtomic(LoadFileName, bytes.data(), bytes.size());
  }

  // Runs passes of the message loop until `done`, pressing the phase key in
  // each player phase, OK in each report or message box, filling each battle
  // line-up before its OK, and Space at each scene message; false when
  // `limit` passes did not get there.
  bool RunUntil(const std::function<bool()>& done, Trace* trace = nullptr, int limit = 5000) {
    TMode* last = nullptr;
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      // scenes' waits and fades pass in a few frames: the tests play the war, not the story
      h->clock.Advance(Slg() && Current() == Slg()->AdvChild ? kSceneFrameMs : 16);
      PressThroughSceneMessage(*h, h->form->ProcessOne() == TMainForm::TPass::Frame);
      TSLGMode* slg = Slg();
      if (!slg) continue;
      if (trace && (trace->phases.empty() || trace->phases.back() != slg->PhaseState))
        trace->phases.push_back(slg->PhaseState);
      if (trace && Current() != last && Current() == slg->AdvChild) trace->hooks.push_back(GameVars[1002]);
      last = Current();
      bool playerPhase = slg->PhaseState == 2 || slg->PhaseState == 4;
      if (playerPhase && Current() == slg && slg->ModeState == 99 && slg->PhaseButton && slg->PhaseButton->Enabled &&
          h->window.PostedCount() == 0)
        h->Key('E');
      auto* dialog = dynamic_cast<TSLGDialog*>(Current());
      if (dialog && dialog->State == 2 && h->window.PostedCount() == 0) {
        // a line-up the caller waits for is left to the caller
        if (dynamic_cast<TSelectButaiDlgMode*>(dialog) && !done()) FillLineUp(dialog);
        h->Key(vk::Space);
      }
    }
    return done();
  }
  bool Idle() const { return Slg() && Slg()->ModeState == 99 && Current() == Slg() && h->window.PostedCount() == 0; }
  // One frame of the current mode alone, without handling posted messages.
  void Frame() { h->form->FrameTick(h->form.get(), 16); }
  void DropPosted() {
    h->window.DropPostedMessages([](const TPostedMessage&) { return true; });
  }
};

// Caps Lock on: reports and battles close by themselves.
struct CapsLockOn {
  SDL_Keymod keep = SDL_GetModState();
  CapsLockOn() { SDL_SetModState(static_cast<SDL_Keymod>(keep | KMOD_CAPS)); }
  ~CapsLockOn() { SDL_SetModState(keep); }
};
