#pragma once
// TABmpSprite composes the 800 by 600 picture of the window.
#include <cstdint>

#include "framework/ABitmap.h"

class TMode;
class TModeSprite;
class TPlatformWindow;

// The screen's dirty flag. Every setting is counted, so the compositor can
// tell whether a picture it composed earlier is still the current one.
class TDirtyFlag {
 public:
  TDirtyFlag& operator=(uint8_t Value) {
    if (Value) ++marks_;
    value_ = Value;
    return *this;
  }
  operator uint8_t() const { return value_; }
  // Set without counting: the change is counted on the mode that made it.
  void RaiseFor() { value_ = 1; }
  uint32_t Marks() const { return marks_; }

 private:
  uint8_t value_ = 0;
  uint32_t marks_ = 0;
};

class TABmpSprite {
 public:
  TABmpSprite();

  TMode* Mode = nullptr;
  TABitmap Buffer;
  TColor KeyColour = RGB(0, 255, 0);
  uint8_t AlwaysRedraw = 1;
  TDirtyFlag Dirty;
  uint8_t Animating = 0;
  uint8_t Enabled = 1;
  int32_t DrawOffsetX = 0, DrawOffsetY = 0;
  uint8_t Frozen = 0;
  TColor BackColour = RGB(0, 0, 0);
  // Frames composed and frames handed to the window since creation.
  uint64_t ComposedFrames = 0, PresentedFrames = 0;
  // Pixels the composes' clears have written.
  uint64_t ClearedPixels = 0;

  // Composes and shows the picture when enabled and dirty, animating or
  // always redrawing; true when it composed. A picture equal to what the
  // window shows is neither composed nor shown again.
  bool Paint(TPlatformWindow* Canvas);
  void CopyTo(TABitmap& Bitmap) const;
  void Compose();
  // The window system asks for its picture again (exposed, restored,
  // resized): the next paint composes and shows it in full.
  void Repaint();
  // Changed's picture has changed: the screen is dirty while that mode is
  // shown. A mode off the screen is painted anew, if its picture is not the
  // window's, when the screen is handed back to it.
  void MarkChanged(TMode* Changed);
  bool OnScreen(const TMode* M) const;
  // Draws M's sprites over the buffer as they stand (a mode handing its
  // picture to a scene), unless the buffer already holds exactly that.
  void DrawOver(TMode& M);
  // Something other than a paint wrote into the buffer.
  void BufferWritten() {
    bufferShown_ = kUnknown;
    composedValid_ = false;
    ++bufferVersion_;
  }
  // Changes whenever the buffer's pixels may have changed.
  uint64_t BufferVersion() const { return bufferVersion_; }

 private:
  // What a composed picture was made of: the modes drawn and the changes
  // counted on them and on the screen.
  struct TPictureKey {
    uint64_t mode = 0, parent = 0, root = 0;
    uint32_t modeChanges = 0, parentChanges = 0, rootChanges = 0, marks = 0;
    uint8_t frozen = 0;
    TColor back = 0;
    bool operator==(const TPictureKey&) const = default;
  };
  TPictureKey KeyOf(const TMode* M) const;
  // The window shows what the key's picture is composed to.
  void NoteShown(const TPictureKey& Key);
  bool KnownShown(const TPictureKey& Key) const;
  bool PictureShown(const TPlatformWindow& Canvas);
  bool BufferShown(const TPlatformWindow& Canvas);

  enum TShown : uint8_t { kNo, kYes, kUnknown };
  TPictureKey composed_;  // what the buffer was composed from
  bool composedValid_ = false;
  // Pictures that compose to what the window shows (a scene over the map
  // showing the map alone, a dialog not yet shown): the newest first.
  static constexpr int kShownKeys = 4;
  TPictureKey shownKeys_[kShownKeys];
  int shownCount_ = 0;
  TShown bufferShown_ = kNo;
  bool forced_ = false;
  uint64_t bufferVersion_ = 1;
  uint64_t paintedMode_ = 0;  // the mode the last paint was for
};
