/*
 * Keeps the log, the labels and the current place in one LogState that the functions share through
 * State(). DebugLog writes a line into the ring and moves head and count, from which DebugLogLine
 * finds the slot again. A TScopedDebugPlace swaps the place in that same state, so error lines
 * logged during its life carry it.
 */
#include "framework/DebugLog.h"

#include <cstdio>
#include <map>

#include "framework/Globals.h"
#include "platform/Log.h"
#include "platform/Sjis.h"

namespace {

constexpr std::size_t kKeptLines = 4096;

// A ring of kept lines whose strings are reused, so that logging in a frame
// stops allocating once the ring has filled.
struct LogState {
  std::vector<std::string> ring;
  std::size_t head = 0, count = 0;  // oldest line, number of lines kept
  uint64_t version = 0;
  std::map<std::string, std::string, std::less<>> labels;
  const TDebugPlace* place = nullptr;
};

LogState& State() {
  // Built on the first call, so a line logged while static objects are still being set up finds a
  // ready log.
  static LogState s;
  return s;
}

// The platform layer's reports land in the same log.
const bool kSinkInstalled = (SetPlatformLogSink([](const std::string& line) { DebugLog(line); }), true);

}  // namespace

void DebugLog(std::string_view text) {
  auto& s = State();
  // The slot after the newest line. With 4096 lines kept and head at 0 this is slot 0, the oldest
  // line, which is overwritten before head moves to 1.
  std::size_t pos = (s.head + s.count) % kKeptLines;
  if (pos < s.ring.size()) {
    s.ring[pos].assign(text);
  } else {
    if (s.ring.empty()) s.ring.reserve(kKeptLines);
    s.ring.emplace_back(text);
  }
  if (s.place && text.starts_with("Err:")) {
    s.ring[pos] += " @ ";
    s.place->AppendPlace(s.ring[pos]);
  }
  ++s.version;
  if (s.count < kKeptLines)
    ++s.count;
  else
    s.head = (s.head + 1) % kKeptLines;
  if (DebugMode) std::fprintf(stderr, "%s\n", SjisToUtf8(s.ring[pos]).c_str());
}

// Scopes must end in the reverse order of their start, as each puts back the place it found.
TScopedDebugPlace::TScopedDebugPlace(const TDebugPlace* place) : previous_(State().place) { State().place = place; }

TScopedDebugPlace::~TScopedDebugPlace() { State().place = previous_; }

void SetDebugLabel(std::string_view name, std::string_view text) {
  State().labels[std::string(name)] = std::string(text);
}

std::vector<std::string> DebugLogLines() {
  auto& s = State();
  std::vector<std::string> out;
  out.reserve(s.count);
  for (std::size_t i = 0; i < s.count; ++i) out.push_back(DebugLogLine(i));
  return out;
}

std::string DebugLabelText(std::string_view name) {
  auto& l = State().labels;
  auto it = l.find(name);
  return it == l.end() ? std::string() : it->second;
}

void ClearDebugLog() {
  State().head = 0;
  State().count = 0;
  ++State().version;
}

std::size_t DebugLogCount() { return State().count; }

// i must be below DebugLogCount(); the result is the ring's own string, so later logging can
// overwrite it.
const std::string& DebugLogLine(std::size_t i) {
  auto& s = State();
  return s.ring[(s.head + i) % kKeptLines];
}

uint64_t DebugLogVersion() { return State().version; }

bool DebugLogContains(std::string_view part) {
  auto& s = State();
  for (std::size_t i = 0; i < s.count; ++i)
    if (DebugLogLine(i).find(part) != std::string::npos) return true;
  return false;
}
