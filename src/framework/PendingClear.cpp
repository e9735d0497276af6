#include "framework/PendingClear.h"

#include <algorithm>
#include <cstddef>

#include "framework/ModeSprite.h"

namespace {
using TRect = TPendingClear::TRect;

bool Empty(const TRect& r) { return r.x0 >= r.x1 || r.y0 >= r.y1; }
bool Meets(const TRect& a, const TRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
bool Within(const TRect& a, const TRect& b) { return a.x0 >= b.x0 && a.x1 <= b.x1 && a.y0 >= b.y0 && a.y1 <= b.y1; }

// Every pixel the sprite's drawing can touch lies in its drawn rectangle.
TRect Bound(const TModeSprite& s, const TABitmap& dest) {
  const int64_t x1 = std::min<int64_t>(int64_t{s.DrawX} + s.DrawW, dest.Width());
  const int64_t y1 = std::min<int64_t>(int64_t{s.DrawY} + s.DrawH, dest.Height());
  return {std::max(s.DrawX, 0), std::max(s.DrawY, 0), static_cast<int>(std::max<int64_t>(x1, 0)),
          static_cast<int>(std::max<int64_t>(y1, 0))};
}

// The rectangle an unblended copy of the sprite writes every pixel of: its
// drawn one, lying inside the buffer as inside the picture.
bool Whole(const TModeSprite& s, const TABitmap& dest, TRect& r) {
  if (!s.CopiesUnblended() || s.DrawW <= 0 || s.DrawH <= 0 || s.DrawX < 0 || s.DrawY < 0 ||
      s.DrawX > dest.Width() - s.DrawW || s.DrawY > dest.Height() - s.DrawH)
    return false;
  r = {s.DrawX, s.DrawY, s.DrawX + s.DrawW, s.DrawY + s.DrawH};
  return true;
}

struct TSpan {
  int x0, x1;
};

// The columns the rectangles cover over the rows ya..yb, none of which has
// a rectangle's edge inside: sorted, joined where they touch.
int Spans(const TRect* r, int n, int ya, int yb, TSpan* out) {
  int k = 0;
  for (int i = 0; i < n; ++i)
    if (!Empty(r[i]) && r[i].y0 <= ya && r[i].y1 >= yb) out[k++] = {r[i].x0, r[i].x1};
  std::sort(out, out + k, [](const TSpan& a, const TSpan& b) { return a.x0 < b.x0; });
  int m = 0;
  for (int i = 0; i < k; ++i) {
    if (m > 0 && out[i].x0 <= out[m - 1].x1) out[m - 1].x1 = std::max(out[m - 1].x1, out[i].x1);
    else out[m++] = out[i];
  }
  return m;
}
}  // namespace

TPendingClear::TPendingClear(TABitmap& Dest, TColor Back) : dest_(Dest), back_(Back), pixel_(PixelWord(Back)) {}

void TPendingClear::Expect(const TModeSprite& Sprite) {
  TRect r;
  if (!Sprite.Idle() || Sprite.Transparent || !Whole(Sprite, dest_, r) || expected_.n == kRects) return;
  if (std::find(expected_.r, expected_.r + expected_.n, r) == expected_.r + expected_.n) expected_.r[expected_.n++] = r;
}

bool TPendingClear::Before(const TModeSprite& Sprite) {
  if (done_) return false;
  TRect whole;
  const bool unblended = Whole(Sprite, dest_, whole);
  if (fresh_) {
    // the first drawing lands on pixels nothing has touched: a copy leaves
    // nothing of the clear under it, a keyed copy only its key pixels
    fresh_ = false;
    FillOutside(unblended ? &whole : nullptr);
    if (unblended) {
      Overwritten(whole);
      if (!Sprite.Transparent) return false;
      const TModeSprite& s = Sprite;
      CopyKeyedOverFill(*s.Image, s.DrawX, s.DrawY, s.DrawW, s.DrawH, s.SrcX, s.SrcY, dest_, s.KeyColour, back_);
      return true;
    }
  } else if (unblended && !Sprite.Transparent) {
    Overwritten(whole);
    return false;
  }
  // a drawing that reads the buffer, or leaves some of it, over untouched
  // pixels: they take the clear now
  const TRect bound = Bound(Sprite, dest_);
  if (!MeetsExpected(bound) || !Room()) return false;
  TRect in[kRects];
  int n = 0;
  for (int i = 0; i < expected_.n; ++i) {
    const TRect& e = expected_.r[i];
    in[n] = {std::max(e.x0, bound.x0), std::max(e.y0, bound.y0), std::min(e.x1, bound.x1), std::min(e.y1, bound.y1)};
    if (!Empty(in[n])) ++n;
  }
  Fill(in, n, written_.r, written_.n);
  Remember(bound);
  return false;
}

void TPendingClear::Finish() {
  if (done_) return;
  if (fresh_) {
    const TRect all{0, 0, dest_.Width(), dest_.Height()};
    Fill(&all, 1, nullptr, 0);
  } else {
    FillRest();
  }
  done_ = true;
}

bool TPendingClear::MeetsExpected(const TRect& Rect) const {
  return std::any_of(expected_.r, expected_.r + expected_.n, [&](const TRect& e) { return Meets(e, Rect); });
}

void TPendingClear::Overwritten(const TRect& Rect) {
  if (MeetsExpected(Rect) && Room()) Remember(Rect);
}

bool TPendingClear::Room() {
  if (written_.n < kRects) return true;
  // no room to note more: clear all the rest before anything more is drawn
  FillRest();
  return false;
}

void TPendingClear::Remember(const TRect& Rect) {
  written_.r[written_.n++] = Rect;
  // an expected rectangle inside it holds no untouched pixel any more
  TRect* end = std::remove_if(expected_.r, expected_.r + expected_.n, [&](const TRect& e) { return Within(e, Rect); });
  expected_.n = static_cast<int>(end - expected_.r);
}

void TPendingClear::FillOutside(const TRect* Drawn) {
  TRect out[kRects + 1];
  std::copy_n(expected_.r, expected_.n, out);
  int n = expected_.n;
  if (Drawn) out[n++] = *Drawn;
  const TRect all{0, 0, dest_.Width(), dest_.Height()};
  Fill(&all, 1, out, n);
}

void TPendingClear::FillRest() {
  Fill(expected_.r, expected_.n, written_.r, written_.n);
  done_ = true;
}

void TPendingClear::Fill(const TRect* In, int InCount, const TRect* Out, int OutCount) {
  // bands of rows between the rectangles' edges, spans of columns in each
  int ys[2 * (2 * kRects + 2)];
  int ny = 0;
  for (const auto& [r, n] : {std::pair{In, InCount}, std::pair{Out, OutCount}})
    for (int i = 0; i < n; ++i)
      if (!Empty(r[i])) {
        ys[ny++] = r[i].y0;
        ys[ny++] = r[i].y1;
      }
  std::sort(ys, ys + ny);
  ny = static_cast<int>(std::unique(ys, ys + ny) - ys);
  TSpan in[kRects + 1], out[kRects + 1];
  auto rows = [&](int ya, int yb, int x0, int x1) {
    const auto w = static_cast<std::size_t>(x1 - x0), h = static_cast<std::size_t>(yb - ya);
    // whole rows follow each other in the buffer
    if (w == static_cast<std::size_t>(dest_.Width())) std::fill_n(dest_.Row32(ya), w * h, pixel_);
    else
      for (int y = ya; y < yb; ++y) std::fill_n(dest_.Row32(y) + x0, w, pixel_);
    cleared_ += w * h;
  };
  for (int i = 0; i + 1 < ny; ++i) {
    const int ya = ys[i], yb = ys[i + 1];
    const int nIn = Spans(In, InCount, ya, yb, in), nOut = Spans(Out, OutCount, ya, yb, out);
    int j = 0;
    for (int k = 0; k < nIn; ++k) {
      int x = in[k].x0;
      while (j < nOut && out[j].x1 <= x) ++j;
      for (int m = j; m < nOut && out[m].x0 < in[k].x1; ++m) {
        if (out[m].x0 > x) rows(ya, yb, x, out[m].x0);
        x = std::max(x, out[m].x1);
      }
      if (x < in[k].x1) rows(ya, yb, x, in[k].x1);
    }
  }
}
