/*
 * Turns a bare resource name into a picture, a string list or a memory stream by trying the loose
 * file first and the archive entry second. Archived bytes stay in the storage's own stream, so
 * they must be used up before the next entry is loaded from that storage. The stamp functions walk
 * the same order without reading any contents, and must be kept in step with the loaders because
 * the picture cache compares their results. A picture's LoadFromStg goes through that cache, which
 * calls back into DecodeFromStg when it has no match.
 */
#include "framework/StgLoaders.h"

#include <vector>

#include "framework/ABitmapFilters32.h"
#include "framework/DebugLog.h"
#include "framework/PictureCache.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/Sjis.h"

namespace {

enum class TSource { None, Loose, Archive };

// The bytes of a resource: a loose file into `loose`, an archive entry stays in
// the storage's stream.
struct TResource {
  TSource source = TSource::None;
  std::vector<uint8_t> loose;
  // Points into `loose` or into the storage's stream. Moving a TResource keeps it valid, since the
  // vector hands over its buffer; a copy would still point into the original.
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};

// The most a file of each kind may hold, loose or archived: a picture far
// larger than the game's screens, a script of every line, ten minutes of
// CD-quality sound.
constexpr std::size_t kPictureMaxBytes = std::size_t{64} << 20;
constexpr std::size_t kTextMaxBytes = std::size_t{16} << 20;
constexpr std::size_t kSoundMaxBytes = std::size_t{128} << 20;

bool ReadLoose(std::string_view folder, std::string_view name, std::size_t maxSize, TResource& r) {
  auto path = FindFileCI(folder, name);
  if (!path || !ReadWholeFile(*path, r.loose, maxSize)) return false;
  r.source = TSource::Loose;
  r.data = r.loose.data();
  r.size = r.loose.size();
  return true;
}

bool ReadArchived(TStorage* storage, std::string_view name, std::size_t maxSize, TResource& r) {
  // A null storage counts as a name not found, so callers need not check for one.
  const int i = storage ? storage->Find(name) : -1;
  if (i < 0) return false;
  // Checked from the directory record before loading, so an oversized entry is never allocated or
  // read, and the stream keeps what it held.
  if (storage->EntrySize(i) > maxSize) {
    DebugLog("Err:Archived " + std::string(name) + " holds " + std::to_string(storage->EntrySize(i)) +
             " bytes, more than the " + std::to_string(maxSize) + " it may");
    return false;
  }
  if (!storage->LoadEntryAt(i)) return false;
  r.source = TSource::Archive;
  r.data = storage->Memory();
  r.size = storage->Size();
  return true;
}

TResource Fetch(std::string_view folder, TStorage* storage, std::string_view name, std::size_t maxSize) {
  TResource r;
  if (!IsBareName(name)) {
    DebugLog("Err:Refused resource name " + std::string(name));
    return r;
  }
  // A loose file that is too large or cannot be read also falls through to the archive, not just a
  // missing one.
  if (!ReadLoose(folder, name, maxSize, r)) ReadArchived(storage, name, maxSize, r);
  return r;
}

// "base.png" -> "base_m.PNG". Names are bare, so the whole name is the file's;
// "." is never a trail byte, but "\" is (ソ is 83 5C).
std::string MaskName(std::string_view name, TImageKind kind) {
  // With no dot in the name rfind gives npos, substr keeps the whole name, and "base" becomes
  // "base_m" plus the extension of its kind.
  return std::string(name.substr(0, name.rfind('.'))) + "_m" + std::string(ImageKindExt(kind));
}

bool Decode(TImageKind kind, const TResource& r, TBitmap& out, std::string_view name) {
  if (r.source == TSource::None) {
    DebugLog("Err:No picture " + std::string(name));
    return false;
  }
  if (DecodeImage(kind, r.data, r.size, out)) return true;
  DebugLog("Err:Cannot decode picture " + std::string(name));
  return false;
}

TResourceStamp StampLoose(std::string_view folder, std::string_view name) {
  TResourceStamp st;
  auto path = FindFileCI(folder, name);
  // The source is set only once the file has been stamped; until then the result reads as None.
  if (path && StampFile(*path, st.file)) st.source = TResourceStamp::Loose;
  return st;
}

TResourceStamp StampArchived(TStorage* storage, std::string_view name) {
  TResourceStamp st;
  if (!storage) return st;
  // The opening's number goes in beside the entry's index, because an index means nothing once
  // another archive has been opened in the same storage.
  st.archive = storage->OpenedAs();
  st.entry = storage->EntryIndex(name);
  if (st.entry >= 0 && StampFile(storage->ArchiveName(), st.file)) st.source = TResourceStamp::Archive;
  return st;
}

}  // namespace

TResourceStamp StampResource(std::string_view folder, TStorage* storage, std::string_view name) {
  if (!IsBareName(name)) return {};
  TResourceStamp st = StampLoose(folder, name);
  return st.source != TResourceStamp::None ? st : StampArchived(storage, name);
}

TStorage* TStgBitmap::Source() const { return Storage ? Storage : GraphStorage; }

void TStgBitmap::StampFor(std::string_view name, TResourceStamp& picture, TResourceStamp& mask) const {
  picture = StampResource(Folder, Source(), name);
  mask = {};
  if (picture.source == TResourceStamp::None) return;
  // a loose picture takes only a loose mask, an archived one only an archived mask
  const std::string maskName = MaskName(name, ImageKindOfName(name));
  mask = picture.source == TResourceStamp::Loose ? StampLoose(Folder, maskName) : StampArchived(Source(), maskName);
}

TStorage* TStgStringList::Source() const { return Storage ? Storage : TextStorage; }

void TStgBitmap::LoadFromStg(std::string_view name) { DecodedPictures().Load(*this, name); }

void TStgBitmap::DecodeFromStg(std::string_view name) {
  TImageKind kind = ImageKindOfName(name);
  TStorage* storage = Source();
  TResource pic = Fetch(Folder, storage, name, kPictureMaxBytes);
  if (!Decode(kind, pic, *this, name)) {
    SetSize(0, 0);
    return;
  }
  std::string maskName = MaskName(name, kind);
  TResource mask;
  // The picture must be decoded by now: its bytes may lie in the very stream that loading the
  // archived mask overwrites. An archived picture also proves that storage is not null in the
  // other branch.
  if (pic.source == TSource::Loose) {
    ReadLoose(Folder, maskName, kPictureMaxBytes, mask);
  } else if (storage->EntryExists(maskName)) {
    ReadArchived(storage, maskName, kPictureMaxBytes, mask);
  }
  if (mask.source != TSource::None) {
    TBitmap m;
    Decode(kind, mask, m, maskName);
    if (mask.source == TSource::Loose) GreyScale(m);
    MergeAlphaMask(*this, m, *this);
    HasAlpha = 1;
  } else if (SjisFind(SjisUpper(name), "PIC") != std::string::npos) {
    // decoded pictures are opaque already
    HasAlpha = 1;
  }
  Force32();
}

void TStgBitmap::LoadPlain(std::string_view name) {
  TResource pic = Fetch(Folder, Source(), name, kPictureMaxBytes);
  // Neither the cache nor HasAlpha is touched on this path; a failed decode leaves a picture of 0
  // by 0.
  if (!Decode(ImageKindOfName(name), pic, *this, name)) SetSize(0, 0);
  Force32();
}

void TStgStringList::LoadFromStg(std::string_view name) {
  // Cleared before the fetch, so a name found nowhere leaves no lines of an earlier load.
  Clear();
  TResource r = Fetch(Folder, Source(), name, kTextMaxBytes);
  if (r.source != TSource::None) LoadFromBytes(r.data, r.size);
}

bool TStgMemoryStream::LoadFromStg(std::string_view name) {
  // Storage is passed as it stands: unlike pictures and string lists, a stream has no default
  // archive, and with none set only loose files are found.
  TResource r = Fetch(Folder, Storage, name, kSoundMaxBytes);
  if (r.source == TSource::Loose) {
    Assign(std::move(r.loose));
  } else if (r.source == TSource::Archive) {
    Assign(r.data, r.size);
  } else {
    return false;
  }
  return true;
}

void DrawImageFile(TABitmap& dest, int x, int y, std::string_view name) {
  // The temporary keeps its defaults, so the name is looked up in the graph folder and then in the
  // graphics archive.
  TStgBitmap pic;
  pic.LoadFromStg(name);
  DrawAlpha(pic, x, y, pic.Width(), pic.Height(), 0, 0, dest);
}
