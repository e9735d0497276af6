#pragma once
// A length byte and N bytes of Shift-JIS text, as the game's records and saved
// games hold their texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Sjis.h"

template <std::size_t N>
struct TFixedString {
  static_assert(N >= 1 && N <= 255, "the length is one byte");
  uint8_t Len;
  char Bytes[N];

  // A length byte above N (from a foreign file) counts as N.
  std::string_view View() const { return {Bytes, Len <= N ? Len : N}; }
  std::string Str() const { return std::string(View()); }
  // Cut to N bytes, never inside a double-byte character; the bytes after the
  // text are zero, so a saved record holds nothing left over from an older text.
  void Assign(std::string_view s) {
    std::size_t n = SjisCutPoint(s, N);
    std::memmove(Bytes, s.data(), n);
    std::memset(Bytes + n, 0, N - n);
    Len = static_cast<uint8_t>(n);
  }
  void Clear() {
    Len = 0;
    std::memset(Bytes, 0, N);
  }
  bool Empty() const { return View().empty(); }
  bool operator==(std::string_view s) const { return View() == s; }
  TFixedString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
};
