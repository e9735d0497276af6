/*
 * Checks the BMP, PNG and JPEG decoders against pictures built in memory, so no image files are
 * needed. The BMP and PNG colour tests share one six-colour table: a builder or the PNG encoder
 * turns it into file bytes, the decoder reads them back, and one helper compares every pixel.
 * Decoded pixels are expected as 32 bits in blue, green, red order with a zero fourth byte.
 * Damaged or foreign input must be refused and leave the bitmap empty.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/ImageDecode.h"
#include "platform/ImageWrite.h"

namespace {

// A 3 by 2 picture: row 0 red, green, blue; row 1 white, black, grey.
const uint8_t kRgb[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};

// Writes the low n bytes of x, lowest first, as BMP headers need. The vector must already reach at
// + n: nothing here grows it.
void Put(std::vector<uint8_t>& v, std::size_t at, uint32_t x, int n) {
  for (int i = 0; i < n; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A Windows bitmap of kRgb at the given depth (palette depths index a palette
// of the six colours).
std::vector<uint8_t> MakeBmp(int bpp, bool topDown, uint32_t compression = 0) {
  const int w = 3, h = 2;
  int colours = bpp <= 8 ? (1 << bpp) : 0;
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72 + 31) / 32 = 3
  // words, 12 bytes.
  uint32_t stride = ((w * bpp + 31) / 32) * 4;
  // Compression 3 puts three 4-byte channel masks after the 40-byte header, which pushes the
  // pixels back by 12.
  uint32_t masks = compression == 3 ? 12 : 0;
  uint32_t off = 14 + 40 + masks + 4 * colours;
  // Zero-filled, which the row padding and the OR-ing of packed pixels below rely on.
  std::vector<uint8_t> v(off + stride * h);
  v[0] = 'B';
  v[1] = 'M';
  Put(v, 2, static_cast<uint32_t>(v.size()), 4);
  Put(v, 10, off, 4);
  Put(v, 14, 40, 4);
  Put(v, 18, w, 4);
  // A negative height marks rows stored top first.
  Put(v, 22, static_cast<uint32_t>(topDown ? -h : h), 4);
  Put(v, 26, 1, 2);
  Put(v, 28, bpp, 2);
  Put(v, 30, compression, 4);
  if (compression == 3) {  // red in the top byte, blue in the second
    Put(v, 54, 0xFF000000u, 4);
    Put(v, 58, 0x000000FFu, 4);
    Put(v, 62, 0x00FF0000u, 4);
  }
  // palette index of a pixel: its position in kRgb (1-bit pictures see only 0 and 1)
  for (int i = 0; i < colours && i < 6; ++i) {
    const uint8_t* c = kRgb[i / 3][i % 3];
    uint8_t* p = &v[14 + 40 + masks + 4 * i];
    p[0] = c[2];
    p[1] = c[1];
    p[2] = c[0];
  }
  for (int y = 0; y < h; ++y) {
    // Bottom-up files store the last row first, so picture row 0 lands at stored row 1.
    uint8_t* row = &v[off + stride * (topDown ? y : h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = kRgb[y][x];
      // At 1 bit the index wraps: white, index 3, becomes 3 & 1 = 1 and is stored as green.
      int idx = (y * 3 + x) & ((1 << std::min(bpp, 8)) - 1);
      if (bpp <= 8) {
        int perByte = 8 / bpp;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4, x = 1 by 0, and
        // x = 2 starts the next byte.
        row[x / perByte] |= static_cast<uint8_t>(idx << (8 - bpp * (x % perByte + 1)));
      } else if (bpp == 24) {
        row[3 * x] = c[2];
        row[3 * x + 1] = c[1];
        row[3 * x + 2] = c[0];
      } else if (compression == 3) {
        Put(v, off + stride * (topDown ? y : h - 1 - y) + 4 * x,
            (uint32_t(c[0]) << 24) | (uint32_t(c[2]) << 16) | c[1], 4);
      } else {
        row[4 * x] = c[2];
        row[4 * x + 1] = c[1];
        row[4 * x + 2] = c[0];
        row[4 * x + 3] = 0x77;  // no meaning in a plain 32-bit bitmap
      }
    }
  }
  return v;
}

// indexBits repeats the builder's wrap: 1 expects only red and green, while 8 leaves indices 0 to
// 5 untouched.
void ExpectPixels(const TBitmap& b, int indexBits) {
  ASSERT_EQ(b.Width(), 3);
  ASSERT_EQ(b.Height(), 2);
  ASSERT_EQ(b.PixelFormat(), TPixelFormat::pf32bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      int i = (y * 3 + x) & ((1 << indexBits) - 1);
      const uint8_t* want = kRgb[i / 3][i % 3];
      const uint8_t* p = b.ScanLine(y) + 4 * x;
      EXPECT_EQ(p[2], want[0]) << x << "," << y;
      EXPECT_EQ(p[1], want[1]) << x << "," << y;
      EXPECT_EQ(p[0], want[2]) << x << "," << y;
      EXPECT_EQ(p[3], 0) << x << "," << y;
    }
}

TEST(ImageDecodeTest, BmpDepthsAndRowOrders) {
  struct Case {
    int bpp;
    uint32_t compression;
    int indexBits;
  } cases[] = {{1, 0, 1}, {4, 0, 8}, {8, 0, 8}, {24, 0, 8}, {32, 0, 8}, {32, 3, 8}};
  for (const auto& c : cases)
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bpp << " bits, compression " << c.compression << ", top-down " << topDown);
      auto bytes = MakeBmp(c.bpp, topDown, c.compression);
      TBitmap b;
      ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), b));
      ExpectPixels(b, c.indexBits);
    }
}

TEST(ImageDecodeTest, DamagedBmpIsRefused) {
  auto good = MakeBmp(24, false);
  auto cut = good;
  cut.resize(cut.size() - 1);
  auto huge = good;
  // A width of 100000 claims far more pixel data than the 24 bytes present.
  Put(huge, 18, 100000, 4);
  auto rle = MakeBmp(8, false, 1);
  auto negW = good;
  Put(negW, 18, static_cast<uint32_t>(-3), 4);
  auto minH = good;
  // The lowest 32-bit integer has no positive counterpart, so a top-down height cannot simply be
  // negated.
  Put(minH, 22, 0x80000000u, 4);
  for (const auto* v : {&cut, &huge, &rle, &negW, &minH}) {
    TBitmap b;
    EXPECT_FALSE(DecodeBmp(v->data(), v->size(), b));
    EXPECT_TRUE(b.Empty());
  }
}

TEST(ImageDecodeTest, PngDropsItsAlphaAndKeepsColours) {
  TBitmap src;
  src.SetPixelFormat(TPixelFormat::pf32bit);
  src.Resize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = src.ScanLine(y) + 4 * x;
      p[0] = kRgb[y][x][2];
      p[1] = kRgb[y][x][1];
      p[2] = kRgb[y][x][0];
      // Red sits at alpha 0, so blending or premultiplying would lose it.
      p[3] = static_cast<uint8_t>(x * 100);  // transparency 0, 100, 200
    }
  for (bool alpha : {false, true}) {
    auto png = EncodePng(src, alpha);
    TBitmap b;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), b));
    ExpectPixels(b, 8);
  }
}

TEST(ImageDecodeTest, SixteenBitPngKeepsPureGreen) {
  // 1 by 1, 16-bit RGB, pure green: the key colour must survive
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = img.height = 1;
  img.format = PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR;
  uint16_t px[3] = {0, 65535, 0};
  png_alloc_size_t size = 0;
  // The first call, without a buffer, only reports the size needed; the second writes the file.
  ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, px, 0, nullptr));
  std::vector<uint8_t> mem(size);
  ASSERT_TRUE(png_image_write_to_memory(&img, mem.data(), &size, 0, px, 0, nullptr));
  TBitmap b;
  ASSERT_TRUE(DecodePng(mem.data(), size, b));
  const uint8_t* p = b.ScanLine(0);
  // Zero and full scale map to 0 and 255 whatever the gamma, so exact values can be expected.
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[2], 0);
}

TEST(ImageDecodeTest, JpegAndKinds) {
  TBitmap grey;
  grey.Resize(16, 8);
  std::fill(grey.Bits(), grey.Bits() + grey.Stride() * 8, 96);
  auto jpg = EncodeJpeg(grey, 90);
  TBitmap b;
  ASSERT_TRUE(DecodeJpeg(jpg.data(), jpg.size(), b));
  EXPECT_EQ(b.Width(), 16);
  // The last pixel of the last row, with a tolerance of 2 because JPEG is lossy.
  EXPECT_NEAR(b.ScanLine(7)[4 * 15], 96, 2);
  EXPECT_EQ(b.ScanLine(7)[4 * 15 + 3], 0);
  jpg.resize(jpg.size() / 3);  // cut: decodes what is there, never crashes
  DecodeJpeg(jpg.data(), jpg.size(), b);
  EXPECT_FALSE(DecodeJpeg(reinterpret_cast<const uint8_t*>("xx"), 2, b));
  EXPECT_TRUE(b.Empty());

  // Only the last extension counts, in either case; a name without a dot has no kind.
  EXPECT_EQ(ImageKindOfName("a.Jpg"), TImageKind::Jpeg);
  EXPECT_EQ(ImageKindOfName("a.b.PNG"), TImageKind::Png);
  EXPECT_EQ(ImageKindOfName("a.bmp"), TImageKind::Bmp);
  EXPECT_EQ(ImageKindOfName("a.jpeg"), TImageKind::Unknown);
  EXPECT_EQ(ImageKindOfName("bmp"), TImageKind::Unknown);
}

}  // namespace
