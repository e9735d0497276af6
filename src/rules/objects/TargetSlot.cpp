#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"

int TSLGState::ChooseTargetSlot(const TCamp* camp, const TArea* area) const {
  if (!area) return -1;
  int slot = -1;
  if (area->IsLand()) {
    for (int k = kSlotCount - 1; k >= 0; --k) {
      std::string_view type = area->SlotType(k);
      if (type != kNoInstType && type != kVacantType() && area->Slots[k]->Info.HP != 0) {
        slot = k;
        break;
      }
    }
  } else {
    slot = 0;  // a sea zone is fought over at sea
  }
  if (IsAllied(area->Owner, camp)) slot = 0;  // an ally's area is only passed through
  LogLine(u8"施設みつけた？ "_sj, slot);
  return slot;
}
