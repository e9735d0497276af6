#include "strategy/SaveGame.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "adventure/AdvMode.h"
#include "adventure/Ycript.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "platform/Files.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/SLGMode.h"

namespace fs = std::filesystem;

std::unique_ptr<TSavedGame> CaptureSavedGame(TSLGState& mode, const TYcript* engine, const SaveHeader& header) {
  if (engine) {
    const std::size_t n = std::min<std::size_t>(engine->Records.size(), kScriptLineCount);
    for (std::size_t i = 0; i < n; ++i) {
      IfResults[i] = engine->Records[i].IfResult;
      IfLinks[i] = engine->Records[i].IfLink;
    }
  }
  return CaptureSavedGame(mode, header);
}

bool WriteSaveFile(const std::string& path, TSLGMode* mode) {
  if (!mode) return false;
  // until the loaded game's script has run again, its IF data is the file's,
  // not that of the freshly prepared lines
  const TYcript* engine = mode->AdvChild && !LoadedFromSave ? mode->AdvChild->Engine.get() : nullptr;
  auto game = CaptureSavedGame(*mode, engine, MakeSaveHeader(SaveClock()));
  std::vector<uint8_t> bytes = EncodeSavedGame(*game);
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) {
    DebugLog("Err:Cannot write " + path);
    return false;
  }
  // the game is saved whatever its thumbnail does; an older game's picture
  // does not stay beside it
  if (SaveThumbnail && !WriteThumbnail(path, *SaveThumbnail)) {
    const std::string thumbnail = ThumbnailPath(path);
    std::error_code ec;
    if (fs::is_regular_file(thumbnail, ec)) fs::remove(thumbnail, ec);
    DebugLog("Err:Cannot write " + thumbnail + "; the game is saved without its thumbnail");
  }
  return true;
}
