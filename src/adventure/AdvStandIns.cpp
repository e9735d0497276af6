// Pieces of the adventure mode whose real parts come later: the voice player
// (nothing plays a voice yet). The options screen is the front end's.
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
