#pragma once
// A plain pixel buffer with the platform bitmap's pixel formats. Rows are top-down;
// pixel x of a row starts at byte x * bytes-per-pixel. Copies share their
// pixels until one of them is written: a picture handed from the screen to a
// scene or out of a cache costs nothing unless it changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum class TPixelFormat : uint8_t { pf8bit = 8, pf24bit = 24, pf32bit = 32 };

// Storage new to a picture comes unwritten: each caller writes every byte
// or asks for zeros, so a screenful is not cleared only to be overwritten.
template <typename T>
struct TUnwrittenAlloc : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = TUnwrittenAlloc<U>;
  };
  TUnwrittenAlloc() = default;
  template <typename U>
  TUnwrittenAlloc(const TUnwrittenAlloc<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using TPixelStore = std::vector<uint8_t, TUnwrittenAlloc<uint8_t>>;

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(const TBitmap&) = default;
  TBitmap& operator=(const TBitmap& other) {
    if (this != &other) Take(other.width_, other.height_, other.format_, other.data_);
    return *this;
  }
  // a moved picture leaves an empty one behind: lists of pictures move, not copy
  TBitmap(TBitmap&& other) noexcept { *this = std::move(other); }
  TBitmap& operator=(TBitmap&& other) noexcept {
    if (this == &other) return *this;
    Take(other.width_, other.height_, other.format_, std::move(other.data_));
    other.width_ = other.height_ = 0;
    return *this;
  }
  virtual ~TBitmap();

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

  // The writable accessors make the pixels this picture's own first; read
  // through a const picture (std::as_const) where nothing is written.
  uint8_t* ScanLine(int y) { return Bits() + static_cast<std::size_t>(y) * Stride(); }
  const uint8_t* ScanLine(int y) const { return Bits() + static_cast<std::size_t>(y) * Stride(); }
  uint8_t* Bits() {
    if (data_ && data_.use_count() > 1) Detach();
    return data_ ? data_->data() : nullptr;
  }
  const uint8_t* Bits() const { return data_ ? data_->data() : nullptr; }
  // Bits() for a caller about to write every byte: shared pixels are left to
  // the others without being copied first.
  uint8_t* BitsToOverwrite();

  // Takes size, format and pixels; the pixels are shared until either side writes.
  virtual void Assign(const TBitmap& src);
  // Both hold the very same pixels (so they are equal without a look at them).
  bool SharesPixels(const TBitmap& other) const {
    return data_ && data_ == other.data_ && width_ == other.width_ && height_ == other.height_ &&
           format_ == other.format_;
  }

 protected:
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;

 private:
  using TPixels = TPixelStore;
  void Detach();
  // Holds these pixels from now on; what it held alone is kept for reuse.
  void Take(int w, int h, TPixelFormat pf, std::shared_ptr<TPixels> pixels) noexcept;
  std::shared_ptr<TPixels> data_;
};
