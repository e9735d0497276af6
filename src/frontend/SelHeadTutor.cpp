#include "frontend/SelHeadTutor.h"

#include "framework/Compositor.h"
#include "framework/MainFormBase.h"

TSelHeadTutorMode::TSelHeadTutorMode(TMode* AOwner) : TMode(AOwner) {
  Name = "SelHeadTutor";
  State = 1;
}

TSelHeadTutorMode::~TSelHeadTutorMode() {
  if (Screen) Screen->AlwaysRedraw = 0;
}

void TSelHeadTutorMode::DoTimer(TObject*, int) {
  if (State == 1) State = 2;
  else if (State == 99) Free();
}

void TSelHeadTutorMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (State != 2 || !MainForm) return;
  if (Key >= '1' && Key <= '3') MainForm->PlayerChoice = Key - '0';
  else if (Key == vk::Escape) MainForm->PlayerChoice = -1;
  else return;
  State = 99;
}
