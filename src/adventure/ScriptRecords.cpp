/*
 * Defines the shared script records, zero or empty until something fills them.
 */
#include "adventure/ScriptRecords.h"

int32_t GameVars[kGameVarCount] = {};
TGameState GameState = {};
TAdvScene AdvScene = {};

std::string ScriptFile;
std::string SerifFile;
std::string StartLabel;
int32_t LoadedFromSave = 0;
