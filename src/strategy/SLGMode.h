#pragma once
// The strategy mode. Until the strategy game lands this is a stand-in that
// keeps the top-level flow whole: Escape ends the game (result 10).
#include "framework/Mode.h"

class TSLGMode : public TMode {
 public:
  explicit TSLGMode(TMode* AOwner);
  ~TSLGMode() override;

  // Window message 1034: the next step of the phase machine.
  void RunPhase();
  // Window message 1035: the next step of an engagement.
  void CombatStep();
  void ResetHoveredButtons();

  void DoTimer(TObject* Sender, int LagCount) override;
  void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;

  int PhaseSteps = 0, CombatSteps = 0;
};
