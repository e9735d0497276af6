/*
 * Holds the storage of the records that scripts share with the rest of the game, and the code that
 * saves and resets them.
 */
#include "rules/records/ScriptRecords.h"

#include <algorithm>

int32_t GameVars[kGameVarCount] = {};
TGameState GameState = {};
TAdvScene AdvScene = {};
uint8_t IfResults[kScriptLineCount] = {};
int32_t IfLinks[kScriptLineCount] = {};

TFixedString<64> ScriptFile = {};
TFixedString<64> SerifFile = {};
TFixedString<64> StartLabel = {};
int32_t LoadedFromSave = 0;
std::string LoadFileName;
uint8_t SaveMode = 0;

uint8_t SkipScene = 0;
uint8_t CtrlSkip = 0;
int32_t ClickCount = 0;
uint8_t BacklogMode = 0;
uint8_t DebugHideMessages = 0;
uint8_t DebugEnemyWipe = 0;
TMsgCursor MsgCursor = {};

// Runs in the struct's own order, reserved bytes included, so that each field lies in the block at
// its struct offset. SaveFile.cpp relies on this to find the troop and installation counts before
// anything is decoded.
void Sync(TSerializer& s, TGameState& g) {
  s.Sync(g.ScriptPC);
  s.Sync(g.SerifIndex);
  s.Reserved(g.Reserved8);
  s.Sync(g.AddedScripts);
  s.Sync(g.SerifFile);
  s.Reserved(g.Reserved225);
  s.Sync(g.SwitchValue);
  s.Reserved(g.Reserved232);
  s.Sync(g.TroopCount);
  s.Sync(g.InstCount);
  s.Sync(g.ColdWaveTurns);
  s.Sync(g.NextTroopSerial);
  s.Reserved(g.Reserved256);
}

void Sync(TSerializer& s, TAdvScene& a) {
  s.Sync(a.Background);
  s.Sync(a.Standing);
  s.Reserved(a.Reserved16);
  s.Sync(a.StandingXY);
  s.Reserved(a.Reserved36);
  s.Sync(a.Bgm);
  s.Reserved(a.Reserved46);
}

void ResetSceneRecords() {
  GameState.ScriptPC = 0;
  GameState.SerifIndex = 0;
  AdvScene.Background = 0;
  AdvScene.Standing[0] = AdvScene.Standing[1] = kNoStanding;
  AdvScene.Bgm = 0;
}

void ResetRecordsForNewGame() {
  // Variables 1280 to 1299 are left out and keep their values through a new game.
  std::fill(GameVars, GameVars + kNewGameClearedVars, 0);
  ResetSceneRecords();
  GameState.NextTroopSerial = 0;
  // a cold wave of the last game must not blow into this one
  GameState.ColdWaveTurns = 0;
}

void ClearAddedScripts() {
  for (auto& name : GameState.AddedScripts) name.Clear();
}
