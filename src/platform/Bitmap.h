#pragma once
// A plain pixel buffer with the platform bitmap's pixel formats. Rows are top-down;
// pixel x of a row starts at byte x * bytes-per-pixel.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

enum class TPixelFormat : uint8_t { pf8bit = 8, pf24bit = 24, pf32bit = 32 };

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = default;
  TBitmap& operator=(const TBitmap&) = default;
  // a moved picture leaves an empty one behind: lists of pictures move, not copy
  TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }
  TBitmap& operator=(TBitmap&& other) noexcept {
    if (this == &other) return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    format_ = other.format_;
    data_ = std::move(other.data_);
    other.data_.clear();
    return *this;
  }
  virtual ~TBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return format_; }
  int BytesPerPixel() const { return static_cast<int>(format_) / 8; }
  std::size_t Stride() const { return static_cast<std::size_t>(width_) * BytesPerPixel(); }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Converts the pixels in place: 32 -> 24 drops byte 3, 24 -> 32 sets it to 0,
  // 8 -> 24/32 spreads the value into blue, green and red, 24/32 -> 8 keeps blue.
  void SetPixelFormat(TPixelFormat pf);
  // The overlapping part of the old picture is kept; new pixels are zero.
  void SetWidth(int w) { Resize(w, height_); }
  void SetHeight(int h) { Resize(width_, h); }
  void Resize(int w, int h);

  uint8_t* ScanLine(int y) { return data_.data() + static_cast<std::size_t>(y) * Stride(); }
  const uint8_t* ScanLine(int y) const { return data_.data() + static_cast<std::size_t>(y) * Stride(); }
  uint8_t* Bits() { return data_.data(); }
  const uint8_t* Bits() const { return data_.data(); }

  // Copies size, format and pixels.
  virtual void Assign(const TBitmap& src);

 protected:
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;
  std::vector<uint8_t> data_;
};
