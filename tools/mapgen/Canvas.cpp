/*
 * Draws simple shapes into a row-major array of RGB pixels and hands the result to an image
 * encoder. Frames and lines are built from FillRect, discs and copies from Set, and both of these
 * clip, so a shape may hang over the edge. SavePicture turns the finished canvas into a bitmap and
 * picks the writer by extension.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/ImageWrite.h"

TCanvas::TCanvas(int w, int h, TRgb fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}

void TCanvas::FillRect(int x, int y, int w, int h, TRgb c) {
  // Clipping the loop bounds lets a rectangle start outside: x = -2 with w = 5 fills columns 0 to
  // 2.
  for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
    for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) px_[static_cast<std::size_t>(yy) * w_ + xx] = c;
}

void TCanvas::FrameRect(int x, int y, int w, int h, TRgb c) {
  FillRect(x, y, w, 1, c);
  FillRect(x, y + h - 1, w, 1, c);
  FillRect(x, y, 1, h, c);
  FillRect(x + w - 1, y, 1, h, c);
}

void TCanvas::Line(int x0, int y0, int x1, int y1, TRgb c, int thick) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    FillRect(x0 - thick / 2, y0 - thick / 2, thick, thick, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    // Both tests use the e2 taken before either step, so one pass can move in x and y: from (0, 0)
    // to (2, 1) the first pass goes to (1, 1).
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void TCanvas::Disc(int cx, int cy, int r, TRgb c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) Set(cx + x, cy + y, c);
}

void TCanvas::Blit(const TCanvas& src, int x, int y) {
  for (int yy = 0; yy < src.h_; ++yy)
    for (int xx = 0; xx < src.w_; ++xx) Set(x + xx, y + yy, src.Get(xx, yy));
}

TBitmap TCanvas::ToBitmap() const {
  TBitmap b;
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.Resize(w_, h_);
  for (int y = 0; y < h_; ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < w_; ++x) {
      const TRgb c = px_[static_cast<std::size_t>(y) * w_ + x];
      // Rows of a 24-bit bitmap store blue first.
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  return b;
}

bool SavePicture(const TCanvas& c, const std::string& folder, const std::string& utf8Name) {
  // names are UTF-8 on disk
  const std::filesystem::path path = std::filesystem::path(folder) / utf8Name;
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  const TBitmap b = c.ToBitmap();
  if (ext == ".png") return WritePng(path, b);
  if (ext == ".bmp") return WriteBytes(path, EncodeBmp(b));
  if (ext == ".jpg") return WriteBytes(path, EncodeJpeg(b, 95));
  return false;
}

std::string MaskName(const std::string& utf8Name) {
  // "MK_port.png" becomes "MK_port_m.PNG"; the name needs a dot, as substr throws without one.
  const std::size_t dot = utf8Name.rfind('.');
  std::string ext = utf8Name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return utf8Name.substr(0, dot) + "_m" + ext;
}
