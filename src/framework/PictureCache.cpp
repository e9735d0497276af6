/*
 * Answers a picture load from a decoded copy when fresh stamps of the picture and its mask equal
 * those kept with that copy, and decodes otherwise. Each hit or insertion takes the next clock
 * value, so the smallest one marks the entry to drop first. The byte total must move with every
 * entry added or erased, or the bound stops holding.
 */
#include "framework/PictureCache.h"

#include <algorithm>

void TPictureCache::Load(TStgBitmap& Picture, std::string_view Name) {
  TResourceStamp picture, mask;
  Picture.StampFor(Name, picture, mask);
  const TStorage* storage = Picture.Source();
  auto same = [&](const TEntry& e) { return e.name == Name && e.folder == Picture.Folder && e.storage == storage; };
  auto it = std::find_if(entries_.begin(), entries_.end(), same);
  if (it != entries_.end() && picture.Trusted() && it->picture == picture && it->mask == mask) {
    it->used = ++clock_;
    Picture.Assign(it->bitmap);
    if (it->hasAlpha) Picture.HasAlpha = 1;
    return;
  }
  if (it != entries_.end()) {
    bytes_ -= SizeOf(it->bitmap);
    entries_.erase(it);
  }
  // the load itself never clears the flag: what it sets is what is kept
  const uint8_t hadAlpha = Picture.HasAlpha;
  // Lowered for the decode so that setAlpha shows what this load alone did. If the caller came
  // with 1 and the decode sets nothing, the caller keeps 1 but the entry stores 0.
  Picture.HasAlpha = 0;
  Picture.DecodeFromStg(Name);
  ++decodes_;
  const uint8_t setAlpha = Picture.HasAlpha;
  Picture.HasAlpha = static_cast<uint8_t>(hadAlpha | setAlpha);
  const std::size_t size = SizeOf(Picture);
  // A failed decode has size 0 and is not kept. A picture above the whole bound is refused here,
  // before MakeRoom would empty the cache for it in vain.
  if (!picture.Trusted() || size == 0 || size > bound_) return;
  MakeRoom(size);
  TEntry& e = entries_.emplace_back();
  e.folder = Picture.Folder;
  e.name = std::string(Name);
  e.storage = storage;
  e.picture = picture;
  e.mask = mask;
  e.bitmap.Assign(Picture);
  e.hasAlpha = setAlpha;
  e.used = ++clock_;
  bytes_ += size;
}

void TPictureCache::MakeRoom(std::size_t Size) {
  while (!entries_.empty() && bytes_ + Size > bound_) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const TEntry& a, const TEntry& b) { return a.used < b.used; });
    bytes_ -= SizeOf(oldest->bitmap);
    entries_.erase(oldest);
  }
}

void TPictureCache::Clear() {
  entries_.clear();
  bytes_ = 0;
}

TPictureCache& DecodedPictures() {
  // a background is 1.9 MB: a dozen backgrounds, or many more standing pictures
  static TPictureCache cache(24u << 20);
  return cache;
}
