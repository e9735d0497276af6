#pragma once
// The debug log and debug labels. Lines are Shift-JIS. The last lines are kept
// in a ring that the debug window and tests read; in debug mode they also go
// to stderr (as UTF-8).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

void DebugLog(std::string_view text);

// Where an error arose: while one is set, each "Err:" line ends with " @ " and
// what it appends (the script engine names the file and line it runs).
class TDebugPlace {
 public:
  virtual void AppendPlace(std::string& out) const = 0;

 protected:
  ~TDebugPlace() = default;
};
// Sets the place for its lifetime and then restores the one before.
class TScopedDebugPlace {
 public:
  explicit TScopedDebugPlace(const TDebugPlace* place);
  ~TScopedDebugPlace();
  TScopedDebugPlace(const TScopedDebugPlace&) = delete;
  TScopedDebugPlace& operator=(const TScopedDebugPlace&) = delete;

 private:
  const TDebugPlace* previous_;
};
void SetDebugLabel(std::string_view name, std::string_view text);

// The kept lines, oldest first, and the label texts by name.
std::vector<std::string> DebugLogLines();
std::string DebugLabelText(std::string_view name);
void ClearDebugLog();
// Reading the kept lines in place: their number, line i (oldest first), and a
// number that changes whenever a line is added or the log is cleared.
std::size_t DebugLogCount();
const std::string& DebugLogLine(std::size_t i);
uint64_t DebugLogVersion();
// True when some kept line contains `part`.
bool DebugLogContains(std::string_view part);
