// What the computer camps measure before they spend or move: powers, hostile
// borders and the threat each area's neighbours pose.
#include <algorithm>

#include "platform/NumRules.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

// Caches the link names as area indices, -1 for no link. CountHostileBorders and AssessThreat call
// EnsureComLinks before they read LinkArea.
void TSLGState::ResolveComLinks() const {
  for (int i = 0; i < AreaCount; ++i) {
    TArea* a = AreaAt(i);
    if (!a) continue;
    for (int k = 0; k < kLinkCount; ++k) {
      std::string_view link = a->Row->LinkName[k].View(), land = a->Row->LandLink[k].View();
      a->LinkArea[k] = static_cast<int16_t>(link == kNoneName ? -1 : ::AreaIndexByName(link));
      a->LandLinkArea[k] = static_cast<int16_t>(land == kNoneName ? -1 : ::AreaIndexByName(land));
    }
  }
  ComLinksResolved = true;
}

void TSLGState::ShuffleAreas() {
  for (int i = 0; i < AreaCount; ++i) ShuffledAreas[i] = i;
  // Swapping only reorders the numbers, so each area still appears exactly once.
  for (int i = 0; i < AreaCount; ++i) std::swap(ShuffledAreas[i], ShuffledAreas[Random(AreaCount)]);
}

int TSLGState::CountButaiOfArms(const TCamp* camp, int armsIndex) const {
  if (armsIndex < 0 || armsIndex >= kArmsCapacity) return 0;
  // Arms are matched by the address of their row in ArmsData, not by name.
  return static_cast<int>(std::count_if(ButaiList.begin(), ButaiList.end(), [&](const TButai* b) {
    return b->Camp == camp && b->Arms == &ArmsData[armsIndex];
  }));
}

// Counts only the troops in slot 0, and gives 0 if that slot is unused.
int TArea::CountButaiOfClass(const TCamp* camp, int32_t cls) const {
  if (!SlotUsed(0)) return 0;
  return static_cast<int>(std::count_if(Slots[0]->Butai.begin(), Slots[0]->Butai.end(),
                                        [&](const TButai* b) { return b->Camp == camp && b->Class() == cls; }));
}

int32_t TSLGState::CampTotalPower(TCamp* camp) {
  // many strong troops must not wrap the camp's total
  int64_t sum = 0;
  for (const TButai* b : ButaiList)
    if (b->Camp == camp) sum += b->Power();
  camp->AllPower = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
  return camp->AllPower;
}

void TSLGState::CountHostileBorders() {
  EnsureComLinks();
  // All camps are zeroed before any area is counted, because each area adds to its owner's total.
  // A border between two warring owners counts once from each side if both areas list the link.
  for (int c = 0; c < CampCount; ++c)
    if (TCamp* camp = Camps[static_cast<std::size_t>(c)].get()) camp->FrontLine = 0;
  for (int i = 0; i < AreaCount; ++i) {
    TArea* a = AreaAt(i);
    if (!a) continue;
    a->BorderCount = 0;
    for (int k = 0; k < a->CountedLinks(); ++k) {
      const TArea* n = AreaAt(a->LinkArea[k]);
      if (!n || !IsAtWar(n->Owner, a->Owner)) continue;
      ++a->BorderCount;
      if (a->Owner) ++a->Owner->FrontLine;
    }
  }
}

// Weighs each neighbour's hostile troops by the relation with its owner and keeps the extremes.
// The Num fields stay -1 where no neighbour qualifies.
void TArea::AssessThreat() {
  Mode->EnsureComLinks();
  MaxThr = 0;
  MinThr = 999999;
  MaxThrNum = MinThrNum = MinThrLandNum = MinThrSeaNum = -1;
  OneLandMin = 0;
  int32_t landMin = 999999, seaMin = 999999, landImproved = 0;
  for (int k = 0; k < CountedLinks(); ++k) {
    const TArea* n = Mode->AreaAt(LinkArea[k]);
    if (!n) continue;
    int64_t threat = 0;
    for (int j = 0; j < kSlotCount; ++j)
      if (n->SlotUsed(j))
        for (const TButai* b : n->Slots[j]->Butai)
          if (Mode->IsHostile(b->Camp, Owner)) threat += b->Power();
    threat = std::min<int64_t>(threat, INT32_MAX);
    // A neighbour at war counts even without troops, with a threat of 0.
    if (threat == 0 && !Mode->IsAtWar(n->Owner, Owner)) continue;
    const int32_t other = n->Owner ? n->Owner->Index : -1;
    const int32_t r = Owner && other >= 0 && other < kCampCapacity ? Owner->Row->Relation[other] : 0;
    // A threat of 500 at relation 40 weighs 300. The product is formed in 64 bits and clamped
    // before it is narrowed.
    const auto w = static_cast<int32_t>(std::clamp<int64_t>((100 - r) * threat / 100, INT32_MIN, INT32_MAX));
    if (w > MaxThr) {
      MaxThr = w;
      MaxThrNum = n->Index;
    }
    // Neighbours with a relation of 66 or more can set the maximum but none of the minima.
    if (r >= 66) continue;
    if (w < MinThr) {
      MinThr = w;
      MinThrNum = n->Index;
    }
    // The land minimum leaves out a weight of 0, while the sea minimum below accepts it.
    if (w != 0 && w < landMin && n->IsLand()) {
      landMin = w;
      MinThrLandNum = n->Index;
      ++landImproved;
    }
    if (w < seaMin && n->IsSea()) {
      seaMin = w;
      MinThrSeaNum = n->Index;
    }
  }
  OneLandMin = landImproved == 1 ? 1 : 0;
}

// Merges the domain bits of all used slots; 0 if none is used.
int32_t TArea::ProductionDomains() const {
  int32_t mask = 0;
  for (int k = 0; k < kSlotCount; ++k)
    if (SlotUsed(k)) mask |= Slots[k]->Info.DomainBits;
  return mask;
}
