// Drawing helpers shared by the sample picture steps.
#include "Paint.h"

#include <algorithm>
#include <cmath>

#include "framework/ABitmapEtcs.h"
#include "platform/ImageWrite.h"

namespace fs = std::filesystem;

namespace paint {

// Paints the plates, labels, sheets and masks of the sample pictures into bitmaps and writes them
// out as PNG or JPEG. Fills, bevels and panels end in Put, which drops pixels outside the bitmap,
// so shapes may overhang its edges; text goes through DrawTextAA instead. The sheet builders work
// back to front, so later steps cover earlier ones. Masks use black for shown and white for
// hidden.
void Put(TABitmap& b, int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  b.Row32(y)[x] = (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// Each channel moves from a to b as t goes from 0 to 1, rounded to the nearest value: 100 towards
// 50 at 0.25 gives 87.5, stored as 88. Nothing is clamped, so t must stay within 0 to 1.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Clamps where Mix does not, so brightening saturates: 200 scaled by 1.6 is 320 and becomes 255.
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
    // The vertical pass runs second and so decides two corners: the top right one ends dark, the
    // bottom left one light.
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
  // The radius shrinks with the box, which keeps the arcs concentric: with r 10 and inset 3 it
  // becomes 7, and the corner's centre stays at (10, 10) of the picture.
  r -= inset;
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  int cx = x < r ? r : (x >= w - r ? w - 1 - r : x);
  int cy = y < r ? r : (y >= h - r ? h - 1 - r : y);
  double dx = x - cx, dy = y - cy;
  // Away from the corners dx or dy is 0, so straight edges pass. With r 10 the limit is 110.25:
  // pixel (3, 3) has 98 and is inside, (2, 3) has 113 and is outside.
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
  // Drawn last, to cover the eight shifted edge copies where they overlap the text.
  DrawTextAA(b, x, y, f, sjis);
}

// A panel of the whole picture with rounded corners and a double frame; the
// corners are key green, and the mask makes them see-through.
void Panel(TABitmap& pic, TABitmap& mask, Rgb top, Rgb bottom, Rgb frame, int r) {
  int w = pic.Width(), h = pic.Height();
  mask.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool in = Inside(x, y, w, h, 0, r);
      // Tested from the outside in: in a middle row columns 0 and 1 get the frame, column 2 its
      // darkened line, and the gradient starts at column 3.
      Rgb c = !in                         ? kKey
              : !Inside(x, y, w, h, 2, r) ? frame
              : !Inside(x, y, w, h, 3, r) ? Scale(frame, 0.4)
                                          : Mix(top, bottom, static_cast<double>(y) / (h - 1));
      Put(pic, x, y, c);
      Put(mask, x, y, in ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
    }
}

bool Save(const fs::path& out, const std::string& name, const TABitmap& pic) {
  fs::path path = out / "graph" / name;
  // masks carry the upper-case extension: "_m.PNG" is a PNG too
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return WritePng(path, pic);
  // Whatever is not .png is encoded as JPEG, so a file in another format has to be written without
  // Save.
  return WriteBytes(path, EncodeJpeg(pic, 95));
}

// The picture and its mask ("_m" + the upper-case extension).
bool SaveMasked(const fs::path& out, const std::string& name, const TABitmap& pic, const TABitmap& mask) {
  // The name must contain a dot; without one rfind gives npos and substr throws.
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
    // ch must be at least 2, because the ratio divides by ch - 1.
    for (int y = 0; y < ch; ++y) Fill(sheet, x0, y, cw, 1, Mix(Scale(c, 1.2), Scale(c, 0.8), double(y) / (ch - 1)));
    Fill(sheet, x0, 0, cw, 1, {20, 20, 20});
    Fill(sheet, x0, ch - 1, cw, 1, {20, 20, 20});
    Fill(sheet, x0, 0, 1, ch, {20, 20, 20});
    Fill(sheet, x0 + cw - 1, 0, 1, ch, {20, 20, 20});
    Rgb light = Scale(c, 1.6), dark = Scale(c, 0.45);
    // Swapping the edge colours makes the pressed plate look sunk instead of raised.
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

bool DigitStrip(const fs::path& out, const std::string& name, Rgb colour, int ch) {
  static const char kCells[] = " 0123456789+-x/:";
  constexpr int cw = 10;
  TABitmap cover(16 * cw, ch);
  Fill(cover, 0, 0, 16 * cw, ch, {0, 0, 0});
  TFont f = Font(ch - 1, {255, 255, 255}, fsBold);
  for (int i = 1; i < 16; ++i) {
    std::string c(1, kCells[i]);
    DrawTextAA(cover, i * cw + (cw - TextWidth(f, c)) / 2, 0, f, c);
  }
  // White text on black leaves the coverage in the low byte. Outside the strip it reads 0, so the
  // neighbour scan may step over the borders.
  auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= cover.Width() || y >= ch) return 0;
    return static_cast<int>(cover.Row32(y)[x] & 0xFF);
  };
  TABitmap pic(16 * cw, ch), mask(16 * cw, ch);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < 16 * cw; ++x) {
      int c = at(x, y), edge = 0;
      // The strongest coverage among the 3 by 3 neighbours gives a one-pixel edge. Neighbours in
      // another cell are skipped so that no digit bleeds into the next; the sign test is needed
      // because -1 / 10 is 0, which would pass as cell 0.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && (x + dx) / cw == x / cw) edge = std::max(edge, at(x + dx, y + dy));
      Put(pic, x, y, Mix({0, 0, 0}, colour, c / 255.0));
      auto solid = static_cast<uint8_t>(255 - std::max(c, edge));
      Put(mask, x, y, {solid, solid, solid});
    }
  return SaveMasked(out, name, pic, mask);
}

// A scroll button or knob: four cells with a key-green surround.
TABitmap ScrollSheet(int cw, int ch, int arrow) {
  TABitmap sheet(4 * cw, ch);
  for (int cell = 0; cell < 4; ++cell) {
    int x0 = cell * cw;
    Rgb c = cell == 1   ? Rgb{120, 150, 200}
            : cell == 2 ? Rgb{60, 76, 110}
            : cell == 3 ? Rgb{90, 90, 90}
                        : Rgb{86, 108, 150};
    Fill(sheet, x0, 0, cw, ch, kKey);
    Fill(sheet, x0 + 2, 0, cw - 4, ch, c);
    Bevel(sheet, x0 + 2, 0, cw - 4, ch, Scale(c, 1.6), Scale(c, 0.4));
    Rgb mark = cell == 3 ? Rgb{150, 150, 150} : Rgb{255, 255, 255};
    int mx = x0 + cw / 2, my = ch / 2;
    if (arrow == 0) {
      // the knob's grip
      for (int k = -1; k <= 1; ++k) Fill(sheet, mx - 5, my + 3 * k, 10, 1, mark);
    } else {
      for (int r = 0; r < 5; ++r) {
        // Row r is 2r + 1 wide, so the tip is at r 0: two rows above the middle for up, two below
        // it for down.
        int y = arrow < 0 ? my - 2 + r : my + 2 - r;
        Fill(sheet, mx - r, y, 2 * r + 1, 1, mark);
      }
    }
  }
  return sheet;
}

}  // namespace paint
