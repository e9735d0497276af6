/*
 * Moves a whole game between the running state and a file, with TSavedGame as the copy in between.
 * Saving captures the global records and the two object lists, then encodes them. Loading checks
 * the file's size against its counts, decodes it, checks the values, and only then overwrites the
 * running game. One set of Sync functions serves both directions, so writing and reading share a
 * single layout. The file's name, its thumbnail and the header shown for it are made here too.
 */
#include "rules/save/SaveFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "framework/DebugLog.h"
#include "framework/StgLoaders.h"
#include "platform/Files.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/phases/Phases.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t SaveFormatId[3] = {2, 0, 1};
// Where GameState's troop and installation counts lie in the file.
constexpr std::size_t kTroopCountAt = kSaveHeaderSize + offsetof(TGameState, TroopCount);
// Both offsets hold only while Sync writes the header first and GameState straight after it. The
// troop count then lies 240 bytes past the header and the installation count 244.
constexpr std::size_t kInstCountAt = kSaveHeaderSize + offsetof(TGameState, InstCount);

// Little-endian on any machine. The bytes are joined unsigned, so a high top byte does not shift
// into a sign bit; four bytes of 0xFF read as -1, which SizeFitsCounts refuses as a count.
int32_t ReadI32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void Sync(TSerializer& s, SaveHeader& h) {
  s.Sync(h.Summary);
  s.Sync(h.SavedAt);
  s.Reserved(h.Reserved70);
  s.Sync(h.FormatId);
  s.Reserved(h.Reserved84);
}

// The order of these calls is the file format. No count stands before the installations or the
// troops, so when reading, both vectors must already have their final size.
void Sync(TSerializer& s, TSavedGame& g) {
  Sync(s, g.Header);
  Sync(s, g.State);
  Sync(s, g.Scene);
  s.Sync(g.Vars);
  for (AreaRow& r : g.Areas) s.Raw(r);
  for (CampRow& r : g.Camps) s.Raw(r);
  for (ArmsRow& r : g.Arms) s.Raw(r);
  for (InstRow& r : g.Insts) s.Raw(r);
  for (TButaiRecord& r : g.Troops) s.Raw(r);
  s.Sync(g.IfResults);
  s.Sync(g.IfLinks);
}

std::string SaveFilePath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Save/Tavrin%03d.sav", number);
  return name;
}

std::string ThumbnailPath(std::string_view savePath) {
  std::size_t dot = savePath.rfind('.');
  std::size_t slash = savePath.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/save" becomes "a.b/save.jpg", while
  // "Save/Tavrin007.sav" becomes "Save/Tavrin007.jpg".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) dot = savePath.size();
  return std::string(savePath.substr(0, dot)) + ".jpg";
}

int FirstFreeSaveNumber() {
  std::error_code ec;
  for (int n = 0; n < kSaveNumbers; ++n)
    if (!fs::exists(SaveFilePath(n), ec)) return n;
  // Every number is taken; callers must test for this before building a path from the result.
  return -1;
}

std::string SaveSummary() {
  const int32_t camp = GameVars[gv::kPlayerCamp];
  std::string side = camp >= 0 && camp < kCampCapacity ? CampData[camp].Name.Str() : std::string();
  // Two full-width spaces, 4 bytes in Shift-JIS, so a name of three such characters is filled up
  // to exactly 10 bytes.
  side += u8"　　"_sj;
  // "%.10s", but never through the middle of a character
  side.resize(SjisCutPoint(side, 10));
  const TTurnDate d = TurnDate(GameVars[gv::kTurn]);
  char num[16];
  std::string date;
  std::snprintf(num, sizeof num, "%2d", d.Year);
  date += num + u8"年"_sj;
  std::snprintf(num, sizeof num, "%2d", d.Month);
  date += num + u8"月"_sj;
  date += d.FirstHalf ? u8"上旬　"_sj : u8"下旬　"_sj;
  date += u8"　"_sj;
  std::string phaseWord;
  switch (GameVars[gv::kHook]) {
    case hook::kPrepare:
      phaseWord = u8"軍備"_sj;
      break;
    case hook::kCommand:
      phaseWord = u8"作戦"_sj;
      break;
    default:
      phaseWord.assign(17, ' ');
      break;
  }
  std::string summary = side + "," + date + "," + phaseWord;
  // A 10-byte side, an 18-byte date and two commas make 30 bytes. A phase word of 4 bytes gives
  // 34, while the 17 blanks are cut so that the whole is 36.
  summary.resize(SjisCutPoint(summary, 36));
  return summary;
}

std::string SavedAtText(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::function<std::tm()> SaveClock = [] {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
};

SaveHeader MakeSaveHeader(const std::tm& when) {
  // Starts zeroed, which also clears the reserved bytes. The summary comes from the current
  // GameVars, so the header has to be made while the game to be saved is still the running one.
  SaveHeader h{};
  h.Summary.Assign(SaveSummary());
  h.SavedAt.Assign(SavedAtText(when));
  std::memcpy(h.FormatId, SaveFormatId, sizeof h.FormatId);
  return h;
}

std::unique_ptr<TSavedGame> CaptureSavedGame(TSLGState& mode, const SaveHeader& header) {
  // The counts must be set before GameState is copied below, because a reader works out the file's
  // size from them.
  GameState.TroopCount = mode.ButaiList.Count();
  GameState.InstCount = mode.InstList.Count();
  auto g = std::make_unique<TSavedGame>();
  g->Header = header;
  g->State = GameState;
  g->Scene = AdvScene;
  std::memcpy(g->Vars, GameVars, sizeof g->Vars);
  std::memcpy(g->Areas, AreaData, sizeof g->Areas);
  std::memcpy(g->Camps, CampData, sizeof g->Camps);
  std::memcpy(g->Arms, ArmsData, sizeof g->Arms);
  g->Insts.reserve(static_cast<std::size_t>(mode.InstList.Count()));
  for (const TInst* inst : mode.InstList) g->Insts.push_back(inst->Info);
  g->Troops.reserve(static_cast<std::size_t>(mode.ButaiList.Count()));
  for (const TButai* b : mode.ButaiList) {
    g->Troops.push_back(b->Rec);
    // The troops are stored in the order of the main list, so the place within the installation is
    // noted apart: 1 for the first, 0 for a troop without an installation. Only the copy gets it;
    // RestoreStationOrder uses it when the game is linked again.
    g->Troops.back().StationOrder = b->Inst ? b->Inst->Butai.IndexOf(b) + 1 : 0;
  }
  std::memcpy(g->IfResults, IfResults, sizeof g->IfResults);
  std::memcpy(g->IfLinks, IfLinks, sizeof g->IfLinks);
  return g;
}

std::vector<uint8_t> EncodeSavedGame(TSavedGame& game) {
  std::vector<uint8_t> out;
  out.reserve(kSaveFixedSize + kSaveInstSize * game.Insts.size() + kSaveTroopSize * game.Troops.size());
  TSerializer s(out);
  Sync(s, game);
  return out;
}

namespace {

// The size the counts of GameState give the file, checked against the running
// game's installations and the records a game can hold; `state` is the file's
// start, at least up to the end of GameState when the file is not too short.
bool SizeFitsCounts(const uint8_t* state, uint64_t size, int instCount, std::string& why) {
  // Must come first: a shorter file may not reach as far as the two counts read next.
  if (size < kSaveFixedSize) {
    why = "file of " + std::to_string(size) + " bytes is shorter than a saved game";
    return false;
  }
  const int32_t n = ReadI32(state + kInstCountAt), m = ReadI32(state + kTroopCountAt);
  // ApplySavedGame walks the running game's installations and takes one record for each, so the
  // numbers must agree. A negative instCount skips that comparison.
  if (n < 0 || n > kSaveMaxInsts || (instCount >= 0 && n != instCount)) {
    why = "file holds " + std::to_string(n) + " installations, the game " + std::to_string(instCount);
    return false;
  }
  if (m < 0 || m > kSaveMaxTroops) {
    why = "troop count " + std::to_string(m);
    return false;
  }
  // in 64 bits: absurd counts cannot wrap round to the file's size
  const uint64_t want = kSaveFixedSize + uint64_t(kSaveInstSize) * uint64_t(n) + uint64_t(kSaveTroopSize) * uint64_t(m);
  if (want != size) {
    why = "file of " + std::to_string(size) + " bytes, its counts give " + std::to_string(want);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TSavedGame> DecodeSavedGame(const uint8_t* data, std::size_t size, int instCount, std::string& why) {
  if (!SizeFitsCounts(data, size, instCount, why)) return nullptr;
  const int32_t n = ReadI32(data + kInstCountAt), m = ReadI32(data + kTroopCountAt);
  auto g = std::make_unique<TSavedGame>();
  // Sized before Sync, which fills the elements that are there and adds none.
  g->Insts.resize(static_cast<std::size_t>(n));
  g->Troops.resize(static_cast<std::size_t>(m));
  TSerializer s(data, size);
  Sync(s, *g);
  if (!s.Ok() || s.Remaining() != 0) {
    why = "file does not end where its blocks do";
    return nullptr;
  }
  return g;
}

std::unique_ptr<TSavedGame> ReadSavedGame(const std::string& path, int instCount, std::string& why) {
  // the counts first: a file of another size is refused before it is read
  uint8_t start[kSaveHeaderSize + sizeof(TGameState)] = {};
  std::error_code ec;
  const uint64_t size = fs::file_size(path, ec);
  std::ifstream f(path, std::ios::binary);
  // The error code is tested before the size, which means nothing after a failure. A file too
  // short for the buffer is not read at all; SizeFitsCounts refuses it by its size alone.
  if (ec || !f || (size >= sizeof start && !f.read(reinterpret_cast<char*>(start), sizeof start))) {
    why = "cannot read the file";
    return nullptr;
  }
  if (!SizeFitsCounts(start, size, instCount, why)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, static_cast<std::size_t>(size))) {
    why = "cannot read the file";
    return nullptr;
  }
  // Checks the size again, this time of the bytes really read, in case the file changed after it
  // was measured.
  return DecodeSavedGame(bytes.data(), bytes.size(), instCount, why);
}

bool SavedGameFits(const TSavedGame& game, const TSLGState* mode, std::string& why) {
  const int32_t camp = game.Vars[gv::kPlayerCamp], phaseHook = game.Vars[gv::kHook];
  // With a running game the camp must really exist in it; without one, only the table's capacity
  // can be checked.
  const bool campKnown = mode ? camp >= 0 && camp < CampCount && mode->Camps[static_cast<std::size_t>(camp)]
                              : camp >= 0 && camp < kCampCapacity;
  if (!campKnown) {
    why = "player camp " + std::to_string(camp);
    return false;
  }
  // Only the two phases that SaveSummary has a word for can be loaded.
  if (phaseHook != hook::kPrepare && phaseHook != hook::kCommand) {
    why = "saved in phase " + std::to_string(phaseHook);
    return false;
  }
  return SavedRecordsInRange(game, mode, why);
}

bool WriteThumbnail(const std::string& savePath, const TBitmap& picture) {
  // An empty picture or a failed encoding returns false and writes no file.
  if (picture.Width() <= 0 || picture.Height() <= 0) return false;
  std::vector<uint8_t> jpeg = EncodeJpeg(picture, kThumbnailQuality);
  return !jpeg.empty() && WriteFileAtomic(ThumbnailPath(savePath), jpeg.data(), jpeg.size());
}

// Needs an emptied troop list and as many installation records as the game has installations;
// LoadSaveFile sees to both. Rows are overwritten in place, so pointers to them stay good, but the
// areas' owners and slots are not renewed here. RelinkObjects does that from the rows.
void ApplySavedGame(const TSavedGame& g, TSLGState& mode) {
  GameState = g.State;
  AdvScene = g.Scene;
  std::memcpy(GameVars, g.Vars, sizeof g.Vars);
  std::memcpy(AreaData, g.Areas, sizeof g.Areas);
  std::memcpy(CampData, g.Camps, sizeof g.Camps);
  std::memcpy(ArmsData, g.Arms, sizeof g.Arms);
  std::size_t i = 0;
  for (TInst* inst : mode.InstList) inst->Info = g.Insts[i++];
  for (const TButaiRecord& r : g.Troops) {
    TButai* b = mode.RestoreButai(r);
    // a plane troop is linked through its carrier; its record keeps the place
    // it was saved with, so that a game saved again gives the same file
    if (b && b->Carrier) {
      b->Rec.AreaName = r.AreaName;
      b->Rec.SlotIndex = r.SlotIndex;
    }
  }
  std::memcpy(IfResults, g.IfResults, sizeof g.IfResults);
  std::memcpy(IfLinks, g.IfLinks, sizeof g.IfLinks);
  // the adventure mode goes on at the line it stopped on
  --GameState.ScriptPC;
}

// All checks come before the first change, so a refused file leaves the running game as it was.
// The reason goes to the log and, if whyOut is given, to the caller; on success whyOut is not
// written.
bool LoadSaveFile(const std::string& FileName, TSLGState* Mode, std::string* whyOut) {
  std::string why;
  std::unique_ptr<TSavedGame> game;
  if (Mode) {
    game = ReadSavedGame(FileName, Mode->InstList.Count(), why);
    if (game && !SavedGameFits(*game, Mode, why)) game.reset();
  } else {
    why = "no game to load into";
  }
  if (!game) {
    DebugLog("Err:Saved game refused: " + FileName + ": " + why);
    if (whyOut) *whyOut = why;
    return false;
  }
  // every troop goes, last first, each leaving its installation; then no
  // installation keeps a stray entry
  while (!Mode->ButaiList.Empty()) Mode->RemoveButai(Mode->ButaiList.Last());
  for (int a = 0; a < AreaCount; ++a)
    if (TArea* area = Mode->AreaAt(a))
      for (TInst* inst : area->Slots)
        if (inst) inst->Butai.Clear();
  ApplySavedGame(*game, *Mode);
  return true;
}

bool ReadSaveHeader(const fs::path& path, SaveHeader& header) {
  std::ifstream f(path, std::ios::binary);
  uint8_t bytes[kSaveHeaderSize];
  // Fails for a file shorter than the header. Nothing behind the header is looked at, so true does
  // not mean that the game can be loaded.
  if (!f.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return false;
  TSerializer s(bytes, sizeof bytes);
  Sync(s, header);
  return s.Ok();
}
