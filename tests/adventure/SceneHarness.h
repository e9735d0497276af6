#pragma once
// The adventure mode on a main form without a window, on a test clock, with
// loose pictures in a fresh folder: a script line runs frame by frame and the
// screen is painted as the game paints it (only when dirty or animating).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AdvRecords.h"
#include "adventure/AdvMode.h"
#include "framework/ABitmap.h"
#include "framework/CGList.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/ScopedTempDir.h"
#include "platform/ImageWrite.h"
#include "platform/Input.h"
#include "platform/Tick.h"
#include "rules/records/ScriptRecords.h"

// The sounds a script asked for.
struct SoundForm : TMainFormBase {
  struct Call {
    std::string what;
    int number;
    bool loop;
  };
  std::vector<Call> calls;
  SoundForm() : TMainFormBase(nullptr) {}
  void ProcessMessages() override {}
  void ForgetSlgMode(TMode*) override {}
  void PlaySE(int n, bool loop) override { calls.push_back({"se", n, loop}); }
  void PlayBGMEx(int n, bool loop) override { calls.push_back({"bgm", n, loop}); }
  void PlayVoice(const std::string& name, bool loop) override { calls.push_back({"voice:" + name, 0, loop}); }
};

struct SceneHarness : ::testing::Test {
  ScopedTempDir temp;
  TTestClock clock{5000};
  std::unique_ptr<SoundForm> form = std::make_unique<SoundForm>();
  TAdvMode* adv = nullptr;

  void SetUp() override {
    ResetAdventureRecords();
    ResetConfig();
    CgCount = 0;
    ClearDebugLog();
    for (const char* d : {"text", "graph", "Save"}) std::filesystem::create_directory(d);
    WriteText("mainsrf.txt", "-1\t\t\t\t\n");
  }
  void TearDown() override {
    SkipScene = 0;
    SkipEffects = 0;
  }

  static void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(std::filesystem::path("text") / name, std::ios::binary) << text;
  }
  static TABitmap Plain(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    TABitmap pic(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pic.Row32(y)[x] = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    return pic;
  }
  static void WritePicture(const std::string& name, const TBitmap& pic) {
    std::filesystem::path p = std::filesystem::path("graph") / name;
    WriteBytes(p, name.ends_with(".bmp") ? EncodeBmp(pic) : EncodeJpeg(pic, 95));
  }

  // The mode running `script` (then RETURN2TITLE), stepped until the first
  // command has run its first step.
  void Start(const std::string& script) {
    WriteText("mainscr.txt", script + "\nRETURN2TITLE\n");
    adv = new TAdvMode(form->RootMode);
    for (int i = 0; i < 10 && !Running(); ++i) Frame(0);
  }
  TYcriptOperation* Op() const { return adv->Engine->CurrentOp; }
  bool Running() const { return Op() && Op()->StepNo != -1; }
  // One frame `ms` after the last one.
  void Frame(uint32_t ms = 16) {
    clock.Advance(ms);
    form->FrameTick(form.get(), static_cast<int>(ms));
  }
  // Frames of 16 ms while the command runs; the milliseconds it took.
  uint32_t RunToEnd(uint32_t limit = 20000) {
    uint32_t start = clock.Now();
    while (Running() && clock.Now() - start < limit) Frame();
    return clock.Now() - start;
  }
  TABitmap& ScreenBuffer() { return form->Screen.Buffer; }
  TColor ScreenAt(int x, int y) { return ScreenBuffer().GetPixelColor(x, y); }
  static int LogCount(const std::string& needle) {
    int n = 0;
    for (const std::string& line : DebugLogLines()) n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }
};

// Colours compared loosely: the pictures went through JPEG.
inline bool Near(TColor a, TColor b, int tol = 12) {
  auto ch = [](TColor c, int s) { return static_cast<int>((c >> s) & 0xFF); };
  for (int s : {0, 8, 16})
    if (std::abs(ch(a, s) - ch(b, s)) > tol) return false;
  return true;
}
