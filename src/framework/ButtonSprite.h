#pragma once
// The push button: normal, pressed, disabled and hover pictures, an enable
// switch and a down state set by code.
#include "framework/ModeSprite.h"

class TButtonSprite : public TModeSprite {
 public:
  uint8_t Down = 0;
  uint8_t Enabled = 1;
  int32_t SavedX = 0, SavedY = 0;

  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override;

  void SetEnabled(bool Value);
  void SetDown(bool Value);

 private:
  bool Responds() const { return Enabled && !(DisabledImage && Image == DisabledImage); }
  void ShiftBy(int d);
};
