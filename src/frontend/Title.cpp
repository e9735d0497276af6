#include "frontend/Title.h"

#include "framework/Compositor.h"
#include "framework/MainFormBase.h"

TTitleMode::TTitleMode(TMode* AOwner) : TMode(AOwner) {
  Name = "TitleMode";
  State = 1;
  if (Screen) Screen->AlwaysRedraw = 0;
}

void TTitleMode::DoTimer(TObject*, int) {
  switch (State) {
    case 1:
      if (MainForm) {
        MainForm->TitleShown = 1;
        MainForm->PlayBGM(1);
      }
      if (Screen) Screen->Dirty = 1;
      State = 2;
      break;
    case 99:
      if (ParentMode) ParentMode->Result = choice_;
      Free();
      break;
    default:
      break;
  }
}

void TTitleMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (State != 2) return;
  if (Key == vk::Return) choice_ = 0;
  else if (Key == vk::Escape) choice_ = 4;
  else return;
  State = 99;
}
