#pragma once
// Pictures decoded, kept while their archive entries stay unchanged: a scene
// shows the same backgrounds and standing pictures hook after hook, and a
// JPEG decode with its mask costs far more than a copy. The pictures kept
// never take more than a bound of memory; the least recently used go first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/StgLoaders.h"

class TPictureCache {
 public:
  explicit TPictureCache(std::size_t ByteBound) : bound_(ByteBound) {}

  // Picture := Name as Picture.DecodeFromStg reads it.
  void Load(TStgBitmap& Picture, std::string_view Name);
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return entries_.size(); }
  // Decodes done since creation (the loads the cache could not answer).
  uint64_t Decodes() const { return decodes_; }
  void Clear();

 private:
  struct TEntry {
    std::string folder, name;
    const TStorage* storage = nullptr;
    TResourceStamp picture, mask;
    TABitmap bitmap;
    uint8_t hasAlpha = 0;
    uint64_t used = 0;
  };
  static std::size_t SizeOf(const TBitmap& b) { return b.Stride() * static_cast<std::size_t>(b.Height()); }
  void MakeRoom(std::size_t Size);

  std::size_t bound_;
  std::size_t bytes_ = 0;
  uint64_t clock_ = 0, decodes_ = 0;
  std::vector<TEntry> entries_;
};

// The cache every picture load goes through.
TPictureCache& DecodedPictures();
