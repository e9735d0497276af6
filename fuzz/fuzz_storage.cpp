// The archive reader on any file: opening it and loading every entry it keeps
// must neither overread nor crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/DebugLog.h"
#include "framework/YStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                                                        : std::filesystem::temp_directory_path().string()) +
                                  "/tavrin-fuzz-" + std::to_string(getpid()) + ".nsr";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  TStorage s;
  s.OpenArchive(path);
  for (int i = 0; i < s.EntryCount(); ++i) {
    if (s.LoadEntryAt(i) && s.Size() != s.EntrySize(i)) __builtin_trap();
    // by name the first of case-variant names answers
    if (!s.EntryExists(s.EntryName(i)) || !s.LoadEntry(s.EntryName(i))) __builtin_trap();
  }
  s.LoadEntry("CGLIST.csv");
  // the log would otherwise grow each run and look like a leak
  ClearDebugLog();
  return 0;
}
