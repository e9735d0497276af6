#pragma once
// Debug lines built in one reused buffer: the turn's steps log hundreds of
// lines and should not allocate for them.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/DebugLog.h"

namespace logline {
inline std::string& Buffer() {
  static std::string line;
  return line;
}
inline void Append(std::string& out, std::string_view s) { out.append(s); }
template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
void Append(std::string& out, Int v) {
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(v)).ptr;
  out.append(digits, end);
}
}  // namespace logline

// An area's name in a line; empty for none.
template <typename Area>
std::string_view AreaNameOf(const Area* a) {
  return a ? a->Name() : std::string_view();
}

// Joins the pieces (text and integers) into one debug line.
template <typename... Pieces>
void LogLine(const Pieces&... pieces) {
  std::string& line = logline::Buffer();
  line.clear();
  (logline::Append(line, pieces), ...);
  DebugLog(line);
}
