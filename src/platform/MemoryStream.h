#pragma once
// A growable byte buffer with a read/write position, as the platform's memory stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class TMemoryStream {
 public:
  virtual ~TMemoryStream() = default;

  std::size_t Size() const { return data_.size(); }
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t p) { position_ = std::min(p, data_.size()); }
  // Keeps the first bytes; new bytes are zero.
  void SetSize(std::size_t n) {
    data_.resize(n);
    position_ = std::min(position_, n);
  }
  void Clear() {
    data_.clear();
    position_ = 0;
  }
  uint8_t* Memory() { return data_.data(); }
  const uint8_t* Memory() const { return data_.data(); }
  const std::vector<uint8_t>& Bytes() const { return data_; }

  // The stream becomes a copy of the bytes, positioned at 0.
  void Assign(const uint8_t* data, std::size_t size) {
    data_.assign(data, data + size);
    position_ = 0;
  }
  void Assign(std::vector<uint8_t>&& bytes) {
    data_ = std::move(bytes);
    position_ = 0;
  }
  // Reads up to n bytes from the position; returns how many were read.
  std::size_t Read(void* out, std::size_t n) {
    n = std::min(n, data_.size() - position_);
    if (n) std::memcpy(out, data_.data() + position_, n);
    position_ += n;
    return n;
  }
  void Write(const void* in, std::size_t n) {
    if (position_ + n > data_.size()) data_.resize(position_ + n);
    if (n) std::memcpy(data_.data() + position_, in, n);
    position_ += n;
  }

 protected:
  std::vector<uint8_t> data_;
  std::size_t position_ = 0;
};
