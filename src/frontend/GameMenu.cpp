/*
 * Offers five buttons and hands the parent the chosen one as kMenu plus its number, 1 to 5. Build
 * lays them out from one sheet; a click or right click sets the parent's Result, then State 99 has
 * the menu freed on a later frame.
 */
#include "frontend/GameMenu.h"

#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ModeSprite.h"
#include "frontend/FrontParts.h"

namespace {
constexpr int kPanelX = 235, kPanelY = 10;
constexpr int kResumeItem = 4;
}  // namespace

TGameMenuMode::TGameMenuMode(TMode* AOwner) : TFrontScreen(AOwner) {
  State = 1;
  Name = "GameMenuMode";
}

TGameMenuMode::~TGameMenuMode() {
  if (Screen) Screen->Dirty = 1;
}

void TGameMenuMode::Build() {
  TModeSprite* panel = AddOwnPicture(*this, "Dlg_Menu.jpg", kPanelX, kPanelY, 0, false);
  // The sheet holds one row of four cells per item, so item 3 uses cells first + 8 to first + 11.
  const int first = LoadImage("Btn_MenuItem.jpg", 4, 5);
  for (int k = 1; k <= 5; ++k) {
    TButtonSprite* b =
        AddCellButton(*this, first + 4 * (k - 1), panel->X + 77, panel->Y + 50 + 32 * (k - 1), 1, true, true);
    b->Tag = k;
    b->OnClick = [this](TObject* s) { ItemClick(s); };
    Items[static_cast<std::size_t>(k - 1)] = b;
  }
  PlacePointer(*this, 424, 216);
}

void TGameMenuMode::ItemClick(TObject* Sender) {
  if (State != 2) return;
  FrontPlaySE(102);
  if (ParentMode) ParentMode->Result = frontres::kMenu + static_cast<TModeSprite*>(Sender)->Tag;
  State = 99;
}

void TGameMenuMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  if (State != 2) return;
  if (ParentMode) ParentMode->Result = frontres::kMenu + kResumeItem;
  State = 99;
}
