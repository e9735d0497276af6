// An area changing hands: its troops learn the new owner, the previous owner's
// work in the area ends, and the area's defence bonus is gone.
#include "framework/DebugLog.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

void TSLGState::ChangeAreaOwner(TArea* area, TCamp* camp) {
  if (!area || !camp) return;
  const TCamp* previous = area->Owner;
  for (int k = 0; k < kSlotCount; ++k) {
    if (!area->SlotUsed(k)) continue;
    TInst* inst = area->Slots[k];
    // an installation without troops keeps the owner name it records
    WalkTroopsFromLast(inst->Butai, [&](TButai* b) {
      DebugLog(u8"エリア引渡しにより所属変更"_sj);
      inst->Info.OwnerName.Assign(camp->Name());
      b->Rec.OrderedArea = -1;
      if (b->Camp != previous) return;
      // nothing is refunded
      if (b->Rec.Status == kStatusRefit)
        b->Rec.Status = kStatusIdle;
      else if (b->Rec.Status == kStatusProducing)
        b->Delete();
    });
    inst->Info.BuildTurnsLeft = 0;
  }
  for (int i = 0; i < ArmsCount; ++i)
    if (ArmsData[i].DevState == kDevRunning && ArmsData[i].LabArea == area->Index) ArmsData[i].DevState = kDevLocked;
  area->SetCamp(camp);
  area->Row->DefenceBonus = 0;
}
