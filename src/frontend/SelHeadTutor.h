#pragma once
// Side selection. Until the front end lands this is a stand-in that keeps the
// top-level flow whole: keys 1 to 3 choose a side, Escape cancels.
#include "framework/Mode.h"

class TSelHeadTutorMode : public TMode {
 public:
  explicit TSelHeadTutorMode(TMode* AOwner);
  ~TSelHeadTutorMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
};
