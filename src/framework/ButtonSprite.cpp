#include "framework/ButtonSprite.h"

void TButtonSprite::ShiftBy(int d) {
  SetX(X + d);
  SetY(Y + d);
}

void TButtonSprite::SetEnabled(bool Value) {
  MarkDirty();
  Enabled = Value;
  if (Value) SetImage(NormalImage);
  else if (DisabledImage) SetImage(DisabledImage);
}

void TButtonSprite::SetDown(bool Value) {
  MarkDirty();
  if (Value != static_cast<bool>(Down)) {
    if (!PressedImage) ShiftBy(Value ? 1 : -1);
    else if (Value) SetImage(PressedImage);
    else if (NormalImage) SetImage(NormalImage);
  }
  Down = Value;
}

void TButtonSprite::MouseEnter() {
  MarkDirty();
  if (Enabled && !HoverShown && HoverEffect) {
    if (HoverImage) {
      // a down button without a pressed picture keeps showing one
      SetImage(Down && PressedImage ? PressedImage : HoverImage);
    } else {
      SavedX = X;
      SavedY = Y;
      ShiftBy(1);
    }
    HoverShown = 1;
  }
  TModeSprite::MouseEnter();
}

void TButtonSprite::MouseLeave() {
  MarkDirty();
  if (Enabled && HoverShown && HoverEffect) {
    if (!HoverImage) {
      SetX(SavedX);
      SetY(SavedY);
    } else {
      SetImage(Down && PressedImage ? PressedImage : NormalImage);
    }
    HoverShown = 0;
  }
  TModeSprite::MouseLeave();
}

void TButtonSprite::MouseDown(TObject*, TMouseButton Button, TShiftState Shift, int MX, int MY) {
  if (!Responds()) return;
  MarkDirty();
  // shown in the normal picture's rectangle: the draw rectangle is left as it is
  if (PressedImage) Image = PressedImage;
  if (OnMouseDown) OnMouseDown(this, Button, Shift, MX, MY);
}

void TButtonSprite::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int MX, int MY) {
  if (!Responds()) return;
  MarkDirty();
  if (NormalImage) Image = HoverImage ? HoverImage : NormalImage;
  // the release fires the press event again (slider screens end their drags on it)
  if (OnMouseDown) OnMouseDown(Sender, Button, Shift, MX, MY);
}

void TButtonSprite::Click() {
  if (Enabled) TModeSprite::Click();
}
