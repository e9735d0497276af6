#pragma once
// A read-only resource archive: the directory is read once, entries are read
// on demand, one at a time, into the storage's own memory stream.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/NsrFormat.h"
#include "platform/MemoryStream.h"

// Owns copies of memory blocks.
class TSolidList {
 public:
  void AddBlock(const void* data, std::size_t size);
  int Count() const { return static_cast<int>(blocks_.size()); }
  const uint8_t* Block(int i) const { return blocks_[static_cast<std::size_t>(i)].data(); }
  std::size_t BlockSize(int i) const { return blocks_[static_cast<std::size_t>(i)].size(); }
  void Clear() { blocks_.clear(); }

 private:
  std::vector<std::vector<uint8_t>> blocks_;
};

class TStorage : public TMemoryStream {
 public:
  // Reads the header and the directory. A record whose name has no end, is not
  // a bare name, or whose data lies past the end of the file is skipped; a
  // directory cut short keeps its whole records. False when the file cannot be
  // read (the archive then has no entries).
  bool OpenArchive(const std::filesystem::path& fileName);
  // The entry's index regardless of letter case; -1 when there is none (a
  // debug-log line for a name that is not bare).
  int Find(std::string_view name) const;
  bool EntryExists(std::string_view name) const { return Find(name) >= 0; }
  // The entry's place in the directory, or -1.
  int EntryIndex(std::string_view name) const { return Find(name); }
  // Loads and unscrambles the entry into the stream. When the name is not
  // found the stream keeps what it held; when the file no longer holds the
  // entry's bytes the stream is emptied. Both leave Found at 0.
  bool LoadEntry(std::string_view name);
  bool LoadEntryAt(int index);
  // Appends a copy of one 64-byte record; false (nothing added) when its name
  // has no zero byte, is empty or is not a bare name.
  bool AddEntry(const uint8_t* record);

  int EntryCount() const { return directory_.Count(); }
  std::string EntryName(int index) const;
  uint32_t EntrySize(int index) const { return NsrGet32(directory_.Block(index) + kNsrSizeOffset); }
  uint32_t EntryOffset(int index) const { return NsrGet32(directory_.Block(index) + kNsrDataOffset); }
  const std::string& LastName() const { return lastName_; }
  const std::filesystem::path& ArchiveName() const { return archiveName_; }
  // Numbers every opening of an archive apart, whatever file it opened.
  uint64_t OpenedAs() const { return openedAs_; }

  uint8_t Found = 0;

 private:
  TSolidList directory_;
  std::vector<std::string> upperNames_;  // parallel to the directory, for lookups
  std::string lastName_;
  std::filesystem::path archiveName_;
  uint64_t openedAs_ = 0;
  uint8_t header_[kNsrHeaderSize] = {};
};

// Created by OpenArchives, freed by CloseArchives; null before and after.
extern TStorage* GraphStorage;
extern TStorage* SoundStorage;
extern TStorage* TextStorage;

// Creates the three archives and opens "Graph_QV.nsr", "Sound_QV.nsr" and
// "Text_QV.nsr" from the current directory, each only if it exists.
void OpenArchives();
void CloseArchives();
