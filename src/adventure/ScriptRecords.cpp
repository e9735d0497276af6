#include "adventure/ScriptRecords.h"

int32_t GameVars[kGameVarCount] = {};
TGameState GameState = {};
TAdvScene AdvScene = {};
int32_t LoadedFromSave = 0;
