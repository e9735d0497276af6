/*
 * Converts between CP932 and UTF-8 through iconv, and cuts, upper-cases, compares and searches
 * CP932 text by whole characters. Convert serves both directions, with one converter per thread
 * for each. The scanning functions walk from the start of the text by SjisCharLen, because a trail
 * byte can equal an ASCII letter or a lead byte and cannot be told apart on its own.
 */
#include "platform/Sjis.h"

#include <cerrno>
#include <iconv.h>

namespace {

// One open converter per direction and thread: text is converted every frame.
struct Converter {
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

// Converts with iconv; on an invalid or incomplete input byte, emits `subst`,
// skips that one byte and clears *clean.
std::string Convert(iconv_t cd, std::string_view in, std::string_view subst, bool* clean = nullptr) {
  std::string out;
  if (in.empty()) return out;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  // The converter is reused, so any state left from the previous text is reset first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[1024];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1)) {
      // Only buf is full: src and srcLeft have already moved on, so the loop just continues with
      // an empty buffer.
      if (errno == E2BIG) continue;
      out.append(subst);
      if (clean) *clean = false;
      ++src;
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  thread_local Converter c("UTF-8", "CP932");
  return Convert(c.cd, sjis, "\xE3\x83\xBB");
}

namespace {
iconv_t ToSjis() {
  thread_local Converter c("CP932", "UTF-8");
  return c.cd;
}
}  // namespace

std::string Utf8ToSjis(std::string_view utf8) { return Convert(ToSjis(), utf8, "?"); }

// On false, out still holds the text that did convert, without the failing parts.
bool Utf8ToSjisStrict(std::string_view utf8, std::string& out) {
  bool clean = true;
  out = Convert(ToSjis(), utf8, "", &clean);
  return clean;
}

std::size_t SjisCutPoint(std::string_view s, std::size_t n) {
  if (n >= s.size()) return s.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t len = SjisCharLen(s, i);
    // With two double-byte characters and n = 3, the second would end at 4, so the cut is 2.
    if (i + len > n) break;
    i += len;
  }
  return i;
}

std::string SjisUpper(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t len = SjisCharLen(out, i);
    // The bytes 83 61 are one character although 61 is also 'a'; the length test leaves them
    // alone.
    if (len == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    i += len;
  }
  return out;
}

bool SjisSameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SjisUpper(a) == SjisUpper(b);
}

std::size_t SjisFind(std::string_view hay, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  // Starts at 0 even when from is larger, since only a walk from the start knows the character
  // boundaries.
  for (std::size_t i = 0; i < hay.size();) {
    if (i >= from && hay[i] == needle[0] && hay.compare(i, needle.size(), needle) == 0) return i;
    i += SjisCharLen(hay, i);
  }
  return std::string_view::npos;
}
