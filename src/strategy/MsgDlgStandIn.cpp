// Until the dialogs land, the report and the message box close on their first
// frame, as OK pressed at once would.
#include "strategy/MsgDlg.h"
#include "strategy/SLGState.h"

#include "framework/Compositor.h"
#include "platform/Sjis.h"

const std::array<std::string, 14>& ArmsClassNames() {
  // Built on the first call and handed out by reference after that, so every caller shares one
  // table; full-width blanks pad the shorter names.
  static const std::array<std::string, 14> names = {
      u8"戦闘機　"_sj, u8"攻撃機　"_sj, u8"爆撃機　"_sj, u8"戦車　　"_sj, u8"駆逐戦車"_sj, u8"対空砲　"_sj, u8"砲　　　"_sj,
      u8"歩兵　　"_sj, u8"駆逐艦　"_sj, u8"戦闘艦　"_sj, u8"航空母艦"_sj, u8"潜水艦　"_sj, u8"輸送艦　"_sj, u8"艦載機　"_sj};
  return names;
}

TSLGDialog::TSLGDialog(TMode* AOwner) : TMode(AOwner) { State = 1; }
TSLGDialog::~TSLGDialog() {
  // The dialog covered part of the picture, so its going asks for a redraw.
  if (Screen) Screen->Dirty = 1;
}

namespace {
// A dialog already freed returns at once, so a further frame can't hand back a second result. The
// result goes to the parent before Free: ResultBase 0x20000 with SubCode 0x100 arrives as 0x20100.
void CloseAtOnce(TSLGDialog& d) {
  if (d.Freed()) return;
  MessageList.Clear();
  if (d.ParentMode) d.ParentMode->Result = d.ResultBase + d.SubCode;
  d.Free();
}
}  // namespace

TInfoDlgMode::TInfoDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "InfoDlg"; }
void TInfoDlgMode::DoTimer(TObject*, int) { CloseAtOnce(*this); }
void TInfoDlgMode::KeyDown(TObject*, uint16_t&, TShiftState) {}
void TInfoDlgMode::SpriteRightClick(TModeSprite*) {}

TConfirmDlgMode::TConfirmDlgMode(TMode* AOwner) : TSLGDialog(AOwner) { Name = "ConfirmDlg"; }
void TConfirmDlgMode::DoTimer(TObject*, int) { CloseAtOnce(*this); }
void TConfirmDlgMode::KeyDown(TObject*, uint16_t&, TShiftState) {}
void TConfirmDlgMode::SpriteRightClick(TModeSprite*) {}
