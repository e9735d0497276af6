/*
 * Pins down the byte layout that TSerializer writes and reads, and how TFixedString fits text into
 * a fixed width. One Sync call serves both directions: a serializer built on a vector appends to
 * it, one built on a pointer and size reads from it. Fields carry no tags in the bytes, so they
 * must be read in the order they were written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/FixedString.h"
#include "platform/Serializer.h"
#include "platform/Sjis.h"

namespace {

TEST(Serializer, IntegersAreLittleEndianBothWays) {
  int32_t i32 = -2;
  uint16_t u16 = 0x1234;
  int16_t i16 = -200;
  uint32_t u32 = 0x80000001u;
  std::vector<uint8_t> out;
  TSerializer w(out);
  w.Sync(i32);
  w.Sync(u16);
  w.Sync(i16);
  w.Sync(u32);
  // Low byte first: -200 is 0xFF38 and comes out as 38 FF. The widths 4 + 2 + 2 + 4 give the 12
  // bytes.
  EXPECT_EQ(out, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x38, 0xFF, 0x01, 0, 0, 0x80}));
  EXPECT_EQ(w.Position(), 12u);

  int32_t a = 0;
  uint16_t b = 0;
  int16_t c = 0;
  uint32_t d = 0;
  TSerializer r(out.data(), out.size());
  r.Sync(a);
  r.Sync(b);
  r.Sync(c);
  r.Sync(d);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 0x1234);
  EXPECT_EQ(c, -200);
  EXPECT_EQ(d, 0x80000001u);
}

TEST(Serializer, AReadPastTheEndFailsAndReadsNothingMore) {
  // exactly sized on the heap, so that an overread would show under ASan
  auto bytes = std::make_unique<uint8_t[]>(3);
  bytes[0] = 1, bytes[1] = 2, bytes[2] = 3;
  TSerializer r(bytes.get(), 3);
  uint16_t first = 0;
  int32_t tooBig = 77;
  uint8_t after = 99;
  r.Sync(first);
  r.Sync(tooBig);
  r.Sync(after);  // one byte is left, but the stream has failed
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(first, 0x0201);
  // A refused read leaves its target as it was, here the preset 77.
  EXPECT_EQ(tooBig, 77);
  EXPECT_EQ(after, 99);
  // The position stays behind the two bytes of the one read that succeeded.
  EXPECT_EQ(r.Position(), 2u);
}

TEST(FixedString, AssignCutsOnACharacterAndZeroesTheTail) {
  const std::string so = u8"ソ"_sj;  // trail byte 0x5C
  struct Case {
    std::string in;
    std::string kept;
  } cases[] = {
      {"abc", "abc"},
      {std::string(16, 'x'), std::string(16, 'x')},
      {std::string(17, 'x'), std::string(16, 'x')},
      {std::string(15, 'x') + so, std::string(15, 'x')},  // the double-byte character does not fit
      {std::string(14, 'x') + so, std::string(14, 'x') + so},
      {"", ""},
  };
  for (const auto& c : cases) {
    TFixedString<16> f;
    // Dirties the length as well as the text, so the zeros checked below can only come from
    // Assign.
    std::memset(&f, 'z', sizeof f);
    f.Assign(c.in);
    EXPECT_EQ(f.Str(), c.kept) << c.in;
    for (std::size_t i = c.kept.size(); i < 16; ++i) EXPECT_EQ(f.Bytes[i], 0) << c.in << " byte " << i;
  }
  TFixedString<16> self;
  self.Assign("abcdef");
  // Assigns the string a part of itself; where the view points into the same buffer, clearing
  // before copying would lose "cdef".
  self.Assign(self.View().substr(2));
  EXPECT_EQ(self.Str(), "cdef");
}

TEST(Serializer, FixedTextsSaveZerosAfterTheTextAndLoadAtMostTheirWidth) {
  TFixedString<8> f;
  std::memset(f.Bytes, 'z', sizeof f.Bytes);  // left over in memory
  f.Len = 3;
  std::vector<uint8_t> out;
  TSerializer w(out);
  w.Sync(f);
  // One length byte, then the full width of 8; the 'z's beyond Len are written as zeros.
  EXPECT_EQ(out, (std::vector<uint8_t>{3, 'z', 'z', 'z', 0, 0, 0, 0, 0}));

  // The length byte claims 200 in a field of 8: loading limits it to 8 and still succeeds.
  std::vector<uint8_t> foreign = {200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  TSerializer r(foreign.data(), foreign.size());
  r.Sync(f);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(f.Str(), "abcdefgh");
  EXPECT_EQ(f.Len, 8);
}

}  // namespace
