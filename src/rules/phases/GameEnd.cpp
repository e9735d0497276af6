#include "framework/Globals.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

namespace {
// The areas a victory needs, less those of camps at peace with everyone. The last
// area row (the inset across the ocean) is never counted, for victory or for anyone.
constexpr int kVictoryAreas = 68;
constexpr int32_t kEndVictory = 1, kEndTurnLimit = 2, kEndDefeat = 3;
constexpr int32_t kLastTurn = 9999;
}  // namespace

void TSLGState::CheckGameEnd() {
  // later results override earlier ones
  if (GameVars[gv::kTurn] == kLastTurn) GameVars[gv::kEndCode] = kEndTurnLimit;
  for (int c = 0; c < CampCount && c < kCampCapacity; ++c) GameVars[gv::kAreaCountOf + c] = 0;
  int allied = 0, exempt = 0;
  for (int i = 0; i < AreaCount - 1; ++i) {
    const TArea* area = AreaAt(i);
    const TCamp* owner = area ? area->Owner : nullptr;
    if (!owner) continue;
    if (owner->Index >= 0 && owner->Index < kCampCapacity) ++GameVars[gv::kAreaCountOf + owner->Index];
    if (GetRelation(PlayerCamp, owner) & 1) ++allied;
    if (owner->Row->Fusen & 8) ++exempt;
  }
  if (!AutoPlay && PlayerCamp && GameVars[gv::kAreaCountOf + PlayerCamp->Index] == 0)
    GameVars[gv::kEndCode] = kEndDefeat;
  if (kVictoryAreas - exempt == allied) GameVars[gv::kEndCode] = kEndVictory;
}
