// Until the saved-game file exists nothing is read: the records stay as they are.
#include "strategy/SaveFile.h"

bool LoadSaveFile(const std::string&, TSLGMode*) { return true; }
