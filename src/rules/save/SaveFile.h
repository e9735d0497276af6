#pragma once
// The saved-game file "Save/Tavrin%03d.sav": a 136-byte header, then the
// shared script records and the strategy tables whole, the installation and
// troop records of the running game, and the script's IF data, back to back
// and little-endian. Its thumbnail is the same name with ".jpg".
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FixedString.h"
#include "platform/Serializer.h"
#include "rules/objects/SLGObjects.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"

class TSLGState;
class TBitmap;

constexpr std::size_t kSaveHeaderSize = 136;
// The file without installation and troop records.
constexpr std::size_t kSaveFixedSize = 443264;
constexpr std::size_t kSaveInstSize = sizeof(InstRow);
constexpr std::size_t kSaveTroopSize = sizeof(TButaiRecord);
constexpr int kSaveNumbers = 1000;  // 000 to 999
constexpr int kThumbnailWidth = 130, kThumbnailHeight = 100;
constexpr int kThumbnailQuality = 90;
// The most a thumbnail file may hold: far more than its JPEG.
constexpr std::size_t kThumbnailMaxBytes = std::size_t{1} << 20;
// The most records a saved game may hold: an installation in every slot of
// every area, every installation full, and a plane on every troop.
constexpr int kSaveMaxInsts = kAreaCapacity * kSlotCount;
constexpr int kSaveMaxTroops = 2 * kSaveMaxInsts * kMaxInstCapacity;

struct SaveHeader {
  TFixedString<36> Summary;
  TFixedString<32> SavedAt;
  uint8_t Reserved70[2];
  uint32_t FormatId[3];  // 2, 0, 1; nothing reads them back
  uint8_t Reserved84[52];
};
void Sync(TSerializer& s, SaveHeader& h);

// Everything a saved game holds, in file order. Insts and Troops are sized by
// whoever fills the record before it is synced.
struct TSavedGame {
  SaveHeader Header{};
  TGameState State{};
  TAdvScene Scene{};
  int32_t Vars[kGameVarCount]{};
  AreaRow Areas[kAreaCapacity]{};
  CampRow Camps[kCampCapacity]{};
  ArmsRow Arms[kArmsCapacity]{};
  std::vector<InstRow> Insts;
  std::vector<TButaiRecord> Troops;
  uint8_t IfResults[kScriptLineCount]{};
  int32_t IfLinks[kScriptLineCount]{};
};
void Sync(TSerializer& s, TSavedGame& g);

// "Save/Tavrin007.sav" for 7.
std::string SaveFilePath(int number);
// The same path with ".jpg".
std::string ThumbnailPath(std::string_view savePath);
// The first number whose file does not exist; -1 when all are taken.
int FirstFreeSaveNumber();

// "side,date,phase" of the running game (the player camp's name with two
// full-width blanks cut to 10 bytes, the turn's half-month, the phase word),
// cut to 36 bytes; Shift-JIS.
std::string SaveSummary();
// "2026/12/19 06:05:09".
std::string SavedAtText(const std::tm& when);
// The local time a save is stamped with; tests set their own.
extern std::function<std::tm()> SaveClock;
SaveHeader MakeSaveHeader(const std::tm& when);

// The running game as a saved game: GameState's troop and installation counts
// are set (and stay set); the IF data is the script records' as they stand.
std::unique_ptr<TSavedGame> CaptureSavedGame(TSLGState& mode, const SaveHeader& header);
std::vector<uint8_t> EncodeSavedGame(TSavedGame& game);
// Checks the file before anything is taken from it: its stored installation
// count must be `instCount` (any when negative), its counts within what a game
// can hold, and its size exactly what the two counts give (ReadSavedGame checks
// this before it reads the file). None, with the reason, otherwise.
std::unique_ptr<TSavedGame> DecodeSavedGame(const uint8_t* data, std::size_t size, int instCount, std::string& why);
std::unique_ptr<TSavedGame> ReadSavedGame(const std::string& path, int instCount, std::string& why);
// A game is saved only in a player's phase, by a camp of the table: of the
// running game's camps when `mode` is given, else of the table's capacity; and
// its records hold only what SavedRecordsInRange allows.
bool SavedGameFits(const TSavedGame& game, const TSLGState* mode, std::string& why);
// Every number the game computes with, of the game state, the game variables,
// the saved table rows (those of the running game's tables), installations
// and troops, holds the range the data tables' loader allows, or for a field
// no data file holds the range the game itself produces; every troop's arms
// row is one of the running game's (when `mode` is given; else, as before a
// game has read its tables, of the table's capacity). False with the first
// field out of range.
bool SavedRecordsInRange(const TSavedGame& game, const TSLGState* mode, std::string& why);

// The JPEG thumbnail of a save, 130 by 100 at quality 90.
bool WriteThumbnail(const std::string& savePath, const TBitmap& picture);
// Reads the saved records of FileName into the game and re-creates its
// installations and troops. The file is checked first: refused (false, with a
// debug-log line and `why`) it leaves the running game as it was.
bool LoadSaveFile(const std::string& FileName, TSLGState* Mode, std::string* why = nullptr);
// The records of a checked saved game into the live game; every troop must
// have been removed before.
void ApplySavedGame(const TSavedGame& game, TSLGState& mode);

// The header of a file; false when it is shorter than a header.
bool ReadSaveHeader(const std::filesystem::path& path, SaveHeader& header);
