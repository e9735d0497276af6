#pragma once
// Saving the running game of the strategy mode: the script's IF data comes from
// the scene's engine, the thumbnail from the map.
#include <memory>
#include <string>

#include "rules/save/SaveFile.h"

class TSLGMode;
class TYcript;

// As the rules' CaptureSavedGame, with the IF data first taken from the
// engine's lines when there is an engine.
std::unique_ptr<TSavedGame> CaptureSavedGame(TSLGState& mode, const TYcript* engine, const SaveHeader& header);
// Writes the running game of `mode` and its thumbnail (from SaveThumbnail),
// each through a temporary file; false when the game could not be written (an
// earlier file of that name is then left whole). A thumbnail that cannot be
// written is a debug-log line, and the slot is left without one.
bool WriteSaveFile(const std::string& path, TSLGMode* mode);
