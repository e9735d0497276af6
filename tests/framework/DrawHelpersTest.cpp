#include <gtest/gtest.h>

#include "framework/DrawHelpers.h"

TEST(DrawHelpers, DigitsDrawTheirCellsAndSkipUnknownCharacters) {
  TABitmap strip(16 * 3, 2);  // cell k holds the value k in blue
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 48; ++x) strip.Row32(y)[x] = static_cast<uint32_t>(x / 3);
  TABitmap dest(20, 2);
  for (int x = 0; x < 20; ++x) dest.Row32(0)[x] = 0xFFu;
  DrawDigits(dest, 1, 0, strip, "12/3?4");
  // DrawAlpha at transparency 0: (127 * src + dst) >> 7
  auto drawn = [](int src) { return static_cast<uint32_t>((127 * src + 255) >> 7); };
  EXPECT_EQ(dest.Row32(0)[1] & 0xFF, drawn(2));      // "1" is cell 2
  EXPECT_EQ(dest.Row32(0)[1 + 6] & 0xFF, drawn(14));  // "/" is cell 14
  EXPECT_EQ(dest.Row32(0)[1 + 12] & 0xFF, 0xFFu);     // "?" left empty
  EXPECT_EQ(dest.Row32(0)[1 + 15] & 0xFF, drawn(5));  // "4"
  // A strip narrower than 16 pixels has cells 0 wide: nothing is drawn, even
  // from an opaque strip.
  TABitmap tiny(15, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 15; ++x) tiny.Row32(y)[x] = 0x00808080u;
  TABitmap before;
  before.Assign(dest);
  DrawDigits(dest, 0, 0, tiny, "0123456789");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(dest.Row32(y)[x], before.Row32(y)[x]) << x << "," << y;
}

TEST(DrawHelpers, TileAndFrame) {
  TABitmap tile(3, 2), dest(7, 5);
  tile.Row32(0)[0] = 7;
  TileBitmap(dest, tile);
  EXPECT_EQ(dest.Row32(4)[6], 7u);
  EXPECT_EQ(dest.Row32(2)[3], 7u);
  EXPECT_EQ(dest.Row32(1)[1], 0u);
  TABitmap canvas(5, 5);
  DrawFrameRect(canvas, 1, 1, 8, 3, RGB(255, 0, 0));
  EXPECT_EQ(canvas.Row32(1)[4], 0x00FF0000u);
  EXPECT_EQ(canvas.Row32(3)[1], 0x00FF0000u);
  EXPECT_EQ(canvas.Row32(2)[2], 0u);
}
