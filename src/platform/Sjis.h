#pragma once
// Shift-JIS (CP932) text: the engine's narrow strings are Shift-JIS bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// CP932 <-> UTF-8. An undecodable byte becomes a substitute character and the
// conversion goes on with the next byte.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
// False when some of the text is not UTF-8 or has no Shift-JIS form.
bool Utf8ToSjisStrict(std::string_view utf8, std::string& out);

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character that starts at s[i] (1 or 2; 1 for a lead
// byte at the end of the string).
inline std::size_t SjisCharLen(std::string_view s, std::size_t i) {
  return (IsSjisLead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The largest cut <= n bytes that does not split a double-byte character.
std::size_t SjisCutPoint(std::string_view s, std::size_t n);

// ASCII letters upper-cased; trail bytes of double-byte characters are left alone.
std::string SjisUpper(std::string_view s);
// Equal when equal after SjisUpper.
bool SjisSameText(std::string_view a, std::string_view b);
// Position of the first occurrence of needle that starts on a character boundary, or npos.
std::size_t SjisFind(std::string_view hay, std::string_view needle, std::size_t from = 0);

namespace sj_detail {
template <typename CharT, std::size_t N>
struct Literal {
  CharT chars[N];
  constexpr Literal(const CharT (&s)[N]) { std::copy_n(s, N, chars); }
};
}  // namespace sj_detail

// u8"独立勢力"_sj: the literal converted once to Shift-JIS.
template <sj_detail::Literal L>
const std::string& operator""_sj() {
  static const std::string s = Utf8ToSjis(
      std::string_view(reinterpret_cast<const char*>(L.chars), sizeof(L.chars) - sizeof(L.chars[0])));
  return s;
}
