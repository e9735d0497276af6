#include "Paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/ABitmapEtcs.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;

void Put(TABitmap& b, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  b.Row32(y)[x] = (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb Scale(Rgb c, double f) {
  auto s = [f](uint8_t x) { return static_cast<uint8_t>(std::clamp(std::lround(x * f), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b)};
}

void Fill(TABitmap& b, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(b, i, j, c);
}

// A bevelled box: light top and left edges, dark bottom and right ones.
void Bevel(TABitmap& b, int x, int y, int w, int h, Rgb light, Rgb dark, int width) {
  for (int k = 0; k < width; ++k) {
    for (int i = x + k; i < x + w - k; ++i) {
      Put(b, i, y + k, light);
      Put(b, i, y + h - 1 - k, dark);
    }
    for (int j = y + k; j < y + h - k; ++j) {
      Put(b, x + k, j, light);
      Put(b, x + w - 1 - k, j, dark);
    }
  }
}

// Inside the picture's rounded outline, moved in by `inset` pixels.
bool Inside(int x, int y, int w, int h, int inset, int r) {
  x -= inset;
  y -= inset;
  w -= 2 * inset;
  h -= 2 * inset;
  r -= inset;
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  int cx = x < r ? r : (x >= w - r ? w - 1 - r : x);
  int cy = y < r ? r : (y >= h - r ? h - 1 - r : y);
  double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= (r + 0.5) * (r + 0.5);
}

TFont Font(int height, Rgb c, TFontStyles style) {
  TFont f;
  f.Name = u8"ＭＳ ゴシック"_sj;
  f.Height = -height;
  f.Style = style;
  f.Color = RGB(c.r, c.g, c.b);
  return f;
}

int TextWidth(const TFont& f, const std::string& sjis) { return LayoutText(f, sjis, true, nullptr).cx; }

// Text with a one-pixel dark edge, so it reads on any panel colour.
void Label(TABitmap& b, int x, int y, const TFont& f, const std::string& sjis, Rgb edge) {
  TFont e = f;
  e.Color = RGB(edge.r, edge.g, edge.b);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx || dy) DrawTextAA(b, x + dx, y + dy, e, sjis);
  DrawTextAA(b, x, y, f, sjis);
}

bool Save(const fs::path& out, const std::string& name, const TABitmap& pic) {
  fs::path path = out / "graph" / name;
  if (path.extension() == ".png") return WritePng(path, pic);
  return WriteBytes(path, EncodeJpeg(pic, 95));
}

// The picture and its mask ("_m" + the upper-case extension).
bool SaveMasked(const fs::path& out, const std::string& name, const TABitmap& pic, const TABitmap& mask) {
  std::size_t dot = name.rfind('.');
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return Save(out, name, pic) && Save(out, name.substr(0, dot) + "_m" + ext, mask);
}

// Four cells side by side: normal, hover, pressed, disabled, each a bevelled
// plate with the label centred.
TABitmap ButtonSheet(int cw, int ch, const std::string& sjisLabel, Rgb base, int fontHeight) {
  TABitmap sheet(4 * cw, ch);
  for (int cell = 0; cell < 4; ++cell) {
    int x0 = cell * cw;
    bool pressed = cell == 2, disabled = cell == 3;
    Rgb c = cell == 1 ? Scale(base, 1.35) : pressed ? Scale(base, 0.75) : base;
    if (disabled) c = {96, 96, 96};
    for (int y = 0; y < ch; ++y) Fill(sheet, x0, y, cw, 1, Mix(Scale(c, 1.2), Scale(c, 0.8), double(y) / (ch - 1)));
    Fill(sheet, x0, 0, cw, 1, {20, 20, 20});
    Fill(sheet, x0, ch - 1, cw, 1, {20, 20, 20});
    Fill(sheet, x0, 0, 1, ch, {20, 20, 20});
    Fill(sheet, x0 + cw - 1, 0, 1, ch, {20, 20, 20});
    Rgb light = Scale(c, 1.6), dark = Scale(c, 0.45);
    if (pressed) std::swap(light, dark);
    Bevel(sheet, x0 + 1, 1, cw - 2, ch - 2, light, dark, 2);
    TFont f = Font(fontHeight, disabled ? Rgb{160, 160, 160} : Rgb{255, 255, 255}, fsBold);
    int tw = TextWidth(f, sjisLabel);
    int shift = pressed ? 1 : 0;
    int ty = (ch - fontHeight) / 2 - 1 + shift;
    if (disabled)
      DrawTextAA(sheet, x0 + (cw - tw) / 2, ty, f, sjisLabel);
    else
      Label(sheet, x0 + (cw - tw) / 2 + shift, ty, f, sjisLabel, {10, 10, 30});
  }
  return sheet;
}
