#pragma once
// The main form on the sample archives in a fresh folder, counting the music
// and sound effects it is asked for, with clicks made as the player makes them.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ConfigFile.h"
#include "framework/FormHarness.h"
#include "framework/ModeSprite.h"
#include "framework/ScopedTempDir.h"

struct TCountingForm : TMainForm {
  using TMainForm::TMainForm;
  std::vector<int> bgm, se;
  void PlayBGM(int n) override {
    bgm.push_back(n);
    TMainForm::PlayBGM(n);
  }
  void PlaySE(int n) override {
    se.push_back(n);
    TMainForm::PlaySE(n);
  }
};

struct FrontGame {
  ScopedTempDir temp;
  std::unique_ptr<BasicFormHarness<TCountingForm>> h;

  FrontGame() {
    std::filesystem::path game = std::filesystem::path(TAVRIN_BINARY_DIR) / "game";
    for (const char* f : {"Graph_QV.nsr", "Sound_QV.nsr", "Text_QV.nsr"}) std::filesystem::create_symlink(game / f, f);
    h = std::make_unique<BasicFormHarness<TCountingForm>>(std::vector<std::string>{}, false);
  }
  TCountingForm& form() { return *h->form; }
  // Visual effects on, so that fades take their time.
  void EffectsOn() {
    ConfigData.Effects = 1;
    h->form->ApplyConfig();
  }
  TMode* Current() { return h->form->Current; }
  // Passes of the message loop (each a frame of `ms`) until `done`.
  bool Until(const std::function<bool()>& done, int limit = 3000, uint32_t ms = 16) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h->clock.Advance(ms);
      h->form->ProcessOne();
    }
    return done();
  }
  void Frames(int n) { h->Frames(n); }
  void Move(int x, int y) {
    h->Mouse(TInputEvent::MouseMove, x, y);
    h->Frames(1);  // the hover follows at the frame
  }
  void Click(int x, int y, TMouseButton b = mbLeft) {
    Move(x, y);
    h->Mouse(TInputEvent::MouseDown, x, y, b);
    h->Mouse(TInputEvent::MouseUp, x, y, b);
    h->Frames(1);
  }
  // The middle of a sprite.
  void Click(const TModeSprite* s, TMouseButton b = mbLeft) {
    Click(s->X + s->Image->Width() / 2, s->Y + s->Image->Height() / 2, b);
  }
  void RightClick(int x = 400, int y = 20) { Click(x, y, mbRight); }
};
