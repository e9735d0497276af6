#pragma once
// Loaders that resolve a bare resource name: the loose file in the kind's folder
// first, then the entry of the kind's archive. A name found in neither gives an
// empty result; a name that is not bare is refused with a debug-log line.
#include <string>
#include <string_view>

#include "framework/ABitmap.h"
#include "framework/YStorage.h"
#include "platform/MemoryStream.h"
#include "platform/StringList.h"

class TStgBitmap : public TABitmap {
 public:
  TStgBitmap() = default;
  TStgBitmap(int w, int h) : TABitmap(w, h) {}

  // The archive to read; none set means the graphics archive as it is at
  // the load, so a picture made before the archives open still finds it.
  TStorage* Storage = nullptr;
  // The transparency bytes carry real transparency; a load never clears it.
  uint8_t HasAlpha = 0;
  std::string Folder = "graph\\";

  // The picture by the kind of its extension (".BMP", ".PNG", ".JPG"), with its
  // mask base + "_m" + upper-case extension: a loose picture takes only a loose
  // mask (made grey first), an archived one only an archived mask (its blue
  // byte). Without a mask a name containing "PIC" loads opaque with alpha.
  void LoadFromStg(std::string_view name);
  // The picture alone, no mask handling.
  void LoadPlain(std::string_view name);
};

class TStgStringList : public TStringList {
 public:
  // none set: the text archive as it is at the load
  TStorage* Storage = nullptr;
  std::string Folder = "text\\";
  // The lines of folder + name, else of the archive entry; empty when neither exists.
  void LoadFromStg(std::string_view name);
};

class TStgMemoryStream : public TMemoryStream {
 public:
  TStorage* Storage = nullptr;
  std::string Folder;
  // True after loading folder + name or the archive entry; false, with the
  // content kept, when neither exists.
  bool LoadFromStg(std::string_view name);
};

// The picture drawn whole at (x, y) with per-pixel transparency.
void DrawImageFile(TABitmap& dest, int x, int y, std::string_view name);
