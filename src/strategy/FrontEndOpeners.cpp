// The front-end screens the strategy mode opens over its map, through
// StrategyScreens: the in-game menu, the save and load screen and the options.
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/FrontScreens.h"
#include "strategy/SLGMode.h"

TStrategyScreens* StrategyScreens = nullptr;

namespace {
constexpr int32_t kMenuResume = 4;  // the in-game menu's item that only closes it
}  // namespace

void TSLGMode::MenuBtnClick() {
  PlaySE(102);
  TMode* menu = StrategyScreens ? StrategyScreens->OpenMenu(*this) : nullptr;
  if (!menu) return;
  ShowUnder(menu);
  SavedModeState = ModeState;
  ModeState = -1;
}

namespace {
void OpenSaveLoad(TSLGMode& mode, uint8_t saveMode) {
  if (!StrategyScreens) return;
  mode.ModeState = -1;
  SaveMode = saveMode;
  mode.ShowUnder(StrategyScreens->OpenSaveLoad(mode));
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
  if (!StrategyScreens) return;
  ModeState = -1;
  SaveMode = 0;
  ShowUnder(StrategyScreens->OpenOptions(*this));
}
