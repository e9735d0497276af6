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

// A plain copying stretch of the whole of Src onto Dst.
void StretchCopy(const TABitmap& src, TABitmap& dst) {
  const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  for (int y = 0; y < dh; ++y) {
    const uint32_t* s = src.Row32(static_cast<int>(static_cast<int64_t>(y) * sh / dh));
    uint32_t* d = dst.Row32(y);
    for (int x = 0; x < dw; ++x) d[x] = s[static_cast<int64_t>(x) * sw / dw] & 0x00FFFFFFu;
  }
}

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
  if (SaveThumbnail && MapSprite && MapSprite->Image) StretchCopy(*MapSprite->Image, *SaveThumbnail);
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
