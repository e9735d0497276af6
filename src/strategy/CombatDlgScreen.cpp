// A shown battle's screen: the panel with both sides' rows of tags, the
// target installation, the counter and the rolling log; and the playback of
// the records, one marker, sound and line each.
#include <algorithm>
#include <cstdio>

#include "framework/ABitmapEtcs.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/SysMes.h"
#include "platform/Canvas.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/battle/BattleRules.h"
#include "rules/objects/SLGState.h"
#include "strategy/ButaiTag.h"
#include "strategy/CombatDlg.h"
#include "strategy/MapDrawOps.h"

namespace {
// Stacking order: the panel at 100, the log and OK button at 101, the tags at 110 and the markers
// at 200, so a marker covers the tag it blinks over.
constexpr int kPanelZ = 100;
constexpr int kTagZ = kPanelZ + 10;
constexpr int kLogLines = 20;
constexpr int kLogWidth = 40;

// Where one layout puts a row: the tags' (or panel's) y and its label on the panel picture.
struct TRow {
  // A count of 1 marks an installation row, and BuildDialog tells it from the tag rows by that.
  // All positions are relative to the panel's corner. In a shown row the label sits 55 below an
  // enemy row's y (101 gives 156) and 12 above an own row's (245 gives 233).
  int firstPanel, count;  // panel indices
  int y;                  // -1: the row is not shown in this layout
  const char* label;
  int labelX, labelY;
};
// Player attacks, then player defends; in the order they are built.
constexpr TRow kRows[2][6] = {
    {{kEnemyInstPanel, 1, 35, "Pnl_cb_DefInst.png", 106, 90},
     {kEnemyPanelBase + 3, 3, 101, "Pnl_cb_En_Rear.png", 67, 156},
     {kEnemyPanelBase, 3, 167, "Pnl_cb_En_Van.png", 67, 222},
     {0, 3, 245, "Pnl_cb_Pl_Van.png", 67, 233},
     {3, 3, 311, "Pnl_cb_Pl_Rear.png", 67, 299},
     {kOwnInstPanel, 1, -1, nullptr, 0, 0}},
    {{kEnemyInstPanel, 1, -1, nullptr, 0, 0},
     {kEnemyPanelBase + 3, 3, 35, "Pnl_cb_En_Rear.png", 67, 90},
     {kEnemyPanelBase, 3, 101, "Pnl_cb_En_Van.png", 67, 156},
     {0, 3, 179, "Pnl_cb_Pl_Van.png", 67, 167},
     {3, 3, 245, "Pnl_cb_Pl_Rear.png", 67, 233},
     {kOwnInstPanel, 1, 311, "Pnl_cb_DefInst.png", 106, 299}},
};

}  // namespace

// Runs once, after the action queue is built, since the tags are drawn from the rules' entries.
// The fonts come first because DrawTitle already uses one.
void TCombatDlgMode::BuildDialog() {
  titleFont_ = DialogFont(20, clBlack);
  counterFont_ = DialogFont(18, clWhite);
  tagFont_ = DialogFont(11, clBlack);
  instFont_ = DialogFont(10, clBlack);
  logFont_ = DialogFont(-12, clBlack);

  Panel = AddPicture("Dlg_Combat.jpg", 0, 135, kPanelZ, true);
  OX = Panel->X;
  OY = Panel->Y;
  AddDimmer();
  DrawTitle();
  RollPanel = AddPicture("DlPnl_RollMsg.png", OX + 306, OY + 36, kPanelZ + 1, true);
  RollPanel->KeyColour = RGB(1, 1, 1);
  // Copied while the log is still empty; DrawLog lays this ground down again before each redraw.
  rollGround_.Assign(*RollPanel->Image);

  // An engagement of a computer attacker is one the player defends, which picks the second layout
  // and puts the installation on the player's side.
  const bool defends = Combat && Combat->Computer;
  for (const TRow& row : kRows[defends ? 1 : 0]) {
    if (row.label && Panel->Image) DrawImageFile(*Panel->Image, row.labelX, row.labelY, row.label);
    for (int c = 0; c < row.count; ++c) {
      const bool inst = row.count == 1;
      int first = LoadImage("Pnl_ButaiTag.jpg", 4, 1);
      auto* tag = new TButtonSprite;
      // a row this layout leaves out keeps its panel hidden below the rows
      const int y = OY + (row.y >= 0 ? row.y : 311);
      // Tags stand at 12, 92 and 172 from the panel's left, and an installation takes the middle
      // place, 92. Both installation panels start hidden; the defender's is shown after the loop.
      AddSprite(tag, first, inst ? OX + 92 : OX + 12 + 80 * c, y, kTagZ, 255, true, !inst);
      tag->HoverImage = tag->PressedImage = Images.GetImage(first + 1);
      tag->DisabledImage = Images.GetImage(first + 2);
      tag->HoverEffect = 0;
      // State 5 is left only through AnimationDone, so whatever can blink in this dialog must be
      // wired to it.
      tag->OnBlinkEnd = [this](TObject*) { AnimationDone(); };
      Panels[row.firstPanel + c] = tag;
      // The blank is taken from panel 0 before a troop is drawn on it. All panels load the same
      // picture, so the installation panel can serve as the source if this one fails.
      if (row.firstPanel + c == 0 && tag->Image) blank_.Assign(*tag->Image);
    }
  }
  // the defender's installation is the one fought over
  if (TModeSprite* inst = Panels[defends ? kOwnInstPanel : kEnemyInstPanel]) inst->SetVisible(true);
  if (blank_.Empty() && Panels[kEnemyInstPanel] && Panels[kEnemyInstPanel]->Image)
    blank_.Assign(*Panels[kEnemyInstPanel]->Image);

  OkButton = AddButton("Btn_CmbOK.jpg", OX + 200, OY + 371, kPanelZ + 1, false, [this](TObject*) { OkClick(); });
  OkButton->SetEnabled(false);
  PlacePointer(OkButton->X + 32, OkButton->Y + 48);

  if (rules_)
    for (int k = 0; k < 6; ++k)
      for (int side = 0; side < 2; ++side) {
        TButai* troop = side ? rules_->EnemyEntries[k] : rules_->OwnEntries[k];
        TModeSprite* tag = Panels[side ? kEnemyPanelBase + k : k];
        // A slot skipped here keeps an empty saved picture. DrawTag hides a tag without a troop or
        // image before it would copy from it.
        if (!troop || !tag || !tag->Image) continue;
        DrawButaiTags(tag, troop, 0);
        // Own troops fill 0 to 5 and enemies 6 to 11, one less than their panel index, as panel 6
        // is an installation: enemy 2 is panel 9 but saved picture 8.
        saved_[side * 6 + k].Assign(*tag->Image);
      }
  breakMark_.LoadFromStg("Ic_Break.png");
  if (Combat && Combat->DefInst)
    LoadCellInto("ic_b" + std::string(Combat->DefInst->TypeName()) + ".png", instIcon_, 4, 1, 0);

  AttackMarker = AddPicture("Lb_ATK.png", 0, 0, 200, false);
  HitMarker = AddPicture("lb_Bkdn.png", 0, 0, 200, false);
  for (TModeSprite* m : {AttackMarker, HitMarker}) {
    m->Visible = 0;
    m->OnBlinkEnd = [this](TObject*) { AnimationDone(); };
  }
}

void TCombatDlgMode::DrawTitle() {
  if (!Panel || !Panel->Image || !Combat || !Combat->DefInst) return;
  const TArea* area = CombatArea(*Combat);
  std::string title = area ? std::string(area->Name()) : std::string();
  title += ' ';
  title += Combat->DefInst->TypeName();
  DrawTextSolid(*Panel->Image, 8, 4, titleFont_, title);
}

void TCombatDlgMode::DrawCounter() {
  // The size check keeps the pixel read at 438, 4 inside the picture. That pixel's colour then
  // wipes the old count from the 64 by 20 box.
  if (!Panel || !Panel->Image || Panel->Image->Width() <= 438 || Panel->Image->Height() <= 4) return;
  TABitmap& pic = *Panel->Image;
  TCanvas canvas(pic);
  canvas.Brush.Color = pic.GetPixelColor(438, 4);
  canvas.FillRect(426, 4, 426 + 64, 4 + 20);
  // The first number is the total less what is left: 12 actions with 5 left read 07／12. Without
  // rules both are 0.
  const int total = rules_ ? rules_->TotalActions : 0, left = rules_ ? rules_->ActionsLeft() : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%02d%s%02d", total - left, u8"／"_sj.c_str(), total);
  DrawEffectText(1, clBlack, pic, 426, 4, counterFont_, text);
}

// Starts from the saved picture each time, so the old strength label and break mark vanish before
// the new ones are drawn. Nothing here shows a tag again once it is hidden.
void TCombatDlgMode::DrawTag(int panel, TButai* troop, const TABitmap& saved) {
  TModeSprite* tag = Panels[panel];
  if (!tag) return;
  if (!troop || !tag->Image) {
    tag->SetVisible(false);
    return;
  }
  CopyPixels(saved, *tag->Image);
  char label[32];
  DrawTextAA(*tag->Image, 56, 14, tagFont_, StrengthLabel(*troop, label, sizeof label));
  if (troop->Broken && HasPixels(breakMark_)) DrawBitmapAt(*tag->Image, 0, 0, breakMark_);
}

// Both sides' panels draw the same installation, Combat->DefInst; the caller's flag decides which
// one is visible. Unlike DrawTag, this can bring a hidden panel back.
void TCombatDlgMode::DrawInstPanel(int panel, bool shown) {
  TModeSprite* p = Panels[panel];
  if (!p) return;
  const TInst* inst = Combat ? Combat->DefInst : nullptr;
  if (!shown || !inst || !p->Image) {
    p->SetVisible(false);
    return;
  }
  CopyPixels(blank_, *p->Image);
  if (HasPixels(instIcon_)) DrawBitmapAt(*p->Image, 3, 1, instIcon_);
  char hp[32];
  std::snprintf(hp, sizeof hp, "%3d/%3d", inst->Info.HP, inst->Info.MaxHP);
  DrawTextAA(*p->Image, 42, 14, instFont_, hp);
  DrawTextAA(*p->Image, 4, 41, instFont_, inst->TypeName());
  p->SetVisible(true);
}

void TCombatDlgMode::DrawPanels() {
  DrawTitle();
  DrawCounter();
  if (!rules_) return;
  for (int k = 0; k < 6; ++k) {
    // a troop taken off the field while the battle runs leaves its tag
    TButai* own = Fighting(rules_->OwnEntries[k]) ? rules_->OwnEntries[k] : nullptr;
    TButai* enemy = Fighting(rules_->EnemyEntries[k]) ? rules_->EnemyEntries[k] : nullptr;
    DrawTag(k, own, saved_[k]);
    DrawTag(kEnemyPanelBase + k, enemy, saved_[6 + k]);
  }
  DrawInstPanel(kOwnInstPanel, rules_->OwnInstPanel != 0);
  DrawInstPanel(kEnemyInstPanel, rules_->EnemyInstPanel != 0);
}

void TCombatDlgMode::DrawLog() {
  if (!RollPanel || !RollPanel->Image) return;
  CopyPixels(rollGround_, *RollPanel->Image);
  // Wrapping changes MessageList itself and may add lines, so it must precede the count. With 25
  // lines, 5 to 24 are drawn, the last at y 304.
  WrapLines(MessageList, kLogWidth);
  const int first = std::max(0, MessageList.Count() - kLogLines);
  for (int i = first; i < MessageList.Count(); ++i)
    DrawTextSolid(*RollPanel->Image, 0, 16 * (i - first), logFont_, MessageList[i]);
}

// Each call plays one record or, when none is left, asks NextAction for more, which are played
// from the next frame on. The redraw at the end shows what the step changed.
void TCombatDlgMode::PlayMessage() {
  if (rules_ && !rules_->Records.empty()) {
    if (Screen) Screen->Dirty = 1;
    // A copy, because erasing the front would leave a reference dangling.
    TBattleRecord r = rules_->Records.front();
    rules_->Records.erase(rules_->Records.begin());
    TModeSprite* at = r.Panel >= 0 && r.Panel < 14 ? Panels[r.Panel] : nullptr;
    // A troop that has left the slots gets no damage and no break mark, though its record is still
    // logged.
    TButai* target = Fighting(r.Target) ? r.Target : nullptr;
    auto blink = [this](TModeSprite* marker) {
      // With Fast set the state stays 4, so the next record follows on the next frame.
      if (Fast) return;
      marker->StartBlink(4, 500);
      State = 5;
    };
    switch (r.Kind) {
      case TBattleRecord::kAttack:
        if (AttackMarker && at) {
          AttackMarker->SetX(at->X + 5);
          AttackMarker->SetY(at->Y + 32);
          AttackMarker->SetVisible(true);
        }
        if (HitMarker) HitMarker->SetVisible(false);
        PlaySE(r.Sound);
        // Blinks only when the marker was placed: without a running blink nothing would lead out
        // of state 5.
        if (AttackMarker && at) blink(AttackMarker);
        break;
      case TBattleRecord::kHit:
        if (HitMarker && at) {
          HitMarker->SetX(at->X);
          HitMarker->SetY(at->Y);
          HitMarker->SetVisible(true);
          blink(HitMarker);
        }
        // In a shown battle the damage is applied as its record is played, so the strength on the
        // tag drops with the matching log line. An installation hit passes no troop.
        TBattleRules::TakeHit(r.TargetInst ? nullptr : target, r.TargetInst, r.Damage);
        break;
      default:
        PlaySE(r.Sound);
        break;
    }
    std::string line = Format(r.Format.View(), {r.Text1.Str(), r.Text2.Str()});
    DebugLog(line);
    MessageList.Add(std::move(line));
    if (r.BrokenMark && target) target->Broken = 1;
  } else {
    NextAction();
  }
  DrawLog();
  DrawPanels();
}
