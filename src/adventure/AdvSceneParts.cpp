#include "adventure/AdvSceneParts.h"

#include <algorithm>

#include "framework/CGList.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "platform/Files.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

int32_t ScriptNumber(std::string_view Token, int32_t Def) { return StrToIntDef(Token, Def); }

int32_t ScriptDuration(std::string_view Token, int32_t Def, bool Log) {
  const int32_t ms = ScriptNumber(Token, Def);
  if (ms <= kMaxScriptDurationMs) return ms;
  if (Log) DebugLog("Err:Duration " + std::to_string(ms) + " ms cut to " + std::to_string(kMaxScriptDurationMs));
  return kMaxScriptDurationMs;
}

bool IsScriptNumber(std::string_view Token) {
  // a word gives each default back; a number gives itself twice
  return StrToIntDef(Token, 0) == StrToIntDef(Token, 1);
}

int32_t ScriptCoord(const TYcriptLine& Line, int i, int32_t Def) {
  const int32_t v = ScriptNumber(Line.Token(i), Def);
  const int32_t held = std::clamp(v, -kScriptCoordLimit, kScriptCoordLimit);
  if (held != v)
    DebugLog("Err:Position " + IntToStr(v) + " held to " + IntToStr(held) + " @ " + std::string(Line.Token(0)));
  return held;
}

std::string BackgroundPicture(int32_t Number) { return "pic" + Format("%0.5d", {int64_t{Number}}) + ".jpg"; }

std::string StandingPicture(int32_t Number) { return "std" + Format("%0.5d", {int64_t{Number}}) + ".jpg"; }

// Works on the text and keeps its last five characters: "12" gives std00012.jpg, "123456" gives
// std23456.jpg.
std::string StandingPicture(std::string_view Token) {
  std::string padded = "00000" + std::string(Token);
  return "std" + padded.substr(padded.size() - 5) + ".jpg";
}

// The name comes from a script, so the finished file name is checked before it is joined to the
// save folder.
std::optional<std::filesystem::path> ScreenshotFile(std::string_view Name) {
  std::string file = "SSS" + std::string(Name) + ".jpg";
  if (!IsBareName(file)) {
    DebugLog("Err:Screenshot name \"" + std::string(Name) + "\" is not a plain name; refused");
    return std::nullopt;
  }
  return FolderPath("Save\\") / SjisToUtf8(file);
}

// Searches the first Cells columns of each gallery row and marks every match, so a picture listed
// twice is unlocked twice. The settings are saved only if a cell matched.
void UnlockBackground(int32_t Number, int Cells) {
  if (Number >= 1 && Number <= 36) GameVars[1009] = Number;
  bool found = false;
  const int rows = std::clamp(CgCount, 0, kCgRows);
  const int cells = std::clamp(Cells, 0, kCgPictures);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cells; ++c) {
      const std::string& cell = CgList[r].Pictures[c];
      // a cell that is no number matches no background
      if (!IsScriptNumber(cell) || ScriptNumber(cell, 0) != Number) continue;
      CgSeenFlags[r][c] = Number;
      found = true;
    }
  if (found) SaveConfig();
}
