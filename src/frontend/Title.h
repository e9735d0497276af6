#pragma once
// The title screen. Until the front end lands this is a stand-in that keeps
// the top-level flow whole: Return starts a new game (0), Escape quits (4).
#include "framework/Mode.h"

class TTitleMode : public TMode {
 public:
  explicit TTitleMode(TMode* AOwner);
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;

 private:
  int32_t choice_ = -1;
};
