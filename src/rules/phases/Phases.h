#pragma once
// The turn's phases, the hooks they leave for the scripts, and the calendar.
#include <cstdint>

// Hook numbers the strategy game leaves in GameVars[1002] for the scripts.
namespace hook {
constexpr int32_t kOpening = -1;
constexpr int32_t kTurnStart = 0;
constexpr int32_t kPrepare = 1;
constexpr int32_t kCommand = 3;
constexpr int32_t kFaction = 4;
constexpr int32_t kTurnEnd = 5;
constexpr int32_t kFactionEnd = 6;
constexpr int32_t kHoldPrepare = 10;  // a script stops the flow in the preparation phase
constexpr int32_t kHoldCommand = 12;  // ... in the command phase
constexpr int32_t kBattleEnd = 13;
constexpr int32_t kBattleStart = 14;
}  // namespace hook

// The phases of a turn (PhaseState).
namespace phase {
constexpr int32_t kBeforeFirstTurn = 101;
constexpr int32_t kTurnStart = 1;
constexpr int32_t kInfo = 21;
constexpr int32_t kPrepareEntry = -18;
constexpr int32_t kPrepare = 2;
constexpr int32_t kComProduction = 22;
constexpr int32_t kCommandEntry = -16;
constexpr int32_t kCommand = 4;
constexpr int32_t kComThink = 24;
constexpr int32_t kFactionEntry = -15;
constexpr int32_t kFaction = 5;
constexpr int32_t kAfterFaction = 25;
constexpr int32_t kMove = 7;
constexpr int32_t kTurnEnd = 9;
}  // namespace phase

// The successor of a phase state; states without one stay.
int32_t NextPhaseState(int32_t state);

// Turn t is half a month; turn 1 is the first half of September 1939.
struct TTurnDate {
  int32_t Year, Month;
  bool FirstHalf;  // "上旬", else "下旬"
};
TTurnDate TurnDate(int32_t turn);
