/*
 * Shows a report over the dimmed screen: the low bits of ResultBase choose the picture, and
 * MessageList is drawn into it, 14 pixels a line. The list must be filled before BuildDialog runs;
 * OkClick empties it for the next report and hands control back.
 */
#include <cstdio>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "strategy/MsgDlg.h"

TInfoDlgMode::TInfoDlgMode(TMode* AOwner) : TOkDialog(AOwner) { Name = "InfoDlg"; }

void TInfoDlgMode::BuildDialog() {
  PlacePointer(388, 504);
  AddDimmer();
  // the tag's low two bits tell the player's side: camps 3, 4, 5 get 01, 02, 03
  int p = ResultBase & 3;
  char name[32];
  // A value of 3 has no picture of its own and falls back to dlg_rep01.jpg.
  std::snprintf(name, sizeof name, "dlg_rep%02d.jpg", p < 3 ? p + 1 : 1);
  Picture = AddPicture(name, 106, 275, 100, true);
  OkButton =
      AddButton("Btn_DlRep.jpg", Picture->X + 176, Picture->Y + 180, 101, false, [this](TObject*) { OkClick(); });
  TFont font;
  font.Name = u8"ＭＳ ゴシック"_sj;
  font.Color = clWhite;
  for (int i = 0; i < MessageList.Count(); ++i) DrawTextSolid(*Picture->Image, 232, 72 + 14 * i, font, MessageList[i]);
}

void TInfoDlgMode::OkClick() {
  if (!CanPress(OkButton)) return;
  PlaySE(102);
  MessageList.Clear();
  HandBack();
}
