#pragma once
// The records that scripts share with the rest of the game and that saved games hold whole.
#include <cstdint>

constexpr int kGameVarCount = 1300;
// Integer game variables that scripts address by number; the strategy game
// keeps its interface values here too.
extern int32_t GameVars[kGameVarCount];
