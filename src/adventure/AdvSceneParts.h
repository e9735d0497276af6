#pragma once
// What the scene and flow commands share: reading their numbers, the picture
// names they build and the screenshot files of the save folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "adventure/Ycript.h"

// A script number, or `Def` when the token is empty or no number.
int32_t ScriptNumber(std::string_view Token, int32_t Def);
bool IsScriptNumber(std::string_view Token);
// Screen positions a script may give: far off the screen either way, yet a
// picture's size and a move's distance added to them stay inside 32 bits.
constexpr int32_t kScriptCoordLimit = 1'000'000;
// Token i of Line as a position, `Def` when it is no number; a value past the
// limit is held to it, with a debug-log line naming the command.
int32_t ScriptCoord(const TYcriptLine& Line, int i, int32_t Def);
// A duration in milliseconds from a script, as ScriptNumber, but at most a
// minute (logged when cut and `Log`): no scene stalls on a huge number.
constexpr int32_t kMaxScriptDurationMs = 60000;
int32_t ScriptDuration(std::string_view Token, int32_t Def, bool Log = true);
// "pic" + the number in five digits + ".jpg".
std::string BackgroundPicture(int32_t Number);
// "std" + the token padded with zeros to five characters + ".jpg".
std::string StandingPicture(std::string_view Token);
// "std" + the number in five digits + ".jpg".
std::string StandingPicture(int32_t Number);
// The save folder's "SSS" + Name + ".jpg"; none, with a debug-log line, when
// the script's name is not a plain name.
std::optional<std::filesystem::path> ScreenshotFile(std::string_view Name);
// The most a screenshot file may hold: far more than a JPEG of the screen.
constexpr std::size_t kScreenshotMaxBytes = std::size_t{16} << 20;
// Shows background Number to the gallery: variable 1009 for 1 to 36, and the
// seen mark of every cell among the first `Cells` of a row that holds it
// (the configuration is saved when one is found).
void UnlockBackground(int32_t Number, int Cells);
