#pragma once
// What the scene and flow commands share: reading their numbers, the picture
// names they build and the screenshot files of the save folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A script number, or `Def` when the token is empty or no number.
int32_t ScriptNumber(std::string_view Token, int32_t Def);
bool IsScriptNumber(std::string_view Token);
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
