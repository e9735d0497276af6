// The mouse on the map screen: the map selects an area or, in the command
// phase, takes the selected troops' move order; the troop tags select troops
// and cancel orders; the installation buttons show an installation; the troop
// list scrolls by three.
#include <algorithm>

#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "framework/ModeSprite.h"
#include "rules/tables/DataRanges.h"
#include "strategy/ButaiTag.h"
#include "strategy/SLGMode.h"
#include "strategy/SidePanels.h"

namespace {
constexpr int kTagRowsPerStep = 3;  // one row of tags

TInst* MainInst(const TArea* area) { return area ? area->Slots[0] : nullptr; }

bool AnySelected(const TInst* inst) {
  return inst && std::any_of(inst->Butai.begin(), inst->Butai.end(), [](const TButai* b) { return b->Selected; });
}

// The troop a tag stands for in the selected area's main list; none for a tag
// that shows no troop or a row the list no longer has.
TButai* TagTroop(const TSLGMode& m, const TModeSprite* tag) {
  const TInst* main = MainInst(m.SelArea);
  if (!tag || !main || (tag->Tag & kTagRowBase) == 0) return nullptr;
  const int row = tag->Tag - kTagRowBase;
  if (row < 0 || row >= main->Butai.Count()) {
    DebugLog("ButaiTag: no troop at row " + std::to_string(row));
    return nullptr;
  }
  return main->Butai[row];
}
}  // namespace

void TSLGMode::MapMouseDown(int x, int y) {
  MapDragging = 1;
  DragX = x;
  DragY = y;
  PressMapX = x - MapScrollX;
  PressMapY = y - MapScrollY;
}

void TSLGMode::MapMouseUp() { MapDragging = 0; }

void TSLGMode::MapClick(TModeSprite* sprite) {
  // the press point, not the release: a drag ends where the map began to move
  const int a = AreaAtScreen(PressMapX + MapScrollX, PressMapY + MapScrollY);
  TArea* target = AreaAt(a);
  if (!target) return;
  if (PhaseState == phase::kCommand && AnySelected(MainInst(SelArea))) {
    OrderMoveTo(target);
    return;
  }
  // the reach overlay over the map selects nothing
  if (sprite != MapSprite) return;
  InstListFirst = 0;
  SelectInst(a, 0);
}

void TSLGMode::OrderMoveTo(TArea* target) {
  TInst* main = MainInst(SelArea);
  if (!main) return;
  if (!CanMoveTo(SelArea->Index, target->Index, SelMoveRange, SelDomainMask) || SelAllMovable == 0) {
    PlaySE(110);
    return;
  }
  // a full area is entered only to fight, and never by sea
  if (!target->HasCapacity(SelDomainMask)) {
    const bool fight =
        GetRelation(PlayerCamp, target->Owner) == 0 || (target->Slots[0] && target->Slots[0]->HasEnemyOf(PlayerCamp));
    if ((SelDomainMask & 2) || !fight) return;
  }
  for (TButai* b : main->Butai) {
    if (!b->Selected) continue;
    b->ReserveMove(target->Index, 0);
    b->Selected = 0;
  }
  RecountSelection(main->Butai, false);
  SelMoveRange = 0;
  SelDomainMask = 0;
  PlaySE(102);
  SelectInst(SelArea->Index, 0);
}

void TSLGMode::RecountSelection(const TButaiList& list, bool carrierPlanes) {
  SelMoveRange = 9999;
  SelDomainMask = 0;
  SelSupplyFunds = SelSupplyMaterial = 0;
  SelCount = 0;
  SelAllMovable = 1;
  for (const TButai* b : list) {
    if (!b->Selected || !b->Arms) continue;
    if (b->Rec.Status == kStatusRefit || b->Rec.Status == kStatusProducing) {
      SelAllMovable = 0;
    } else {
      SelMoveRange = std::min(SelMoveRange, b->Arms->MoveRange);
      SelDomainMask |= 1 << b->Domain();
      if (carrierPlanes && b->Class() == kClassCarrier && b->Plane && b->Plane->Rec.Strength > 0) SelDomainMask |= 8;
    }
    // enough costly troops would pass the integer's end: the sums stop there,
    // past any stock
    SelSupplyFunds = AddWithin(SelSupplyFunds, b->ReplenishCostFunds(), kAny);
    SelSupplyMaterial = AddWithin(SelSupplyMaterial, b->ReplenishCostMaterial(), kAny);
    ++SelCount;
  }
}

void TSLGMode::ButaiTagClick(TButtonSprite* tag) {
  TButai* t = TagTroop(*this, tag);
  if (!t) return;
  const TInst* main = MainInst(SelArea);
  if (t->Camp == PlayerCamp) {
    t->Selected = t->Selected ? 0 : 1;
    RecountSelection(main->Butai, true);
    if (PhaseState == phase::kCommand) ShowSelectionReach();
  }
  RestoreTag(tag);
  DrawButaiTags(tag, t, tagflag::kStatus | tagflag::kStrength);
  DisplayButaiDetail(main->Butai.IndexOf(t));
  PlaySE(105);
}

void TSLGMode::ShowSelectionReach() {
  // a troop that cannot move leaves no reach on the map either
  if (SelCount > 0 && SelAllMovable == 1)
    ShowReachableAreas(SelArea->Index);
  else if (OverlaySprite)
    OverlaySprite->SetVisible(false);
}

void TSLGMode::ButaiTagRightClick(TButtonSprite* tag) {
  TButai* t = TagTroop(*this, tag);
  if (!t || t->Camp != PlayerCamp || PhaseState != phase::kCommand || t->Rec.Status != kStatusOrdered) return;
  t->Rec.MoveArea = t->Rec.MoveSlot = -1;
  t->Rec.Status = kStatusIdle;
  // a carrier's planes were sent with its order and stay with it
  if (TButai* plane = t->Plane; plane && plane->Rec.Status == kStatusOrdered) {
    plane->Rec.MoveArea = plane->Rec.MoveSlot = -1;
    plane->Rec.Status = kStatusIdle;
  }
  SelectInst(SelArea->Index, 0);
}

void TSLGMode::InstOnClick(TModeSprite* button) {
  if (!SelInst || SelInst->TypeName() == kNoInstType) return;
  DebugLog("InstOnClick");
  for (TButai* b : SelInst->Butai) b->Selected = 0;
  RecountSelection(SelInst->Butai, false);
  SelMoveRange = 0;
  SelDomainMask = 0;
  if (OverlaySprite) OverlaySprite->SetVisible(false);
  InstListFirst = 0;
  PlaySE(105);
  if (button && (button->Tag & kInstButtonBase)) {
    const int c = button->Tag & 0xFFF;
    DisplayInstInfo(c / kInstButtonStride, c % kInstButtonStride);
  }
}

void TSLGMode::InstListScrollUp() {
  if (!SelArea || !SelInst) return;
  InstListFirst = std::max(InstListFirst - kTagRowsPerStep, 0);
  SelectInst(SelArea->Index, SelInst->SlotIndex, true);
}

void TSLGMode::InstListScrollDown() {
  if (!SelArea || !SelInst) return;
  if (InstListFirst + kTagCount < SelInst->Butai.Count()) InstListFirst += kTagRowsPerStep;
  SelectInst(SelArea->Index, SelInst->SlotIndex, true);
}

void TSLGMode::ResetHoveredButtons() {
  for (TModeSprite* s : Sprites) {
    auto* b = dynamic_cast<TButtonSprite*>(s);
    if (!b || !b->HoverImage || !b->NormalImage || b->Image == b->NormalImage) continue;
    // a disabled button keeps its disabled picture
    if (!b->Enabled && b->Image == b->DisabledImage) continue;
    b->SetImage(b->NormalImage);
    b->HoverShown = 0;
  }
}

void TSLGMode::EventHook10() {}
