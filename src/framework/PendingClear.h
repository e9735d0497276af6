#pragma once
// The buffer's clear before a composition, cut to the pixels the drawing
// leaves showing. The rectangles opaque copies are expected to cover stay
// untouched; a drawing that would read some of their pixels, or leave them
// as they were, first clears those under it, and at the end whatever no copy
// covered takes the clear. Whatever the sprites' updates do, the picture is
// that of a full clear first.
#include <cstdint>

#include "framework/ABitmap.h"

class TModeSprite;

class TPendingClear {
 public:
  TPendingClear(TABitmap& Dest, TColor Back);
  TPendingClear(const TPendingClear&) = delete;
  TPendingClear& operator=(const TPendingClear&) = delete;

  // Before the drawing: a sprite copied opaque over a rectangle of the
  // buffer, whose update can change nothing, will probably cover it.
  void Expect(const TModeSprite& Sprite);
  // Sprite is about to be drawn, its update done: clears what its drawing
  // reads first. True when the clear drew the sprite itself (a keyed copy
  // over untouched pixels, filled and copied in one pass).
  bool Before(const TModeSprite& Sprite);
  // The drawing is over: clears what no drawing covered.
  void Finish();
  // Pixels the clear has written.
  uint64_t Cleared() const { return cleared_; }

  struct TRect {
    int x0, y0, x1, y1;
    bool operator==(const TRect&) const = default;
  };
  static constexpr int kRects = 32;

 private:
  struct TList {
    TRect r[kRects];
    int n = 0;
  };
  // Fills the pixels inside one of In's rectangles and outside all of Out's.
  void Fill(const TRect* In, int InCount, const TRect* Out, int OutCount);
  void FillOutside(const TRect* Drawn);
  void FillRest();
  // Rect is about to be overwritten whole.
  void Overwritten(const TRect& Rect);
  // Room to note one more rectangle; without, all the rest is cleared.
  bool Room();
  // Rect's pixels hold what the drawing gives them from here on.
  void Remember(const TRect& Rect);
  bool MeetsExpected(const TRect& Rect) const;

  TABitmap& dest_;
  TColor back_;
  uint32_t pixel_;
  // Expected rectangles not yet overwritten: their pixels are untouched, and
  // cleared only where no rectangle of written_ lies.
  TList expected_;
  // Rectangles over expected pixels that hold the drawing's pixels.
  TList written_;
  bool fresh_ = true;  // nothing drawn yet
  bool done_ = false;  // nothing left to clear
  uint64_t cleared_ = 0;
};
