#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/NumRules.h"
#include "platform/Sjis.h"

TEST(NumRules, RoundHalvesToEven) {
  EXPECT_EQ(Round(0.5), 0);
  EXPECT_EQ(Round(1.5), 2);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-2.5), -2);
  EXPECT_EQ(Trunc(-2.7), -2);
}

TEST(NumRules, RandomIsSeededAndBounded) {
  GameRandom().SetSeed(42);
  int a = Random(100);
  GameRandom().SetSeed(42);
  EXPECT_EQ(Random(100), a);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  for (int i = 0; i < 1000; ++i) {
    int r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
  }
}

// Equal chances, and one draw says nothing about the next: a mapping by the low
// bits of the generator would make Random(2) alternate and Random(4) cycle.
TEST(NumRules, RandomIsEvenAndDrawsAreIndependent) {
  constexpr int kDraws = 4000;
  for (uint32_t seed : {1u, 42u, 0xDEADBEEFu}) {
    GameRandom().SetSeed(seed);
    for (int n : {2, 3, 4, 6, 10}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", Random(" << n << ")");
      std::vector<int> counts(n), pairs(n * n);
      int last = -1;
      for (int i = 0; i < kDraws; ++i) {
        const int r = Random(n);
        ASSERT_TRUE(r >= 0 && r < n);
        ++counts[r];
        if (last >= 0) ++pairs[last * n + r];
        last = r;
      }
      // about five standard deviations
      const double each = double(kDraws) / n, pair = double(kDraws - 1) / (n * n);
      for (int v = 0; v < n; ++v) EXPECT_NEAR(counts[v], each, 5 * std::sqrt(each)) << "value " << v;
      for (int p = 0; p < n * n; ++p) EXPECT_NEAR(pairs[p], pair, 5 * std::sqrt(pair)) << p / n << " then " << p % n;
    }
  }
  // a run of equal draws of Random(2) is as long as a coin's
  GameRandom().SetSeed(7);
  int runs = 1, longest = 1, run = 1, last = Random(2);
  for (int i = 1; i < kDraws; ++i) {
    const int r = Random(2);
    run = r == last ? run + 1 : 1;
    runs += r != last;
    longest = std::max(longest, run);
    last = r;
  }
  EXPECT_NEAR(runs, kDraws / 2, 5 * std::sqrt(kDraws / 4.0));
  EXPECT_GE(longest, 6);
}

TEST(NumRules, StrToIntDef) {
  struct Case { const char* s; int32_t want; } cases[] = {
      {"12", 12}, {"-7", -7}, {"$FF", 255}, {"$ffffffff", -1}, {"0x10", 16}, {"", 5},
      {"1a", 5}, {" 1", 5}, {"2147483648", 5}, {"-2147483648", INT32_MIN}, {"-", 5}};
  for (auto& c : cases) EXPECT_EQ(StrToIntDef(c.s, 5), c.want) << c.s;
}

TEST(NumRules, FormatConversions) {
  EXPECT_EQ(Format("SE%0.3d.wav", {int64_t(7)}), "SE007.wav");
  EXPECT_EQ(Format("%fFPS", {60.0}), "60.00FPS");
  EXPECT_EQ(Format("%s:%d", {std::string("TitleMode"), int64_t(2)}), "TitleMode:2");
  EXPECT_EQ(Format("%5d|%-5d|", {int64_t(42), int64_t(42)}), "   42|42   |");
  EXPECT_EQ(Format("%x %.2f %%", {int64_t(-1), 1.005}), "FFFFFFFF 1.00 %");
  EXPECT_EQ(Format("%n", {1234567.0}), "1,234,567.00");
}

TEST(Sjis, LiteralAndRoundTrip) {
  const std::string& s = u8"独立勢力"_sj;
  EXPECT_EQ(s.size(), 8u);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 0x93u);
  EXPECT_EQ(SjisToUtf8(s), std::string(reinterpret_cast<const char*>(u8"独立勢力")));
  // "ソ" is 83 5C: the trail byte is a backslash and must survive upper-casing.
  std::string so = u8"aソb"_sj;
  EXPECT_EQ(SjisUpper(so), std::string("A\x83\x5C" "B"));
  EXPECT_EQ(SjisFind(so, "\\"), std::string::npos);
  EXPECT_EQ(SjisCutPoint(so, 2), 1u);
  // lead bytes at the edges of their two ranges keep their trail 'a' from upper-casing
  struct {
    unsigned byte;
    bool lead;
  } leads[] = {{0x80, false}, {0x81, true},  {0x9F, true}, {0xA0, false},
               {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
  for (const auto& c : leads) {
    const std::string s{static_cast<char>(c.byte), 'a'};
    EXPECT_EQ(SjisUpper(s)[1], c.lead ? 'a' : 'A') << std::hex << c.byte;
    EXPECT_EQ(SjisCharLen(s, 0), c.lead ? 2u : 1u) << std::hex << c.byte;
  }
  // an invalid byte becomes a substitute and the rest still converts
  EXPECT_EQ(SjisToUtf8(std::string("a\xFF" "b")), "a\xE3\x83\xBB" "b");
}
