#include "strategy/SLGMode.h"

#include "framework/Compositor.h"
#include "framework/MainFormBase.h"

TSLGMode::TSLGMode(TMode* AOwner) : TMode(AOwner) {
  Name = "SlgMode";
  State = 1;
  if (Screen) Screen->AlwaysRedraw = 0;
}

TSLGMode::~TSLGMode() {
  if (MainForm) MainForm->ForgetSlgMode(this);
}

void TSLGMode::RunPhase() { ++PhaseSteps; }
void TSLGMode::CombatStep() { ++CombatSteps; }
void TSLGMode::ResetHoveredButtons() {}

void TSLGMode::DoTimer(TObject*, int) {
  if (State == 99) {
    if (ParentMode) ParentMode->Result = 10;
    Free();
  }
}

void TSLGMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Key == vk::Escape) State = 99;
}
