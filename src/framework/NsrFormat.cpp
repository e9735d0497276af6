/*
 * Builds a whole archive in memory in two passes: the first checks the names and adds up the size,
 * the second fills in records and data at known offsets, so the buffer gets its final size at
 * once.
 */
#include "framework/NsrFormat.h"

#include <cstring>

#include "platform/Sjis.h"

bool BuildNsrArchive(const std::vector<TNsrEntry>& entries, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  uint64_t total = kNsrHeaderSize + kNsrRecordSize * entries.size();
  for (const auto& e : entries) {
    if (e.Name.empty() || e.Name.size() > kNsrMaxName) {
      error = "entry name \"" + SjisToUtf8(e.Name) + "\" is " + std::to_string(e.Name.size()) +
              " Shift-JIS bytes; an entry name holds 1 to " + std::to_string(kNsrMaxName);
      return false;
    }
    // The stored name is zero-ended, so an inner zero would cut it short.
    if (e.Name.find('\0') != std::string::npos) {
      error = "entry name holds a zero byte";
      return false;
    }
    total += e.Data.size();
  }
  // Sizes and offsets are stored in 32 bits.
  if (total > UINT32_MAX) {
    error = "archive would exceed 4 GiB";
    return false;
  }
  out.assign(static_cast<std::size_t>(total), 0);
  out[0] = 'N';
  out[1] = 'S';
  out[2] = 'R';
  NsrPut32(&out[kNsrCountOffset], static_cast<uint32_t>(entries.size()));
  // Data starts after the records: with 2 entries, at 16 + 2 * 64 = 144.
  std::size_t at = kNsrHeaderSize + kNsrRecordSize * entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    uint8_t* rec = &out[kNsrHeaderSize + kNsrRecordSize * i];
    // The buffer was filled with zeros, which ends the name.
    std::memcpy(rec, e.Name.data(), e.Name.size());
    NsrPut32(rec + kNsrSizeOffset, static_cast<uint32_t>(e.Data.size()));
    NsrPut32(rec + kNsrDataOffset, static_cast<uint32_t>(at));
    if (!e.Data.empty()) {
      std::memcpy(&out[at], e.Data.data(), e.Data.size());
      NsrScramble(&out[at], e.Data.size());
    }
    at += e.Data.size();
  }
  return true;
}
