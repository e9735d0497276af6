// Pictures share their pixels until written: a write through any accessor
// that can change pixels leaves every other holder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Bitmap.h"

namespace {
// 160 by 120 at 32 bits is past the size whose storage is kept for reuse
TBitmap Pattern(int w = 160, int h = 120) {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf32bit);
  b.Resize(w, h);
  uint8_t* p = b.Bits();
  for (std::size_t i = 0; i < b.Stride() * h; ++i) p[i] = static_cast<uint8_t>(i * 7 + 1);
  return b;
}

bool SameBytes(const TBitmap& a, const TBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.PixelFormat() == b.PixelFormat() &&
         std::equal(a.Bits(), a.Bits() + a.Stride() * a.Height(), b.Bits());
}
}  // namespace

TEST(Bitmap, AWriteThroughEveryAccessorLeavesTheSharersAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(TBitmap&)> write;
  } cases[] = {
      {"ScanLine", [](TBitmap& b) { b.ScanLine(3)[5] ^= 0xFF; }},
      {"Bits", [](TBitmap& b) { b.Bits()[0] ^= 0xFF; }},
      {"BitsToOverwrite", [](TBitmap& b) { std::fill_n(b.BitsToOverwrite(), b.Stride() * b.Height(), uint8_t{9}); }},
      {"Resize", [](TBitmap& b) { b.Resize(170, 100); }},
      {"SetWidth", [](TBitmap& b) { b.SetWidth(10); }},
      {"SetHeight", [](TBitmap& b) { b.SetHeight(130); }},
      {"SetPixelFormat", [](TBitmap& b) { b.SetPixelFormat(TPixelFormat::pf24bit); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TBitmap original = Pattern();
    TBitmap a = Pattern(), assigned, copied(a), copyAssigned;
    assigned.Assign(a);
    copyAssigned = a;
    for (const TBitmap* b : {&assigned, &copied, &copyAssigned}) EXPECT_TRUE(b->SharesPixels(a));
    // reads leave them shared
    EXPECT_EQ(std::as_const(assigned).ScanLine(1)[2], std::as_const(a).ScanLine(1)[2]);
    EXPECT_TRUE(assigned.SharesPixels(a));

    c.write(assigned);
    EXPECT_FALSE(assigned.SharesPixels(a));
    EXPECT_FALSE(SameBytes(assigned, original));
    EXPECT_TRUE(SameBytes(a, original));
    EXPECT_TRUE(SameBytes(copied, original));
    // the others still hold one storage between them, and a write there spares the first
    EXPECT_TRUE(copied.SharesPixels(a));
    c.write(a);
    EXPECT_TRUE(SameBytes(copied, original));
    EXPECT_TRUE(SameBytes(copyAssigned, original));
  }
}

TEST(Bitmap, ResizedSharedPicturesKeepTheOverlapAndZeroTheRest) {
  TBitmap a = Pattern(), b;
  b.Assign(a);
  b.Resize(200, 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 200 * 4; ++x) {
      const uint8_t want = y < 120 && x < 160 * 4 ? a.ScanLine(y)[x] : 0;
      ASSERT_EQ(std::as_const(b).ScanLine(y)[x], want) << y << "," << x;
    }
  // storage let go of comes back for a picture of its size: zero, not stale
  {
    TBitmap gone = Pattern(200, 130);
  }
  TBitmap fresh;
  fresh.SetPixelFormat(TPixelFormat::pf32bit);
  fresh.Resize(200, 130);
  EXPECT_TRUE(std::all_of(fresh.Bits(), fresh.Bits() + fresh.Stride() * 130, [](uint8_t v) { return v == 0; }));
}

TEST(Bitmap, MovesLeaveAnEmptyPictureAndSelfAssignKeepsThePixels) {
  const TBitmap original = Pattern();
  TBitmap a = Pattern(), sharer;
  sharer.Assign(a);
  TBitmap moved(std::move(a));
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Bits(), nullptr);
  EXPECT_TRUE(moved.SharesPixels(sharer));
  TBitmap assigned;
  assigned = std::move(moved);
  EXPECT_TRUE(moved.Empty());
  EXPECT_EQ(moved.Bits(), nullptr);
  EXPECT_TRUE(SameBytes(assigned, original));
  // an emptied picture takes pixels again, of its own
  moved.Assign(assigned);
  moved.Bits()[0] ^= 0xFF;
  EXPECT_TRUE(SameBytes(assigned, original));

  assigned.Assign(assigned);
  TBitmap& self = assigned;
  assigned = self;
  assigned = std::move(self);
  EXPECT_TRUE(SameBytes(assigned, original));
  EXPECT_TRUE(assigned.SharesPixels(sharer));
  // two empty pictures share nothing
  EXPECT_FALSE(TBitmap().SharesPixels(TBitmap()));
}

#if defined(__SANITIZE_ADDRESS__)
// Storage kept for reuse is out of bounds until handed out again, so a write
// through a pointer that outlived its picture is still caught.
TEST(BitmapDeathTest, AWriteThroughAPointerThatOutlivedItsPictureIsCaught) {
  EXPECT_DEATH(
      {
        uint8_t* stale = nullptr;
        {
          TBitmap gone = Pattern();
          stale = gone.Bits();
        }
        stale[0] = 1;
      },
      "use-after-poison");
}
#endif
