#pragma once
// The resource archive format (".nsr"), shared by the game's reader and the
// nsrpack tool. Numbers are unsigned 32-bit little-endian.
//   0..15   header: entry count at offset 4, the rest unused
//   16..    one 64-byte record per entry: zero-ended Shift-JIS name (at most
//           51 bytes) in 52 bytes, data size at 52, data offset at 56
//   then    the entries' bytes, each XORed with kNsrKey
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kNsrKey = 0xA7;
constexpr std::size_t kNsrHeaderSize = 16;
constexpr std::size_t kNsrCountOffset = 4;
constexpr std::size_t kNsrRecordSize = 64;
constexpr std::size_t kNsrNameField = 52;
constexpr std::size_t kNsrMaxName = kNsrNameField - 1;
constexpr std::size_t kNsrSizeOffset = 52;
constexpr std::size_t kNsrDataOffset = 56;

inline void NsrScramble(uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) data[i] ^= kNsrKey;
}

inline uint32_t NsrGet32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline void NsrPut32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct TNsrEntry {
  std::string Name;  // Shift-JIS, a bare file name
  std::vector<uint8_t> Data;
};

// The whole archive file for these entries, in their order. False (with a
// message in `error`, UTF-8) for an empty or over-long name, or an archive
// past 4 GiB.
bool BuildNsrArchive(const std::vector<TNsrEntry>& entries, std::vector<uint8_t>& out, std::string& error);
