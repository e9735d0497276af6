#pragma once
// The records that scripts share with the rest of the game. GameVars, GameState,
// AdvScene, IfResults and IfLinks go whole into saved games, so their layouts
// are file formats: the structs mirror them (offsets pinned below) and the Sync
// functions write them field by field, little-endian. Everything here is zero
// at start-up. SkipEffects lives with the framework's globals and VisitedLabels
// with the configuration file, which own them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FixedString.h"
#include "platform/Serializer.h"

constexpr int kGameVarCount = 1300;
// The new-game reset clears the variables below this index.
constexpr int kNewGameClearedVars = 1280;
// Script lines that the IF data of a saved game covers.
constexpr int kScriptLineCount = 13000;
constexpr int kAddedScriptSlots = 8;
// AdvScene.Standing of an empty slot.
constexpr int32_t kNoStanding = 65535;

// Integer game variables that scripts address by number; the strategy game
// keeps its interface values here too.
extern int32_t GameVars[kGameVarCount];

// Script position, included scripts and the strategy counters (1280 bytes).
struct TGameState {
  int32_t ScriptPC;
  int32_t SerifIndex;
  uint8_t Reserved8[64];
  // the scripts included with ADD since the main script was last loaded
  TFixedString<16> AddedScripts[kAddedScriptSlots];
  // chosen by LOADSERIF; empty until then
  TFixedString<16> SerifFile;
  uint8_t Reserved225[3];
  int32_t SwitchValue;
  uint8_t Reserved232[8];
  // set by the save writer
  int32_t TroopCount;
  int32_t InstCount;
  int32_t ColdWaveTurns;
  int32_t NextTroopSerial;
  uint8_t Reserved256[1024];
};

// What the adventure scene shows (48 bytes); slot k of the three standing
// pictures is 0 to 2 here.
struct TAdvScene {
  int32_t Background;
  int32_t Standing[3];
  uint8_t Reserved16[8];
  int16_t StandingXY[3][2];
  uint8_t Reserved36[8];
  uint16_t Bgm;
  uint8_t Reserved46[2];

  int16_t StandingX(int k) const { return StandingXY[k][0]; }
  int16_t StandingY(int k) const { return StandingXY[k][1]; }
  // A script's integers keep their low 16 bits, read back signed, so negative
  // positions survive.
  void SetStandingXY(int k, int32_t x, int32_t y) {
    StandingXY[k][0] = static_cast<int16_t>(x);
    StandingXY[k][1] = static_cast<int16_t>(y);
  }
};

static_assert(sizeof(TGameState) == 1280);
static_assert(offsetof(TGameState, SerifIndex) == 4 && offsetof(TGameState, AddedScripts) == 72 &&
              offsetof(TGameState, SerifFile) == 208 && offsetof(TGameState, SwitchValue) == 228 &&
              offsetof(TGameState, TroopCount) == 240 && offsetof(TGameState, InstCount) == 244 &&
              offsetof(TGameState, ColdWaveTurns) == 248 && offsetof(TGameState, NextTroopSerial) == 252 &&
              offsetof(TGameState, Reserved256) == 256);
static_assert(sizeof(TAdvScene) == 48);
static_assert(offsetof(TAdvScene, Standing) == 4 && offsetof(TAdvScene, StandingXY) == 24 &&
              offsetof(TAdvScene, Bgm) == 44);

void Sync(TSerializer& s, TGameState& g);
void Sync(TSerializer& s, TAdvScene& a);

extern TGameState GameState;
extern TAdvScene AdvScene;
// The IF result and IF link of every script line, carried through saved games
// (GameVars, IfResults and IfLinks are plain arrays: TSerializer::Sync takes them whole).
extern uint8_t IfResults[kScriptLineCount];
extern int32_t IfLinks[kScriptLineCount];

// The new-game reset: GameVars below kNewGameClearedVars, the script and serif
// positions, the troop serial, the cold wave and the scene (ResetSceneRecords).
void ResetRecordsForNewGame();
// The adventure's reset: the script and serif positions, no background, standing
// pictures 1 and 2 empty, no music; standing picture 3 keeps its number.
void ResetSceneRecords();
void ClearAddedScripts();

// The script, dialogue file and start label that the next adventure mode runs.
extern TFixedString<64> ScriptFile;
extern TFixedString<64> SerifFile;
extern TFixedString<64> StartLabel;

// Non-zero from the choice of a saved game until the next script command
// finishes; the load screen stores its choice + 1.
extern int32_t LoadedFromSave;
// The saved game that the load screen chose.
extern std::string LoadFileName;
// What the save and load screen is: 1 save, 0 load.
extern uint8_t SaveMode;

// 1 while a scene seen before is being skipped.
extern uint8_t SkipScene;
// 1 while the player skips messages.
extern uint8_t CtrlSkip;
// Clicks counted for the message being shown.
extern int32_t ClickCount;
// 1 while the message window shows an older message from the backlog.
extern uint8_t BacklogMode;
// Set from the debug window: serif messages finish at once.
extern uint8_t DebugHideMessages;
// Set from the debug window: the enemy of a shown battle starts at strength 0.
extern uint8_t DebugEnemyWipe;

// The message-text renderer's pen.
struct TMsgCursor {
  int32_t CharIndex;
  int32_t X;
  int32_t Y;
  int32_t LineHeight;
  TFixedString<64> RubyText;
  int32_t RubyX;
  uint8_t RubyPending;
  // 1: the next message is written over the text already in the frame
  uint8_t KeepFrame;
};
extern TMsgCursor MsgCursor;
