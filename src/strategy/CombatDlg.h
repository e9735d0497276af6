#pragma once
// The battle dialog: one engagement fought by the battle rules, one action a
// frame. A battle between computer camps runs automatically and draws
// nothing; it closes itself with the result 0x40000.
#include <cstdint>

#include "strategy/MsgDlg.h"

class TCombatInfo;

class TCombatDlgMode : public TSLGDialog {
 public:
  explicit TCombatDlgMode(TMode* AOwner);
  ~TCombatDlgMode() override;
  void DoTimer(TObject* Sender, int LagCount) override;

  TCombatInfo* Combat = nullptr;  // the engagement, set by the opener
  uint8_t Automatic = 1;          // 1 automatic, 0 shown

  // The battle rules: the set-up of the three rounds' actions, and one action.
  void BuildActionQueue();
  void ResolveAction();
};
