/*
 * Carries out a sprite's behaviour: events, placement, hints and timed effects. The start methods
 * only record end values, a start tick and a flag; Update then advances whichever effects are
 * flagged, so nothing moves unless it is called repeatedly. Position and picture changes pass
 * through UpdateDrawRect, which keeps the drawn rectangle on the screen. Fades, moves, cross-fades
 * and rule transitions share one clock, TweenStart and TweenMs, while blinking has its own.
 */
#include "framework/ModeSprite.h"

#include <algorithm>

#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/ImageList.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"
#include "framework/SpriteHint.h"
#include "platform/NumRules.h"
#include "platform/Tick.h"

namespace {
constexpr int kScreenW = 800, kScreenH = 600;
}

void TModeSprite::MarkDirty() {
  if (Screen) Screen->MarkChanged(Owner);
}

bool TModeSprite::CopiesUnblended() const { return Draws() && RectInImage() && Opacity == 255 && !BitmapHasAlpha(Image); }

bool TModeSprite::Covers(int W, int H) const {
  return CopiesUnblended() && !Transparent && DrawX == 0 && DrawY == 0 && DrawW == W && DrawH == H;
}

// The flag belongs to the screen, not to the sprite, so an effect that ends clears it for the
// others too. That is why a running effect sets it again on each update.
void TModeSprite::SetAnimating(bool on) {
  if (Screen) Screen->Animating = on ? 1 : 0;
}

void TModeSprite::Click() {
  if (OnClick) OnClick(this);
}
void TModeSprite::RightClick() {
  if (OnRightClick) OnRightClick(this);
}
void TModeSprite::DragDrop(TObject*) {}
void TModeSprite::MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int MX, int MY) {
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, MX, MY);
}
void TModeSprite::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int MX, int MY) {
  if (OnMouseUp) OnMouseUp(Sender, Button, Shift, MX, MY);
}

void TModeSprite::MouseEnter() {
  TModeSprite* hint = Form ? Form->HintSprite : nullptr;
  if (!Hint.empty() && hint && Visible) {
    DrawHint(Hint);
    hint->Visible = 1;
    // The hint's left edge stops at 704, which leaves 96 of the 800 columns for it. Its top sits
    // at this sprite's bottom edge.
    hint->SetX(std::min(Form->MouseX, 704));
    hint->SetY(Y + (Image ? Image->Height() : 0));
    // Visible was written directly and SetX and SetY mark nothing, so the repaint has to be
    // requested here.
    if (hint->Screen) hint->Screen->Dirty = 1;
  }
  if (OnMouseEnter) OnMouseEnter(this);
}

void TModeSprite::MouseLeave() {
  TModeSprite* hint = Form ? Form->HintSprite : nullptr;
  if (!Hint.empty() && hint && hint->Visible) {
    hint->Visible = 0;
    if (hint->Screen) hint->Screen->Dirty = 1;
  }
  if (OnMouseLeave) OnMouseLeave(this);
}

void TModeSprite::DrawHint(std::string_view Text) {
  TModeSprite* hint = Form ? Form->HintSprite : nullptr;
  if (hint && hint->Image) RenderHintBox(*hint->Image, Text);
}

// Clips the picture to the screen. With X = -30 and a width of 100, DrawX is 0 and DrawW 70, while
// SetX puts SrcX at 30. Wholly outside, as with X = 850, the width is held at 0 instead of going
// negative.
void TModeSprite::UpdateDrawRect() {
  if (!Image) return;
  int x0 = std::max(X, 0), y0 = std::max(Y, 0);
  int x1 = std::min(X + Image->Width(), kScreenW), y1 = std::min(Y + Image->Height(), kScreenH);
  DrawX = x0;
  DrawY = y0;
  DrawW = std::max(x1 - x0, 0);
  DrawH = std::max(y1 - y0, 0);
}

void TModeSprite::SetImage(TABitmap* Bitmap) {
  Image = Bitmap;
  if (Bitmap) UpdateDrawRect();
}

void TModeSprite::SetX(int32_t Value) {
  X = Value;
  if (Image) UpdateDrawRect();
  SrcX = -X > 0 ? -X : 0;
}

void TModeSprite::SetY(int32_t Value) {
  Y = Value;
  if (Image) UpdateDrawRect();
  SrcY = -Y > 0 ? -Y : 0;
}

void TModeSprite::SetZ(int32_t Value) {
  Z = Value;
  if (Owner) Owner->SortSprites();
}

void TModeSprite::SetVisible(bool Value) {
  MarkDirty();
  Visible = Value;
}

// Restarts the clock that the other tweens use as well: a MoveTo of 200 ms begun during a longer
// fade makes that fade start over and finish in 200 ms.
void TModeSprite::FadeTo(int FromAlpha, int ToAlpha, uint32_t Ms) {
  FadeFromAlpha = FromAlpha;
  FadeToAlpha = ToAlpha;
  TweenStart = GetTickCount();
  TweenMs = Ms;
  Fading = 1;
}

void TModeSprite::MoveTo(int ToX, int ToY, uint32_t Ms) {
  MoveFromX = X;
  MoveFromY = Y;
  MoveToX = ToX;
  MoveToY = ToY;
  TweenStart = GetTickCount();
  TweenMs = Ms == 0 ? 1 : Ms;
  Moving = 1;
}

void TModeSprite::StartLevelTween(int FromLevel, int ToLevel, uint32_t Ms) {
  LevelFrom = FromLevel;
  LevelTo = ToLevel;
  TweenStart = GetTickCount();
  TweenMs = Ms;
}

void TModeSprite::StartCrossFade(int FromLevel, int ToLevel, uint32_t Ms) {
  StartLevelTween(FromLevel, ToLevel, Ms);
  CrossFading = 1;
  DebugLog(Format("%d %d", {int64_t(TweenStart), int64_t(Ms)}));
}

void TModeSprite::StartRuleTransition(int FromLevel, int ToLevel, uint32_t Ms) {
  StartLevelTween(FromLevel, ToLevel, Ms);
  RuleTransition = 1;
}

void TModeSprite::StartBlink(uint32_t IntervalMs, uint32_t DurationMs) {
  uint32_t now = GetTickCount();
  BlinkStart = now;
  BlinkInterval = static_cast<int32_t>(IntervalMs);
  // Kept as a double so that the sum can't wrap: a start of 4294967000 plus 1000 gives 4294968000,
  // and Update gets the full 1000 back from the difference.
  BlinkEnd = static_cast<double>(now) + DurationMs;
  LastToggle = now;
  Blinking = 1;
  SetAnimating(true);
}

int32_t TModeSprite::TweenValue(int32_t from, int32_t to, uint32_t elapsed) const {
  if (TweenMs == 0) return to;
  // Cross-fades and wipes run 50 ms past their duration, and a screen that was
  // not painted for a while comes back with a long elapsed time: past the end
  // the value stays at the end, never beyond it.
  uint32_t t = std::min(elapsed, TweenMs);
  // Worked in double because a falling value times an unsigned tick count would wrap. From 255 to
  // 0 over 200 ms, 50 ms in: 255 - 63.75 = 191.25, so 191.
  return static_cast<int32_t>(Round(from + (static_cast<double>(to) - from) * t / TweenMs));
}

// Clamped because the rule transition narrows the level to a byte, where 260 would turn into 4.
int32_t TModeSprite::LevelAt(uint32_t elapsed) const {
  return std::clamp(TweenValue(LevelFrom, LevelTo, elapsed), 0, 255);
}

bool TModeSprite::TweenPast(uint32_t now, uint32_t extra) const {
  // unsigned differences keep working across the tick's wrap
  return TicksSince(TweenStart, now) > TweenMs + extra;
}

void TModeSprite::Update() {
  if (OnUpdate) OnUpdate(this);
  // Read after OnUpdate, so a tween started in that handler doesn't begin later than now, which
  // would make the unsigned difference huge.
  uint32_t now = GetTickCount();
  uint32_t elapsed = TicksSince(TweenStart, now);

  if (Fading) {
    SetAnimating(true);
    Opacity = TweenValue(FadeFromAlpha, FadeToAlpha, elapsed);
    if (TweenPast(now, 0) || SkipEffects || TweenMs == 0) {
      Fading = 0;
      SetAnimating(false);
      // SkipEffects can end the fade midway, so the end value is set outright.
      Opacity = FadeToAlpha;
    }
  }

  if (Moving) {
    SetAnimating(true);
    SetX(TweenValue(MoveFromX, MoveToX, elapsed));
    SetY(TweenValue(MoveFromY, MoveToY, elapsed));
    if (TweenPast(now, 0) || SkipEffects) {
      // Cleared before OnMoveEnd runs, so a handler that calls MoveTo keeps its new move.
      Moving = 0;
      SetAnimating(false);
      SetX(MoveToX);
      SetY(MoveToY);
      if (OnMoveEnd) OnMoveEnd(this);
    }
  }

  if (CrossFading) {
    SetAnimating(true);
    Level = LevelAt(elapsed);
    if (CrossFadeBitmap && Image)
      BlendConst(*CrossFadeBitmap, 0, 0, CrossFadeBitmap->Width(), CrossFadeBitmap->Height(), 0, 0, *Image, Level);
    // The level rests at its end for 50 ms more: a 300 ms fade ends on the first update past 350.
    // A zero duration ends at once.
    if (TweenPast(now, 50) || SkipEffects || TweenMs == 0) {
      DebugLog(Format("%f %d", {double(elapsed), int64_t(TweenMs)}));
      CrossFading = 0;
      SetAnimating(false);
      if (OnCrossFadeEnd) OnCrossFadeEnd(this);
    }
  }

  if (Blinking) {
    SetAnimating(true);
    double dt = static_cast<double>(TicksSince(static_cast<uint32_t>(LastToggle), now));
    // With a PressedImage, that picture shows from the update that passes the interval until the
    // next one that doesn't, which restores NormalImage. Without one, the sprite switches between
    // shown and hidden each time the interval is exceeded.
    if (Visible && dt > BlinkInterval) {
      LastToggle = now;
      if (PressedImage) SetImage(PressedImage);
      else Visible = 0;
    } else if (PressedImage) {
      SetImage(NormalImage);
    } else if (!Visible && dt > BlinkInterval) {
      LastToggle = now;
      Visible = 1;
    }
    double sinceStart = static_cast<double>(TicksSince(static_cast<uint32_t>(BlinkStart), now));
    if (sinceStart > BlinkEnd - BlinkStart) {
      Blinking = 0;
      SetAnimating(false);
      // A blink may run out in its pressed or hidden phase, so the resting look is restored before
      // the handler is told.
      if (PressedImage) {
        SetImage(NormalImage);
        DebugLog("Blink end");
      } else {
        Visible = 1;
      }
      if (OnBlinkEnd) OnBlinkEnd(this);
    }
  }

  if (RuleTransition) {
    SetAnimating(true);
    Level = LevelAt(elapsed);
    if (CrossFadeBitmap && RuleImage && Image)
      DrawRule(*CrossFadeBitmap, 0, 0, kScreenW, kScreenH, 0, 0, *RuleImage, *Image, static_cast<uint8_t>(Level), 4);
    if (TweenPast(now, 50) || SkipEffects || TweenMs == 0) {
      RuleTransition = 0;
      // Unlike a cross-fade, which keeps Image, a finished transition adopts CrossFadeBitmap as
      // the sprite's picture and clips it anew.
      SetImage(CrossFadeBitmap);
      SetAnimating(false);
      if (OnTransitionEnd) OnTransitionEnd(this);
    }
  }
}
