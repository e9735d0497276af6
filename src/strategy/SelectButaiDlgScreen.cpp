// The line-up's screen: the panel, the domain tabs, the target installations
// or the enemy's line, the eighteen candidate tags, the six slots and the
// candidates' scroll bar.
#include <cstdio>
#include <string>

#include "framework/ABitmapEtcs.h"
#include "framework/ABitmapFilters32.h"
#include "framework/ButtonSprite.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/Canvas.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "strategy/SelectButaiDlg.h"

namespace {
// Base depth for the sprites placed here, so that changing it moves the layers together: OK button
// at 101, slots and installations at 110, slot frame at 112, candidate tags at 300, scroll bar at
// 420 and its arrows at 421.
constexpr int kDialogZ = 100;

std::string InstPicture(std::string_view type) { return "Ic_B" + std::string(type) + ".png"; }
}  // namespace

void TSelectButaiDlgMode::BuildDialog() {
  AddDimmer();
  Picture = AddPicture("Dlg_Combat.jpg", 0, 80, kDialogZ, true);
  // Drawing into pic uses the panel's own coordinates, while sprites need screen coordinates,
  // which is why the sprite positions below add DX and DY.
  DX = Picture->X;
  DY = Picture->Y;
  TABitmap* pic = Picture->Image;
  const TArea* area = BattleArea();
  const TInst* defInst = Combat ? Combat->DefInst : nullptr;
  const bool defends = PlayerSide != 0, targets = TargetLayout();

  if (pic && targets) {
    DrawImageFile(*pic, 7, 37, "Pnl_cp_TGI.jpg");
    DrawImageFile(*pic, 11, 180, "Pnl_cb_Pl_Van.png");
    DrawImageFile(*pic, 11, 236, "Pnl_cb_Pl_Rear.png");
  } else if (pic) {
    DrawImageFile(*pic, 11, 80, "Pnl_cb_En_Rear.png");
    DrawImageFile(*pic, 11, 134, "Pnl_cb_En_Van.png");
    DrawImageFile(*pic, 11, 186, "Pnl_cb_Pl_Van.png");
    DrawImageFile(*pic, 11, 242, "Pnl_cb_Pl_Rear.png");
    if (defends && OwnerAlliedWithDefender() && defInst) {
      DrawImageFile(*pic, 53, 296, "Pnl_cb_DefInst.png");
      const TFont font = DialogFont(10, clWhite);
      const std::string text = std::string(defInst->TypeName()) + "  " + std::to_string(defInst->Info.HP) + "/" +
                               std::to_string(defInst->Info.MaxHP);
      TCanvas canvas(*pic);
      canvas.Font = font;
      // The text is centred on x = 76 of the panel: 60 pixels of text start at 46. The canvas is
      // given the font beforehand because the width is measured with it.
      DrawTextSolid(*pic, 76 - canvas.TextWidth(text) / 2, 354, font, text);
    }
  }
  if (pic && area)
    DrawTextSolid(*pic, 8, 4, DialogFont(20, clBlack), std::string(area->Name()) + u8"戦の戦闘準備！"_sj);

  // the domain tabs lie on one another; the one on top is the domain shown
  for (int k = 0; k < 3; ++k) {
    auto* tab = new TButtonSprite;
    AddSprite(tab, Images.AddImage("Pnl_cp_tag" + std::to_string(k) + ".jpg"), DX + 178, DY + 36, kDialogZ + 2 + k, 255,
              false, true);
    tab->NormalImage = tab->Image;
    tab->Tag = k;
    // k is captured by value, so each tab keeps its own number after the loop has ended.
    tab->OnClick = [this, k](TObject*) { TabOnClick(k); };
    Tabs[k] = tab;
  }
  if (defends) {
    // A missing installation counts as having no port. The other two tabs stay usable for a
    // defender.
    if (!defInst || !(defInst->Info.Flags & kInstPort)) {
      if (Tabs[1]->Image) Brightness(*Tabs[1]->Image, -128);
      Tabs[1]->SetEnabled(false);
      Tabs[1]->Hint = u8"港ではないので、　　海軍は出撃できません"_sj;
    }
    ShownDomain = kDomainLand;
  } else {
    // An attacker's domain is already fixed by the combat, so no tab can be clicked here; without
    // a combat it falls back to land.
    const int domain = Combat ? Combat->AttackDomain : kDomainLand;
    for (int k = 0; k < 3; ++k) {
      Tabs[k]->SetEnabled(false);
      // Tab k stands for domain 2 - k. With domain 0, tab 2 keeps its brightness and tabs 0 and 1
      // are darkened.
      if (2 - k != domain && Tabs[k]->Image) Brightness(*Tabs[k]->Image, -128);
    }
    // A domain outside 0 to 2 leaves the tabs in the order they were created, with tab 2 on top,
    // and the land list is shown.
    if (domain >= 0 && domain <= 2) StackTabs(2 - domain);
    ShownDomain = domain >= 0 && domain <= 2 ? domain : kDomainLand;
  }

  if (targets && area) {
    const TFont font = DialogFont(10, clWhite);
    for (int k = 0; k < kTargetCount; ++k) {
      const TInst* inst = area->Slots[k];
      // A skipped slot leaves its column empty: the position comes from the slot number, not from
      // a count of buttons, so slot 3 is at x = 148 of the panel whatever lies before it.
      if (!area->SlotUsed(k) || !inst) continue;
      TButtonSprite* b =
          AddFourCellButton(*this, InstPicture(area->SlotType(k)), DX + 10 + 46 * k, DY + 49, kDialogZ + 10, true);
      b->Tag = 100 + k;
      Targets[k] = b;
      // A vacant slot keeps its picture but gets neither hit points nor a click handler.
      if (area->SlotType(k) == kVacantType()) {
        b->SetEnabled(false);
        continue;
      }
      char hp[32];
      std::snprintf(hp, sizeof hp, "%3d/%3d", inst->Info.HP, inst->Info.MaxHP);
      if (pic) DrawTextAA(*pic, 10 + 46 * k, 111, font, hp);
      if (inst->Info.HP > 0) {
        b->OnClick = [this, k](TObject*) { TargetInstClick(k); };
      } else {
        // The mark is drawn into all four state pictures, so it shows whichever of them the button
        // displays.
        for (TABitmap* cell : {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage})
          if (cell) DrawImageFile(*cell, 0, 0, "Ic_Break.png");
        b->SetEnabled(false);
      }
    }
    if (Combat && Combat->AttackDomain == kDomainSea) {
      // from the sea only the port can be attacked
      for (TButtonSprite* b : Targets)
        if (b) b->SetEnabled(false);
      // The search stops at the first slot with the port flag, so at most one target ends up
      // enabled.
      for (int k = 0; k < kTargetCount; ++k)
        if (Targets[k] && area->Slots[k] && (area->Slots[k]->Info.Flags & kInstPort)) {
          Targets[k]->SetEnabled(true);
          Targets[k]->OnClick = [this, k](TObject*) { TargetInstClick(k); };
          break;
        }
    }
  } else if (defInst) {
    DefendedInst = AddFourCellButton(*this, InstPicture(defInst->TypeName()), DX + 55, DY + 310, kDialogZ + 10, true);
    DefendedInst->Tag = 100;
    // The button is created for an attacker too, but stays hidden; only a defender sees it.
    DefendedInst->SetVisible(defends);
  }

  tagSheet_.LoadFromStg("Pnl_ButaiTag.jpg");
  // The tags fill three columns row by row: tag 4 is in column 1 of row 1, at 331, 98 from the
  // panel's corner. They start hidden.
  for (int i = 0; i < kTagCount; ++i) {
    TButtonSprite* tag = AddFourCellButton(*this, "Pnl_ButaiTag.jpg", DX + 251 + 80 * (i % 3), DY + 46 + 52 * (i / 3),
                                           kDialogZ + 200, true);
    tag->Tag = i;
    tag->Visible = 0;
    tag->OnClick = [this, i](TObject*) { CandidateClick(i); };
    CandidateTags[i] = tag;
  }
  slotSheet_.LoadFromStg("Ic_ANull.png");
  for (int k = 0; k < 6; ++k) {
    TButtonSprite* slot = AddFourCellButton(*this, "Ic_ANull.png", SlotX(k), SlotY(k), kDialogZ + 10, true);
    slot->Tag = k;
    slot->OnClick = [this, k](TObject*) { SlotClick(k); };
    slot->OnRightClick = [this, k](TObject*) { SlotRightClick(k); };
    SlotButtons[k] = slot;
  }

  // the enemy's line, its rear row above its front row
  TButai* const* enemy = nullptr;
  if (Combat && defends)
    enemy = Combat->AttackSlots;
  else if (Combat && !targets)
    enemy = Combat->DefendSlots;
  // With the target layout or without a combat, enemy stays null and the loop does not run. Gaps
  // in the line keep their place because k sets the position.
  for (int k = 0; enemy && k < 6; ++k) {
    const TButai* b = enemy[k];
    if (!b || !b->Arms) continue;
    const int first = LoadImage("ic_a" + std::string(b->Arms->PictureKey.View()) + ".png", 4, 1);
    EnemyIcons[k] = AddSprite(new TModeSprite, first, DX + 12 + 44 * (k % 3), DY + 92 - 56 * (k / 3), kDialogZ + 10,
                              255, true, true);
  }

  SlotFrame = new TButtonSprite;
  // The frame starts around slot 0, two pixels out to the left and top, and lies above the slot
  // buttons.
  AddSprite(SlotFrame, Images.AddImage("DlPnl_BuFrm.png"), SlotX(0) - 2, SlotY(0) - 2, kDialogZ + 12, 255, true, true);
  SlotFrame->NormalImage = SlotFrame->Image;
  SlotFrame->KeyColour = clWhite;

  OkButton = AddButton("Btn_CmbOK.jpg", DX + 200, DY + 371, kDialogZ + 1, false, [this](TObject*) { OkClick(); });

  Scroll.Create(*this, DX + 501, DY + 48, DX + 501, DY + 328, "ScBtn_Line_CP.png", kDialogZ + 320);
  for (TButtonSprite* b : {Scroll.UpButton, Scroll.DownButton}) b->SetZ(kDialogZ + 321);
  // The track begins two pixels inside the lower edge of the up arrow: an arrow at y = 128 that is
  // 20 high puts it at 146.
  if (Scroll.Track && Scroll.UpButton && Scroll.UpButton->Image)
    Scroll.Track->SetY(Scroll.UpButton->Y + Scroll.UpButton->Image->Height() - 2);
  Scroll.UpButton->OnClick = [this](TObject*) { ScrollUp(); };
  Scroll.DownButton->OnClick = [this](TObject*) { ScrollDown(); };
  // a button's release fires its press again: the drag is set up anew just
  // before the dialog's mouse-up ends it
  Scroll.Knob->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int Y) {
    // The press only records where the drag starts and that one is running; the list is not moved
    // here.
    lastY_ = Y;
    dragging_ = true;
  };

  PlacePointer(OkButton->X + 32, OkButton->Y + 48);
}

void TSelectButaiDlgMode::StackTabs(int Top) {
  // Row Top holds the depth offset of each tab: the chosen one gets 105 and the others less. Top =
  // 1 gives depths 203, 205 and 201, all still below the candidate tags at 300.
  static constexpr int kZ[3][3] = {{105, 103, 101}, {103, 105, 101}, {101, 103, 105}};
  if (Top < 0 || Top > 2) return;
  for (int k = 0; k < 3; ++k)
    if (Tabs[k]) Tabs[k]->SetZ(kDialogZ + kZ[Top][k]);
}
