#pragma once
// The game variables through which the strategy game and the scripts share state.
#include "rules/records/ScriptRecords.h"

namespace gv {
// 0 to 99: owner camp index of area i.
constexpr int kAreaOwner = 0;
constexpr int kAllianceMask = 400;    // + c - 3
constexpr int kSurrenderTurn = 450;   // + c - 3
constexpr int kAreaCountOf = 500;     // + c
constexpr int kSurrendered = 550;     // + c - 3
constexpr int kAirAttacks = 600;      // + i
constexpr int kSurfaceAttacks = 700;  // + i
constexpr int kHostility = 850;       // + c
constexpr int kPlayerCamp = 1000;
constexpr int kTurn = 1001;
constexpr int kHook = 1002;
constexpr int kEndCode = 1005;
constexpr int kHoldPhase = 1007;
constexpr int kCampCountLess2 = 1008;
constexpr int kBattleArea = 1012;
constexpr int kBattleAttacker = 1015;
constexpr int kBattleOwner = 1016;
constexpr int kBattleDomain = 1019;
}  // namespace gv
