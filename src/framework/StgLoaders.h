#pragma once
// Loaders that resolve a bare resource name: the loose file in the kind's folder
// first, then the entry of the kind's archive. A name found in neither gives an
// empty result; a name that is not bare is refused with a debug-log line.
#include <string>
#include <string_view>

#include "framework/ABitmap.h"
#include "framework/YStorage.h"
#include "platform/Files.h"
#include "platform/MemoryStream.h"
#include "platform/StringList.h"

// Where a resource's bytes come from now, told without reading them: the loose
// file or the archive entry, with the file's stamp.
struct TResourceStamp {
  enum TSource : uint8_t { None, Loose, Archive };
  TSource source = None;
  TFileStamp file;
  uint64_t archive = 0;  // the archive's opening
  int32_t entry = -1;
  bool operator==(const TResourceStamp&) const = default;
  // Equal trusted stamps mean equal bytes. A loose file can be rewritten in
  // place within its time stamp's grain (a few milliseconds), so only an
  // archive's entries are trusted; loose files are read again.
  bool Trusted() const { return source == Archive; }
};
// The stamp of what the loaders would read for folder + name: the loose file
// first, then the archive's entry.
TResourceStamp StampResource(std::string_view folder, TStorage* storage, std::string_view name);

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
  // Decoded once while its files stay unchanged (see TPictureCache).
  void LoadFromStg(std::string_view name);
  // The same, decoded every time.
  void DecodeFromStg(std::string_view name);
  // The picture alone, no mask handling.
  void LoadPlain(std::string_view name);
  // The archive a load reads.
  TStorage* Source() const;
  // The stamps of the picture and of the mask that LoadFromStg would read.
  void StampFor(std::string_view name, TResourceStamp& picture, TResourceStamp& mask) const;
};

class TStgStringList : public TStringList {
 public:
  // none set: the text archive as it is at the load
  TStorage* Storage = nullptr;
  std::string Folder = "text\\";
  TStorage* Source() const;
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
