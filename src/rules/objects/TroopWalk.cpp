// A walk over a troop list that survives removals on the way: freeing a carrier
// also frees its plane troop, wherever that stands in the list, so an index walk
// would skip a troop or read a freed one.
#include "rules/objects/SLGState.h"

struct TSLGState::TTroopWalk {
  std::vector<TButai*> Troops;
  TTroopWalk* Outer;
};

void TSLGState::WalkTroopsFromLast(const TButaiList& list, const std::function<void(TButai*)>& visit) {
  TTroopWalk walk{list.Items, ActiveWalks};
  ActiveWalks = &walk;
  struct Restore {
    TSLGState* s;
    TTroopWalk* outer;
    ~Restore() { s->ActiveWalks = outer; }
  } restore{this, walk.Outer};
  for (std::size_t i = walk.Troops.size(); i-- > 0;) {
    TButai* b = walk.Troops[i];
    // freed by an earlier visit, or moved off the list
    if (b && list.Contains(b)) visit(b);
  }
}

void TSLGState::ForgetInWalks(const TButai* butai) {
  for (TTroopWalk* w = ActiveWalks; w; w = w->Outer)
    for (TButai*& b : w->Troops)
      if (b == butai) b = nullptr;
}
