/*
 * Checks the text, rectangle, ordering and random-choice helpers against fixed inputs and expected
 * results. Text literals with the _sj suffix are Shift-JIS, so widths are counted in bytes and a
 * trail byte can equal an ASCII character such as a backslash or an underscore. Failing table
 * cases are printed through SjisToUtf8 to stay readable. The tests share no data of their own,
 * only the global random generator, which the last one seeds before it draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

namespace {
std::vector<std::string> Split(std::string_view text, char delim = ',') {
  TStringList list;
  SplitToList(text, delim, list);
  return list.Strings;
}
using Fields = std::vector<std::string>;
}  // namespace

TEST(SysMes, SplitToListFollowsTheDelimitedTextRules) {
  struct Case {
    std::string text;
    Fields want;
  } cases[] = {
      {"a,,b", {"a", "", "b"}},
      {"a b,c", {"a", "b", "c"}},
      {"a,b,", {"a", "b", ""}},
      // only a delimiter that is the text's last character adds an empty field;
      // blanks after it end the text without one
      {"a, ", {"a"}},
      {"a,\t", {"a"}},
      {"a , ", {"a"}},
      {"a ,", {"a", ""}},
      {"a,, ", {"a", ""}},
      {"  a ,\tb  ", {"a", "b"}},
      {"\"x, y\",z", {"x, y", "z"}},
      {"\"say \"\"hi\"\"\",1", {"say \"hi\"", "1"}},
      {"\"ab\"cd,e", {"ab", "cd", "e"}},
      {"\"open", {"open"}},
      {",", {"", ""}},
      // trail bytes 0x5C and 0x5F never end a field
      {u8"ソ,ダ_x"_sj, {u8"ソ"_sj, u8"ダ_x"_sj}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.want) << SjisToUtf8(c.text);

  // The old entry tells two results of 0 apart: an empty text or a NUL delimiter leaves the list
  // untouched, while a text of blanks clears it.
  TStringList kept;
  kept.Add("old");
  EXPECT_EQ(SplitToList("", ',', kept), 0);
  EXPECT_EQ(SplitToList("a,b", '\0', kept), 0);
  EXPECT_EQ(kept.Strings, Fields{"old"});
  EXPECT_EQ(SplitToList("   ", ',', kept), 0);
  EXPECT_TRUE(kept.Strings.empty());
  // a delimiter that is a trail byte splits only where it stands alone
  EXPECT_EQ(Split(u8"aソ\\b"_sj, '\\'), (Fields{u8"aソ"_sj, "b"}));
}

TEST(SysMes, StringPieces) {
  // Without the separator, the part before is empty and the part after is the whole text. With
  // several, the first one decides.
  EXPECT_EQ(StrBefore(":", "abc"), "");
  EXPECT_EQ(StrAfter(":", "abc"), "abc");
  EXPECT_EQ(StrBefore(":", "port:Brest"), "port");
  EXPECT_EQ(StrAfter(":", "port:Brest:x"), "Brest:x");
  EXPECT_EQ(UnescapeCsvText("a_b%c"), "a b/c");
  EXPECT_EQ(UnescapeCsvText(u8"ダ_"_sj), u8"ダ "_sj);  // ダ is 83 5F
  // An index past the end gives the last token, here 5 on three tokens.
  EXPECT_EQ(GetToken(",", "a,b,c", 5), "c");
  EXPECT_EQ(GetToken(",", "  a,b,c ", 0), "a");
  EXPECT_EQ(GetToken(" ", "  one   two  three ", 1), "two");
  EXPECT_EQ(GetToken(",", "", 2), "");
}

TEST(SysMes, WrapLinesCutsByBytesWithoutSplittingCharacters) {
  // A kana takes two bytes, so width 10 holds five. After "a", four kana end at byte 9 and a fifth
  // would end at 11, so it moves down whole. Closing punctuation may hang over the width instead
  // of starting a line.
  struct Case {
    std::string line;
    int width;
    Fields want;
  } cases[] = {
      {u8"メメメメメメメメメメメ"_sj, 10, {u8"メメメメメ"_sj, u8"メメメメメ"_sj, u8"メ"_sj}},
      {"a" + u8"メメメメメ"_sj, 10, {"a" + u8"メメメメ"_sj, u8"メ"_sj}},
      {u8"ソソソソソ、ソ"_sj, 10, {u8"ソソソソソ、"_sj, u8"ソ"_sj}},
      {u8"ソソソソソ、。ソ"_sj, 10, {u8"ソソソソソ、。"_sj, u8"ソ"_sj}},
      {"abc", 10, {"abc"}},
      {"", 10, {}},
      {"abcdefghij", 10, {"abcdefghij"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.Add(c.line);
    WrapLines(list, c.width);
    EXPECT_EQ(list.Strings, c.want) << SjisToUtf8(c.line);
  }
  // an empty line between two line breaks gives no line of its own
  TStringList list;
  for (const char* line : {"ab", "", "abcdefghijk", ""}) list.Add(line);
  WrapLines(list, 10);
  EXPECT_EQ(list.Strings, (Fields{"ab", "abcdefghij", "k"}));
}

TEST(SysMes, GetWrappedLineNeverReadsPastTheLines) {
  EXPECT_EQ(GetWrappedLine("", 0), std::string(10, ' '));
  EXPECT_EQ(GetWrappedLine("", 1), "");
  EXPECT_EQ(GetWrappedLine("", -1), "");
  // The line stops at 4 + 1 + 4 = 9 bytes because another character would make 11. The last line's
  // 4 bytes are padded with 6 blanks.
  EXPECT_EQ(GetWrappedLine(u8"第一_歩兵師団"_sj, 0), u8"第一 歩兵"_sj);
  EXPECT_EQ(GetWrappedLine(u8"第一_歩兵師団"_sj, 1), u8"師団"_sj + std::string(6, ' '));
}

TEST(SysMes, RectsAndNumbers) {
  // Edges belong to the rectangle: y = 20 is inside, x = 21 is not.
  TRect r{10, 10, 20, 20};
  EXPECT_TRUE(PointInRect({10, 20}, r));
  EXPECT_FALSE(PointInRect({21, 15}, r));
  TRect a{0, 0, 15, 15};
  EXPECT_TRUE(IntersectRectInPlace(a, r));
  EXPECT_EQ(a.Left, 10);
  EXPECT_EQ(a.Bottom, 15);
  TRect b{0, 0, 10, 5};
  EXPECT_FALSE(IntersectRectInPlace(b, r));
  int x = 1, y = 2;
  SwapInt(x, y);
  EXPECT_EQ(x * 10 + y, 21);
  EXPECT_EQ(Min(-3, 2), -3);
  EXPECT_EQ(Max(-3, 2), 2);

  TModeSprite low, high;
  // Comparing by subtraction would overflow here.
  low.Z = INT32_MIN;
  high.Z = INT32_MAX;
  EXPECT_LT(CompareSpriteZ(&low, &high), 0);  // no wrap at the extremes
  EXPECT_GT(CompareSpriteZ(&high, &low), 0);
  EXPECT_EQ(CompareSpriteZ(&low, &low), 0);
}

TEST(SysMes, ListRandomWeights) {
  GameRandom().SetSeed(7);
  TListRandom empty;
  EXPECT_EQ(empty.Choose(), 0);
  TListRandom zero;
  zero.Add(5, 0);
  EXPECT_EQ(zero.Choose(), -1);
  TListRandom pick;
  pick.Add(1, 0);
  pick.Add(2, 3);
  pick.Add(3, 1);
  std::map<int, int> seen;
  // Weights 3 and 1 give about 3000 and 1000 of the 4000 picks.
  for (int i = 0; i < 4000; ++i) ++seen[pick.Choose()];
  EXPECT_EQ(seen.count(1), 0u);
  EXPECT_NEAR(static_cast<double>(seen[2]) / seen[3], 3.0, 0.4);
  // the game's one generator: the same seed repeats the picks
  GameRandom().SetSeed(99);
  int first = pick.Choose() * 10 + pick.Choose();
  GameRandom().SetSeed(99);
  EXPECT_EQ(pick.Choose() * 10 + pick.Choose(), first);
}
