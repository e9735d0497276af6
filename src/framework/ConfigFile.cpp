#include "framework/ConfigFile.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/DebugLog.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

static_assert(std::endian::native == std::endian::little, "the file's integers are copied as they lie in memory");

TConfigData ConfigData{};
int32_t CgSeenFlags[kCgRows][kCgPictures]{};
int32_t EventSeenFlags[kEventRows]{};
TShortString32 MessageFontName;
TStringList VisitedLabels;
std::optional<int32_t> HeldSkipSeenScenes;
const char* const kConfigPath = "Save/config.sav";

namespace {

struct TRecord {
  void* data;
  std::size_t size;
};
// In file order.
const TRecord kRecords[] = {{&ConfigData, sizeof ConfigData},
                            {CgSeenFlags, sizeof CgSeenFlags},
                            {EventSeenFlags, sizeof EventSeenFlags},
                            {&MessageFontName, sizeof MessageFontName}};

struct TSettingRange {
  int32_t TConfigData::*field;
  const char* name;
  int32_t max;  // the least is 0, which is also the default
};
const TSettingRange kSettingRanges[] = {
    {&TConfigData::VoiceOn, "VoiceOn", 1},       {&TConfigData::BgmOn, "BgmOn", 1},
    {&TConfigData::SeOn, "SeOn", 1},             {&TConfigData::Volume, "Volume", kVolumeMax},
    {&TConfigData::TextSpeed, "TextSpeed", kTextSpeedMax}, {&TConfigData::VoiceWait, "VoiceWait", 1},
    {&TConfigData::Effects, "Effects", 1},       {&TConfigData::FullScreen, "FullScreen", 1},
    {&TConfigData::SkipSeenScenes, "SkipSeenScenes", 1}};

// The settings the game computes with; a damaged one (a text speed of
// INT_MIN never lets a message finish typing) takes its default.
void DefaultOutOfRangeSettings() {
  std::string bad;
  for (const auto& r : kSettingRanges) {
    int32_t& v = ConfigData.*r.field;
    if (v >= 0 && v <= r.max) continue;
    bad += (bad.empty() ? " " : ", ") + std::string(r.name) + "=" + std::to_string(v);
    v = 0;
  }
  if (!bad.empty()) DebugLog("Err:config.sav: out of range, defaults taken:" + bad);
}

void DefaultFont() { MessageFontName.Assign(u8"ＭＳ ゴシック"_sj); }

// The file is there but could not be read: the player's settings and seen marks
// may still be in it, so this run never writes over it.
bool configUnread = false;

}  // namespace

void TShortString32::Assign(std::string_view s) {
  std::size_t n = SjisCutPoint(s, sizeof Chars);
  std::memcpy(Chars, s.data(), n);
  Length = static_cast<uint8_t>(n);
}

void ResetConfig() {
  for (const auto& r : kRecords) std::memset(r.data, 0, r.size);
  DefaultFont();
  VisitedLabels.Clear();
}

std::vector<uint8_t> EncodeConfig() {
  std::vector<uint8_t> out(kConfigFixedSize);
  std::size_t at = 0;
  for (const auto& r : kRecords) {
    std::memcpy(out.data() + at, r.data, r.size);
    at += r.size;
  }
  // Only the file image gets the held setting; ConfigData in memory keeps the temporary value.
  if (HeldSkipSeenScenes)
    std::memcpy(out.data() + offsetof(TConfigData, SkipSeenScenes), &*HeldSkipSeenScenes, sizeof(int32_t));
  std::string labels = VisitedLabels.Text();
  out.insert(out.end(), labels.begin(), labels.end());
  return out;
}

void DecodeConfig(const uint8_t* data, std::size_t size) {
  ResetConfig();
  std::size_t at = 0;
  for (const auto& r : kRecords) {
    if (at >= size) break;
    std::size_t n = std::min(r.size, size - at);
    if (r.data == &MessageFontName) {
      if (n == r.size) std::memcpy(r.data, data + at, n);  // a cut name keeps the default
    } else {
      std::memcpy(r.data, data + at, n - n % 4);
    }
    at += r.size;
  }
  if (MessageFontName.Length > sizeof MessageFontName.Chars) MessageFontName.Length = sizeof MessageFontName.Chars;
  DefaultOutOfRangeSettings();
  if (size > kConfigFixedSize)
    VisitedLabels.SetText(std::string_view(reinterpret_cast<const char*>(data) + kConfigFixedSize, size - kConfigFixedSize));
}

void LoadConfig() {
  DebugLog("LoadConfig");
  configUnread = false;
  std::vector<uint8_t> bytes;
  std::error_code ec;
  if (std::filesystem::symlink_status(kConfigPath, ec).type() == std::filesystem::file_type::not_found) {
    ResetConfig();
  } else if (std::filesystem::is_regular_file(kConfigPath, ec) && ReadWholeFile(kConfigPath, bytes, kConfigMaxBytes)) {
    if (bytes.size() < kConfigFixedSize)
      DebugLog("Err:config.sav holds " + std::to_string(bytes.size()) + " bytes; the rest takes defaults");
    DecodeConfig(bytes.data(), bytes.size());
  } else {
    DebugLog("Err:Cannot read Save\\config.sav; defaults for now, the file is kept");
    configUnread = true;
    ResetConfig();
  }
}

bool SaveConfig() {
  DebugLog("SaveConfig");
  if (configUnread) {
    DebugLog("Err:Save\\config.sav could not be read; not written over");
    return false;
  }
  std::vector<uint8_t> bytes = EncodeConfig();
  // a scene marks its backgrounds seen again and again: a file that holds
  // these very bytes already is not written (and synced) anew. Its bytes are
  // read, not its stamp: a change within the clock's tick keeps the stamp
  std::error_code ec;
  std::vector<uint8_t> held;
  if (std::filesystem::is_regular_file(kConfigPath, ec) && std::filesystem::file_size(kConfigPath, ec) == bytes.size() &&
      !ec && ReadWholeFile(kConfigPath, held, bytes.size()) && held == bytes)
    return true;
  if (WriteFileAtomic(kConfigPath, bytes.data(), bytes.size())) return true;
  DebugLog("Err:Cannot write Save\\config.sav");
  return false;
}
