/*
 * Shows the shared MessageList in a box with an OK button, either all lines at once or, with
 * PageMode, one entry per page. OkClick only sets state 6 while pages remain, and the next timer
 * step draws the page; after the last it clears the list and hands back.
 */
#include "framework/ButtonSprite.h"
#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "rules/objects/SLGState.h"
#include "strategy/MsgDlg.h"

namespace {
constexpr const char* kBoxPicture = "Dlg_Confirm.jpg";
}

TConfirmDlgMode::TConfirmDlgMode(TMode* AOwner) : TOkDialog(AOwner) { Name = "ConfirmDlg"; }

void TConfirmDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TOkDialog::DoTimer(Sender, LagCount);
  if (State == 6) {  // the next page
    DrawMessage();
    State = 2;
  }
}

void TConfirmDlgMode::BuildDialog() {
  AddDimmer();
  Box = AddPicture(kBoxPicture, 140, 380, 100, true);
  OkButton = AddButton("Btn_dl000.jpg", Box->X + 123, Box->Y + 48, 101, false, [this](TObject*) { OkClick(); });
  PlacePointer(OkButton->X + 32, OkButton->Y + 48);
  DrawMessage();
}

void TConfirmDlgMode::DrawMessage() {
  if (MessageList.Count() == 0) return;
  // a fresh box: the page before goes
  ReloadSprite(Box, kBoxPicture, -1, -1, -1, Box->Opacity, Box->Transparent, Box->Visible);
  TFont font;
  font.Height = 14;
  font.Color = clWhite;
  if (PageMode) {
    DrawEffectText(1, clBlack, *Box->Image, 8, 6, font, MessageList[0]);
    // Removed once drawn, so the count is the pages still to come: of three entries, two remain
    // after the first page, and the third OK closes.
    MessageList.Delete(0);
  } else {
    for (int i = 0; i < MessageList.Count(); ++i)
      DrawEffectText(1, clBlack, *Box->Image, 8, 6 + 16 * i, font, MessageList[i]);
  }
}

void TConfirmDlgMode::OkClick() {
  if (!CanPress(OkButton)) return;
  PlaySE(102);
  if (PageMode && MessageList.Count() > 0) {
    State = 6;
    return;
  }
  MessageList.Clear();
  HandBack();
}
