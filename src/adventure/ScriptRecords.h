#pragma once
// The records that scripts share with the rest of the game and that saved games hold whole.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kGameVarCount = 1300;
// Integer game variables that scripts address by number; the strategy game
// keeps its interface values here too.
extern int32_t GameVars[kGameVarCount];

#pragma pack(push, 1)
// Script position, included scripts and the strategy counters (1280 bytes).
struct TGameState {
  int32_t ScriptPC;
  int32_t SerifIndex;
  uint8_t Reserved8[64];
  uint8_t AddedScripts[8][17];
  uint8_t SerifFile[17];
  uint8_t Reserved225[3];
  int32_t SwitchValue;
  uint8_t Reserved232[8];
  int32_t TroopCount;
  int32_t InstCount;
  int32_t ColdWaveTurns;
  int32_t NextTroopSerial;
  uint8_t Reserved256[1024];
};
// What the adventure scene shows (48 bytes).
struct TAdvScene {
  int32_t Background;
  int32_t Standing[3];
  uint8_t Reserved16[8];
  int16_t StandingXY[3][2];
  uint8_t Reserved36[8];
  uint16_t Bgm;
  uint8_t Reserved46[2];
};
#pragma pack(pop)
static_assert(sizeof(TGameState) == 1280 && offsetof(TGameState, AddedScripts) == 72);
static_assert(offsetof(TGameState, ColdWaveTurns) == 248 && offsetof(TGameState, NextTroopSerial) == 252);
static_assert(sizeof(TAdvScene) == 48 && offsetof(TAdvScene, Bgm) == 44);

extern TGameState GameState;
extern TAdvScene AdvScene;

// The script, dialogue file and start label that the next adventure mode runs (Shift-JIS).
extern std::string ScriptFile;
extern std::string SerifFile;
extern std::string StartLabel;
// Non-zero from the choice of a saved game until the next script command finishes.
extern int32_t LoadedFromSave;
