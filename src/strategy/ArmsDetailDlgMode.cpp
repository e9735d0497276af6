/*
 * Runs the arms sheet as a small state machine driven by the timer: state 1 builds and draws it,
 * state 2 leaves it on screen, state 99 hands back and frees it. The OK button and a right click
 * merely set 99, so the dialog is taken down in DoTimer and not inside a click handler.
 */
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "strategy/ArmsDetailDlg.h"
#include "strategy/ArmsSheet.h"
#include "strategy/SLGMode.h"

namespace {
constexpr const char* kSheetPicture = "Dlg_Detail.jpg";
}

TArmsDetailDlgMode::TArmsDetailDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "ProductDlgMode"; }

void TArmsDetailDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State == 1) {
    BuildDialog();
    ShowDetail(Arms);
    State = 2;
  } else if (State == 99) {
    // every way out hands back the same
    HandBack();
    Free();
  }
}

void TArmsDetailDlgMode::SpriteRightClick(TModeSprite*) { State = 99; }

void TArmsDetailDlgMode::BuildDialog() {
  AddDimmer();
  Dimmer = Sprites.empty() ? nullptr : Sprites.back();
  Sheet = AddPicture(kSheetPicture, 158, 0, 100, false);
  SheetX = Sheet->X;
  SheetY = Sheet->Y;
  OkButton = AddButton("Btn_CmbOK.jpg", 236, 292, Sheet->Z + 1, false, [this](TObject*) { OkClick(); });
  Strip.LoadFromStg("Mj14.png");
}

void TArmsDetailDlgMode::ShowDetail(int A) {
  // Arms starts at -1, so the row is checked again here before it indexes ArmsData.
  if (A < 0 || A >= ArmsCount || !Sheet || !Sheet->Image) {
    DebugLog("ArmsDetail: no arms row " + IntToStr(A));
    return;
  }
  // Drawing goes straight into the picture, so it is reloaded first to wipe earlier numbers.
  ReloadSprite(Sheet, kSheetPicture, -1, -1, -1, Sheet->Opacity, Sheet->Transparent, Sheet->Visible);
  DrawArmsSheet(*Sheet->Image, ArmsData[A], Strip);
}

void TArmsDetailDlgMode::OkClick() {
  // Stops a second click from repeating the sound while closing.
  if (State == 99) return;
  State = 99;
  PlaySE(102);
}

void TSLGMode::OpenArmsDetail(int armsRow) {
  if (armsRow < 0 || armsRow >= ArmsCount) {
    DebugLog("OpenArmsDetail: no arms row " + IntToStr(armsRow));
    return;
  }
  ModeState = -1;
  auto* sheet = new TArmsDetailDlgMode(this);
  // Set before the dialog is shown, since state 1 reads it.
  sheet->Arms = armsRow;
  ShowUnder(sheet);
}
