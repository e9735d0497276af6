#include "adventure/ScriptRecords.h"

int32_t GameVars[kGameVarCount] = {};
