// The script engine on any text: filtering, tokenising and running it must
// neither overread nor crash, whatever its blocks, jumps, numbers and bytes.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adventure/VuskYcript.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TVuskYcript* y = [] {
    auto* e = new TVuskYcript;
    // one command that finishes at once, one that waits a step
    e->AddOperation("MSG", [](TObject*, const TYcriptLine&) {}, nullptr);
    e->AddOperation("WAIT", [](TObject*, const TYcriptLine&) {}, nullptr);
    e->OnAdd = [](std::string_view) { return false; };
    return e;
  }();
  TStringList lines;
  std::memset(GameVars, 0, sizeof GameVars);
  GameState = {};
  VisitedLabels.Clear();
  y->Lines = &lines;
  y->CurrentOp = nullptr;
  y->ReturnLine = -1;
  lines.LoadFromBytes(data, size);
  y->PrepareHighSearch();
  // the handlers finish on alternate steps; a looping script stops at the cap
  for (int i = 0; i < 20000 && GameState.ScriptPC < lines.Count(); ++i) {
    y->Step();
    if (y->CurrentOp && (i & 1)) y->CurrentOp->Finish();
  }
  ClearDebugLog();
  return 0;
}
