/*
 * Supplies two seeded random generators, strict text-to-integer parsing and a printf-like
 * formatter. The generators are function-local statics, and Randomize reseeds both from one clock
 * reading. Format walks its pattern once, takes arguments in order through AsInt and AsReal, which
 * convert between the number kinds, and pads each result to its width.
 */
#include "platform/NumRules.h"

#include <chrono>
#include <climits>
#include <cstdio>

TRandomSource* GameRandomSource = nullptr;

TRandom& GameRandom() {
  static TRandom r;
  return r;
}

TRandom& EffectRandom() {
  static TRandom r(0x2545F491u);
  return r;
}

void Randomize() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  GameRandom().SetSeed(static_cast<uint32_t>(now));
  // Takes other bits of the same reading, xored with a constant, so that the two generators do not
  // simply start from the same seed.
  EffectRandom().SetSeed(static_cast<uint32_t>(now >> 17) ^ 0x9E3779B9u);
}

// The sign comes before the base prefix, so "-$10" gives -16. A sign or prefix with no digit after
// it gives def.
int32_t StrToIntDef(std::string_view s, int32_t def) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return def;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return def;
    // Checking the range after each digit keeps v far inside 64 bits however long the text is. In
    // decimal, 2147483648 passes only after a minus sign.
    v = v * base + d;
    // hexadecimal may fill all 32 bits (the platform reads $FFFFFFFF as -1)
    if (v > (base == 16 ? int64_t(UINT32_MAX) : int64_t(INT32_MAX) + (neg ? 1 : 0))) return def;
  }
  if (base == 16 && !neg) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<int32_t>(neg ? -v : v);
}

std::string IntToStr(int64_t v) { return std::to_string(v); }

namespace {

int64_t AsInt(const FormatArg& a) {
  if (auto p = std::get_if<int64_t>(&a)) return *p;
  if (auto p = std::get_if<double>(&a)) return static_cast<int64_t>(*p);
  return 0;
}

double AsReal(const FormatArg& a) {
  if (auto p = std::get_if<double>(&a)) return *p;
  if (auto p = std::get_if<int64_t>(&a)) return static_cast<double>(*p);
  return 0;
}

std::string Pad(std::string s, int width, bool left) {
  if (width > 0 && static_cast<int>(s.size()) < width) {
    std::string fill(width - s.size(), ' ');
    s = left ? s + fill : fill + s;
  }
  return s;
}

// Puts a comma wherever a multiple of three integer digits is still to come: "-1234567.50" becomes
// "-1,234,567.50". Sign and fraction are set aside first so that they are not counted.
std::string Thousands(const std::string& fixed) {
  std::size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
  std::size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string intPart = fixed.substr(start, dot - start), grouped;
  for (std::size_t i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += ',';
    grouped += intPart[i];
  }
  return fixed.substr(0, start) + grouped + fixed.substr(dot);
}

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  auto it = args.begin();
  // A missing argument reads as integer 0, so a short list never runs past its end.
  auto next = [&]() -> FormatArg { return it != args.end() ? *it++ : FormatArg(int64_t(0)); };
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool left = false;
    if (j < fmt.size() && fmt[j] == '-') {
      left = true;
      ++j;
    }
    // -1 means "not given", which keeps a written precision of 0 apart from none at all.
    int width = -1, prec = -1;
    // A "*" uses up an argument ahead of the value itself; a width of zero or less pads nothing.
    if (j < fmt.size() && fmt[j] == '*') {
      width = static_cast<int>(AsInt(next()));
      ++j;
    } else {
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = (width < 0 ? 0 : width * 10) + (fmt[j++] - '0');
    }
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      prec = 0;
      if (j < fmt.size() && fmt[j] == '*') {
        prec = static_cast<int>(AsInt(next()));
        ++j;
      } else {
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') prec = prec * 10 + (fmt[j++] - '0');
      }
    }
    // The pattern ended inside a conversion: copy it out as it stands, from the "%" on.
    if (j >= fmt.size()) {
      out.append(fmt.substr(i));
      break;
    }
    // Setting this bit lower-cases a letter, so "%D" works like "%d".
    char type = static_cast<char>(fmt[j] | 0x20);
    char buf[512];
    std::string s;
    switch (type) {
      case 'd': {
        int64_t v = AsInt(next());
        // For integers the precision is the least number of digits: 7 with "%.3d" gives "007".
        std::snprintf(buf, sizeof buf, "%.*lld", prec < 0 ? 1 : prec, static_cast<long long>(v));
        s = buf;
        break;
      }
      case 'u': {
        uint32_t v = static_cast<uint32_t>(AsInt(next()));
        std::snprintf(buf, sizeof buf, "%.*u", prec < 0 ? 1 : prec, v);
        s = buf;
        break;
      }
      case 'x': {
        int64_t iv = AsInt(next());
        // a negative 32-bit value prints as its 32-bit pattern
        uint64_t v = (iv < 0 && iv >= INT32_MIN) ? static_cast<uint32_t>(iv) : static_cast<uint64_t>(iv);
        std::snprintf(buf, sizeof buf, "%.*llX", prec < 0 ? 1 : prec, static_cast<unsigned long long>(v));
        s = buf;
        break;
      }
      case 'f':
      case 'n':
        std::snprintf(buf, sizeof buf, "%.*f", prec < 0 ? 2 : prec, AsReal(next()));
        s = type == 'n' ? Thousands(buf) : std::string(buf);
        break;
      case 'e':
        // Here the precision counts all significant digits, one more than C's count after the
        // point: 1234.5 with "%.3e" gives "1.23E+03".
        std::snprintf(buf, sizeof buf, "%.*E", prec < 0 ? 14 : (prec > 0 ? prec - 1 : 0), AsReal(next()));
        s = buf;
        break;
      case 'g':
        std::snprintf(buf, sizeof buf, "%.*G", prec < 0 ? 15 : prec, AsReal(next()));
        s = buf;
        break;
      case 's': {
        FormatArg a = next();
        if (auto p = std::get_if<std::string>(&a)) s = *p;
        else if (auto q = std::get_if<int64_t>(&a)) s = std::to_string(*q);
        // For text the precision is the greatest length, counted in bytes.
        if (prec >= 0 && static_cast<std::size_t>(prec) < s.size()) s.resize(prec);
        break;
      }
      default:
        // An unknown conversion is copied out whole and takes no value.
        s = std::string(fmt.substr(i, j - i + 1));
        break;
    }
    out += Pad(std::move(s), width, left);
    i = j;
  }
  return out;
}
