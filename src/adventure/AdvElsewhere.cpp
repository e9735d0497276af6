// Pieces of the adventure mode that live elsewhere: the options screen is the
// front end's, and the voice is stopped through the main form.
#include "adventure/AdvMode.h"
#include "adventure/ScriptRecords.h"
#include "framework/MainFormBase.h"
#include "frontend/ConfigMode.h"

TMode* TAdvMode::OpenOptionsScreen() { return new TConfigMode(this); }

void TAdvMode::StopVoice() {
  if (MainForm) MainForm->StopVoice();
}

void TAdvMode::StopVoiceAndEffect() {
  StopVoice();
  if (MainForm) MainForm->PlaySE(0);
}

int32_t TAdvMode::CurrentMusic() { return AdvScene.Bgm; }
