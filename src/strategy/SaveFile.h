#pragma once
// The saved-game file.
#include <string>

class TSLGMode;

// Reads the saved records of FileName into the game and re-creates its
// installations and troops; false when the file cannot be read.
bool LoadSaveFile(const std::string& FileName, TSLGMode* Mode);
