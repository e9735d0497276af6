// The front-end screens the strategy mode opens over its map: the in-game
// menu, the save and load screen and the options.
#include "adventure/ScriptRecords.h"
#include "framework/ButtonSprite.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "frontend/ConfigMode.h"
#include "frontend/GameMenu.h"
#include "frontend/SaveLoad.h"
#include "strategy/SLGMode.h"

namespace {
constexpr int32_t kMenuResume = 4;  // the in-game menu's item that only closes it
}  // namespace

void TSLGMode::MenuBtnClick() {
  PlaySE(102);
  auto* menu = new TGameMenuMode(this);
  ShowUnder(menu);
  SavedModeState = ModeState;
  ModeState = -1;
}

namespace {
void OpenSaveLoad(TSLGMode& mode, uint8_t saveMode) {
  mode.ModeState = -1;
  SaveMode = saveMode;
  auto* screen = new TSaveLoadMode(&mode);
  screen->SlgMode = &mode;
  mode.ShowUnder(screen);
}
}  // namespace

void TSLGMode::OpenSave() {
  if (SaveThumbnail && MapSprite && MapSprite->Image)
    ShrinkAverage(*MapSprite->Image, *SaveThumbnail);
  OpenSaveLoad(*this, 1);
}

void TSLGMode::OpenLoad() { OpenSaveLoad(*this, 0); }

bool TSLGMode::AtRest() const {
  if (ModeState == 99) return true;
  if (ModeState != -1) return false;
  // back from a screen or the menu's resume: the dispatch has nothing more to do with it
  const int32_t kind = Result & slgres::kKindMask, low = Result & 0xFF;
  return Result == -1 || (kind == 0 && low != slgres::kLoadChosen) || (kind == slgres::kMenu && low == kMenuResume);
}

void TSLGMode::OpenConfig() {
  ModeState = -1;
  SaveMode = 0;
  ShowUnder(new TConfigMode(this));
}
