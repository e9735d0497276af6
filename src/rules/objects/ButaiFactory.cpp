/*
 * Creates, restores and frees troops, and counts installations and borders for a camp. Each new
 * troop passes through AppendButai, which enters it in ButaiList; the callers then link it to its
 * area, installation, camp or carrier. A carrier and its plane troop point at each other and are
 * also tied by serial number, which is how a restored plane finds its carrier. RemoveButai cuts
 * those links before FreeOneButai deletes.
 */
#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

TButai* TSLGState::AppendButai(int armsIndex) {
  // A bad index is logged and gives null, so each caller whose index is unchecked has to test the
  // result.
  if (armsIndex < 0 || armsIndex >= ArmsCount) {
    DebugLog("Err:Not Match Arms @ NewButai " + IntToStr(armsIndex));
    return nullptr;
  }
  auto* b = new TButai(this);
  b->Arms = &ArmsData[armsIndex];
  b->Rec.ArmsIndex = armsIndex;
  b->Rec.InstIndex = -1;
  b->Rec.SlotIndex = -1;
  b->ListIndex = ButaiList.Add(b);
  return b;
}

namespace {
void StartFull(TButai* b, int armsIndex) {
  b->Rec.Strength = b->Rec.MaxStrength = b->Arms->FullStrength;
  b->Rec.SavedArms = armsIndex;
  b->Rec.AITarget = b->Rec.MoveArea = b->Rec.OrderedArea = -1;
  // Each new troop takes the next serial, which has to stay unique because plane troops look up
  // their carrier by it.
  b->Rec.Serial = GameState.NextTroopSerial++;
}
}  // namespace

TButai* TSLGState::NewButai(TInst* inst, int armsIndex) {
  if (!inst || !inst->Area) {
    DebugLog("Err:Not Match Inst @ NewButai");
    return nullptr;
  }
  TButai* b = AppendButai(armsIndex);
  if (!b) return nullptr;
  TArea* area = inst->Area;
  b->Rec.CampName.Assign(area->Owner ? area->Owner->Name() : std::string_view(kUnaffiliatedName()));
  b->Rec.AreaName.Assign(area->Name());
  b->Rec.SlotIndex = inst->SlotIndex;
  StartFull(b, armsIndex);
  b->SetArea(area);
  b->SetInst(inst);
  b->SetCamp(area->Owner);
  return b;
}

TButai* TSLGState::NewCarriedButai(TButai* carrier, int armsIndex) {
  if (!carrier) return nullptr;
  TButai* b = AppendButai(armsIndex);
  if (!b) return nullptr;
  if (carrier->Area) b->SetArea(carrier->Area);
  if (carrier->Inst) b->FollowCarrier(carrier->Inst);
  b->SetCamp(carrier->Camp);
  b->Carrier = carrier;
  b->Rec.CampName = carrier->Rec.CampName;
  // Cleared once more because SetArea above writes the name, and FollowCarrier, which would clear
  // it, runs only when the carrier has an installation.
  b->Rec.AreaName.Clear();
  b->Rec.SlotIndex = -1;
  StartFull(b, armsIndex);
  b->Rec.CarrierSerial = carrier->Rec.Serial;
  if (carrier->Plane) carrier->Plane->Carrier = nullptr;  // a replaced plane troop lets go
  carrier->Plane = b;
  return b;
}

// The record replaces Rec as a whole, and the pointers are then rebuilt from its names. A plane
// troop searches ButaiList for its carrier, so the carrier has to be restored first; otherwise the
// plane comes back without one.
TButai* TSLGState::RestoreButai(const TButaiRecord& record) {
  TButai* b = AppendButai(record.ArmsIndex);
  if (!b) return nullptr;
  b->Rec = record;
  b->Rec.InstIndex = -1;  // the saved index is relinked below
  if (b->Class() != kClassCarriedPlane) {
    TArea* area = AreaByName(b->Rec.AreaName.View());
    b->Area = area;
    if (area) {
      int slot = b->Rec.SlotIndex;
      if (slot >= 0 && slot < kSlotCount && area->Slots[slot])
        b->SetInst(area->Slots[slot]);
      else
        DebugLog("Err:Not Match Slot @ RestoreButai " + b->Rec.Name.Str());
    }
    b->SetCamp(CampByName(b->Rec.CampName.View()));
    return b;
  }
  for (TButai* c : ButaiList) {
    if (c == b || c->Rec.Serial != b->Rec.CarrierSerial) continue;
    // The plane has no area name of its own, so it takes the carrier's, and it is linked to slot 0
    // of that area.
    if (TArea* area = AreaByName(c->Rec.AreaName.View()); area && area->Slots[0]) {
      b->Area = area;
      b->FollowCarrier(area->Slots[0]);
    }
    b->SetCamp(CampByName(c->Rec.CampName.View()));
    if (c->Plane) c->Plane->Carrier = nullptr;
    c->Plane = b;
    b->Carrier = c;
    break;
  }
  return b;
}

void TSLGState::FreeOneButai(TButai* b) {
  // An InstIndex other than -1 claims membership in that installation's list, and a mismatch is
  // logged. The removal through the Inst pointer then clears whatever is left.
  if (b->Rec.InstIndex != -1) {
    int i = b->Rec.InstIndex;
    TInst* inst = i >= 0 && i < InstList.Count() ? InstList[i] : nullptr;
    if (!inst || !inst->Butai.Remove(b)) DebugLog("Error Not Match Inst.Butai<->Butai.Inst");
  }
  if (b->Inst) b->Inst->Butai.RemoveAll(b);
  // The troop is taken out of other references, running walks and the list before the delete, as
  // afterwards they would hold a dangling pointer.
  ForgetButai(b);
  ForgetInWalks(b);
  ButaiList.RemoveAll(b);
  delete b;
}

void TSLGState::RemoveButai(TButai* butai) {
  if (!butai) return;
  // a carrier takes its plane troop along; a lost plane troop only leaves its carrier empty
  TButai* plane = butai->Plane;
  if (butai->Carrier && butai->Carrier->Plane == butai) butai->Carrier->Plane = nullptr;
  // Both directions are cut before anything is freed, so neither object is left pointing at a
  // deleted one.
  butai->Plane = butai->Carrier = nullptr;
  if (plane) plane->Carrier = nullptr;
  FreeOneButai(butai);
  // Asks the list first, because the plane may already be gone once its carrier has been freed.
  if (plane && ButaiList.Contains(plane)) FreeOneButai(plane);
}

int TSLGState::CountCampInsts(std::string_view campName, std::string_view typeName) const {
  int n = 0;
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* a = Areas[static_cast<std::size_t>(i)].get();
    if (!a || !a->Owner || a->Owner->Name() != campName) continue;
    for (int k = 0; k < kSlotCount; ++k)
      if (a->SlotUsed(k) && a->SlotType(k) == typeName) ++n;
  }
  return n;
}

int TSLGState::CountBorders(std::string_view campA, std::string_view campB) const {
  int n = 0;
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* a = Areas[static_cast<std::size_t>(i)].get();
    if (!a || !a->Owner || a->Owner->Name() != campA) continue;
    // Links are counted, not areas: one area of campA with links to two areas of campB adds 2.
    for (const TName32& link : a->Row->LinkName) {
      if (link == kNoneName) continue;
      const TArea* other = AreaByName(link.View());
      if (other && other->Owner && other->Owner->Name() == campB) ++n;
    }
  }
  return n;
}
