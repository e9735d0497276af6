#pragma once
// The player's settings, the gallery's seen marks, the message font and the
// visited script labels, kept in "Save\config.sav":
//   0     ConfigData, 32 x i32
//   128   CgSeenFlags, 40 x 10 x i32
//   1728  EventSeenFlags, 100 x i32
//   2128  MessageFontName, length byte + 32 bytes
//   2161  VisitedLabels, each line ended by CR LF
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"

constexpr int kCgRows = 40;
constexpr int kCgPictures = 10;
constexpr int kEventRows = 100;

struct TConfigData {
  int32_t VoiceOn;
  int32_t BgmOn;
  int32_t SeOn;
  int32_t Volume;  // 0..65535
  int32_t TextSpeed;
  int32_t VoiceWait;
  int32_t Effects;
  int32_t FullScreen;
  int32_t SkipSeenScenes;
  int32_t Unused[11];   // kept as read
  int32_t SysFlags[12]; // script system flags 0..11
};
static_assert(sizeof(TConfigData) == 128);
constexpr int32_t kVolumeMax = 65535;
constexpr int32_t kTextSpeedMax = 10;

// A length byte and 32 bytes; bytes past the length are kept as they are.
struct TShortString32 {
  uint8_t Length = 0;
  char Chars[32] = {};
  std::string Str() const { return std::string(Chars, Length > 32 ? 32 : Length); }
  // Cut to 32 bytes on a character boundary.
  void Assign(std::string_view s);
};
static_assert(sizeof(TShortString32) == 33);

extern TConfigData ConfigData;
extern int32_t CgSeenFlags[kCgRows][kCgPictures];
extern int32_t EventSeenFlags[kEventRows];
extern TShortString32 MessageFontName;
extern TStringList VisitedLabels;
// The player's own scene-skip setting while a screen keeps ConfigData's off
// for its visit: every save writes this one, so a save made meanwhile (or at
// shut-down) does not lose it.
extern std::optional<int32_t> HeldSkipSeenScenes;

constexpr std::size_t kConfigFixedSize = 2161;
// Room for the records and a hundred thousand seen labels.
constexpr std::size_t kConfigMaxBytes = std::size_t{4} << 20;
extern const char* const kConfigPath;  // "Save/config.sav"

// The file image of the records and labels, and back. Decoding fills the
// records in order as far as the bytes reach (whole integers only) and gives
// the rest their defaults; a font-name length above 32 is taken as 32. A
// setting outside its range takes its default, with one log line for the file.
std::vector<uint8_t> EncodeConfig();
void DecodeConfig(const uint8_t* data, std::size_t size);
// All records zero, the font "ＭＳ ゴシック", no labels.
void ResetConfig();

// A file that is there but cannot be read gives the defaults too, with a
// debug-log line, and is then kept: SaveConfig leaves it alone until a later
// LoadConfig reads it or finds it gone.
void LoadConfig();
// False (with a debug-log line) when the file could not be written or is kept
// because it could not be read; the previous file is then left as it was.
bool SaveConfig();
