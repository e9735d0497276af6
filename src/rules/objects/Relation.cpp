#include "rules/objects/SLGState.h"

int TSLGState::GetRelation(const TCamp* a, const TCamp* b) const {
  // a troop that carries no camp stands for the unaffiliated camp
  if (!a) a = UnaffiliatedCamp;
  if (!b) b = UnaffiliatedCamp;
  if (!a || !b) return 0;
  const CampRow& ra = *a->Row;
  const CampRow& rb = *b->Row;
  int r = (ra.Doumei & rb.Doumei) ? 1 : 0;
  if (ra.Fusen & rb.Fusen) r += 2;
  if (a->Index < kFirstMajorCamp || b->Index < kFirstMajorCamp) r += 4;
  if ((ra.Fusen | rb.Fusen) & 8) r = 2;  // at peace with everyone
  if (a->Index == b->Index) r = 1;
  return r;
}
