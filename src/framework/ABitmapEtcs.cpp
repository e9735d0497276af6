#include "framework/ABitmapEtcs.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/NumRules.h"
#include "platform/Tick.h"

namespace {

// The visible span [lo, hi) of `n` output cells that start at `pos` on an
// axis of `limit` pixels.
bool Visible(int pos, int n, int limit, int& lo, int& hi) {
  int64_t l = std::max<int64_t>(0, -static_cast<int64_t>(pos));
  int64_t h = std::min<int64_t>(n, static_cast<int64_t>(limit) - pos);
  if (l >= h) return false;
  lo = static_cast<int>(l), hi = static_cast<int>(h);
  return true;
}

// Black text on white, drawn with its top-left at (-offX, -offY) of a w by h
// picture: blue then reads as coverage, 255 none to 0 full.
TABitmap Coverage(const TFont& font, std::string_view text, int w, int h, int offX, int offY) {
  TABitmap tmp(w, h);
  std::fill_n(tmp.Bits(), tmp.Stride() * static_cast<std::size_t>(h), uint8_t{255});
  TCanvas canvas(tmp);
  canvas.Font = font;
  canvas.Font.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut(-offX, -offY, text);
  return tmp;
}

// The text effects' own generator, so that they never disturb the game's.
TRandom& FxRandom() {
  static TRandom r;
  return r;
}

// x + d without overflow at the ends of the int range.
int Shift(int v, int d) { return static_cast<int>(std::clamp<int64_t>(int64_t(v) + d, INT_MIN, INT_MAX)); }

int FxShake(const TFont& font) {
  FxRandom().SetSeed(GetTickCount());
  return FxRandom().Below(font.Size() / 3);
}

}  // namespace

void DrawTextAA(TABitmap& dst, int x, int y, const TFont& font, std::string_view text) {
  if (text.empty() || !HasPixels(dst) || dst.PixelFormat() != TPixelFormat::pf32bit) return;
  TFont big = font;
  big.SetSize(std::clamp(font.Size(), -10000, 10000) * 2);  // sizes are capped far below
  // The double-size rendering is smoothed too; the 2 by 2 average does the rest.
  big.Quality = TFontQuality::fqAntialiased;
  TCanvas probe(dst);
  probe.Font = big;
  TSize ext = probe.TextExtent(text);
  int hw = ext.cx / 2, hh = ext.cy / 2;
  int j0, j1, i0, i1;
  if (!Visible(x, hw, dst.Width(), j0, j1) || !Visible(y, hh, dst.Height(), i0, i1)) return;
  // Only the part of the double-size picture that lands inside Dst is drawn:
  // its columns 2 j0 .. 2 j1 - 1 and rows 2 i0 .. 2 i1.
  TABitmap cov = Coverage(big, text, 2 * (j1 - j0), 2 * (i1 - i0) + 1, 2 * j0, 2 * i0);
  const TColorBytes c = SplitColor(font.Color);
  for (int i = i0; i < i1; ++i) {
    const uint8_t* t0 = cov.ScanLine(2 * (i - i0) + 1);
    const uint8_t* t1 = cov.ScanLine(2 * (i - i0) + 2);
    uint8_t* d = dst.ScanLine(y + i) + 4 * (x + j0);
    for (int j = j0; j < j1; ++j, d += 4) {
      int k = 8 * (j - j0);
      int a = ((t0[k] + t0[k + 4] + t1[k] + t1[k + 4]) >> 2) + 1;
      d[0] = static_cast<uint8_t>((d[0] * a + c.b * (256 - a)) >> 8);
      d[1] = static_cast<uint8_t>((d[1] * a + c.g * (256 - a)) >> 8);
      d[2] = static_cast<uint8_t>((d[2] * a + c.r * (256 - a)) >> 8);
    }
  }
}

void DrawTextSolid(TABitmap& dst, int x, int y, const TFont& font, std::string_view text) {
  if (text.empty() || !HasPixels(dst) || dst.PixelFormat() != TPixelFormat::pf32bit) return;
  TFont plain = font;
  plain.Quality = TFontQuality::fqNonAntialiased;
  TCanvas probe(dst);
  probe.Font = plain;
  TSize ext = probe.TextExtent(text);
  int j0, j1, i0, i1;
  if (!Visible(x, ext.cx, dst.Width(), j0, j1) || !Visible(y, ext.cy, dst.Height(), i0, i1)) return;
  TABitmap cov = Coverage(plain, text, j1 - j0, i1 - i0, j0, i0);
  const TColorBytes c = SplitColor(font.Color);
  for (int i = i0; i < i1; ++i) {
    const uint8_t* t = cov.ScanLine(i - i0);
    uint8_t* d = dst.ScanLine(y + i) + 4 * (x + j0);
    for (int j = j0; j < j1; ++j, d += 4, t += 4) {
      if (t[0] == 255) continue;
      d[0] = static_cast<uint8_t>(c.b), d[1] = static_cast<uint8_t>(c.g), d[2] = static_cast<uint8_t>(c.r), d[3] = 0;
    }
  }
}

void DrawTextFx(int kind, int x, int y, std::string_view text, const TFont& font, TColor edgeColor, TABitmap& dst) {
  TFont copy = font;
  switch (kind) {
    case 0:
      DrawTextSolid(dst, x, y, font, text);
      break;
    case 1: {
      copy.Color = edgeColor;
      static constexpr int kRing[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
      for (const auto& o : kRing) DrawTextSolid(dst, Shift(x, o[0]), Shift(y, o[1]), copy, text);
      DrawTextSolid(dst, x, y, font, text);
      break;
    }
    case 2:
      copy.Color = edgeColor;
      DrawTextSolid(dst, Shift(x, 2), Shift(y, 2), copy, text);
      DrawTextSolid(dst, x, y, font, text);
      break;
    case 3:
      DrawTextSolid(dst, Shift(x, FxShake(font)), y, copy, text);
      break;
    case 4:
      DrawTextSolid(dst, x, Shift(y, FxShake(font)), copy, text);
      break;
    case 5: {
      int dx = FxShake(font);
      int dy = FxShake(font);
      DrawTextSolid(dst, Shift(x, dx), Shift(y, dy), copy, text);
      break;
    }
    default:
      break;
  }
}
