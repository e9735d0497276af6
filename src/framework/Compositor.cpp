#include "framework/Compositor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/ImageList.h"
#include "framework/Mode.h"
#include "framework/ModeSprite.h"
#include "framework/PendingClear.h"
#include "platform/Window.h"

namespace {
std::size_t PixelCount(const TABitmap& b) { return static_cast<std::size_t>(b.Width()) * b.Height(); }

bool SamePixels(const TABitmap& a, const TBitmap& b) {
  if (a.SharesPixels(b)) return true;
  return a.Width() == b.Width() && a.Height() == b.Height() && b.BytesPerPixel() == 4 &&
         std::memcmp(a.Bits(), b.Bits(), 4 * PixelCount(a)) == 0;
}

// The sprites a composition of a mode draws, in the order it draws them.
struct TListScan {
  int drawn = 0;
  const TModeSprite* lowest = nullptr;
  bool idle = true;    // no sprite's update would change anything
  bool copies = true;  // every drawn sprite copies its pixels unblended
};

void ScanList(const TMode& m, TListScan& scan) {
  for (const TModeSprite* s : m.Sprites) {
    scan.idle = scan.idle && s->Idle();
    if (!s->Draws()) continue;
    if (!scan.lowest) scan.lowest = s;
    ++scan.drawn;
    scan.copies = scan.copies && s->Opacity == 255 && !BitmapHasAlpha(s->Image);
  }
}

// The lists a composition of m draws, in their order.
template <typename F>
void ForEachList(const TMode& m, bool withParent, F f) {
  auto mode = [&](const TMode& x) {
    f(x);
    if (const TMode* r = x.DrawnAbove()) f(*r);
  };
  if (withParent && m.ShowParent && m.ParentMode) mode(*m.ParentMode);
  mode(m);
}

TListScan Scan(const TMode& m, bool withParent) {
  TListScan scan;
  ForEachList(m, withParent, [&](const TMode& x) { ScanList(x, scan); });
  return scan;
}

// Nothing of m's own nor of the mode drawn over it shows.
bool DrawsNone(const TMode& m) {
  TListScan own;
  ScanList(m, own);
  if (const TMode* r = m.DrawnAbove()) ScanList(*r, own);
  return own.drawn == 0;
}

// A key-transparent sprite whose every shown pixel is the key colour.
bool DrawsNothing(const TModeSprite& s) {
  if (!s.Transparent || s.Opacity != 255 || BitmapHasAlpha(s.Image) || !s.RectInImage()) return false;
  const uint32_t key = PixelWord(s.KeyColour);
  for (int y = 0; y < s.DrawH; ++y) {
    const uint32_t* row = std::as_const(*s.Image).Row32(s.SrcY + y) + s.SrcX;
    for (int x = 0; x < s.DrawW; ++x)
      if ((row[x] & 0xFFFFFFu) != key) return false;
  }
  return true;
}

// Every drawn sprite but the lowest leaves the picture as it is.
bool OnlyLowestShows(const TMode& m, const TModeSprite* lowest) {
  bool only = true;
  ForEachList(m, true, [&](const TMode& x) {
    for (const TModeSprite* s : x.Sprites)
      if (only && s != lowest && s->Draws()) only = DrawsNothing(*s);
  });
  return only;
}

// The sprite's pixels on the screen equal Picture's.
bool ShowsSame(const TModeSprite& s, const TABitmap& Picture) {
  const TABitmap& img = *s.Image;
  // the very pixels, shown whole from their corner
  if (img.SharesPixels(Picture) && s.SrcX == 0 && s.SrcY == 0 && s.DrawW == Picture.Width() &&
      s.DrawH == Picture.Height())
    return true;
  const std::size_t row = 4 * static_cast<std::size_t>(s.DrawW);
  for (int y = 0; y < s.DrawH; ++y)
    if (std::memcmp(img.Row32(s.SrcY + y) + s.SrcX, Picture.Row32(y), row) != 0) return false;
  return true;
}
}  // namespace

TABmpSprite::TABmpSprite() { Buffer.SetSize(800, 600); }

void TABmpSprite::Compose() {
  // a compose reads no pixel before it has written it: pixels still shared
  // (with a scene's copy of the screen) are left to it uncopied
  Buffer.BitsToOverwrite();
  TPendingClear clear(Buffer, BackColour);
  ++bufferVersion_;
  if (!Frozen && Mode) {
    ForEachList(*Mode, true, [&](const TMode& m) {
      for (const TModeSprite* s : m.Sprites) clear.Expect(*s);
    });
    if (Mode->ShowParent && Mode->ParentMode) Mode->ParentMode->DrawSprites(Buffer, &clear);
    Mode->DrawSprites(Buffer, &clear);
  }
  clear.Finish();
  ClearedPixels += clear.Cleared();
}

TABmpSprite::TPictureKey TABmpSprite::KeyOf(const TMode* M) const {
  // a mode over its parent drawing nothing of its own (a dialog not yet
  // shown) composes to its parent's picture
  if (M && M->ShowParent && M->ParentMode && !M->ParentMode->ShowParent && DrawsNone(*M)) M = M->ParentMode;
  TPictureKey k;
  k.marks = Dirty.Marks();
  k.frozen = Frozen;
  k.back = BackColour;
  if (!M) return k;
  k.mode = M->PictureId;
  k.modeChanges = M->PictureChanges;
  if (M->ShowParent && M->ParentMode) {
    k.parent = M->ParentMode->PictureId;
    k.parentChanges = M->ParentMode->PictureChanges;
  }
  if (const TMode* r = M->DrawnAbove()) {
    k.root = r->PictureId;
    k.rootChanges = r->PictureChanges;
  }
  return k;
}

bool TABmpSprite::OnScreen(const TMode* M) const {
  if (!Mode || !M) return false;
  if (M == Mode || M == Mode->DrawnAbove()) return true;
  return Mode->ShowParent && Mode->ParentMode && M == Mode->ParentMode;
}

void TABmpSprite::MarkChanged(TMode* Changed) {
  if (!Changed) {
    Dirty = 1;
    return;
  }
  ++Changed->PictureChanges;
  if (OnScreen(Changed)) Dirty.RaiseFor();
}

void TABmpSprite::Repaint() {
  Dirty = 1;
  forced_ = true;
}

bool TABmpSprite::BufferShown(const TPlatformWindow& Canvas) {
  if (bufferShown_ == kUnknown) bufferShown_ = SamePixels(Buffer, Canvas.Shown()) ? kYes : kNo;
  return bufferShown_ == kYes;
}

void TABmpSprite::NoteShown(const TPictureKey& Key) {
  if (KnownShown(Key)) return;
  std::copy_backward(shownKeys_, shownKeys_ + kShownKeys - 1, shownKeys_ + kShownKeys);
  shownKeys_[0] = Key;
  shownCount_ = std::min(shownCount_ + 1, kShownKeys);
}

bool TABmpSprite::KnownShown(const TPictureKey& Key) const {
  return std::find(shownKeys_, shownKeys_ + shownCount_, Key) != shownKeys_ + shownCount_;
}

bool TABmpSprite::PictureShown(const TPlatformWindow& Canvas) {
  if (!Mode || Animating || DrawOffsetX != 0 || DrawOffsetY != 0) return false;
  const TListScan scan = Scan(*Mode, true);
  if (!scan.idle || !BufferShown(Canvas)) return false;
  const TPictureKey key = KeyOf(Mode);
  if (KnownShown(key)) return true;
  // one opaque picture over the whole screen, the very one the window shows,
  // with nothing drawn over it (a sprite of key colour alone draws nothing)
  if (Frozen || !scan.lowest || !scan.lowest->Covers(Buffer.Width(), Buffer.Height())) return false;
  if (!(scan.drawn == 1 || OnlyLowestShows(*Mode, scan.lowest)) || !ShowsSame(*scan.lowest, Buffer)) return false;
  NoteShown(key);
  return true;
}

void TABmpSprite::DrawOver(TMode& M) {
  // the buffer holds M's picture, and drawing it again over itself changes no pixel
  if (composedValid_ && composed_ == KeyOf(&M)) {
    const TListScan scan = Scan(M, false);
    if (scan.idle && scan.copies && !M.ShowParent) return;
  }
  // no sprite changes: the buffer's own version tells what was written
  Dirty.RaiseFor();
  M.DrawSprites(Buffer);
  BufferWritten();
}

bool TABmpSprite::Paint(TPlatformWindow* Canvas) {
  if (!Enabled) return false;
  // a mode handed the screen may show another picture than the window does
  const uint64_t shown = Mode ? Mode->PictureId : 0;
  const bool handedOver = shown != paintedMode_;
  if (!AlwaysRedraw && !Dirty && !Animating && !handedOver) return false;
  paintedMode_ = shown;
  const bool forced = forced_;
  forced_ = false;
  if (!forced && Canvas && PictureShown(*Canvas)) {
    Dirty = 0;
    return false;
  }
  Compose();
  ++ComposedFrames;
  composed_ = KeyOf(Mode);
  composedValid_ = Mode != nullptr;
  const bool atOrigin = DrawOffsetX == 0 && DrawOffsetY == 0;
  bufferShown_ = kNo;
  if (Canvas) {
    bool presented = true;
    if (forced || !atOrigin) Canvas->Present(Buffer, DrawOffsetX, DrawOffsetY);
    else presented = Canvas->PresentChanges(Buffer);
    if (presented) {
      ++PresentedFrames;
      shownCount_ = 0;
    }
    if (atOrigin) {
      bufferShown_ = kYes;
      if (composedValid_) NoteShown(composed_);
    }
  }
  Dirty = 0;
  return true;
}

void TABmpSprite::CopyTo(TABitmap& Bitmap) const { Bitmap.Assign(Buffer); }
