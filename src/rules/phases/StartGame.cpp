/*
 * Turns the loaded table rows into the running strategy game and takes it down again. StartGame
 * frees the old objects, loads the rows, makes the camps, then the areas with their installations,
 * and stations the troops last. The order matters: an area looks up its owner among the camps, and
 * a troop its area, slot and camp. InstList and ButaiList hold the installations and troops as raw
 * pointers that FreeObjects deletes; the areas' slots only point at them.
 */
#include "framework/DebugLog.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Tick.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"

void TSLGState::ResetGameVars() {
  if (!LoadedFromSave) ResetRecordsForNewGame();
}

bool TSLGState::StartGame() {
  uint32_t start = GetTickCount();
  PlayBGM(2);
  FreeObjects();
  // A failed load returns with the old game already freed and no new objects built.
  if (!LoadGameData()) return false;
  BuildObjects();
  LinkButai();
  // 101 is phase::kBeforeFirstTurn; for a saved game PhaseState is not touched here.
  if (!LoadedFromSave) PhaseState = 101;
  DebugLog("time[Start] :" + IntToStr(GetTickCount() - start));
  return true;
}

void TSLGState::FindFixedCamps() {
  // Looked up by name, so the camps must exist; RowOwner falls back on UnaffiliatedCamp and needs
  // this to have run.
  IndependentCamp = CampByName(kIndependentName());
  UnaffiliatedCamp = CampByName(kUnaffiliatedName());
}

namespace {
// The owner named by the row, else the unaffiliated camp (the loader has logged it).
TCamp* RowOwner(const TSLGState& s, const AreaRow& row) {
  TCamp* camp = s.CampByName(row.OwnerName.View());
  return camp ? camp : UnaffiliatedCamp;
}
}  // namespace

void TSLGState::BuildObjects() {
  for (int i = 0; i < CampCount; ++i)
    Camps[static_cast<std::size_t>(i)] = std::make_unique<TCamp>(this, i, &CampData[i]);
  FindFixedCamps();
  for (int i = 0; i < AreaCount; ++i) {
    auto& area = Areas[static_cast<std::size_t>(i)];
    area = std::make_unique<TArea>(this, i, &AreaData[i]);
    area->SetCamp(RowOwner(*this, AreaData[i]));
    AreaData[i].Reserved1016 = -1;
    for (int k = 0; k < kSlotCount; ++k) {
      // The loaded text is "type:name", or one word that serves as both. "Port:Dover" gives the
      // type Port and leaves only "Dover" in the row, so a second build needs freshly loaded rows.
      std::string text = AreaData[i].SlotText[k].Str();
      bool named = text.find(':') != std::string::npos;
      std::string type = named ? StrBefore(":", text) : text;
      std::string name = named ? StrAfter(":", text) : text;
      AreaData[i].SlotText[k].Assign(name);
      int t = InstTypeIndexByName(type);
      if (t < 0) continue;
      auto* inst = new TInst(this);
      // The list runs area by area and slot by slot. Saved games hold the installations in this
      // order, and ApplySavedGame gives them back by position alone.
      inst->ListIndex = InstList.Add(inst);
      inst->SetArea(area.get());
      inst->AreaIndex = i;
      inst->SlotIndex = k;
      area->Slots[k] = inst;
      if (!LoadedFromSave) {
        inst->Info = InstData[t];
        inst->Info.InstName.Assign(name);
        inst->Info.OwnerName = AreaData[i].OwnerName;
        inst->Info.BuildTurnsLeft = 0;
      }
      inst->Info.AreaIndex = i;
      inst->Info.SlotIndex = k;
    }
  }
  LinkPorts();
  for (int c = kFirstMajorCamp; c < CampCount; ++c) {
    if (CampData[c].Capital == kNoneName) continue;
    TArea* capital = AreaByName(CampData[c].Capital.View());
    if (!capital || !capital->Slots[0]) continue;
    InstRow& info = capital->Slots[0]->Info;
    // Added to the yield already in Info, while the capacity, domain and flags below replace what
    // was there.
    info.IndusYield += 10;
    info.Capacity = 1;
    info.DomainBits = 1;
    info.Flags = kInstCapital;
  }
}

// Puts a land area's first linked port also into the sea zone that its last link names. All areas
// must have their slots by now, since the zone may stand at any index.
void TSLGState::LinkPorts() {
  for (int i = 0; i < AreaCount; ++i) {
    TArea* land = Areas[static_cast<std::size_t>(i)].get();
    if (land->Row->LinkCount == 0 || land->Name() == kAmericaName()) continue;
    TArea* sea = AreaByName(land->Row->LastLink());
    if (!sea || !sea->IsSea()) continue;
    int p = -1;
    for (int k = 1; k < kSlotCount && p < 0; ++k)
      if (land->Slots[k] && land->Slots[k]->Info.Flags == kInstLinkedPort) p = k;
    if (p < 0) continue;
    int j = -1;
    for (int k = 1; k < kSlotCount && j < 0; ++k)
      if (sea->SlotType(k) == kNoInstType) j = k;
    if (j < 0) {
      // the zone's own sea in slot 0 stays
      DebugLog("Err:Port Slot Full @ LinkPorts " + std::string(sea->Name()) + " <- " + std::string(land->Name()));
      continue;
    }
    // Both areas now point at the same installation, whose AreaIndex and SlotIndex still name the
    // land side; LinkedPort marks the borrowed slot.
    sea->Slots[j] = land->Slots[p];
    sea->LinkedPort[j] = 1;
  }
}

namespace {
// Puts an installation's troops back in the order a saved game gives them
// (the order of arrival, not that of the troop list, and what battles and the
// computer's planning go by). A list whose places do not fit (a new game, an
// older file) keeps the order of the troop list.
void RestoreStationOrder(TButaiList& list) {
  // Troops A, B, C with places 2, 3, 1 become C, A, B. As n distinct places from 1 to n leave no
  // gap, no null can get into the list.
  const std::size_t n = list.Items.size();
  std::vector<TButai*> placed(n, nullptr);
  bool fits = true;
  for (TButai* b : list) {
    const int32_t at = b->Rec.StationOrder;
    if (at < 1 || static_cast<std::size_t>(at) > n || placed[static_cast<std::size_t>(at - 1)]) {
      fits = false;
      break;
    }
    placed[static_cast<std::size_t>(at - 1)] = b;
  }
  if (fits) list.Items.swap(placed);
}
}  // namespace

void TSLGState::LinkButai() {
  for (TButai* b : ButaiList) {
    // a plane troop made in the game or restored keeps to its carrier
    if (b->Class() == kClassCarriedPlane && b->Carrier && b->Rec.AreaName.View().empty()) {
      if (b->Carrier->Inst) b->FollowCarrier(b->Carrier->Inst);
    } else {
      if (b->Rec.AreaName != kExitArea) {
        TArea* area = AreaByName(b->Rec.AreaName.View());
        b->SetArea(area);
        if (area && area->IsSea() && b->Domain() != kDomainSea && b->Class() != kClassCarriedPlane)
          b->ToTransport(false);
      }
      if (b->Rec.SlotIndex != -1) {
        int slot = b->Rec.SlotIndex;
        // A missing area or a slot out of range leaves the troop without an installation.
        b->SetInst(b->Area && slot >= 0 && slot < kSlotCount ? b->Area->Slots[slot] : nullptr);
      }
    }
    if (b->Rec.CampName != kUnaffiliatedName()) b->SetCamp(CampByName(b->Rec.CampName.View()));
  }
  // Waits until every troop is stationed, because the places are checked against the full length
  // of each list. They are then zeroed; CaptureSavedGame works them out afresh.
  for (TInst* inst : InstList) RestoreStationOrder(inst->Butai);
  for (TButai* b : ButaiList) b->Rec.StationOrder = 0;
}

// Keeps the existing objects, points them at their rows again and makes only the camps and areas
// that are missing.
void TSLGState::RelinkObjects() {
  for (int i = 0; i < CampCount; ++i) {
    auto& camp = Camps[static_cast<std::size_t>(i)];
    if (!camp) camp = std::make_unique<TCamp>(this, i, &CampData[i]);
    camp->Mode = this;
    camp->Row = &CampData[i];
    camp->Index = i;
  }
  FindFixedCamps();
  for (int i = 0; i < AreaCount; ++i) {
    auto& area = Areas[static_cast<std::size_t>(i)];
    if (!area) area = std::make_unique<TArea>(this, i, &AreaData[i]);
    area->Row = &AreaData[i];
    area->SetCamp(RowOwner(*this, AreaData[i]));
    area->Index = i;
    AreaData[i].Reserved1016 = -1;
    for (int k = 0; k < kSlotCount; ++k) {
      // A port is listed under its land area, so it drops out of the sea zone here and LinkPorts
      // has to lend it again.
      area->Slots[k] = InstList.FindByAreaSlot(i, k);
      area->LinkedPort[k] = 0;
    }
  }
  LinkPorts();
}

namespace {
void ClearInstStrings(InstRow& r) {
  r.TypeName.Clear();
  r.BaseType.Clear();
  r.TypeText13.Clear();
  r.Description.Clear();
  for (auto& u : r.Upgrade) u.Clear();
}
}  // namespace

void TSLGState::FreeObjects() {
  CombatList.clear();
  SelArea = nullptr;
  SelInst = nullptr;
  DetailObject = nullptr;
  for (auto& camp : Camps) {
    if (camp.get() == PlayerCamp) PlayerCamp = nullptr;
    if (camp.get() == IndependentCamp) IndependentCamp = nullptr;
    if (camp.get() == UnaffiliatedCamp) UnaffiliatedCamp = nullptr;
    camp.reset();
  }
  for (TButai* b : ButaiList) delete b;
  ButaiList.Clear();
  for (auto& area : Areas) area.reset();
  for (CampRow& r : CampData) {
    r.Name.Clear();
    r.Capital.Clear();
    for (auto& p : r.Product) p.Clear();
  }
  for (AreaRow& r : AreaData) {
    r.Name.Clear();
    r.OwnerName.Clear();
    for (auto& s : r.SlotText) s.Clear();
    for (auto& l : r.LinkName) l.Clear();
  }
  for (InstRow& r : InstData) ClearInstStrings(r);
  for (ArmsRow& r : ArmsData) {
    r.Name.Clear();
    r.CampName.Clear();
    r.PictureKey.Clear();
    r.Prerequisite.Clear();
    for (auto& t : r.RefitTarget) t.Clear();
  }
  // Deleting through the list, not through the areas' slots, frees a port shared with a sea zone
  // only once.
  for (TInst* inst : InstList) {
    ClearInstStrings(inst->Info);
    delete inst;
  }
  InstList.Clear();
}

// Camp 3 gives 0x10000 and camp 5 gives 0x10002. Camp 0 gives -3, which the mask turns into 0xFD,
// so the sum is 0x100FD and not 0xFFFD.
void TSLGState::ShowInfoReport() {
  MessageList.Add(std::string());
  int campIndex = PlayerCamp ? PlayerCamp->Index : kFirstMajorCamp;
  // the tag is the camp index less 3 in one byte, so that in auto play (camp 0)
  // the sub-code still reads 0x1000
  OpenInfoReport(0x10000 + ((campIndex - kFirstMajorCamp) & 0xFF), 0x1000);
}
