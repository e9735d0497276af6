#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

bool TSLGState::CanMoveTo(int from, int to, int range, int mask) const {
  if (from < 0 || from >= AreaCount || to < 0 || to >= AreaCount) return false;
  const TArea* source = AreaAt(from);
  const TArea* target = AreaAt(to);
  if (!source || !target) return false;
  const TCamp* player = PlayerCamp;
  const int d = AreaDistance[from][to];
  bool allowed = true;
  if (mask & 1) {
    if (d > 1) allowed = false;
    if (target->IsSea() && !source->IsConnected(target)) allowed = false;
  }
  if ((mask & 2) && !source->IsConnected(target)) allowed = false;
  if (mask & 4) {
    if (d > 2 * range) allowed = false;
    if (target->FindUsableAirfield(player) == -1) allowed = false;
  }
  // attacks: air within its range, or land and air next door, need no airfield and no link
  bool qualifies = target->HasEnemyOf(player) || GetRelation(target->Owner, player) == 0;
  if (qualifies) {
    if ((mask == 4 || mask == 6) && d <= range) allowed = true;
    if (mask == 5 && d == 1) allowed = true;
    if ((mask & 8) && d <= range) allowed = true;
  }
  // neither a cold wave nor a pact gives way to an attack
  if (GameState.ColdWaveTurns > 0 && (source->Row->ColdProne > 0 || target->Row->ColdProne > 0)) allowed = false;
  if (target->IsPactProtected(player)) allowed = false;
  return allowed;
}
