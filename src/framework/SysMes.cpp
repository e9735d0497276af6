/*
 * Splits, unescapes and wraps Shift-JIS text, tests rectangles, orders sprites and makes a
 * weighted pick. The text routines take views and return new strings or fill a TStringList. They
 * measure in bytes but step by whole characters through SjisCharLen, SjisFind and SjisCutPoint.
 * GetWrappedLine chains two of them: it unescapes a text first and then hands it to WrapLines.
 * TListRandom is the one part with state, two vectors that grow together.
 */
#include "framework/SysMes.h"

#include <algorithm>
#include <climits>

#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

std::string StrBefore(std::string_view sep, std::string_view s) {
  std::size_t p = SjisFind(s, sep);
  if (sep.empty() || p == std::string_view::npos) return {};
  return std::string(s.substr(0, p));
}

// Skips one character at the match, not the whole separator: with "ab" as sep, "xaby" gives "by".
// For a one-character separator both are the same.
std::string StrAfter(std::string_view sep, std::string_view s) {
  std::size_t p = SjisFind(s, sep);
  if (sep.empty() || p == std::string_view::npos) return std::string(s);
  return std::string(s.substr(p + SjisCharLen(s, p)));
}

std::string UnescapeCsvText(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    std::size_t len = SjisCharLen(out, i);
    if (len == 1) {
      if (out[i] == '_')
        out[i] = ' ';
      else if (out[i] == '%')
        out[i] = '/';
    }
    i += len;
  }
  return out;
}

namespace {

bool IsBlankOrControl(char c) {
  // Where char is signed, Shift-JIS lead bytes are negative, so without the cast they would count
  // as below a blank.
  auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= ' ';
}

// A quoted field from s[i] (the opening quote); i ends after the closing quote.
// An unclosed quote runs to the end of the text.
std::string QuotedField(std::string_view s, std::size_t& i) {
  std::string out;
  ++i;
  while (i < s.size()) {
    if (s[i] == '"') {
      // A doubled quote stands for one quote inside the field, so "a""b" between its outer quotes
      // reads as a"b; a single quote ends the field.
      if (i + 1 < s.size() && s[i + 1] == '"') {
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      return out;
    }
    std::size_t len = SjisCharLen(s, i);
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

int SplitToList(std::string_view text, char delim, TStringList& list) {
  if (text.empty() || delim == '\0') return 0;
  // the platform's splitter stops at a zero character
  if (std::size_t z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
  // The list is cleared only past the early return, so a text that begins with a zero character
  // still empties it.
  list.Clear();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && IsBlankOrControl(text[i])) ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    if (text[i] == '"') {
      list.Add(QuotedField(text, i));
    } else {
      std::size_t start = i;
      while (i < text.size() && !IsBlankOrControl(text[i]) && text[i] != delim) i += SjisCharLen(text, i);
      list.Add(std::string(text.substr(start, i - start)));
    }
    skipBlanks();
    if (i < text.size() && text[i] == delim) {
      // A delimiter as the very last character adds one more empty field: "a," gives "a" and "".
      // In "a, " the delimiter is not last, and no empty field follows.
      if (i + 1 == text.size()) list.Add(std::string());
      ++i;
      skipBlanks();
    }
  }
  return list.Count();
}

std::string GetToken(std::string_view sep, std::string_view s, int n) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::string t(s.substr(b, s.find_last_not_of(' ') - b + 1));
  // Runs of blanks count as one separator only when the separator is a blank: field 1 of "a  b" is
  // then "b", where it would otherwise be empty.
  if (sep == " ") {
    std::string collapsed;
    for (char c : t)
      if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
    t = std::move(collapsed);
  }
  if (sep.empty()) return t;
  std::size_t from = 0;
  for (int field = 0;; ++field) {
    std::size_t p = SjisFind(t, sep, from);
    // The last field answers any larger n, and a negative n gets field 0.
    if (p == std::string::npos || field >= n)
      return t.substr(from, p == std::string::npos ? std::string::npos : p - from);
    from = p + sep.size();
  }
}

void WrapLines(TStringList& list, int width) {
  if (width < 2) width = 2;
  const std::string& comma = u8"、"_sj;
  const std::string& stop = u8"。"_sj;
  TStringList result;
  for (const std::string& line : list.Strings) {
    // an empty line gives no output line; a shorter rest is cut whole
    // (width is at least 2, so every cut takes at least one character)
    std::string_view l = line;
    while (!l.empty()) {
      std::size_t cut = SjisCutPoint(l, static_cast<std::size_t>(width));
      // A mark just behind the cut is pulled onto this line, so a line can be longer than width.
      for (const std::string* mark : {&comma, &stop})
        if (l.substr(cut).starts_with(*mark)) cut += mark->size();
      result.Add(std::string(l.substr(0, cut)));
      l.remove_prefix(cut);
    }
  }
  list.Strings = std::move(result.Strings);
}

std::string GetWrappedLine(std::string_view text, int index) {
  TStringList lines;
  lines.Add(UnescapeCsvText(text) + std::string(10, ' '));
  WrapLines(lines, 10);
  if (index < 0 || index >= lines.Count()) return {};
  return lines[index];
}

bool PointInRect(TPoint p, const TRect& r) {
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

bool IntersectRectInPlace(TRect& r, const TRect& clip) {
  r.Left = Max(r.Left, clip.Left);
  r.Top = Max(r.Top, clip.Top);
  r.Right = Min(r.Right, clip.Right);
  r.Bottom = Min(r.Bottom, clip.Bottom);
  return r.Left < r.Right && r.Top < r.Bottom;
}

int CompareSpriteZ(const TModeSprite* A, const TModeSprite* B) {
  // wide enough for any two Z values
  int64_t d = int64_t(A->Z) - B->Z;
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// Both vectors start with one 0, so Add can read cumulative_.back() and Choose can compare with k
// - 1 without a special first case.
TListRandom::TListRandom() : values_{0}, cumulative_{0} {}

void TListRandom::Add(int value, int weight) {
  values_.push_back(value);
  cumulative_.push_back(cumulative_.back() + weight);
}

void TListRandom::Clear() {
  values_.resize(1);
  cumulative_.resize(1);
}

// Weights 2 and 3 give the sums 0, 2, 5: a draw of 0 or 1 takes the first value, 2 to 4 the
// second. An entry of weight 0 has an empty interval and is never taken. The draw is made before
// the check for an empty list, so each call uses Random once.
int TListRandom::Choose() const {
  int64_t total = cumulative_.back();
  int32_t r = Random(static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX)));
  if (values_.size() == 1) return values_[0];
  for (std::size_t k = 1; k < values_.size(); ++k)
    if (cumulative_[k - 1] <= r && cumulative_[k] > r) return values_[k];
  return -1;
}
