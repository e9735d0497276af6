#include "platform/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sanitizer/asan_interface.h>

namespace {
using TPixels = TPixelStore;

// Pixels no picture holds any more, kept for the next picture of their size
// that needs storage of its own: the screen and a scene's copy of it trade a
// screenful back and forth at every hook, and a fresh 1.9 MB each time would
// cost an allocation and, often, the page faults of memory new to the process.
// Pictures live on the main thread alone.
class TSparePixels {
 public:
  // Storage of n bytes held by no one, zero when asked; none for no bytes.
  std::shared_ptr<TPixels> Get(std::size_t n, bool zero) {
    if (n == 0) return nullptr;
    for (auto& s : kept_)
      if (s && s->size() == n) {
        std::shared_ptr<TPixels> p = std::move(s);
        ASAN_UNPOISON_MEMORY_REGION(p->data(), p->size());
        if (zero) std::fill(p->begin(), p->end(), uint8_t{0});
        return p;
      }
    auto p = std::make_shared<TPixels>(n);
    if (zero) std::fill(p->begin(), p->end(), uint8_t{0});
    return p;
  }
  void Keep(std::shared_ptr<TPixels>&& p) noexcept {
    if (!p || p.use_count() != 1 || p->size() < kMinBytes || p->size() > kMaxBytes) return;
    // out of bounds while kept: a write through a pointer that outlived its
    // picture is caught as it would be in freed memory
    ASAN_POISON_MEMORY_REGION(p->data(), p->size());
    if (std::shared_ptr<TPixels>& old = kept_[next_]) ASAN_UNPOISON_MEMORY_REGION(old->data(), old->size());
    kept_[next_] = std::move(p);
    next_ = (next_ + 1) % kept_.size();
  }

 private:
  // small pictures are cheap to allocate; the bound takes the map picture
  // (1089 by 897) and keeps a few screenfuls
  static constexpr std::size_t kMinBytes = 64u << 10, kMaxBytes = 4u << 20;
  std::array<std::shared_ptr<TPixels>, 4> kept_;
  std::size_t next_ = 0;
};

TSparePixels& Spares() {
  // never destroyed: a picture of static lifetime may go after it
  static TSparePixels* const spares = new TSparePixels;
  return *spares;
}
}  // namespace

TBitmap::~TBitmap() { Spares().Keep(std::move(data_)); }

void TBitmap::Take(int w, int h, TPixelFormat pf, std::shared_ptr<TPixels> pixels) noexcept {
  width_ = w;
  height_ = h;
  format_ = pf;
  if (pixels == data_) return;
  Spares().Keep(std::exchange(data_, std::move(pixels)));
}

void TBitmap::SetPixelFormat(TPixelFormat pf) {
  if (pf == format_) return;
  int from = BytesPerPixel(), to = static_cast<int>(pf) / 8;
  std::size_t n = static_cast<std::size_t>(std::max(width_, 0)) * std::max(height_, 0);
  std::shared_ptr<TPixels> out = Spares().Get(n * to, false);
  const uint8_t* s = std::as_const(*this).Bits();
  uint8_t* d = out ? out->data() : nullptr;
  for (std::size_t i = 0; i < n; ++i, s += from, d += to) {
    if (from == 1) {
      d[0] = s[0];
      if (to > 1) d[1] = d[2] = s[0];
      if (to == 4) d[3] = 0;
    } else if (to == 1) {
      d[0] = s[0];
    } else {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      if (to == 4) d[3] = from == 4 ? s[3] : 0;
    }
  }
  Take(width_, height_, pf, std::move(out));
}

void TBitmap::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == width_ && h == height_) return;
  int bpp = BytesPerPixel();
  std::shared_ptr<TPixels> out = Spares().Get(static_cast<std::size_t>(w) * h * bpp, true);
  int cw = std::min(w, width_), ch = std::min(h, height_);
  // a picture 0 wide on either side has no row to copy (and no buffer)
  for (int y = 0; cw > 0 && y < ch; ++y)
    std::memcpy(out->data() + static_cast<std::size_t>(y) * w * bpp, std::as_const(*this).ScanLine(y),
                static_cast<std::size_t>(cw) * bpp);
  Take(w, h, format_, std::move(out));
}

void TBitmap::Assign(const TBitmap& src) {
  if (&src == this) return;
  Take(src.width_, src.height_, src.format_, src.data_);
}

void TBitmap::Detach() {
  std::shared_ptr<TPixels> own = Spares().Get(data_->size(), false);
  std::copy(data_->begin(), data_->end(), own->begin());
  data_ = std::move(own);
}

uint8_t* TBitmap::BitsToOverwrite() {
  if (data_ && data_.use_count() > 1) data_ = Spares().Get(data_->size(), false);
  return data_ ? data_->data() : nullptr;
}
