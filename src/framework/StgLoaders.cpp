#include "framework/StgLoaders.h"

#include <vector>

#include "platform/Files.h"

TStorage* GraphStorage = nullptr;
TStorage* TextStorage = nullptr;

// pictures come with the resource loaders
void TStgBitmap::LoadFromStg(std::string_view) {}

void TStgStringList::LoadFromStg(std::string_view name) {
  Clear();
  std::vector<uint8_t> bytes;
  if (auto path = FindFileCI(Folder, name); path && ReadWholeFile(*path, bytes)) {
    LoadFromBytes(bytes.data(), bytes.size());
    return;
  }
  // archive entries: see YStorage
}
