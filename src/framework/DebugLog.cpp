#include "framework/DebugLog.h"

#include <cstdio>
#include <deque>
#include <map>

#include "framework/Globals.h"
#include "platform/Log.h"
#include "platform/Sjis.h"

namespace {

constexpr std::size_t kKeptLines = 4096;

struct LogState {
  std::deque<std::string> lines;
  std::map<std::string, std::string, std::less<>> labels;
};

LogState& State() {
  static LogState s;
  return s;
}

// The platform layer's reports land in the same log.
const bool kSinkInstalled = (SetPlatformLogSink([](const std::string& line) { DebugLog(line); }), true);

}  // namespace

void DebugLog(std::string_view text) {
  auto& s = State();
  if (s.lines.size() == kKeptLines) s.lines.pop_front();
  s.lines.emplace_back(text);
  if (DebugMode) std::fprintf(stderr, "%s\n", SjisToUtf8(text).c_str());
}

void SetDebugLabel(std::string_view name, std::string_view text) {
  State().labels[std::string(name)] = std::string(text);
}

std::vector<std::string> DebugLogLines() { return {State().lines.begin(), State().lines.end()}; }

std::string DebugLabelText(std::string_view name) {
  auto& l = State().labels;
  auto it = l.find(name);
  return it == l.end() ? std::string() : it->second;
}

void ClearDebugLog() { State().lines.clear(); }

bool DebugLogContains(std::string_view part) {
  for (const auto& l : State().lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}
