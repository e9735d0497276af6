#pragma once
// The strategy objects laid over the table rows: areas, camps, installations,
// troops, and the pending engagements. TSLGState owns all of them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/tables/Tables.h"

class TSLGState;
class TCamp;
class TArea;
class TInst;
class TButai;

class TSLGObj {
 public:
  enum : int32_t { kArea = 1, kButai = 2, kCamp = 3, kInst = 4 };
  explicit TSLGObj(int32_t kind) : Kind(kind) {}
  virtual ~TSLGObj() = default;
  TSLGObj(const TSLGObj&) = delete;
  TSLGObj& operator=(const TSLGObj&) = delete;
  int32_t Kind;
};

// An ordered list of objects it does not own; duplicates are possible.
template <typename T>
class TObjList {
 public:
  std::vector<T*> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  bool Empty() const { return Items.empty(); }
  T* operator[](int i) const { return Items[static_cast<std::size_t>(i)]; }
  T* Last() const { return Items.empty() ? nullptr : Items.back(); }
  int Add(T* item) {
    Items.push_back(item);
    return Count() - 1;
  }
  int IndexOf(const T* item) const {
    auto it = std::find(Items.begin(), Items.end(), item);
    return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  // Drops the first occurrence; false when absent.
  bool Remove(const T* item) {
    int i = IndexOf(item);
    if (i < 0) return false;
    Items.erase(Items.begin() + i);
    return true;
  }
  // Drops every occurrence.
  void RemoveAll(const T* item) { std::erase(Items, item); }
  void Delete(int i) { Items.erase(Items.begin() + i); }
  void Clear() { Items.clear(); }
  // compare returns <0, 0, >0; equal keys keep no particular order.
  template <typename Compare>
  void Sort(Compare compare) {
    std::sort(Items.begin(), Items.end(), [&](T* a, T* b) { return compare(a, b) < 0; });
  }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }
};

class TButaiList : public TObjList<TButai> {
 public:
  // target 0 attack against land, 1 against ships, 2 against air, 10 against installations.
  int32_t SumAttack(int target) const;
};

class TInst;
class TInstList : public TObjList<TInst> {
 public:
  TInst* FindByAreaSlot(int32_t areaIndex, int32_t slotIndex) const;
};

class TCamp : public TSLGObj {
 public:
  TCamp(TSLGState* mode, int32_t index, CampRow* row) : TSLGObj(kCamp), Index(index), Mode(mode), Row(row) {}
  int32_t Index;
  TSLGState* Mode;
  CampRow* Row;
  // The computer camps' assessment, recomputed every turn.
  int32_t FrontLine = 0;  // (area, link) pairs touching camps at war with it
  int32_t DevTarget = -1;
  int32_t AllPower = 0;
  int32_t UnmetNeed = 0;  // the row's total as the run began
  int32_t AllyBal = 0;    // the alliance's power less the threats against it
  uint8_t Contested = 0;  // some own area holds troops hostile to it

  std::string_view Name() const { return Row->Name.View(); }
  bool IsMajor() const { return Index >= kFirstMajorCamp; }
};

class TArea : public TSLGObj {
 public:
  TArea(TSLGState* mode, int32_t index, AreaRow* row) : TSLGObj(kArea), Index(index), Mode(mode), Row(row) {}
  TCamp* Owner = nullptr;
  int32_t Index;
  TSLGState* Mode;
  AreaRow* Row;
  // The computer camps' assessment: weighted threats of the neighbours and
  // the neighbours they come from (-1 none).
  int32_t MinThr = 999999, MaxThr = 0;
  int32_t MaxThrNum = -1, MinThrNum = -1, MinThrLandNum = -1, MinThrSeaNum = -1;
  uint8_t OneLandMin = 0;
  int32_t BorderCount = 0;  // links to camps at war with the owner
  int32_t CurPower = 0;     // the owner's power as the last move planning began
  int32_t AIRank = 0, AIDist = 0;
  int32_t CapturingCamp = -1;
  int32_t Defence = 0;
  int32_t LandCapacity = 0, PortCapacity = 0, AirCapacity = 0;
  int32_t TroopCount[3] = {};  // by domain
  TInst* Slots[kSlotCount] = {};
  uint8_t LinkedPort[kSlotCount] = {};
  // Route costs from this area for its owner, as last planned.
  int32_t RouteCache[kAreaCapacity] = {};

  std::string_view Name() const { return Row->Name.View(); }
  // A slot without an installation reads as type "-1".
  std::string_view SlotType(int k) const;
  bool SlotUsed(int k) const { return SlotType(k) != kNoInstType; }
  bool IsSea() const { return SlotType(0) == kSeaType(); }

  void SetCamp(TCamp* camp);
  void SyncInstNames();
  bool IsLand() const { return !IsSea(); }
  // Computer assessment (ComAssess.cpp, ComChoices.cpp).
  void AssessThreat();
  int CountButaiOfClass(const TCamp* camp, int32_t cls) const;
  // The OR of the domain bits of the live slots' installations.
  int32_t ProductionDomains() const;
  int FindSlotForDomain(int armsIndex);
  // An installation type to build here, -1 when nothing qualifies.
  int ChooseConstruction();
  // The areas the eleven link and land-link names give, -1 for a name of no
  // area (TSLGState::ResolveComLinks); the counted links come first.
  int16_t LinkArea[kLinkCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int16_t LandLinkArea[kLinkCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int CountedLinks() const { return std::clamp(Row->LinkCount, 0, kLinkCount); }
  int32_t GetPower(int32_t campIndex) const;
  int32_t EnemyPower(const TCamp* camp) const;
  int32_t StrongestCamp() const;
  TInst* FindPortInst() const;
  bool HasPort() const;
  int FindAirfieldSlot() const;
  int FindUsableAirfield(const TCamp* camp) const;
  bool HasEnemyOf(const TCamp* camp) const;
  bool IsPactProtected(const TCamp* camp) const;
  bool CanBeOccupied() const;
  bool IsConnected(const TArea* other) const;
  void UpdateSummary();
  bool HasCapacity(int32_t mask);
  bool HasRoom(int32_t mask);
  int32_t ControlRatio() const;
  int32_t EnemyNavalPower(const TCamp* camp, int32_t mask) const;
  int32_t EnemyAirDefence(const TCamp* camp) const;
  int32_t EnemyAntiLand(const TCamp* camp) const;

 private:
  template <typename Value>
  int32_t SumSlot0(Value value) const;
};

class TInst : public TSLGObj {
 public:
  explicit TInst(TSLGState* mode) : TSLGObj(kInst), Mode(mode) {}
  int32_t ListIndex = -1;
  TSLGState* Mode;
  InstRow Info{};
  TArea* Area = nullptr;
  int32_t AreaIndex = -1, SlotIndex = -1;
  TButaiList Butai;  // stationed troops (not owned)

  std::string_view TypeName() const { return Info.TypeName.View(); }
  void SetArea(TArea* area);
  void AddButai(TButai* butai);
  void RemoveButai(TButai* butai);
  int32_t AlliedPower(int32_t campIndex) const;
  bool HasEnemyOf(const TCamp* camp) const;
  TCamp* FindHostileCamp(const TCamp* camp) const;
  int CountProducing() const;
  void StartBuild(int32_t typeIndex);
  bool AdvanceBuild();
  // The record becomes type row t; place, owner and own name survive.
  void BecomeType(int32_t t);
};

#pragma pack(push, 1)
// The troop record, saved whole.
struct TButaiRecord {
  int32_t Serial;
  int32_t ArmsIndex;
  int32_t Strength;
  int32_t MaxStrength;
  uint8_t Reserved16[8];
  TName32 CommandArea;  // area at the start of the command phase
  uint8_t Unused57[3];
  int32_t MoveArea;  // reserved target, -1 none
  int32_t MoveSlot;
  TName32 Name;
  TName32 CampName;
  TName32 AreaName;
  uint8_t Unused167;
  int32_t SlotIndex;
  int32_t InstIndex;
  int32_t Status;
  int32_t TurnsLeft;
  int32_t RefitTarget;
  int32_t Value21;
  // Saved games only: 1 + its place in its installation's troop list, which
  // the order of the records does not give; 0 unknown (an older file).
  int32_t StationOrder;
  int32_t CarrierSerial;
  int32_t SavedArms;
  int32_t SavedStrength;
  int32_t HoldFlag;
  int32_t OrderedArea;
  int32_t ScriptOrdered;
  uint8_t Reserved220[68];
  int32_t AITarget;
};
#pragma pack(pop)
static_assert(sizeof(TButaiRecord) == 292 && std::is_trivially_copyable_v<TButaiRecord>);
static_assert(offsetof(TButaiRecord, CommandArea) == 24 && offsetof(TButaiRecord, MoveArea) == 60);
static_assert(offsetof(TButaiRecord, Name) == 68 && offsetof(TButaiRecord, AreaName) == 134);
static_assert(offsetof(TButaiRecord, SlotIndex) == 168 && offsetof(TButaiRecord, Status) == 176);
static_assert(offsetof(TButaiRecord, CarrierSerial) == 196 && offsetof(TButaiRecord, OrderedArea) == 212);
static_assert(offsetof(TButaiRecord, AITarget) == 288);

class TButai : public TSLGObj {
 public:
  explicit TButai(TSLGState* mode) : TSLGObj(kButai), Mode(mode) {}
  TCamp* Camp = nullptr;
  TArea* Area = nullptr;
  TInst* Inst = nullptr;
  TSLGState* Mode;
  ArmsRow* Arms = nullptr;
  TButaiRecord Rec{};
  int32_t ListIndex = -1;
  // Battle fields.
  int32_t Side = 0;
  int32_t Initiative = 0;
  int32_t PanelIndex = 0;  // its tag in a shown battle
  int32_t BattleSlot = 0;
  uint8_t Placed = 0;
  uint8_t Selected = 0;
  TButai* Carrier = nullptr;  // of a carried plane troop
  uint8_t Broken = 0;
  TButai* Plane = nullptr;  // of a carrier

  int32_t Domain() const { return Arms->Domain; }
  int32_t Class() const { return Arms->Class; }
  std::string_view Name() const { return Rec.Name.View(); }

  void SetCamp(TCamp* camp);
  void SetArea(TArea* area);
  void SetInst(TInst* inst);
  bool HasBerth(TArea* area) const;
  void ReserveMove(int32_t areaIndex, int32_t slot);
  void ExecuteMove();
  void ToTransport(bool keepStrength);
  int32_t ReplenishCostFunds() const;
  int32_t ReplenishCostMaterial() const;
  void Replenish();
  int32_t Power() const;
  // Starts the refit into refit target `option` of its arms (-1 disbands the troop).
  void Customize(int32_t option);
  void Delete();
  // A plane troop joins inst with its carrier; it keeps no place name or slot of its own.
  void FollowCarrier(TInst* inst);

 private:
  void CancelMove();
  void SetMove(int32_t areaIndex, int32_t slot, bool log);
};

// One pending engagement.
class TCombatInfo {
 public:
  uint8_t Computer = 0;
  int32_t AttackerCount = 0, DefenderCount = 0;
  int32_t AttackDomain = 0, DefendDomain = 0;
  TButai* AttackSlots[6] = {};
  TButai* DefendSlots[6] = {};
  TCamp* AttackCamp = nullptr;
  TCamp* DefendCamp = nullptr;
  TButaiList SankaButai;  // the attackers (the list is the engagement's own)
  TArea* TargetArea = nullptr;
  TInst* DefInst = nullptr;
  int32_t Value1 = 0, Value2 = 0;
  int32_t OrderKey = 0;
  TCombatInfo* Colliding = nullptr;

  // k: 0 air, 1 land, 2 installations, 3 ships, 4 submarines.
  int32_t SumAttack(int k) const;
  int32_t SumAttackWeighted(int k) const;
  // The troop leaves the attackers and every battle slot.
  void Forget(const TButai* butai);
};

// Attack value k of an arms row (0 air, 1 land, 2 installations, 3 ships, 4 submarines).
int32_t ArmsAttack(const ArmsRow& arms, int k);

// What a troop of the arms at that strength is worth (0 without a maximum).
int32_t ArmsPower(const ArmsRow& arms, int32_t strength, int32_t maxStrength);

// What refitting a troop of arms `from` into arms `to` costs: half of each
// price difference, rounded toward zero and never below 0.
struct TRefitCost {
  int32_t Funds = 0, Indus = 0;
};
TRefitCost RefitCost(const ArmsRow& from, const ArmsRow& to);

// Orderings (<0, 0, >0).
int CompareCombatOrder(const TCombatInfo* a, const TCombatInfo* b);
int CompareButaiStrengthDesc(const TButai* a, const TButai* b);
int CompareButaiDefenceDesc(const TButai* a, const TButai* b);
int CompareButaiPower(const TButai* a, const TButai* b);
int CompareAreaScoreDesc(const TArea* a, const TArea* b);
int CompareAreaDistance(const TArea* a, const TArea* b);
int CompareAreaRank(const TArea* a, const TArea* b);
int CompareButaiCamp(const TButai* a, const TButai* b);
int CompareButaiClass(const TButai* a, const TButai* b);
int CompareButaiStatus(const TButai* a, const TButai* b);
int CompareButaiArmsName(const TButai* a, const TButai* b);
int CompareButaiStrength(const TButai* a, const TButai* b);
// By area index; a troop without an area first.
int CompareButaiArea(const TButai* a, const TButai* b);
int CompareArmsDevCost(const ArmsRow* a, const ArmsRow* b);
// Arms rows given by index.
int CompareArmsAttackDesc(int a, int b);
