// The line-up's rules: who may be put up, the placing and taking out of
// troops, the target choice, when OK may be pressed, and the candidates'
// scrolling by rows of three.
#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/DrawHelpers.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "strategy/ButaiTag.h"
#include "strategy/SLGMode.h"
#include "strategy/SelectButaiDlg.h"

namespace {
// Runs the line-up from the timer and the mouse. The tick that finds State 1 builds the screen,
// sorts the available troops into a list for each domain and draws them; clicks then move troops
// between those lists and the six slots. A troop stays in its list while placed, and its Placed
// flag decides whether its tag shows. The slots are the engagement's own arrays, so a placement
// takes effect at once and OK has nothing left to copy. Changes to the line-up or the target end
// in DrawCandidates, which also redraws the slots and settles OK.
int RowsOf(int n) { return (n + 2) / 3; }

// The four cells of a sheet into a button's pictures (a picture two cells
// share is filled once).
void FillCells(TButtonSprite* b, const TABitmap& sheet) {
  TABitmap* cells[4] = {b->NormalImage, b->HoverImage, b->PressedImage, b->DisabledImage};
  for (int c = 0; c < 4; ++c)
    if (cells[c] && std::find(cells, cells + c, cells[c]) == cells + c) CopyCell(sheet, 4, 1, c, *cells[c]);
}

std::string Hint(const TButai& b) {
  const ArmsRow& a = *b.Arms;
  std::string hint(ArmsClassName(a.Class));
  if (hint.empty()) hint = "        ";
  char text[96];
  std::snprintf(text, sizeof text, " %s%3d %s%3d", u8"防"_sj.c_str(), a.Defence, u8"避"_sj.c_str(), a.Evasion);
  hint += text;
  // The buffer is used again here, so the first text must already be joined to the hint.
  std::snprintf(text, sizeof text, "%3d/%3d/%3d/%3d/%3d", a.AttackAir, a.AttackLand, a.AttackInst, a.AttackShip,
                a.AttackSub);
  return hint + text;
}
}  // namespace

TSelectButaiDlgMode::TSelectButaiDlgMode(TMode* AOwner) : TOkDialog(AOwner) {
  Name = "InfoDlg";
  ResultBase = slgres::kLineUp;
  state_ = dynamic_cast<TSLGState*>(AOwner);
}

void TSelectButaiDlgMode::DoTimer(TObject* Sender, int LagCount) {
  TSLGDialog::DoTimer(Sender, LagCount);
  if (State == 1) {
    // GatherCandidates follows these pointers without testing them, so a missing one ends the
    // dialog here.
    if (!Combat || !BattleArea() || !state_) {
      DebugLog("Err:Line-up without an engagement");
      HandBack();
      return;
    }
    // PlayerSide comes first, because the layout and the choice of slots depend on it. BuildDialog
    // then sets ShownDomain and makes the tags that DrawCandidates fills. State 2 comes last,
    // since the tag, slot, tab and target handlers ignore clicks until then.
    PlayerSide = Combat->Computer ? 1 : 0;
    BuildDialog();
    GatherCandidates();
    DrawCandidates(true);
    State = 2;
  } else if (State == 99) {
    Free();
  }
}

TArea* TSelectButaiDlgMode::BattleArea() const { return Combat ? CombatArea(*Combat) : nullptr; }

bool TSelectButaiDlgMode::OwnerAlliedWithDefender() const {
  const TArea* t = BattleArea();
  return t && state_ && state_->IsAllied(t->Owner, Combat->DefendCamp);
}

bool TSelectButaiDlgMode::TargetLayout() const {
  const TArea* t = BattleArea();
  return PlayerSide == 0 && t && t->IsLand() && OwnerAlliedWithDefender();
}

// The result points into the engagement record itself, so writing through it changes the battle's
// line-up. Combat must be set.
TButai** TSelectButaiDlgMode::PlayerSlots() const { return PlayerSide ? Combat->DefendSlots : Combat->AttackSlots; }

int TSelectButaiDlgMode::FilledSlots() const {
  TButai** slots = PlayerSlots();
  return static_cast<int>(std::count_if(slots, slots + 6, [](const TButai* b) { return b != nullptr; }));
}

void TSelectButaiDlgMode::GatherCandidates() {
  const TArea* t = BattleArea();
  DebugLog("GatherCandidates " + std::string(t->Name()) + (PlayerSide ? " defends" : " attacks"));
  for (TButaiList& list : Candidates) list.Clear();
  auto add = [this](TButai* b, int domain) {
    if (domain < 0 || domain > 2) return;
    // The flag lives in the troop, not in the dialog, so it is cleared here and set again at the
    // end for troops the record already holds. That last loop must therefore follow the gathering.
    b->Placed = 0;
    Candidates[domain].Add(b);
    DebugLog(" " + b->Rec.CampName.Str() + ":" + b->Rec.Name.Str());
  };
  if (PlayerSide == 0) {
    for (TButai* b : Combat->SankaButai)
      if (b && b->Arms && b->Rec.Strength > 0) add(b, b->Domain());
  } else {
    if (const TInst* main = t->Slots[0])
      for (TButai* b : main->Butai) {
        if (!b->Arms || !state_->IsAllied(b->Camp, PlayerCamp) || b->Rec.Status != kStatusIdle || b->Rec.Strength <= 0)
          continue;
        add(b, b->Domain());
        // a carrier's planes go with it, in its list
        if (b->Class() == kClassCarrier && b->Plane) add(b->Plane, b->Domain());
      }
    // Second source: the player's own troops whose MoveArea is this area, whatever their status.
    // Contains keeps out those the first pass listed, which would otherwise get two tags.
    for (TButai* b : state_->ButaiList)
      if (b->Camp == PlayerCamp && b->Arms && b->Rec.Strength > 0 && b->Rec.MoveArea == t->Index && b->Domain() >= 0 &&
          b->Domain() <= 2 && !Candidates[b->Domain()].Contains(b))
        add(b, b->Domain());
  }
  // a troop the record already holds in the player's slots stays placed
  TButai** slots = PlayerSlots();
  for (int k = 0; k < 6; ++k)
    if (slots[k]) slots[k]->Placed = 1;
}

void TSelectButaiDlgMode::DrawTag(int Tag, TButai* Troop) {
  TButtonSprite* tag = CandidateTags[Tag];
  if (!tag) return;
  // The blank sheet goes on first to wipe the previous troop's drawing.
  if (HasPixels(tagSheet_)) FillCells(tag, tagSheet_);
  DrawButaiTags(tag, Troop, tagflag::kStrength);
  tag->Hint = Hint(*Troop);
  drawn_[Tag] = Troop;
}

void TSelectButaiDlgMode::DrawCandidates(bool WithPictures) {
  if (ShownDomain < 0 || ShownDomain > 2) return;
  const TButaiList& list = Candidates[ShownDomain];
  const int first = FirstShown[ShownDomain];
  for (int i = 0; i < kTagCount; ++i) {
    if (CandidateTags[i]) CandidateTags[i]->SetVisible(false);
    TagTroops[i] = nullptr;
  }
  // in the target layout the lists hold only the attack's own domain
  const bool anyDomain = PlayerSide == 0 && OwnerAlliedWithDefender();
  // With 20 troops and first at 3, last is min(17, 16) = 16, so tags 0 to 16 stand for entries 3
  // to 19. An empty list gives -1 and the loop does not run.
  const int last = std::min(kTagCount - 1, list.Count() - first - 1);
  for (int i = 0; i <= last; ++i) {
    TButai* x = list[first + i];
    // A placed troop leaves its tag hidden rather than closing the gap, so the other tags keep
    // their places while the player fills the slots.
    if (x->Placed || (!anyDomain && x->Domain() != ShownDomain) || !CandidateTags[i]) continue;
    // a tag last drawn for another troop (hidden while its troop was placed) is drawn again
    if (WithPictures || drawn_[i] != x) DrawTag(i, x);
    TagTroops[i] = x;
    CandidateTags[i]->SetVisible(true);
  }
  DrawSlots();
  SettleOk();
}

void TSelectButaiDlgMode::DrawSlots() {
  TButai** slots = PlayerSlots();
  for (int k = 0; k < 6; ++k) {
    TButtonSprite* b = SlotButtons[k];
    if (!b) continue;
    const TButai* troop = slots[k];
    TStgBitmap icon;
    // While defending, a troop of another domain than the one shown keeps its slot but is drawn as
    // a blank.
    if (troop && troop->Arms && (PlayerSide == 0 || troop->Domain() == ShownDomain))
      icon.LoadFromStg("ic_a" + std::string(troop->Arms->PictureKey.View()) + ".png");
    // a missing icon would leave a slot of no pixels, which no click finds
    const TABitmap& sheet = HasPixels(icon) ? icon : slotSheet_;
    if (HasPixels(sheet)) FillCells(b, sheet);
  }
  if (Screen) Screen->Dirty = 1;
}

bool TSelectButaiDlgMode::AnyPlaceable() const {
  for (int d = 0; d < 3; ++d) {
    if (PlayerSide == 0 && d != ShownDomain) continue;  // the tabs are fixed on the attack's domain
    if (PlayerSide != 0 && Tabs[2 - d] && !Tabs[2 - d]->Enabled) continue;
    for (const TButai* b : Candidates[d])
      if (PlayerSide == 0 || b->Domain() == d) return true;
  }
  // Troops already in the slots count as well: OK may then be waiting for a target and must not be
  // forced open.
  return FilledSlots() > 0;
}

// An attack needs at least one troop, and on land held by the defender's side also a target if one
// can be chosen. A defender whose side owns the area may go in with empty slots.
void TSelectButaiDlgMode::SettleOk() {
  if (!OkButton) return;
  const int n = FilledSlots();
  bool ok = false;
  if (PlayerSide == 0 && OwnerAlliedWithDefender()) {
    TArea* t = BattleArea();
    // with no target to choose (no port for a landing from the sea) the record's target stands
    const bool choosable = std::any_of(std::begin(Targets), std::end(Targets),
                                       [](const TButtonSprite* b) { return b && b->Enabled && b->OnClick; });
    const bool land = t->IsLand();
    ok = n > 0 && (!land || TargetSlot >= 0 || !choosable);
    // The choice goes into the record here, before OK is pressed. Away from land there are no
    // target buttons, so TargetSlot stays -1 and slot 0 is used.
    if (ok && (TargetSlot >= 0 || !land)) {
      TInst* inst = t->Slots[TargetSlot >= 0 ? TargetSlot : 0];
      if (inst) Combat->DefInst = inst;
    }
  } else if (PlayerSide == 0) {
    ok = n > 0;
  } else {
    ok = OwnerAlliedWithDefender() || n > 0;
  }
  // nobody to put up: waiting for a placement would hold the game for ever
  if (!ok && !AnyPlaceable()) ok = true;
  OkButton->SetEnabled(ok);
}

void TSelectButaiDlgMode::MoveFrame() {
  if (!SlotFrame) return;
  SlotFrame->SetX(SlotX(CurrentSlot) - 2);
  SlotFrame->SetY(SlotY(CurrentSlot) - 2);
}

// Does nothing on an empty slot, so TabOnClick can call it for all six. The flag must be cleared
// while the slot still points to the troop.
void TSelectButaiDlgMode::TakeOut(int Slot) {
  TButai** slots = PlayerSlots();
  if (!slots[Slot]) return;
  slots[Slot]->Placed = 0;
  slots[Slot] = nullptr;
}

void TSelectButaiDlgMode::CandidateClick(int Tag) {
  if (State != 2 || Tag < 0 || Tag >= kTagCount || !TagTroops[Tag]) return;
  TButai* troop = TagTroops[Tag];
  TButai** slots = PlayerSlots();
  if (TButai* old = slots[CurrentSlot]) {
    DebugLog("Out:" + old->Rec.Name.Str());
    TakeOut(CurrentSlot);
  }
  if (!troop->Placed) {
    slots[CurrentSlot] = troop;
    troop->Placed = 1;
    // Moves on even to a filled slot and wraps from 5 to 0, so once the six are filled in turn the
    // next click replaces the first.
    CurrentSlot = (CurrentSlot + 1) % 6;
    MoveFrame();
    PlaySE(105);
  }
  DrawCandidates(false);
}

// A click on the current slot takes its troop out. A click on another filled slot while the
// current one is empty moves that troop over; otherwise the frame just moves. With slot 1 current
// and empty, clicking filled slot 4 puts its troop in 1 and makes the emptied slot 4 current. The
// moved troop stays in the line-up, so its Placed flag is left alone.
void TSelectButaiDlgMode::SlotClick(int Slot) {
  if (State != 2 || Slot < 0 || Slot >= 6) return;
  TButai** slots = PlayerSlots();
  if (Slot == CurrentSlot && slots[Slot] && slots[Slot]->Placed) {
    TakeOut(Slot);
    DrawCandidates(false);
  } else if (Slot != CurrentSlot && slots[Slot] && !slots[CurrentSlot]) {
    slots[CurrentSlot] = slots[Slot];
    slots[Slot] = nullptr;
    DrawCandidates(false);
  }
  CurrentSlot = Slot;
  MoveFrame();
}

void TSelectButaiDlgMode::SlotRightClick(int Slot) {
  if (State != 2 || Slot < 0 || Slot >= 6) return;
  CurrentSlot = Slot;
  if (PlayerSlots()[Slot]) {
    TakeOut(Slot);
    DrawCandidates(false);
  }
  MoveFrame();
}

void TSelectButaiDlgMode::TabOnClick(int Tab) {
  if (State != 2 || Tab < 0 || Tab > 2 || !Tabs[Tab] || !Tabs[Tab]->Enabled) return;
  DebugLog("TabOnClick " + std::to_string(Tab));
  // The line-up is put together from one domain at a time, so a tab click empties it, even a click
  // on the tab already on top.
  for (int k = 0; k < 6; ++k) TakeOut(k);
  StackTabs(Tab);
  ShownDomain = 2 - Tab;
  DrawCandidates(true);
}

void TSelectButaiDlgMode::TargetInstClick(int Slot) {
  const TArea* t = BattleArea();
  if (State != 2 || !t || Slot < 0 || Slot >= kTargetCount) return;
  for (int j = 0; j < kTargetCount; ++j) {
    TButtonSprite* b = Targets[j];
    if (!b || !b->NormalImage || !t->SlotUsed(j)) continue;
    // Loading the picture afresh wipes the white frame of an earlier choice.
    LoadCellInto("Ic_B" + std::string(t->SlotType(j)) + ".png", *b->NormalImage, 4, 1, 0);
    if (j == Slot) {
      DrawFrameRect(*b->NormalImage, 0, 0, 39, 39, clWhite);
      TargetSlot = Slot;
    }
  }
  if (Screen) Screen->Dirty = 1;
  // Needed although no troop has moved: SettleOk, called at its end, stores the new target in the
  // record.
  DrawCandidates(false);
}

void TSelectButaiDlgMode::OkClick() {
  if (!CanPress(OkButton)) return;
  PlaySE(102);
  HandBack();
}

void TSelectButaiDlgMode::PlaceKnob() {
  const int n = Candidates[ShownDomain].Count();
  // n - 3 is the divisor below, so a list of three must return here.
  if (!Scroll.Knob || n <= 3) return;
  const double span = Scroll.Bottom() - Scroll.Top();
  Scroll.Knob->SetY(Scroll.Top() + static_cast<int>(Round(FirstShown[ShownDomain] * span / (n - 3))));
}

void TSelectButaiDlgMode::ScrollUp() {
  PlaySE(102);
  int& first = FirstShown[ShownDomain];
  if (first <= 0) return;
  first -= 3;
  PlaceKnob();
  DrawCandidates(true);
}

void TSelectButaiDlgMode::ScrollDown() {
  PlaySE(102);
  int& first = FirstShown[ShownDomain];
  // Stops when three rows are left to show. With 20 troops there are 7 rows, so the limit is (7 -
  // 3) * 3 = 12.
  if ((RowsOf(Candidates[ShownDomain].Count()) - 3) * 3 <= first) return;
  first += 3;
  PlaceKnob();
  DrawCandidates(true);
}

void TSelectButaiDlgMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  TOkDialog::MouseMove(Sender, Shift, X, Y);
  const int n = Candidates[ShownDomain].Count();
  if (!dragging_ || n <= kTagCount || !Scroll.Knob) return;
  const int top = Scroll.Top(), bottom = Scroll.Bottom();
  const int y = std::clamp(Scroll.Knob->Y + (Y - lastY_), top, std::max(top, bottom));
  lastY_ = Y;
  Scroll.Knob->SetY(y);
  // Integer division picks a whole row, so the result is a multiple of three. With 30 troops there
  // are 10 rows and 7 steps; a knob halfway down gives 3 rows, which is entry 9. The tags are not
  // redrawn until the button is released.
  FirstShown[ShownDomain] = bottom > top ? 3 * ((RowsOf(n) - 3) * (y - top) / (bottom - top)) : 0;
  if (Scroll.Knob->Screen) Scroll.Knob->Screen->Dirty = 1;
}

void TSelectButaiDlgMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  const int n = Candidates[ShownDomain].Count();
  if (dragging_ && n > kTagCount && Scroll.Knob) {
    const int top = Scroll.Top(), bottom = Scroll.Bottom();
    // Snaps the knob to the row chosen while dragging. More than 18 troops means at least 7 rows,
    // so the divisor is 4 or more.
    Scroll.Knob->SetY(top + FirstShown[ShownDomain] / 3 * (bottom - top) / (RowsOf(n) - 3));
    DrawCandidates(true);
  }
  dragging_ = false;
  TOkDialog::MouseUp(Sender, Button, Shift, X, Y);
}
