// Pieces of the adventure mode that live elsewhere: the options screen is the
// front end's (through SceneScreens), and the voice is stopped through the main form.
#include "adventure/AdvMode.h"
#include "adventure/SceneScreens.h"
#include "framework/MainFormBase.h"
#include "rules/records/ScriptRecords.h"

TSceneScreens* SceneScreens = nullptr;

TMode* TAdvMode::OpenOptionsScreen() { return SceneScreens ? SceneScreens->OpenOptions(*this) : nullptr; }

void TAdvMode::StopVoice() {
  if (MainForm) MainForm->StopVoice();
}

void TAdvMode::StopVoiceAndEffect() {
  StopVoice();
  if (MainForm) MainForm->PlaySE(0);
}

int32_t TAdvMode::CurrentMusic() { return AdvScene.Bgm; }
