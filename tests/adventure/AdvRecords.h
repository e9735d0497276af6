#pragma once
// The shared script records as a new game leaves them, and the main script's
// names: each adventure test starts from these.
#include <cstring>

#include "framework/ConfigFile.h"
#include "framework/Globals.h"
#include "rules/records/ScriptRecords.h"

inline void ResetAdventureRecords() {
  std::memset(GameVars, 0, sizeof GameVars);
  GameState = {};
  AdvScene = {};
  LoadedFromSave = 0;
  CtrlSkip = 0;
  ClickCount = 0;
  SkipScene = 0;
  SkipEffects = 0;
  BacklogMode = 0;
  MsgCursor = {};
  VisitedLabels.Clear();
  ScriptFile = "mainscr.txt";
  SerifFile = "mainsrf.txt";
  StartLabel = "";
}
