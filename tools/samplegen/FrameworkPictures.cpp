// The pictures the framework loads by itself: the mouse cursor "ULY_01".
#include <cstdint>

#include "SampleGen.h"
#include "platform/Bitmap.h"
#include "platform/ImageWrite.h"

namespace {

struct Pt {
  double x, y;
};

// An arrow pointer with its hot spot at (0, 0).
constexpr Pt kArrow[] = {{0, -1}, {0, 23}, {5.5, 18}, {9.5, 27}, {13, 25.5}, {9, 17}, {16, 17}};

bool InArrow(int px, int py) {
  if (px < 0 || py < 0) return false;
  double x = px + 0.5, y = py + 0.5;
  bool in = false;
  constexpr int n = sizeof kArrow / sizeof kArrow[0];
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const Pt &a = kArrow[i], &b = kArrow[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

void Fill(TBitmap& b, int x, int y, uint8_t v) {
  uint8_t* p = b.ScanLine(y) + 3 * x;
  p[0] = p[1] = p[2] = v;
}

}  // namespace

bool MakeFrameworkPictures(const std::filesystem::path& out) {
  constexpr int kSize = 32;
  TBitmap pic, mask;
  pic.Resize(kSize, kSize);
  mask.Resize(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      bool in = InArrow(x, y);
      bool edge = in && !(InArrow(x - 1, y) && InArrow(x + 1, y) && InArrow(x, y - 1) && InArrow(x, y + 1));
      Fill(pic, x, y, in && !edge ? 255 : 0);  // white body, black outline
      Fill(mask, x, y, in ? 0 : 255);          // black is solid
    }
  }
  return WritePng(out / "graph" / "ULY_01.png", pic) && WritePng(out / "graph" / "ULY_01_m.PNG", mask);
}
