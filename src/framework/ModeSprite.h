#pragma once
// A positioned, Z-ordered picture on a mode's screen with opacity, key-colour
// transparency, hit testing, mouse events, tweens and a hint text.
#include <cstdint>
#include <string>

#include "framework/ABitmap.h"
#include "framework/ModeTypes.h"

class TMode;
class TModeForm;
class TABmpSprite;

class TModeSprite : public TObject {
 public:
  TModeSprite() = default;
  ~TModeSprite() override = default;

  // Not owned: the destructor frees none of the bitmaps, so each must outlive its use here.
  TABitmap* Image = nullptr;
  TNotifyEvent OnClick, OnRightClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TNotifyEvent OnMoveEnd, OnCrossFadeEnd, OnTransitionEnd, OnBlinkEnd, OnUpdate;
  uint32_t TweenStart = 0, TweenMs = 0;
  TABmpSprite* Screen = nullptr;
  // SpriteAt passes over a sprite with 0 here, so it gets no hover, press or click.
  uint8_t HitTest = 0;
  uint8_t Fading = 0, Moving = 0, CrossFading = 0;
  int32_t X = 0, Y = 0, Z = 0;
  int32_t DrawX = 0, DrawY = 0, DrawW = 0, DrawH = 0;
  // Pixels cut off at the left and top: X -30 gives SrcX 30, X 10 gives 0.
  int32_t SrcX = 0, SrcY = 0;
  int32_t Opacity = 0;
  int32_t FadeFromAlpha = 0, FadeToAlpha = 0;
  int32_t Level = 0, LevelFrom = 0, LevelTo = 0;
  uint8_t Transparent = 0;
  // Counts in hit testing only while Transparent is set: SpriteAt then lets the mouse through
  // pixels of this colour; otherwise it does so where alpha is 128 or more.
  TColor KeyColour = RGB(0, 255, 0);
  uint8_t Visible = 0;
  int32_t MoveFromX = 0, MoveFromY = 0, MoveToX = 0, MoveToY = 0;
  int32_t Tag = 0;
  TMode* Owner = nullptr;
  TModeForm* Form = nullptr;
  TABitmap* NormalImage = nullptr;
  TABitmap* PressedImage = nullptr;
  TABitmap* DisabledImage = nullptr;
  TABitmap* HoverImage = nullptr;
  TABitmap* CrossFadeBitmap = nullptr;
  TBitmap* RuleImage = nullptr;
  int32_t ImageIndex = 0;
  // Ticks held as doubles, so start plus duration cannot wrap at 32 bits.
  double BlinkStart = 0, BlinkEnd = 0, LastToggle = 0;
  int32_t BlinkInterval = 0;
  uint8_t Blinking = 0, RuleTransition = 0;
  uint8_t HoverShown = 0, HoverEffect = 0;
  std::string Hint;

  virtual void Click();
  virtual void RightClick();
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void DragDrop(TObject* Sender);
  virtual void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Update();

  void SetImage(TABitmap* Bitmap);
  void SetX(int32_t Value);
  void SetY(int32_t Value);
  void SetZ(int32_t Value);
  void SetVisible(bool Value);
  void FadeTo(int FromAlpha, int ToAlpha, uint32_t Ms);
  void MoveTo(int ToX, int ToY, uint32_t Ms);
  void StartCrossFade(int FromLevel, int ToLevel, uint32_t Ms);
  void StartRuleTransition(int FromLevel, int ToLevel, uint32_t Ms);
  void StartBlink(uint32_t IntervalMs, uint32_t DurationMs);
  void DrawHint(std::string_view Text);
  // Shown with pixels of its own.
  bool Draws() const { return Visible && Image && HasPixels(*Image); }
  // Its per-frame update has nothing to do.
  bool Idle() const { return !OnUpdate && !Fading && !Moving && !CrossFading && !Blinking && !RuleTransition; }
  // Drawn at full opacity without per-pixel alpha from inside its picture:
  // a plain copy, or a keyed one when key-transparent.
  bool CopiesUnblended() const;
  // Drawn, opaque, over the whole of a W by H picture.
  bool Covers(int W, int H) const;
  // Its drawn rectangle lies inside its picture (a picture loaded anew in
  // place keeps the old rectangle until the sprite is placed again).
  bool RectInImage() const {
    return Image && SrcX >= 0 && SrcY >= 0 && int64_t{SrcX} + DrawW <= Image->Width() &&
           int64_t{SrcY} + DrawH <= Image->Height();
  }

 protected:
  void MarkDirty();

 private:
  void UpdateDrawRect();
  void SetAnimating(bool on);
  void StartLevelTween(int FromLevel, int ToLevel, uint32_t Ms);
  // The tween's value at `elapsed`, rounded and held at `to` once the duration
  // has passed; a duration of 0 ms lands on the end.
  int32_t TweenValue(int32_t from, int32_t to, uint32_t elapsed) const;
  // The cross-fade or wipe level at `elapsed`, in 0..255.
  int32_t LevelAt(uint32_t elapsed) const;
  bool TweenPast(uint32_t now, uint32_t extra) const;
};
