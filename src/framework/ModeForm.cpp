#include "framework/ModeForm.h"

#include "framework/Mode.h"
#include "framework/ModeSprite.h"
#include "platform/Window.h"

TModeForm::TModeForm(TPlatformWindow* AWindow) : Window(AWindow) {
  RootMode = new TMode(nullptr);
  RootMode->Name = "Root";
  RootMode->Form = this;
  RootMode->Screen = &Screen;
  Current = RootMode;
  Screen.Mode = RootMode;
}

TModeForm::~TModeForm() {
  DeleteFreedModes();
  delete RootMode;
}

void TModeForm::SetCurrent(TMode* Mode) {
  Current = Mode;
  Hover = nullptr;
  // a press made in another mode must not turn into a click here
  Captured = nullptr;
}

void TModeForm::ForgetFreed(TMode* Mode) { std::erase(freed_, Mode); }

void TModeForm::DeleteFreedModes() {
  if (depth_ > 0) return;
  // one at a time: deleting a mode deletes the modes it owns, which take
  // themselves off the queue
  while (!freed_.empty()) {
    TMode* m = freed_.back();
    freed_.pop_back();
    delete m;
  }
}

void TModeForm::ResetInput() {
  LeftDown = 0;
  RightDown = 0;
  Captured = nullptr;
  Hover = nullptr;
}

void TModeForm::PaintScreen() { Screen.Paint(Window); }

void TModeForm::FrameTick(TObject* Sender, int LagCount) {
  {
    TStep step(*this);
    UpdateHover();
    if (Current) Current->DoTimer(Sender, LagCount);
  }
  PaintScreen();
  if (OnFrame) OnFrame(this);
}

TModeSprite* TModeForm::SpriteAt() const {
  if (!Current) return nullptr;
  const auto& list = Current->Sprites;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TModeSprite* s = *it;
    const TABitmap* img = s->Image;
    if (!img || !HasPixels(*img)) continue;
    int px = MouseX - s->X, py = MouseY - s->Y;
    if (px < 0 || py < 0 || px >= img->Width() || py >= img->Height()) continue;
    if (!s->Visible || !s->HitTest) continue;
    if (s->Transparent) {
      if (img->GetPixelColor(px, py) == ColorToRGB(s->KeyColour)) continue;
    } else if (img->GetPixelAlpha(px, py) >= 128) {
      continue;
    }
    return s;
  }
  return nullptr;
}

void TModeForm::UpdateHover() {
  TStep step(*this);
  TModeSprite* next = SpriteAt();
  if (next && next->Y == 32) next->SetY(33);
  TModeSprite* last = Hover;
  TMode* mode = Current;
  // stored before the handlers run: one that changes the mode clears it, and
  // that is what stays
  Hover = next;
  if (last != next && last) {
    last->MouseLeave();
    if (Current != mode) return;
  }
  if (next != last && next) next->MouseEnter();
}

void TModeForm::HandleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  TStep step(*this);
  if (LeftDown) {
    if (X < 0) X = 0;
    if (Y < 0) Y = 0;
  }
  MouseX = X;
  MouseY = Y;
  if (Current) Current->MouseMove(Sender, Shift, X, Y);
}

void TModeForm::HandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  TStep step(*this);
  PressX = X;
  PressY = Y;
  if (Hover) {
    if (Button == mbLeft) {
      TModeSprite* pressed = Hover;
      TMode* mode = Current;
      pressed->MouseDown(Sender, Button, Shift, X, Y);
      LeftDown = 1;
      // a press handler that changed the mode has ended the capture with it
      if (Current == mode) Captured = pressed;
    } else if (Button == mbRight) {
      RightDown = 1;
      Captured = Hover;
    } else {
      Captured = Hover;
    }
  }
  if (Current) Current->MouseDown(Sender, Button, Shift, X, Y);
}

void TModeForm::HandleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  TStep step(*this);
  TMode* mode = Current;
  TModeSprite* hover = Hover;
  bool samePoint = X == PressX && Y == PressY;
  if (Button == mbLeft && hover) hover->MouseUp(Sender, Button, Shift, X, Y);
  // a handler that changed the mode has cleared Captured, so no click follows
  if (Button == mbLeft && hover && hover == Captured) {
    Captured = nullptr;
    hover->Click();
  }
  if (Current == mode && Button == mbRight && hover && hover == Captured) hover->RightClick();
  // once a handler has changed the mode, no click of this release reaches the
  // new mode: it never saw the press
  if (Current == mode && mode) {
    if (Button == mbLeft && !hover && samePoint) mode->SpriteClick(nullptr);
    if (Button == mbRight && ((hover && hover == Captured) || (!hover && samePoint))) mode->SpriteRightClick(hover);
    if (Button == mbMiddle && samePoint) mode->SpriteMiddleClick(hover);
  }
  // the mouse-up itself always goes to the mode that is current now
  if (Current) Current->MouseUp(Sender, Button, Shift, X, Y);
  LeftDown = 0;
  RightDown = 0;
  // every release ends the capture: a later release elsewhere must not click
  Captured = nullptr;
}

void TModeForm::HandleKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TStep step(*this);
  if (RootMode) RootMode->KeyDown(Sender, Key, Shift);
  if (Current) Current->KeyDown(Sender, Key, Shift);
}

void TModeForm::HandleKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TStep step(*this);
  if (RootMode) RootMode->KeyUp(Sender, Key, Shift);
  if (Current) Current->KeyUp(Sender, Key, Shift);
}

void TModeForm::HandleMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
  TStep step(*this);
  if (Current) Current->MouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TModeForm::HandleMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled) {
  TStep step(*this);
  if (Current) Current->MouseWheelDown(Sender, Shift, MousePos, Handled);
}
