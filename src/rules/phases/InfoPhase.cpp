/*
 * Opens a turn: pays income, advances construction, troop production, refits and arms development
 * for every camp, then sets the cold wave. Results for the player's camp leave in two ways, as
 * seven numbers added to MessageList in a fixed order and as sentences in TurnMessages. The order
 * of the steps matters, since installation jobs are released only after the troops and
 * developments they wait for have advanced, and the report is shown last.
 */
#include "framework/DebugLog.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"

// The turn's opening: nothing here allocates per area, only per report line or
// per completion.

namespace {
void AddReportLine(int32_t n) { MessageList.Add(Format("%6d", {static_cast<int64_t>(n)})); }

bool LiveSlot(const TArea& area, int k) { return area.SlotUsed(k) && area.Slots[k]->Info.HP > 0; }
// A port slot that a sea zone shares with its coast; the coast's own slot stands for it.
bool OwnSlot(const TArea& area, int k) { return area.SlotUsed(k) && !area.LinkedPort[k]; }
}  // namespace

void TSLGState::InfoPhase() {
  MessageList.Clear();
  TurnMessages.Clear();
  CentreOnCapital(true);
  // The stocks are copied before income, so the first three report lines give the real change in
  // stock rather than a sum of yields. Without a player camp they are 0.
  CampRow* player = PlayerCamp ? PlayerCamp->Row : nullptr;
  const int32_t money = player ? player->Money : 0;
  const int32_t indus = player ? player->Indus : 0;
  const int32_t devel = player ? player->Devel : 0;

  // income: a shared port pays its coast's owner and the sea zone's owner alike
  for (int i = 0; i < AreaCount; ++i) {
    const TArea* area = AreaAt(i);
    if (!area || !area->Owner) continue;
    CampRow& owner = *area->Owner->Row;
    for (int k = 0; k < kSlotCount; ++k) {
      if (!LiveSlot(*area, k)) continue;
      const InstRow& info = area->Slots[k]->Info;
      owner.Money = AddWithin(owner.Money, info.MoneyYield, kStockInPlay);
      owner.Indus = AddWithin(owner.Indus, info.IndusYield, kStockInPlay);
      owner.Devel = AddWithin(owner.Devel, info.DevelYield, kStockInPlay);
    }
  }
  AddReportLine(player ? player->Money - money : 0);
  AddReportLine(player ? player->Devel - devel : 0);
  AddReportLine(player ? player->Indus - indus : 0);
  DebugLog(u8"Info:収入計算"_sj);

  int built = 0;
  for (int i = 0; i < AreaCount; ++i) {
    TArea* area = AreaAt(i);
    if (!area) continue;
    for (int k = 0; k < kSlotCount; ++k) {
      // Skipping the sea zone's side of a shared port keeps its construction from advancing twice
      // in one turn.
      if (!OwnSlot(*area, k) || !LiveSlot(*area, k)) continue;
      TInst* inst = area->Slots[k];
      // AdvanceBuild must stay first in this test: it moves construction on for every camp, and
      // the later conditions only decide whether the player hears of it.
      if (!inst->AdvanceBuild() || !PlayerCamp || area->Owner != PlayerCamp) continue;
      TurnMessages.Add(std::string(area->Name()) + u8"に"_sj + std::string(inst->TypeName()) + u8"が完成しました"_sj);
      ++built;
    }
  }
  AddReportLine(built);

  AddReportLine(AdvanceTroops());
  // The mark exempts a scripted move from being called off in the faction phase, and it lasts
  // until this reset.
  for (TButai* b : ButaiList) b->Rec.ScriptOrdered = -1;
  AddReportLine(AdvanceDevelopments());
  EndFinishedJobs();
  AddReportLine(CountContestedAreas());
  AdvanceColdWave();

  ShowInfoReport();
  DebugLog(u8"Info:エンド"_sj);
}

// Counts down production and refits for all camps and returns how many of the player's troops
// finished. A refit stands still, its count untouched, while its installation is destroyed or the
// area's main installation already holds 255 troops.
int TSLGState::AdvanceTroops() {
  int done = 0;
  for (int n = 0; n < ButaiList.Count(); ++n) {
    TButai* b = ButaiList[n];
    // a carried plane troop is finished with its carrier and stays beside it
    if (b->Class() == kClassCarriedPlane && b->Carrier) continue;
    if (b->Rec.Status == kStatusRefit) {
      bool laid = b->Inst && b->Inst->Info.HP > 0;
      bool room = b->Area && b->Area->Slots[0] && b->Area->Slots[0]->Butai.Count() < 255;
      if (!laid || !room) continue;
    } else if (b->Rec.Status != kStatusProducing) {
      continue;
    }
    // A count of 2 drops to 1 and waits; a count of 1 drops to 0 and finishes this turn.
    if (--b->Rec.TurnsLeft > 0) continue;
    int target = b->Rec.RefitTarget;
    if (b->Rec.Status == kStatusRefit && target >= 0 && target < ArmsCount) {
      b->Arms = &ArmsData[target];
      b->Rec.ArmsIndex = target;
    }
    // Finished troops gather in the area's main installation, and a carrier brings its plane troop
    // along.
    if (b->Rec.SlotIndex != 0 && b->Area && b->Area->Slots[0]) {
      b->SetInst(b->Area->Slots[0]);
      if (b->Plane) b->Plane->FollowCarrier(b->Inst);
    }
    b->Rec.Status = kStatusIdle;
    b->Rec.TurnsLeft = 0;
    // The loop skipped the plane troop, so its status is released here with the carrier's.
    if (b->Class() == kClassCarrier && b->Plane) b->Plane->Rec.Status = kStatusIdle;
    if (PlayerCamp && b->Camp == PlayerCamp) ++done;
  }
  return done;
}

int TSLGState::AdvanceDevelopments() {
  const std::string& sherman = u8"M4A1_ｼｬｰﾏﾝ中戦車"_sj;
  int done = 0;
  for (int a = 0; a < ArmsCount; ++a) {
    ArmsRow& row = ArmsData[a];
    if (row.DevState != kDevRunning) continue;
    // a destroyed laboratory holds its development (the move phase cancels it)
    const TArea* lab = AreaAt(row.LabArea);
    const TInst* inst = lab && row.LabSlot >= 0 && row.LabSlot < kSlotCount ? lab->Slots[row.LabSlot] : nullptr;
    if (!inst || inst->Info.HP <= 0) continue;
    if (--row.DevTurnsLeft >= 1) continue;
    // Finishing this arms also finishes a second row, which is neither counted nor announced here.
    if (row.Name == sherman) {
      int twin = ArmsIndexByName(u8"シャーマンMk.2"_sj);
      if (twin >= 0) ArmsData[twin].DevState = kDevDone;
    }
    row.DevState = kDevDone;
    row.DevTurnsLeft = 0;
    if (PlayerCamp && row.CampName == PlayerCamp->Name()) {
      TurnMessages.Add(UnescapeCsvText(row.ShortName.View()) + u8"の開発が完了しました"_sj);
      ++done;
    }
  }
  return done;
}

// Frees installations for new work. A production job ends once no troop is left in the
// installation; a development job carries its arms row in the number, so kJobDevelop + 12 ends
// when row 12 is done.
void TSLGState::EndFinishedJobs() {
  for (int i = 0; i < AreaCount; ++i) {
    TArea* area = AreaAt(i);
    if (!area) continue;
    for (int k = 0; k < kSlotCount; ++k) {
      if (!area->SlotUsed(k)) continue;
      InstRow& info = area->Slots[k]->Info;
      if (info.Job & kJobProduce) {
        if (area->Slots[k]->Butai.Empty()) info.Job = 0;
      } else if (info.Job >= kJobDevelop) {
        int arms = info.Job - kJobDevelop;
        if (arms < ArmsCount && ArmsData[arms].DevState == kDevDone) info.Job = 0;
      }
    }
  }
}

// Counts areas, not troops: two hostile troops in one player area add 1, and player troops in two
// installations of one enemy area also add 1, giving 2. In the player's own areas only the main
// installation is looked at.
int TSLGState::CountContestedAreas() {
  int invaded = 0, attacked = 0;
  for (int i = 0; i < AreaCount && PlayerCamp; ++i) {
    const TArea* area = AreaAt(i);
    if (!area || !area->Owner || !area->Owner->IsMajor()) continue;
    if (area->Owner == PlayerCamp) {
      if (!OwnSlot(*area, 0)) continue;
      const TButaiList& troops = area->Slots[0]->Butai;
      if (std::any_of(troops.begin(), troops.end(), [&](const TButai* b) { return IsAtWar(b->Camp, PlayerCamp); }))
        ++attacked;
    } else if (IsAtWar(area->Owner, PlayerCamp)) {
      for (int k = 0; k < kSlotCount; ++k) {
        if (!OwnSlot(*area, k)) continue;
        const TButaiList& troops = area->Slots[k]->Butai;
        if (std::any_of(troops.begin(), troops.end(), [](const TButai* b) { return b->Camp == PlayerCamp; })) {
          ++invaded;
          break;
        }
      }
    }
  }
  DebugLog("C1:" + IntToStr(invaded) + " C2:" + IntToStr(attacked));
  return invaded + attacked;
}

void TSLGState::AdvanceColdWave() {
  // The turn number repeats in a cycle of 24, with cold waves possible from 5 to 12: turn 29 gives
  // 5 and may start one, turn 37 gives 13 and ends it.
  const int32_t month = GameVars[gv::kTurn] % 24;
  int32_t& w = GameState.ColdWaveTurns;
  // The roll is made only while no wave is running, so one under way is not cut short by chance.
  if (w < 1 && Random(3) == 0) {
    w = 0;
  } else if (month <= 4) {
    w = 0;
  } else if (month < 13) {
    if (w < 1) w = Random(2) + 1;
    TurnMessages.Add(u8"寒波のため作戦行動に影響が出ています"_sj);
  } else {
    w = 0;
  }
}
