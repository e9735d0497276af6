#pragma once
// The adventure mode, in which the scenario scripts run. Until the script
// engine exists it plays nothing: whenever it becomes current it hands
// control straight back to the strategy mode, as the main script does at its
// stay point.
#include "framework/ABitmap.h"
#include "framework/Mode.h"

class TAdvMode : public TMode {
 public:
  explicit TAdvMode(TMode* AOwner);

  // The scene's bottom layer: the screen as it was when the scene began.
  TABitmap BottomLayer;

  void DoTimer(TObject* Sender, int LagCount) override;
};
