#pragma once
// Reads or writes a record field by field in the order of its file layout,
// integers little-endian whatever the machine. One function per record serves
// both directions, so a reader and a writer cannot drift apart:
//   void Sync(TSerializer& s, TRecord& r) { s.Sync(r.A); s.Reserved(r.Pad); s.Sync(r.Name); }
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/FixedString.h"

class TSerializer {
 public:
  // Saving: appends to out.
  explicit TSerializer(std::vector<uint8_t>& out) : out_(&out), start_(out.size()) {}
  // Loading from bytes that outlive the serializer.
  TSerializer(const uint8_t* data, std::size_t size) : in_(data), size_(size) {}

  bool IsSaving() const { return out_ != nullptr; }
  bool IsLoading() const { return out_ == nullptr; }
  // False once a read wanted more bytes than were left. Nothing is read after
  // that; the field that did not fit, and every later one, keep what they held.
  bool Ok() const { return ok_; }
  // Bytes read or written so far.
  std::size_t Position() const { return IsSaving() ? out_->size() - start_ : pos_; }
  std::size_t Remaining() const { return IsSaving() ? 0 : size_ - pos_; }

  template <std::integral T>
  requires(!std::same_as<T, bool>) void Sync(T& v) {
    using U = std::make_unsigned_t<T>;
    uint8_t b[sizeof(T)];
    if (IsSaving()) {
      U u = static_cast<U>(v);
      for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
      Put(b, sizeof b);
    } else if (Take(b, sizeof b)) {
      U u = 0;
      for (std::size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(b[i]) << (8 * i));
      v = static_cast<T>(u);
    }
  }
  // Saving writes the length and the text, then zeros; loading takes the text
  // as the length byte gives it (at most N bytes).
  template <std::size_t N>
  void Sync(TFixedString<N>& s) {
    uint8_t b[N + 1] = {};
    if (IsSaving()) {
      std::string_view text = s.View();
      b[0] = static_cast<uint8_t>(text.size());
      std::memcpy(b + 1, text.data(), text.size());
      Put(b, sizeof b);
    } else if (Take(b, sizeof b)) {
      s.Assign(std::string_view(reinterpret_cast<const char*>(b + 1), b[0] <= N ? b[0] : N));
    }
  }
  template <typename T, std::size_t N>
  void Sync(T (&a)[N]) {
    for (auto& v : a) Sync(v);
  }
  // A packed record whose integers are laid out little-endian as in memory
  // (the game's table rows): copied whole.
  template <typename T>
  requires std::is_trivially_copyable_v<T>
  void Raw(T& rec) {
    static_assert(std::endian::native == std::endian::little, "rows are copied as they lie in memory");
    if (IsSaving()) {
      Put(reinterpret_cast<const uint8_t*>(&rec), sizeof(T));
    } else {
      Take(reinterpret_cast<uint8_t*>(&rec), sizeof(T));
    }
  }
  // Bytes that the layout keeps zero: saving writes zeros, loading skips them
  // and zeroes the field.
  template <std::size_t N>
  void Reserved(uint8_t (&field)[N]) {
    uint8_t b[N] = {};
    if (IsSaving()) {
      Put(b, N);
    } else if (Take(b, N)) {
      std::memset(field, 0, N);
    }
  }

 private:
  void Put(const uint8_t* p, std::size_t n) { out_->insert(out_->end(), p, p + n); }
  bool Take(uint8_t* p, std::size_t n) {
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    std::memcpy(p, in_ + pos_, n);
    pos_ += n;
    return true;
  }

  std::vector<uint8_t>* out_ = nullptr;
  std::size_t start_ = 0;
  const uint8_t* in_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  bool ok_ = true;
};
