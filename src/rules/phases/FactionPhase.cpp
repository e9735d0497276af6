// The faction phase: the moves reserved in the command phase become engagements,
// the computer camps call off the attacks they cannot win, and the engagement
// flow takes the rest one by one.
#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

namespace {
// Engagements run air first, then sea, then land.
int32_t DomainOrder(int32_t domain) {
  switch (domain) {
    case kDomainAir: return 0;
    case kDomainSea: return 1;
    default: return 2;
  }
}

// The installation a troop's reserved move aims at; a slot out of range aims at
// the main installation, as the move itself does.
TInst* ReservedInst(const TSLGState& s, const TButai* b) {
  const TArea* a = s.AreaAt(b->Rec.MoveArea);
  if (!a) return nullptr;
  int k = b->Rec.MoveSlot >= 0 && b->Rec.MoveSlot < kSlotCount ? b->Rec.MoveSlot : 0;
  return a->Slots[k];
}

std::string CampNameOf(const TButai* b) { return b->Rec.CampName.Str(); }
std::string ShortNameOf(const TButai* b) { return b->Arms->ShortName.Str(); }
}  // namespace

bool TSLGState::PrepareEngagements() {
  DebugLog("FactionPhase");
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i)) {
      a->CapturingCamp = -1;
      a->UpdateSummary();
    }
  GiveAutomaticOrders();
  TButaiList candidates;
  CollectAttackers(candidates);
  CombatList.clear();
  GroupEngagements(candidates);
  CallOffHopelessAttacks();
  DebugLog(u8"Faction数 "_sj + IntToStr(static_cast<int32_t>(CombatList.size())));
  RecordHostility();
  // keys tie within a domain; a stable sort keeps the grouping order there
  std::stable_sort(CombatList.begin(), CombatList.end(),
                   [](const auto& a, const auto& b) { return CompareCombatOrder(a.get(), b.get()) < 0; });
  return !CombatList.empty();
}

void TSLGState::GiveAutomaticOrders() {
  for (TButai* b : ButaiList) {
    TArea* a = b->Area;
    if (!a || !a->Owner || b->Rec.MoveArea != -1) continue;
    if (!IsAllied(b->Camp, a->Owner)) {
      // left standing in a foreign area: it attacks there, at the lowest-numbered
      // living installation (the sea itself in a sea zone)
      b->Rec.MoveArea = a->Index;
      b->Rec.MoveSlot = 0;
      for (int k = kSlotCount - 1; k >= 0; --k) {
        std::string_view type = a->SlotType(k);
        if (type != kNoInstType && type != kVacantType() && !a->IsSea() && a->Slots[k]->Info.HP != 0)
          b->Rec.MoveSlot = k;
      }
    } else if (b->Domain() == kDomainAir && b->Rec.Strength != 0 && b->Rec.Status == kStatusIdle &&
               b->Camp != PlayerCamp) {
      DebugLog(u8"エリア哨戒"_sj + ShortNameOf(b) + std::string(a->Name()));
      b->Rec.MoveArea = a->Index;
      b->Rec.MoveSlot = 0;
    }
  }
}

void TSLGState::CollectAttackers(TButaiList& candidates) {
  for (TButai* b : ButaiList) {
    TArea* a = AreaAt(b->Rec.MoveArea);
    TInst* inst = ReservedInst(*this, b);
    if (!a || !inst) continue;
    const bool slot0 = b->Rec.MoveSlot < 1 || b->Rec.MoveSlot >= kSlotCount;
    const bool planeWithCarrier =
        b->Class() == kClassCarriedPlane && b->Carrier && b->Carrier->Rec.MoveArea == b->Rec.MoveArea;
    const struct {
      bool holds;
      const char* why;
    } reasons[] = {
        {GetRelation(b->Camp, a->Owner) == 0 && (inst->Info.HP != 0 || slot0), "enemy ground"},
        {inst->HasEnemyOf(b->Camp), "hostile troops"},
        {a->Owner && !a->Owner->IsMajor() && !a->IsSea(), "unaffiliated area"},
        {a->IsSea() && !planeWithCarrier, "the sea"},
        {a == b->Area && b->Domain() == kDomainAir, "patrol"},
    };
    bool attacks = false;
    for (const auto& r : reasons) {
      if (!r.holds) continue;
      DebugLog(CampNameOf(b) + ShortNameOf(b) + ":" + r.why);
      attacks = true;
    }
    if (!attacks) continue;
    DebugLog(b->Rec.Name.Str() + "->" + std::string(a->Name()) + " " + std::string(inst->TypeName()));
    if (b->Domain() == kDomainLand && a->IsSea()) b->ToTransport(true);
    candidates.Add(b);
  }
}

void TSLGState::GroupEngagements(TButaiList& candidates) {
  while (!candidates.Empty()) {
    TButai* first = candidates[0];
    TCamp* camp = first->Camp;
    auto e = std::make_unique<TCombatInfo>();
    e->Computer = camp == PlayerCamp ? 0 : 1;
    e->DefInst = ReservedInst(*this, first);
    e->TargetArea = e->DefInst ? e->DefInst->Area : nullptr;
    e->AttackDomain = first->Domain();
    e->OrderKey = Random(256) * 256 + DomainOrder(e->AttackDomain) * 65536;
    for (int i = candidates.Count() - 1; i >= 0; --i) {
      TButai* b = candidates[i];
      if (b->Camp != camp || ReservedInst(*this, b) != e->DefInst || b->Domain() != e->AttackDomain) continue;
      b->Selected = 1;
      e->SankaButai.Add(b);
      b->Rec.MoveSlot = 0;  // the target area stays
      candidates.Delete(i);
    }
    e->AttackCamp = e->SankaButai[0]->Camp;
    DebugLog(CampNameOf(e->SankaButai[0]) + "->" +
             std::string(e->TargetArea ? e->TargetArea->Name() : std::string_view()) + " " +
             IntToStr(e->AttackDomain));
    CombatList.push_back(std::move(e));
  }
}

void TSLGState::CallOffHopelessAttacks() {
  for (std::size_t i = CombatList.size(); i-- > 0;) {
    TCombatInfo& e = *CombatList[i];
    const int32_t n = e.SankaButai.Count();
    if (n == 0) continue;
    const TButai* t = e.SankaButai[0];
    const TArea* target = AreaAt(t->Rec.MoveArea);
    const TCamp* camp = e.AttackCamp;
    // only a computer camp's own plan from a safe area against a camp at war;
    // a script's order and the player's attacks stand
    if (!t->Area || !target || IsAtWar(t->Camp, t->Area->Owner) || target == t->Area ||
        !IsAtWar(t->Camp, target->Owner) || t->Rec.ScriptOrdered != -1 || t->Camp == PlayerCamp)
      continue;
    const std::string* why = nullptr;
    int32_t ours = 0, theirs = 0;
    switch (e.AttackDomain) {
      case kDomainLand:
        ours = e.SumAttackWeighted(1);
        theirs = target->EnemyAntiLand(camp);
        if (ours < theirs) why = &u8":陸戦、相手エリアよりも直接打撃力が弱い"_sj;
        break;
      case kDomainSea:
        ours = e.SumAttackWeighted(3);
        theirs = target->EnemyNavalPower(camp, 7);
        if (theirs > ours) {
          if (n > 3 && theirs < 10)
            DebugLog(CampNameOf(t) + u8"でも突入"_sj);
          else
            why = &u8":海戦、相手エリアよりも海上戦力が弱い"_sj;
        }
        break;
      case kDomainAir:
        ours = e.SumAttackWeighted(0);
        theirs = target->EnemyAirDefence(camp);
        if (e.SumAttack(1) / n < 20 && e.SumAttack(2) / n < 20)
          why = &u8":対地耐施設攻撃が弱い"_sj;
        else if (ours < theirs)
          why = &u8":空戦能力で負けている"_sj;
        break;
      default: break;
    }
    if (!why) {
      DebugLog(CampNameOf(t) + std::string(target->Name()) + IntToStr(ours) + "<" + IntToStr(n) + "/" +
               IntToStr(theirs));
      continue;
    }
    DebugLog(CampNameOf(t) + std::string(target->Name()) + *why);
    // the troops stay; their selected flags wait for the next turn start
    for (TButai* b : e.SankaButai) {
      b->Rec.MoveArea = -1;
      b->Rec.MoveSlot = -1;
    }
    CombatList.erase(CombatList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TSLGState::RecordHostility() {
  for (const auto& e : CombatList) {
    const TCamp* a = e->AttackCamp;
    const TCamp* o = e->TargetArea ? e->TargetArea->Owner : nullptr;
    if (!a || !o || !IsAtWar(a, o)) continue;
    // at war means two major camps, so the bit number is never negative; camps
    // from 35 on share the bits of the camps 32 below them
    int32_t& record = GameVars[gv::kHostility + o->Index];
    const int32_t old = record;
    record = static_cast<int32_t>(static_cast<uint32_t>(record) | (1u << ((a->Index - kFirstMajorCamp) % 32)));
    DebugLog("Hostility " + std::string(a->Name()) + "->" + std::string(o->Name()) + " " + IntToStr(old) + "->" +
             IntToStr(record));
  }
}
