#pragma once
// An adventure mode under a plain parent mode, without a window, in a fresh
// folder whose text folder holds the test's script and serif file; the
// records the message commands read start clear.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AdvRecords.h"
#include "adventure/AdvMode.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/ScopedTempDir.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

struct MsgFixture : ::testing::Test {
  ScopedTempDir temp;
  TMode parent{nullptr};
  TAdvMode* adv = nullptr;

  void SetUp() override {
    ResetAdventureRecords();
    ConfigData.TextSpeed = 1;
    ConfigData.Effects = 1;
    ConfigData.VoiceWait = 0;
    ClearDebugLog();
    std::filesystem::create_directory("text");
  }
  void TearDown() override {
    LoadedFromSave = 0;
    CtrlSkip = 0;
    SkipEffects = 0;
  }

  static void Write(const std::string& name, const std::string& utf8) {
    std::ofstream(std::filesystem::path("text") / name, std::ios::binary) << Utf8ToSjis(utf8);
  }
  TAdvMode* Make() { return adv = new TAdvMode(&parent); }
  void Frames(int n) {
    for (int i = 0; i < n && !parent.OwnedModes().empty(); ++i) adv->DoTimer(nullptr, 16);
  }
  TYcriptOperation* Op() const { return adv->Engine->CurrentOp; }
  int Step() const { return Op() ? Op()->StepNo : -2; }
  // Frames until RETURN2TITLE has handed back (the script would run again).
  void FramesUntilStay(int limit = 60) {
    for (int i = 0; i < limit && adv->State != 11; ++i) Frames(1);
  }
  // Frames until the running command is at `step` (at least one); the frames it took.
  int FramesUntilStep(int step, int limit = 500) {
    int n = 0;
    do {
      Frames(1);
      ++n;
    } while (n < limit && Step() != step);
    return n;
  }
  static int LogCount(const std::string& needle) {
    int n = 0;
    for (const std::string& line : DebugLogLines()) n += line.find(needle) != std::string::npos ? 1 : 0;
    return n;
  }
};
