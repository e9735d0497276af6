#pragma once
// Files of the game's folders. Names come from data as Shift-JIS; folders are
// written the game's way ("graph\") and are relative to the current directory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A bare name: not empty, and its file-system (UTF-8) form holds no "/", "\"
// or "..".
bool IsBareName(std::string_view sjisName);

// "graph\" -> "graph"; also accepts "graph/" and "".
std::filesystem::path FolderPath(std::string_view folder);

// The file folder + name, trying the exact name first, then any entry of the
// folder that equals it without regard to ASCII letter case. Refuses (with a
// debug-log line) names that are not bare.
std::optional<std::filesystem::path> FindFileCI(std::string_view folder, std::string_view sjisName);

// What tells a file's bytes apart without reading them: its size, its last
// change and its place on the disk.
struct TFileStamp {
  uint64_t size = 0, changedNs = 0, inode = 0, device = 0;
  bool operator==(const TFileStamp&) const = default;
};
// False when the file cannot be looked at.
bool StampFile(const std::filesystem::path& path, TFileStamp& out);

// The whole file, when it holds no more than `maxSize` bytes; a larger one is
// refused (with a log line) before anything is allocated for it.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::size_t maxSize);
// Writes to a temporary file beside `path` (made anew: a stale one is removed
// first), then renames it over `path` and syncs the folder; creates the folder
// first. False (and the old file untouched) on any failure.
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size);

// The program's own folder (where the decoder library lies).
std::filesystem::path ProgramDir();
