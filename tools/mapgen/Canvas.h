#pragma once
// A small RGB drawing surface for the generated pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};

class TCanvas {
 public:
  TCanvas(int w, int h, TRgb fill = {});
  int W() const { return w_; }
  int H() const { return h_; }
  void Set(int x, int y, TRgb c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  TRgb Get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void FillRect(int x, int y, int w, int h, TRgb c);
  void FrameRect(int x, int y, int w, int h, TRgb c);
  void Line(int x0, int y0, int x1, int y1, TRgb c, int thick = 1);
  void Disc(int cx, int cy, int r, TRgb c);
  // Copies another canvas in at (x, y).
  void Blit(const TCanvas& src, int x, int y);
  // 24-bit bitmap for the writers.
  TBitmap ToBitmap() const;

 private:
  int w_, h_;
  std::vector<TRgb> px_;
};

// Writes a canvas by the file's extension (.bmp, .png, .jpg at quality 95).
bool SavePicture(const TCanvas& c, const std::string& folder, const std::string& utf8Name);
// The mask name of a picture: base + "_m" + upper-case extension.
std::string MaskName(const std::string& utf8Name);
