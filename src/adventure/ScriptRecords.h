#pragma once
// The records that scripts share with the rest of the game and that saved games hold whole.
#include <cstdint>

constexpr int kGameVarCount = 1300;
// Integer game variables that scripts address by number; the strategy game
// keeps its interface values here too.
extern int32_t GameVars[kGameVarCount];

#include <string>

// The script, dialogue file and start label that the next adventure mode runs (Shift-JIS).
extern std::string ScriptFile;
extern std::string SerifFile;
extern std::string StartLabel;
// Non-zero from the choice of a saved game until the next script command finishes.
extern uint8_t LoadedFromSave;
