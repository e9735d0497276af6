#include "adventure/ScriptRecords.h"

int32_t GameVars[kGameVarCount] = {};

std::string ScriptFile;
std::string SerifFile;
std::string StartLabel;
uint8_t LoadedFromSave = 0;
