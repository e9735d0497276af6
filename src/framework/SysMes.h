#pragma once
// Shared string and number helpers: the delimited-text rules of the data files,
// fixed-width caption wrapping for Shift-JIS text, and a weighted random pick.
// Every routine walks text by character, so trail bytes such as 0x5C or 0x5F
// are never taken for separators.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/StringList.h"

// The part of s before the first sep; empty when sep does not occur.
std::string StrBefore(std::string_view sep, std::string_view s);
// The part of s after the first character of the first sep; all of s when sep does not occur.
std::string StrAfter(std::string_view sep, std::string_view s);
// "_" becomes a blank and "%" a "/" (table texts hold no blanks).
std::string UnescapeCsvText(std::string_view s);
// Fills list with the fields of text by the delimited-text rules: delim and runs
// of blanks or control characters end a field, double quotes enclose one.
// 0 (list untouched) for an empty text or a zero delimiter.
int SplitToList(std::string_view text, char delim, TStringList& list);
// Field n (from 0) of s split at sep after trimming; past the end the last field.
std::string GetToken(std::string_view sep, std::string_view s, int n);
// Re-wraps every line at width bytes without splitting a character; "、" and
// "。" never start a line. Empty lines vanish.
void WrapLines(TStringList& list, int width);
// Line index of the unescaped text, padded with ten blanks and wrapped at ten
// bytes; empty past the last line.
std::string GetWrappedLine(std::string_view text, int index);

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline void SwapInt(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// All four edges belong to the rectangle.
bool PointInRect(TPoint p, const TRect& r);
// r becomes r ∩ clip; true when the result is not empty.
bool IntersectRectInPlace(TRect& r, const TRect& clip);

class TModeSprite;
// The order of a mode's sprites: A's Z minus B's Z (ascending Z).
int CompareSpriteZ(const TModeSprite* A, const TModeSprite* B);

// Weighted pick over the game's seeded generator.
class TListRandom {
 public:
  TListRandom();
  void Add(int value, int weight);
  // Back to the placeholder alone; the storage stays for the next use.
  void Clear();
  // The placeholder's 0 when nothing was added, -1 when every weight is 0.
  int Choose() const;

 private:
  std::vector<int> values_;
  std::vector<int64_t> cumulative_;
};
