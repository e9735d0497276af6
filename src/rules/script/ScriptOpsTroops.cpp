// Troops that the scenario scripts create and order.
#include "framework/DebugLog.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

namespace {

// A new troop of the arms in the area's main installation, with a carrier's
// plane troop; held in place this turn, and of the given camp when there is one.
// A land troop at sea is shipped as a transport, as every other way to sea ships it.
TButai* PlaceTroop(TSLGState& s, TArea& area, int armsIndex, TCamp* camp) {
  TButai* b = s.NewButai(area.Slots[0], armsIndex);
  if (!b) return nullptr;
  if (b->Class() == kClassCarrier) {
    const int plane = ArmsIndexByName(b->Arms->PlaneArms.View());
    if (plane >= 0)
      s.NewCarriedButai(b, plane);
    else
      DebugLog("Err:Not Match Plane @ CreateButai " + b->Arms->Name.Str());
  }
  b->Rec.HoldFlag = 1;
  if (camp) {
    b->SetCamp(camp);
    // the plane troop serves the carrier's camp, not the area owner's
    if (b->Plane) b->Plane->SetCamp(camp);
  }
  if (b->Domain() == kDomainLand && b->Inst && b->Inst->TypeName() == kSeaType()) b->ToTransport(true);
  return b;
}

}  // namespace

TButai* TSLGState::CreateButai(std::string_view areaName, std::string_view armsName, std::string_view campName) {
  TArea* area = AreaByName(areaName);
  const int arms = ArmsIndexByName(armsName);
  if (!area || arms < 0 || !area->HasRoom(DomainBit(ArmsData[arms].Domain))) {
    DebugLog("Err:Not Match Name @ CreateButai");
    return nullptr;
  }
  return PlaceTroop(*this, *area, arms, CampByName(campName));
}

TButai* TSLGState::CreateButaiCat(std::string_view areaName, std::string_view classLetter, std::string_view campName) {
  TArea* area = AreaByName(areaName);
  TCamp* camp = CampByName(campName);
  if (!area || !camp) return nullptr;
  const int32_t cls = ClassOfCell(classLetter);
  int best = -1;
  int32_t bestScore = 0;
  for (const TName32& entry : camp->Row->Product) {
    if (entry.Empty() || entry == kNoneName) continue;
    const int i = ArmsIndexByName(entry.View());
    if (i < 0) continue;
    const ArmsRow& arms = ArmsData[i];
    if (arms.Class != cls || arms.DevState != kDevDone || !area->HasRoom(DomainBit(arms.Domain))) continue;
    const int32_t score = ArmsPower(arms, arms.FullStrength, arms.FullStrength);
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  if (best < 0) return nullptr;
  return PlaceTroop(*this, *area, best, camp);
}

void TSLGState::CommandButai(std::string_view fromArea, std::string_view campName, std::string_view domainLetter,
                             int32_t percent, std::string_view toArea) {
  TArea* from = AreaByName(fromArea);
  TArea* to = AreaByName(toArea);
  const TCamp* camp = CampByName(campName);
  if (!from || !to || !camp || !from->Slots[0]) return;
  const int32_t domain = DomainOfCell(domainLetter);
  TButaiList ordered;
  for (TButai* b : from->Slots[0]->Butai) {
    if (b->Camp != camp || b->Domain() != domain) continue;
    // an order would end a production at once and lose a paid refit; a plane
    // troop goes where its carrier goes
    if (b->Rec.Status == kStatusProducing || b->Rec.Status == kStatusRefit || b->Class() == kClassCarriedPlane)
      continue;
    b->Rec.ScriptOrdered = 1;
    ordered.Add(b);
  }
  ordered.Sort(CompareButaiStrengthDesc);
  const int64_t share = int64_t{ordered.Count()} * percent / 100;
  for (int n = 0; n < ordered.Count() && (n == 0 || n < share); ++n) ordered[n]->ReserveMove(to->Index, 0);
}
