// The computer camps' economy, once a turn after the player's preparation:
// garrisons and emergency production, developments, refills, constructions,
// production where an area needs troops, and refits.
#include <algorithm>
#include <limits>

#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/LogLine.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"

namespace {
// Camps 0 to 2 and the player's camp do not plan.
bool Plans(const TCamp* camp) { return camp && camp->IsMajor() && camp != PlayerCamp; }

bool IsCapital(const TArea* area, const TCamp* camp) { return area->Name() == camp->Row->Capital.View(); }

// A price equal to the remaining funds is still covered. ComProduce does not test the funds
// itself, so its callers must ask here first.
bool Covers(const CampRow& row, const ArmsRow& arms) {
  return arms.PriceMoney <= row.Money && arms.PriceIndus <= row.Indus;
}
}  // namespace

// Starts production of one troop and charges the area's owner. The caller must already have
// checked that the area has an owner, that the funds suffice and that the installation has room.
void TSLGState::ComProduce(TArea* area, TInst* inst, int armsIndex, bool withPlane) {
  TButai* b = NewButai(inst, armsIndex);
  // The funds are touched only after the troop exists, so a failed creation costs nothing.
  if (!b) return;
  const ArmsRow& arms = ArmsData[armsIndex];
  CampRow& row = *area->Owner->Row;
  row.Money -= arms.PriceMoney;
  row.Indus -= arms.PriceIndus;
  b->Rec.TurnsLeft = arms.ProdTurns;
  b->Rec.Status = kStatusProducing;
  // The carried plane comes with the carrier; its own price is not charged here.
  if (withPlane && arms.Class == kClassCarrier) NewCarriedButai(b, ArmsIndexByName(arms.PlaneArms.View()));
}

// Makes two independent checks per area: a capital without infantry gets some, then a camp with
// enemies in any of its areas gets an emergency troop. Areas of one camp draw on the same funds,
// so the shuffled order decides which is served first.
void TSLGState::PlanGarrisons() {
  for (int n = 0; n < AreaCount; ++n) {
    TArea* area = AreaAt(ShuffledAreas[n]);
    if (!area || !Plans(area->Owner) || area->HasEnemyOf(area->Owner)) continue;
    TCamp* owner = area->Owner;
    CampRow& row = *owner->Row;
    TInst* main = area->SlotUsed(0) ? area->Slots[0] : nullptr;
    // The CountProducing test keeps a second garrison from being ordered while anything is still
    // in production in the main slot.
    if (main && IsCapital(area, owner) && area->CountButaiOfClass(owner, kClassInfantry) == 0 &&
        main->CountProducing() == 0) {
      for (const TName32& name : row.Product) {
        // Blank and none entries become -1 and are skipped. The first developed, affordable
        // infantry in the product list is taken, so the list's order is the preference.
        int i = name.View().empty() || name.View() == kNoneName ? -1 : ArmsIndexByName(name.View());
        if (i < 0 || ArmsData[i].DevState != kDevDone || ArmsData[i].Class != kClassInfantry ||
            !Covers(row, ArmsData[i]))
          continue;
        ComProduce(area, main, i, false);
        DebugLog(u8"守備隊生産"_sj);
        break;
      }
    }
    // Contested belongs to the camp, not the area. This area is itself free of enemies, as tested
    // above, and produces for the areas that are not.
    if (!owner->Contested) continue;
    int arms = ChooseBestArms(owner, area->ProductionDomains());
    if (arms < 0 || GuardCancels(owner, arms) || !Covers(row, ArmsData[arms])) continue;
    int slot = area->FindSlotForDomain(arms);
    TInst* inst = slot >= 0 ? area->Slots[slot] : nullptr;
    if (!inst || inst->CountProducing() >= inst->Info.Capacity || inst->Info.HP <= 0) continue;
    ComProduce(area, inst, arms, true);
    // The emergency is met by this one troop, so the flag no longer makes the camp's areas needy
    // in PlanAreaEconomy.
    row.Emergency = 0;
    LogLine(u8"緊急生産："_sj, owner->Name(), " ", area->Name(), " ", ArmsData[arms].ShortName.View());
  }
}

// Gives each camp in relation 1 with a leader the group's total power minus the total threat to
// its areas. With power 900 and threat 1200 the balance is -300, and a negative balance makes
// every area of such a camp needy in PlanAreaEconomy.
void TSLGState::BalanceAllies() {
  for (int c = 0; c < CampCount; ++c)
    if (TCamp* camp = Camps[static_cast<std::size_t>(c)].get()) camp->AllyBal = 0;
  for (int c = kFirstMajorCamp; c <= 5 && c < CampCount; ++c) {
    const TCamp* leader = Camps[static_cast<std::size_t>(c)].get();
    if (!leader) continue;
    int64_t power = 0, threat = 0;
    for (int j = kFirstMajorCamp; j < CampCount; ++j)
      if (const TCamp* camp = Camps[static_cast<std::size_t>(j)].get(); camp && GetRelation(leader, camp) == 1)
        power += camp->AllPower;
    for (int i = 0; i < AreaCount; ++i)
      if (const TArea* a = AreaAt(i); a && a->Owner && GetRelation(leader, a->Owner) == 1) threat += a->MaxThr;
    // The sums are kept in 64 bits and limited only here, so that adding many camps cannot
    // overflow the 32-bit balance.
    const auto balance = static_cast<int32_t>(std::clamp<int64_t>(power - threat, INT32_MIN, INT32_MAX));
    for (int j = kFirstMajorCamp; j < CampCount; ++j) {
      TCamp* camp = Camps[static_cast<std::size_t>(j)].get();
      if (!camp || GetRelation(leader, camp) != 1) continue;
      // A camp in relation 1 with several leaders keeps the balance of the last one.
      camp->AllyBal = balance;
      LogLine(u8"AllyBal："_sj, camp->Name(), balance);
    }
  }
}

void TSLGState::StartDevelopments() {
  for (int c = kFirstMajorCamp; c < CampCount; ++c) {
    TCamp* camp = Camps[static_cast<std::size_t>(c)].get();
    if (!Plans(camp)) continue;
    CampRow& row = *camp->Row;
    // a target chosen before this turn's spending may no longer be affordable:
    // it is chosen again, and a fresh choice always is
    auto affordable = [&] {
      const ArmsRow& a = ArmsData[camp->DevTarget];
      return a.PriceMoney <= row.Money && a.DevCost <= row.Devel;
    };
    // The walk ends as soon as no target is left. Areas with enemies inside start no development.
    for (int n = 0; n < AreaCount && camp->DevTarget != -1; ++n) {
      TArea* area = AreaAt(ShuffledAreas[n]);
      if (!area || area->Owner != camp || area->HasEnemyOf(camp)) continue;
      for (int k = 0; k < kSlotCount; ++k) {
        if (!area->SlotUsed(k) || area->Slots[k]->Info.Category != kInstCategoryLab) continue;
        // One lab may start several developments in a turn, for as long as targets can be paid.
        // The break below leaves only this loop, so the camp's next lab tries again.
        while (camp->DevTarget != -1) {
          // A new choice is made only when the present target cannot be paid. A result of 0 stops
          // the test before affordable() would use DevTarget as an index again.
          if (!affordable() && (ChooseDevelopment(camp) == 0 || !affordable())) break;
          ArmsRow& a = ArmsData[camp->DevTarget];
          row.Money -= a.PriceMoney;
          row.Devel -= a.DevCost;
          a.DevState = kDevRunning;
          a.LabArea = area->Index;
          a.LabSlot = k;
          a.DevTurnsLeft = a.DevTurns;
          LogLine(u8"開発："_sj, camp->Name(), " ", area->Name(), " ", a.Name.View());
          ChooseDevelopment(camp);
        }
      }
    }
  }
}

// Handles one area in the order refill, construction, production, refit. The later steps test
// their prices against the funds the earlier ones left, so changing the order changes the camp's
// priorities. The area must have an owner.
void TSLGState::PlanAreaEconomy(TArea* area) {
  TCamp* owner = area->Owner;
  CampRow& row = *owner->Row;
  const bool hostile = area->HasEnemyOf(owner);
  if (area->SlotUsed(0))
    for (TButai* b : area->Slots[0]->Butai)
      if (IsAllied(b->Camp, owner) && b->Camp != PlayerCamp && !area->HasEnemyOf(b->Camp)) b->Replenish();

  const int t = area->ChooseConstruction();
  if (t >= 0 && !hostile) {
    const InstRow& type = InstData[t];
    for (int k = 0; k < kSlotCount; ++k) {
      TInst* inst = area->SlotUsed(k) ? area->Slots[k] : nullptr;
      // a work under way is never started again (and paid twice)
      if (!inst || inst->Info.HP == 0 || inst->Info.BuildTurnsLeft != 0) continue;
      // An installation can only become a type that it lists among its own upgrades, compared by
      // name.
      bool offers = std::any_of(std::begin(inst->Info.Upgrade), std::end(inst->Info.Upgrade),
                                [&](const TName32& u) { return u.View() == type.TypeName.View(); });
      if (!offers || type.BuildMoney > row.Money || type.BuildIndus > row.Indus) continue;
      inst->StartBuild(t);
      LogLine(u8"建設："_sj, owner->Name(), " ", area->Name(), " ", inst->TypeName());
      // One construction per area and call, even when several slots could take it.
      break;
    }
  }

  // A capital holding less than a tenth of the camp's power raises the emergency: with AllPower
  // 5000, a CurPower of 499 does and 500 does not.
  if (IsCapital(area, owner) && owner->AllPower / 10 > area->CurPower) row.Emergency = 1;
  // Compares the camp's power per front with twice the threat here. 6000 over 10 fronts is 600, so
  // a MaxThr of 301 makes the area needy and 300 does not. The zero test guards the division.
  const bool needy = (owner->FrontLine != 0 && owner->AllPower / owner->FrontLine < int64_t{2} * area->MaxThr) ||
                     row.Emergency || owner->AllyBal < 0;
  if (needy) {
    // With MaxThr 400, 3 borders and 700 own power the need is 1200 - 700 = 500; a warring land
    // neighbour with power 250 raises it to 750.
    int64_t need = static_cast<int64_t>(area->MaxThr) * area->BorderCount - area->GetPower(owner->Index);
    for (int16_t k : area->LandLinkArea)
      if (const TArea* n = AreaAt(k); n && n->Owner && IsAtWar(n->Owner, owner)) need += n->GetPower(n->Owner->Index);
    const int32_t mask = area->ProductionDomains();
    LogLine(area->Name(), u8" 必要度："_sj, need, u8" 生産属性:"_sj, mask);
    DebugLog(hostile ? u8"敵あり"_sj : u8"敵なし"_sj);
    // The area cannot produce anything itself, so the flag passes the need on: it belongs to the
    // camp and makes the areas planned after this one needy.
    if (need > 0 && mask == 0) row.Emergency = 1;
    // An area without need of its own still produces when the camp entered the turn with unmet
    // need.
    if (mask != 0 && !hostile && (need > 0 || owner->UnmetNeed > 0)) {
      int arms = ChooseProduction(owner, mask);
      if (arms >= 0 && !GuardCancels(owner, arms)) {
        const ArmsRow& a = ArmsData[arms];
        LogLine(u8"必要兵器"_sj, owner->Name(), " ", area->Name(), " ", a.Name.View());
        // An unaffordable choice gets slot -1 and is dropped; no cheaper arms are looked for.
        int slot = Covers(row, a) ? area->FindSlotForDomain(arms) : -1;
        TInst* inst = slot >= 0 ? area->Slots[slot] : nullptr;
        if (inst && inst->CountProducing() < inst->Info.Capacity) {
          ComProduce(area, inst, arms, true);
          row.Emergency = 0;
          LogLine(u8"生産："_sj, owner->Name(), " ", area->Name(), " ", a.ShortName.View());
        }
      }
    } else if ((mask == 0 || hostile) && need > 0) {
      // it only grows; a total at the limit stays there
      row.UnmetNeedTotal = static_cast<int32_t>(
          std::min<int64_t>(static_cast<int64_t>(row.UnmetNeedTotal) + need, std::numeric_limits<int32_t>::max()));
    }
  }

  if (hostile) return;
  for (int k = 0; k < kSlotCount; ++k) {
    if (!area->SlotUsed(k)) continue;
    for (TButai* b : area->Slots[k]->Butai) {
      // A troop is considered only on a roll of 0, which spreads refits over several turns.
      if (Random(4) != 0) continue;
      // Options are tried from the last to the first, and the first that passes every test is
      // taken.
      for (int option = kRefitCount - 1; option >= 0; --option) {
        int target = ArmsIndexByName(b->Arms->RefitTarget[option].View());
        if (target < 0 || ArmsData[target].DevState != kDevDone || b->Camp != owner || b->Rec.Status != kStatusIdle)
          continue;
        // A refit is tested at half the price difference, truncated: from 201 to 300 gives 99 / 2
        // = 49. A cheaper target gives a negative amount, so it does not fail for lack of positive
        // funds.
        const int32_t money = (ArmsData[target].PriceMoney - b->Arms->PriceMoney) / 2;
        const int32_t indus = (ArmsData[target].PriceIndus - b->Arms->PriceIndus) / 2;
        if (money > row.Money || indus > row.Indus) continue;
        b->Customize(option);
        LogLine(u8"改造："_sj, owner->Name(), " ", area->Name(), " ", b->Name());
        break;
      }
    }
  }
}

// Runs the turn's economy in phases that feed one another: flags and camp totals first, then the
// threat to each area, then the spending. BalanceAllies needs both AllPower and MaxThr, so it
// cannot move ahead of those loops.
void TSLGState::ComProduction() {
  BeginThinking();
  ResolveComLinks();
  ShuffleAreas();
  // Clearing is a pass of its own because camps own several areas; done together with the marking
  // below, a later area would erase what an earlier one had set.
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i); a && a->Owner) a->Owner->Contested = 0;
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i); a && a->Owner) a->Owner->Contested |= a->HasEnemyOf(a->Owner) ? 1 : 0;
  // Released here for the whole turn; ComThink sets the flag again on troops that must not be sent
  // away as surplus.
  for (TButai* b : ButaiList) b->Rec.HoldFlag = 0;
  CountHostileBorders();
  for (int c = 0; c < CampCount; ++c) {
    TCamp* camp = Camps[static_cast<std::size_t>(c)].get();
    if (!camp) continue;
    const CampRow& row = *camp->Row;
    LogLine(camp->Name(), " m:", row.Money, " d:", row.Devel, " i:", row.Indus);
    CampTotalPower(camp);
    ChooseDevelopment(camp);
    // A snapshot for the whole turn: PlanAreaEconomy adds to UnmetNeedTotal, but what it adds
    // counts only from the next snapshot.
    camp->UnmetNeed = row.UnmetNeedTotal;
  }
  for (int i = 0; i < AreaCount; ++i)
    if (TArea* a = AreaAt(i)) a->AssessThreat();
  for (int i = 0; i < AreaCount; ++i)
    if (const TArea* a = AreaAt(i)) LogLine(a->Name(), "Cur ", a->CurPower, " max ", a->MaxThr, " min ", a->MinThr);
  for (int c = 0; c < CampCount; ++c)
    if (const TCamp* camp = Camps[static_cast<std::size_t>(c)].get())
      LogLine(camp->Name(), u8" AL："_sj, camp->AllPower, u8" FL："_sj, camp->FrontLine);
  // Garrisons come first and so have the first claim on the funds, before developments and the
  // area economy.
  PlanGarrisons();
  BalanceAllies();
  StartDevelopments();
  for (int n = 0; n < AreaCount; ++n) {
    TArea* area = AreaAt(ShuffledAreas[n]);
    if (!area || !Plans(area->Owner)) continue;
    PlanAreaEconomy(area);
    ThinkAboutArea(area->Index);
  }
  EndThinking();
}
