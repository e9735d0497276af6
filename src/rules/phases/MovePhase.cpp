// The move phase settles the turn: destroyed troops go, captured areas and the
// areas of camps that lost their capital change hands, installations are
// repaired, ports and airfields keep to their capacities, and every reserved
// move is carried out.
#include "framework/DebugLog.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

namespace {
constexpr int32_t kNeutralCamp = 1;  // where captured and abandoned areas go

// Calls f for every land area.
template <typename F>
void ForLandAreas(const TSLGState& s, F f) {
  for (int i = kSeaZoneCount; i < AreaCount; ++i)
    if (TArea* a = s.AreaAt(i)) f(*a);
}

// The area of a camp's capital, when the camp names one that exists.
const TArea* CapitalOf(const TSLGState& s, const TCamp* camp) {
  if (!camp || camp->Row->Capital == kNoneName) return nullptr;
  return s.AreaByName(camp->Row->Capital.View());
}

bool LostItsCapital(const TSLGState& s, const TCamp* camp) {
  const TArea* capital = CapitalOf(s, camp);
  return capital && capital->Owner != camp;
}

// Does the camp have power in an area next to this one?
bool PowerNextDoor(const TSLGState& s, const TArea& area, const TCamp* camp) {
  for (const TName32& link : area.Row->LinkName) {
    if (link == kNoneName) continue;
    const TArea* next = s.AreaByName(link.View());
    if (next && next->GetPower(camp->Index) > 0) return true;
  }
  return false;
}
}  // namespace

void TSLGState::SettleLosses() {
  DebugLog("MovePhase");
  RemoveDestroyedTroops();
  CancelDestroyedWork();
  SettleCaptures();
  DissolveFallenCamps();
  // a minor camp's area taken by a major camp's troops
  ForLandAreas(*this, [&](TArea& a) {
    if (a.CanBeOccupied()) ChangeAreaOwner(&a, Camps[static_cast<std::size_t>(a.StrongestCamp())].get());
  });
}

void TSLGState::RemoveDestroyedTroops() {
  WalkTroopsFromLast(ButaiList, [&](TButai* b) {
    // a carried plane troop stays on its carrier
    if (b->Rec.Strength != 0 || b->Class() == kClassCarriedPlane) return;
    TCamp* camp = b->Camp;
    int32_t ordered = b->Rec.OrderedArea;
    if (ordered != -1 && camp && b->Area && b->Inst && PowerNextDoor(*this, *b->Area, camp)) {
      // a troop the scenario sends keeps coming while its camp holds ground nearby
      if (TButai* fresh = NewButai(b->Inst, static_cast<int>(b->Arms - ArmsData))) {
        fresh->Rec.OrderedArea = ordered;
        fresh->Rec.MoveArea = ordered;
        fresh->SetCamp(camp);
      }
    }
    RemoveButai(b);
  });
  DebugLog(u8"HP=０の部隊を削除...Complete"_sj);
}

void TSLGState::CancelDestroyedWork() {
  for (int i = 0; i < ArmsCount; ++i) {
    ArmsRow& row = ArmsData[i];
    if (row.DevState != kDevRunning) continue;
    const TArea* lab = AreaAt(row.LabArea);
    const TInst* inst = lab && row.LabSlot >= 0 && row.LabSlot < kSlotCount ? lab->Slots[row.LabSlot] : nullptr;
    if (inst && inst->Info.HP == 0) row.DevState = kDevLocked;
  }
  DebugLog(u8"HP=0の施設の開発を中止...Complete"_sj);
  ForLandAreas(*this, [](TArea& a) {
    for (int k = 0; k < kSlotCount; ++k)
      if (a.SlotUsed(k) && a.Slots[k]->Info.HP == 0) a.Slots[k]->Info.BuildTurnsLeft = 0;
  });
  DebugLog(u8"HP=0の施設の改築を中止...Complete"_sj);
}

void TSLGState::SettleCaptures() {
  ForLandAreas(*this, [&](TArea& a) {
    // a capture by camp 0 is not one: only camps above 0 take areas
    const int32_t c = a.CapturingCamp;
    if (a.ControlRatio() != 0 || c <= 0 || c >= CampCount) return;
    TCamp* taker = Camps[static_cast<std::size_t>(c)].get();
    if (!taker) return;
    // a minor camp, or a major camp still facing hostile troops, leaves it neutral
    if (!taker->IsMajor() || a.HasEnemyOf(taker)) taker = Camps[kNeutralCamp].get();
    ChangeAreaOwner(&a, taker);
    if (a.Slots[0]) a.Slots[0]->Info.HP = 1;
  });
  DebugLog(u8"エリアの所属変更...Complete"_sj);
}

void TSLGState::DissolveFallenCamps() {
  TCamp* neutral = Camps[kNeutralCamp].get();
  for (int i = 0; i < AreaCount; ++i) {
    TArea* a = AreaAt(i);
    if (!a || !LostItsCapital(*this, a->Owner)) continue;
    DebugLog(u8" 陣営消滅時の他の所有エリア中立化"_sj + std::string(a->Name()));
    ChangeAreaOwner(a, neutral);
  }
  WalkTroopsFromLast(ButaiList, [&](TButai* b) {
    if (b->Rec.CampName == kNoneName) return;
    const TCamp* camp = CampByName(b->Rec.CampName.View());
    if (!camp || !camp->IsMajor() || !LostItsCapital(*this, camp)) return;
    DebugLog(b->Rec.CampName.Str() + " " + camp->Row->Capital.Str() + "->");
    if (b->Area) b->SetCamp(b->Area->Owner);
    if (b->Rec.Status == kStatusProducing)
      b->Delete();
    else
      b->Rec.Status = kStatusIdle;
  });
  DebugLog(u8"陣営消滅時の中立化...Complete"_sj);
}

void TSLGState::SettleMoves() {
  // repairs: one installation per infantry troop per turn
  for (TButai* b : ButaiList) {
    TArea* a = b->Area;
    if (b->Class() != kClassInfantry || !a || !b->Camp || a->Owner != b->Camp || a->HasEnemyOf(b->Camp)) continue;
    for (int k = 0; k < kSlotCount; ++k) {
      if (!a->SlotUsed(k)) continue;
      InstRow& info = a->Slots[k]->Info;
      if (info.HP >= info.MaxHP) continue;
      info.HP = std::min(info.MaxHP, info.HP + b->Rec.Strength / 2);
      break;
    }
  }
  DebugLog(u8"エリア支配力の回復行動...Complete"_sj);
  EnforceCapacities();
  for (int i = ButaiList.Count() - 1; i >= 0; --i) ButaiList[i]->ExecuteMove();
  if (GameState.ColdWaveTurns > 0) --GameState.ColdWaveTurns;
}

void TSLGState::EnforceCapacities() {
  ForLandAreas(*this, [&](TArea& a) {
    a.UpdateSummary();
    TInst* main = a.Slots[0];
    if (!main) return;
    int32_t air = 0, sea = 0;
    WalkTroopsFromLast(main->Butai, [&](TButai* b) {
      if (b->Domain() == kDomainAir && b->Class() != kClassCarriedPlane) {
        if (air < a.AirCapacity) {
          ++air;
          return;
        }
        DebugLog(u8"空港定員オーバーで削除＠"_sj + std::string(a.Name()));
        b->Delete();
      } else if (b->Domain() == kDomainSea) {
        if (sea < a.PortCapacity) {
          ++sea;
          return;
        }
        // out into the area's sea zone; an area with no sea zone keeps the ship
        TArea* zone = AreaByName(a.Row->LastLink());
        if (!zone || !a.IsConnected(zone) || !zone->Slots[0]) return;
        DebugLog(u8"港定員オーバーで海に出す＠"_sj + std::string(a.Name()));
        b->SetInst(zone->Slots[0]);
        if (b->Plane) b->Plane->FollowCarrier(b->Inst);
      }
    });
  });
}
