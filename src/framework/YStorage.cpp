/*
 * Opens an archive by reading its header and checking its directory record by record, then reads
 * single entries from the file on demand. The records and their upper-case names form two parallel
 * lists that grow together in AddEntry and are emptied together in OpenArchive, so an index from
 * Find fits both. Loading an entry replaces the stream's contents, so a caller must finish with
 * one entry before asking for the next. The three global storages are created and deleted as a
 * set.
 */
#include "framework/YStorage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "framework/DebugLog.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;

TStorage* GraphStorage = nullptr;
TStorage* SoundStorage = nullptr;
TStorage* TextStorage = nullptr;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Size of an open file, or -1.
long long FileSizeOf(std::FILE* f) {
  // Measures by seeking to the end, then goes back to the start, where OpenArchive expects to read
  // the header next.
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  long long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return n;
}

std::string ArchiveLabel(const fs::path& p) { return Utf8ToSjis(p.filename().string()); }

}  // namespace

void TSolidList::AddBlock(const void* data, std::size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  blocks_.emplace_back(p, p + size);
}

bool TStorage::AddEntry(const uint8_t* record) {
  // The search stops at the end of the name field. A record without a zero byte there must be
  // turned away, since EntryName later reads the stored name as a C string.
  const void* end = std::memchr(record, 0, kNsrNameField);
  if (!end) return false;
  std::string_view name(reinterpret_cast<const char*>(record), static_cast<const uint8_t*>(end) - record);
  if (!IsBareName(name)) return false;
  directory_.AddBlock(record, kNsrRecordSize);
  upperNames_.push_back(SjisUpper(name));
  return true;
}

bool TStorage::OpenArchive(const fs::path& fileName) {
  static uint64_t opened = 0;
  // Numbered before anything can fail, so even a failed opening makes stamps from the earlier one
  // unequal. Numbers start at 1; 0 means never opened.
  openedAs_ = ++opened;
  archiveName_ = fileName;
  directory_.Clear();
  upperNames_.clear();
  std::string label = ArchiveLabel(fileName);
  FilePtr f(std::fopen(fileName.c_str(), "rb"));
  long long fileSize = f ? FileSizeOf(f.get()) : -1;
  if (fileSize < 0) {
    DebugLog("Err:Cannot open archive " + label);
    return false;
  }
  if (fileSize < static_cast<long long>(kNsrHeaderSize) || std::fread(header_, 1, kNsrHeaderSize, f.get()) != kNsrHeaderSize) {
    DebugLog("Err:Archive " + label + " has no header");
    return false;
  }
  uint64_t count = NsrGet32(header_ + kNsrCountOffset);
  // Rounded down to whole records: with 64-byte records, 200 bytes after the header hold 3, so a
  // count of 10 is cut to 3. The header check above keeps the subtraction from going negative.
  uint64_t whole = static_cast<uint64_t>(fileSize - kNsrHeaderSize) / kNsrRecordSize;
  if (count > whole) {
    DebugLog("Err:Archive " + label + " names " + std::to_string(count) + " entries but holds " +
             std::to_string(whole) + " records");
    count = whole;
  }
  uint8_t rec[kNsrRecordSize];
  for (uint64_t i = 0; i < count; ++i) {
    if (std::fread(rec, 1, kNsrRecordSize, f.get()) != kNsrRecordSize) {
      DebugLog("Err:Archive " + label + " directory cut at record " + std::to_string(i));
      break;
    }
    // Summed in 64 bits: an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10 in 32 bits
    // and pass the check.
    uint64_t end = static_cast<uint64_t>(NsrGet32(rec + kNsrDataOffset)) + NsrGet32(rec + kNsrSizeOffset);
    if (end > static_cast<uint64_t>(fileSize)) {
      DebugLog("Err:Archive " + label + " record " + std::to_string(i) + " lies past the end of the file");
      // Skipped records are not stored, so the entries after them move down and an entry's index
      // may differ from its record number in the file.
      continue;
    }
    if (!AddEntry(rec)) DebugLog("Err:Archive " + label + " record " + std::to_string(i) + " has a bad name");
  }
  return true;
}

std::string TStorage::EntryName(int index) const {
  return std::string(reinterpret_cast<const char*>(directory_.Block(index)));
}

int TStorage::Find(std::string_view name) const {
  if (!IsBareName(name)) {
    DebugLog("Err:Refused resource name " + std::string(name));
    return -1;
  }
  std::string want = SjisUpper(name);
  // The scan runs in directory order, so of two names that differ only in letter case the first
  // one wins.
  for (std::size_t i = 0; i < upperNames_.size(); ++i)
    if (upperNames_[i] == want) return static_cast<int>(i);
  return -1;
}

bool TStorage::LoadEntry(std::string_view name) {
  int i = Find(name);
  if (i < 0) {
    Found = 0;
    return false;
  }
  return LoadEntryAt(i);
}

bool TStorage::LoadEntryAt(int index) {
  // Found goes up only at the very end, so each early return reports failure. A bad index returns
  // before Clear and leaves the stream as it was.
  Found = 0;
  if (index < 0 || index >= EntryCount()) return false;
  Clear();
  uint32_t size = EntrySize(index), offset = EntryOffset(index);
  // The file is opened for each load, so it may have been replaced since.
  FilePtr f(std::fopen(archiveName_.c_str(), "rb"));
  long long fileSize = f ? FileSizeOf(f.get()) : -1;
  if (fileSize < 0 || static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(fileSize)) {
    DebugLog("Err:Archive " + ArchiveLabel(archiveName_) + " no longer holds " + EntryName(index));
    return false;
  }
  SetSize(size);
  // An entry of size 0 skips the seek and the read and still counts as loaded.
  if (size && (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
               std::fread(Memory(), 1, size, f.get()) != size)) {
    DebugLog("Err:Archive " + ArchiveLabel(archiveName_) + " read failed for " + EntryName(index));
    Clear();
    return false;
  }
  NsrScramble(Memory(), size);
  // Set on success only: after a failed load it still names the last entry that was read.
  lastName_ = EntryName(index);
  Found = 1;
  return true;
}

void OpenArchives() {
  // Frees the storages of an earlier call first, as the loop below overwrites the pointers. Each
  // storage is created even when its file is absent, and then finds no entry.
  CloseArchives();
  struct {
    TStorage** storage;
    const char* file;
  } archives[] = {{&GraphStorage, "Graph_QV.nsr"}, {&SoundStorage, "Sound_QV.nsr"}, {&TextStorage, "Text_QV.nsr"}};
  for (auto& a : archives) {
    *a.storage = new TStorage;
    // found without regard to letter case, like every other file of the game
    if (auto path = FindFileCI("", a.file))
      (*a.storage)->OpenArchive(path->string());
    else
      DebugLog("Err:No archive " + std::string(a.file) + "; loose files only");
  }
}

void CloseArchives() {
  for (TStorage** s : {&GraphStorage, &SoundStorage, &TextStorage}) {
    delete *s;
    *s = nullptr;
  }
}
