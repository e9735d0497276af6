// Routes of the computer camps over the area links: the cost of entering an
// area depends on its owner's relation with the moving camp, and routes that
// cost 30 or more are not followed.
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"

namespace {
// Finds the cheapest ways over the area links and the next step along them. ComputeRouteCosts
// fills the shared RouteCost table outward from an origin, and FindRouteStep walks the costs back
// from the destination to the area next to the origin. For land and sea it does not compute costs
// but loads those cached on the origin, so the planner must have stored them there. Both overwrite
// RouteCost, so its contents hold only until the next call. Air moves ignore links and costs and
// go by distance between airfields.
constexpr int32_t kRouteLimit = 30;
constexpr int32_t kUnreached = 9999;

}  // namespace

void TSLGState::ComputeRouteCosts(const TCamp* camp, const TArea* origin) {
  EnsureComLinks();
  // During the search -1 means not reached. It becomes 9999 at the end, so that RouteStepDown,
  // which looks for smaller costs, never prefers an unreached area.
  std::fill(std::begin(RouteCost), std::end(RouteCost), -1);
  if (origin) {
    RouteCost[origin->Index] = 0;
    RelaxRouteCosts(camp, origin);
  }
  for (int32_t& c : RouteCost)
    if (c == -1) c = kUnreached;
}

void TSLGState::RelaxRouteCosts(const TCamp* camp, const TArea* from) {
  // The cheapest costs below the limit, found cost by cost: every step costs
  // at least 1, so an area taken from bucket c is final (the same costs as a
  // depth-first relaxation, without its repeated walks).
  int16_t bucket[kRouteLimit][kAreaCapacity];
  int count[kRouteLimit] = {};
  const int32_t start = RouteCost[from->Index];
  if (start < 0 || start >= kRouteLimit) return;
  bucket[start][count[start]++] = static_cast<int16_t>(from->Index);
  // Since every step adds at least 1, a bucket does not grow while it is being read.
  for (int32_t c = start; c < kRouteLimit; ++c) {
    for (int q = 0; q < count[c]; ++q) {
      const TArea* a = AreaAt(bucket[c][q]);
      if (!a || RouteCost[a->Index] != c) continue;  // reached cheaper since
      for (int k = 0; k < a->CountedLinks(); ++k) {
        const TArea* n = AreaAt(a->LinkArea[k]);
        if (!n) continue;
        int32_t step = 1;
        if (n->Owner && n->Owner->IsMajor()) {
          const int r = GetRelation(camp, n->Owner);
          // Entering costs 1 when the relation has its lowest bit set or is 4, 109 when it is 2,
          // and 10 otherwise; areas without a major owner also cost 1. 109 is over the limit and
          // bars the way. From cost 0, two steps of 10 make 20, and a third would reach 30 and is
          // refused.
          if (!(r & 1) && r != 4) step = r == 2 ? 109 : 10;
        }
        const int32_t cost = c + step;
        int32_t& known = RouteCost[n->Index];
        if ((known == -1 || known > cost) && cost < kRouteLimit && count[cost] < kAreaCapacity) {
          known = cost;
          bucket[cost][count[cost]++] = static_cast<int16_t>(n->Index);
        }
      }
    }
  }
}

// Returns the linked area with the lowest cost below this one's, or the area itself when there is
// none, which the caller takes as stalled. RouteCost must already hold the costs of the route's
// origin.
TArea* TSLGState::RouteStepDown(TArea* area, bool portOnly) const {
  TArea* best = area;
  for (int k = 0; k < area->CountedLinks(); ++k) {
    TArea* n = AreaAt(area->LinkArea[k]);
    if (n && RouteCost[n->Index] < RouteCost[best->Index] && (!portOnly || n->HasPort())) best = n;
  }
  return best;
}

TArea* TSLGState::FindRouteStep(const TCamp* camp, TArea* origin, TArea* dest, int32_t domain, int32_t range) {
  EnsureComLinks();
  LogLine(u8"移動陣営："_sj, camp ? camp->Name() : std::string_view(), u8"出発地"_sj, AreaNameOf(origin), u8"目的地"_sj,
          AreaNameOf(dest));
  TArea* result = nullptr;
  if (origin && dest && domain == kDomainAir) {
    DebugLog(u8"空"_sj);
    auto distance = [](const TArea* a, const TArea* b) {
      return static_cast<int32_t>(AreaDistance[a->Index][b->Index]);
    };
    const int32_t d0 = distance(origin, dest);
    TArea* best = origin;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* c = AreaAt(i);
      if (!c || distance(c, dest) >= d0 || c->FindAirfieldSlot() == -1 || !IsAtWar(c->Owner, camp)) continue;
      // Picks the stop nearest the destination within one hop: at range 3 a stop at distance 5
      // from the origin is allowed, 6 is not.
      if (distance(c, origin) < 2 * range && distance(c, dest) < distance(best, dest)) best = c;
    }
    // When no stop is nearer, best is still the origin, which is returned if it has an airfield.
    result = best->FindAirfieldSlot() != -1 ? best : nullptr;
  } else if (origin && dest) {
    const bool sea = domain == kDomainSea;
    DebugLog(sea ? u8"海"_sj : u8"陸"_sj);
    std::copy(std::begin(origin->RouteCache), std::end(origin->RouteCache), std::begin(RouteCost));
    TArea* current = dest;
    TArea* previous = nullptr;
    // Stops next to the origin or on it, and the move count bounds the walk.
    for (int moves = 0; moves < 101 && RouteCost[current->Index] >= 2; ++moves) {
      TArea* next = RouteStepDown(current, sea);
      if (next == current) break;  // stalled
      previous = current;
      current = next;
    }
    // With costs origin 0, A 1, B 2, the walk from B stops on A, the answer. If entering A costs
    // 10, B is 11 and the walk goes on to the origin, so the area visited just before it, A, is
    // the answer.
    if (RouteCost[current->Index] == 0)
      result = previous;  // none when the destination is the origin itself
    else if (RouteCost[current->Index] == 1)
      result = current;
  }
  if (result)
    LogLine(u8"移動先:"_sj, result->Name());
  else
    DebugLog(u8"移動先なし"_sj);
  return result;
}

TArea* TSLGState::FindNearestAlliedArea(const TCamp* camp, TArea* area) {
  if (!camp || !camp->IsMajor() || !area) return nullptr;
  ComputeRouteCosts(camp, area);
  TArea* best = nullptr;
  int32_t bestCost = 65535;
  for (int i = 1; i < AreaCount; ++i) {
    TArea* a = AreaAt(i);
    // A cost of 0 is the starting area itself, which is no haven. On equal costs the lower index
    // stays.
    if (!a || RouteCost[i] <= 0 || RouteCost[i] >= bestCost || !IsAllied(a->Owner, camp)) continue;
    best = a;
    bestCost = RouteCost[i];
  }
  if (best) LogLine(u8"一番近いのは："_sj, best->Name());
  return best;
}

TArea* TSLGState::FindWeakLandNeighbour(const TArea* area, const TCamp* camp, int32_t bound) const {
  if (!camp) return nullptr;
  EnsureComLinks();
  for (int16_t k : area->LandLinkArea) {
    TArea* n = AreaAt(k);
    if (!n || !IsAtWar(n->Owner, camp)) continue;
    // The neighbour's power is scaled by the camp's share before the comparison: 300 at a share of
    // 150 counts as 450 and passes only with a bound above that. The first link that passes is
    // returned, not the weakest.
    if (static_cast<int64_t>(n->CurPower) * camp->Row->InvasionShare / 100 < bound) {
      LogLine(u8"みなし接陸:"_sj, n->Name());
      return n;
    }
  }
  return nullptr;
}

bool TSLGState::HasHostileIncoming(const TArea* area) const {
  for (const TButai* b : ButaiList)
    if (b->Rec.MoveArea == area->Index && IsAtWar(b->Camp, area->Owner)) return true;
  return false;
}
