#pragma once
// The strategy game's object model and the state it shares: the areas, camps,
// installations, troops and pending engagements built over the tables, and the
// operations of the game that work on them. The strategy mode derives from this
// class and overrides the few hooks into its screen.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"
#include "rules/objects/SLGObjects.h"

// The player's camp, and the two camps found by name whenever objects are built.
extern TCamp* PlayerCamp;
extern TCamp* IndependentCamp;
extern TCamp* UnaffiliatedCamp;
// Message lines that the report, message and battle dialogs show.
extern TStringList MessageList;

// The battle area of an engagement: the area of its target installation.
TArea* CombatArea(const TCombatInfo& e);
// The troop stands in the area without a move, or is on its way there.
bool DefendsArea(const TButai& b, const TArea& area);

class TSLGState {
 public:
  TSLGState();
  virtual ~TSLGState();
  TSLGState(const TSLGState&) = delete;
  TSLGState& operator=(const TSLGState&) = delete;

  int32_t PhaseState = 0;
  TArea* SelArea = nullptr;
  TInst* SelInst = nullptr;
  TSLGObj* DetailObject = nullptr;  // shown in the detail panel
  TButai* SelButai = nullptr;       // the troop the detail panel shows
  std::array<std::unique_ptr<TArea>, kAreaCapacity> Areas;
  std::array<std::unique_ptr<TCamp>, kCampCapacity> Camps;
  TButaiList ButaiList;  // owns every troop
  TInstList InstList;    // owns every installation
  std::vector<std::unique_ptr<TCombatInfo>> CombatList;
  TStringList TurnMessages;
  // Why the last LoadGameData refused the data (Shift-JIS, for a message box).
  std::string LoadErrorText;

  // Data files (GameData.cpp). False when the data lack what the game fixes.
  bool LoadGameData();
  int AreaIndexByName(std::string_view name) const { return ::AreaIndexByName(name); }
  int CampIndexByName(std::string_view name) const { return ::CampIndexByName(name); }
  int InstTypeIndexByName(std::string_view name) const { return ::InstTypeIndexByName(name); }
  int ArmsIndexByName(std::string_view name) const { return ::ArmsIndexByName(name); }
  TArea* AreaByName(std::string_view name) const;
  TCamp* CampByName(std::string_view name) const;
  TArea* AreaAt(int index) const {
    return index >= 0 && index < kAreaCapacity ? Areas[static_cast<std::size_t>(index)].get() : nullptr;
  }

  // Relations (Relation.cpp): bit 1 allied, 2 pact, 4 a minor camp involved.
  int GetRelation(const TCamp* a, const TCamp* b) const;
  bool IsHostile(const TCamp* a, const TCamp* b) const {
    int r = GetRelation(a, b);
    return r == 0 || r == 4;
  }
  bool IsAtWar(const TCamp* a, const TCamp* b) const { return GetRelation(a, b) == 0; }
  bool IsAllied(const TCamp* a, const TCamp* b) const { return (GetRelation(a, b) & 1) != 0; }

  // Turn rules (MoveRules.cpp, InfoPhase.cpp, GameEnd.cpp).
  // May the player's selection (domain mask 1 land, 2 sea, 4 air, 8 a carrier with
  // its plane; range its smallest move range) be ordered from one area to another?
  bool CanMoveTo(int from, int to, int range, int mask) const;
  // Income, construction, production, refit, development, cold wave, then the turn report.
  void InfoPhase();
  // Writes the area counts (GameVars 500 + c) and the end code (GameVars 1005).
  void CheckGameEnd();
  // The area of the player camp's capital; none for "-1" or a name of no area.
  TArea* PlayerCapital() const;

  // Engagement rules (TargetSlot.cpp, EngagementRules.cpp).
  // The slot an attack of the camp aims at: the highest living installation of
  // a land area, 0 in a sea zone or an ally's area, -1 when nothing is left.
  int ChooseTargetSlot(const TCamp* camp, const TArea* area) const;
  // Another pending engagement of a camp at war against the same target and domain.
  TCombatInfo* FindBattingCombat(const TCombatInfo* e) const;
  // Fills one side's free battle slots (side 0 attackers, 1 defenders) from the list, which it sorts.
  void ArrangeBattleLine(TCombatInfo* e, TButaiList& list, int side);
  // The defending domain and troops of e for camp d, from those that defend the target of s.
  void SelectDeffender2(TCombatInfo* e, const TCombatInfo* s, const TCamp* d);
  // After a shown battle: the two camps' relations fall by 10, every other
  // major camp not plainly allied with the attacker thinks 2 less of it.
  void LowerRelationsAfterBattle(const TCombatInfo* e);
  // Frees a pending engagement; no other keeps pointing at it.
  void DropCombat(const TCombatInfo* e);

  // Troop factory (ButaiFactory.cpp). None (logged) for an unknown arms or installation.
  TButai* NewButai(TInst* inst, int armsIndex);
  TButai* NewCarriedButai(TButai* carrier, int armsIndex);
  TButai* RestoreButai(const TButaiRecord& record);
  // Frees the troop and, with it, its carrier or plane troop; every holder forgets both.
  void RemoveButai(TButai* butai);
  int CountCampInsts(std::string_view campName, std::string_view typeName) const;
  int CountBorders(std::string_view campA, std::string_view campB) const;

  // Faction phase rules (FactionPhase.cpp): the automatic orders, the attackers
  // grouped into CombatList, the computer camps' call-offs and the hostility
  // record. True when engagements are left; they are sorted air, sea, land.
  bool PrepareEngagements();
  // Move phase rules (MovePhase.cpp): losses, captures and fallen camps before the
  // map is redrawn; repairs, capacities, the reserved moves and the cold wave after.
  void SettleLosses();
  void SettleMoves();
  // The one way an area changes hands in the phases (AreaOwner.cpp).
  void ChangeAreaOwner(TArea* area, TCamp* camp);
  // Visits the troops of a list from the last to the first, each once, while the
  // visit may take troops off the list or free them (TroopWalk.cpp).
  void WalkTroopsFromLast(const TButaiList& list, const std::function<void(TButai*)>& visit);

  // Operations of the scenario scripts (ScriptOps*.cpp). Names are the tables'
  // own, matched exactly; an unknown name changes nothing, most log a line.
  // Blocs and pacts: a camp joins (1, 2, 4) or leaves (-1, -2, -4) one.
  void SetAlliance(std::string_view campName, int32_t value);
  // As SetAlliance, unless the camp is the bloc's leader itself.
  void SetUnion(std::string_view campName, int32_t value);
  void SetAntiWar(std::string_view campName, int32_t value);
  // A troop in the area's main installation, held in place this turn; of the
  // named camp when it is one (else of the area's owner). None when refused.
  TButai* CreateButai(std::string_view areaName, std::string_view armsName, std::string_view campName);
  // The same with the camp's strongest developed arms of the class letter.
  TButai* CreateButaiCat(std::string_view areaName, std::string_view classLetter, std::string_view campName);
  void ChangeArea(std::string_view areaName, std::string_view campName);
  void SetInstHP(std::string_view areaName, int32_t slot, int32_t hitPoints);
  void ResetCapital(std::string_view campName, std::string_view areaName);
  // The camp's most valuable other area becomes its capital.
  void ResetCapitalSuite(std::string_view campName, std::string_view areaName);
  void BuildInst(std::string_view areaName, std::string_view typeName);
  void AddProduct(std::string_view campName, std::string_view armsName);
  void DelProduct(std::string_view campName, std::string_view armsName);
  bool CheckInstIsExists(std::string_view areaName, std::string_view typeName) const;
  // Camp B owns one of the homeland areas of major camp A.
  bool CheckInvaded(std::string_view campA, std::string_view campB) const;
  // The owner of one of the areas (up to the first name of no area) is allied with the camp.
  bool CheckAreaIsAllied(int32_t campIndex, std::span<const std::string_view> areaNames) const;
  // Orders the camp's troops of the domain letter in the area's main installation
  // to another area, strongest first, percent of them (at least one).
  void CommandButai(std::string_view fromArea, std::string_view campName, std::string_view domainLetter,
                    int32_t percent, std::string_view toArea);
  // Computer camps (Com*.cpp): every camp from 3 up but the player's plans its
  // economy after the preparation phase and its moves after the command phase.
  void ComProduction();
  void ComThink();
  // Resolves every area's link names for the planning (once per run, and on
  // first use).
  void ResolveComLinks() const;
  void EnsureComLinks() const {
    if (!ComLinksResolved) ResolveComLinks();
  }
  mutable bool ComLinksResolved = false;
  // Assessment and choices of the economy.
  int CountButaiOfArms(const TCamp* camp, int armsIndex) const;
  int32_t CampTotalPower(TCamp* camp);
  void CountHostileBorders();
  // Sets the camp's DevTarget; the number of candidates.
  int ChooseDevelopment(TCamp* camp);
  // An arms row for a domain mask (1 land, 2 sea, 4 air), -1 when none.
  int ChooseBestArms(const TCamp* camp, int32_t mask) const;
  int ChooseProduction(const TCamp* camp, int32_t mask) const;
  // A cheap arms (below 500) the camp has more than Max(6, its areas) of is not produced.
  bool GuardCancels(const TCamp* camp, int armsIndex) const;
  // Routes: the cheapest costs below 30 from an origin for a camp (9999 beyond).
  int32_t RouteCost[kAreaCapacity] = {};
  void ComputeRouteCosts(const TCamp* camp, const TArea* origin);
  void RelaxRouteCosts(const TCamp* camp, const TArea* area);
  TArea* RouteStepDown(TArea* area, bool portOnly) const;
  // The next area toward dest (domain 0 land, 1 sea, 2 air); none when no route.
  TArea* FindRouteStep(const TCamp* camp, TArea* origin, TArea* dest, int32_t domain, int32_t range);
  TArea* FindNearestAlliedArea(const TCamp* camp, TArea* area);
  TArea* FindWeakLandNeighbour(const TArea* area, const TCamp* camp, int32_t bound) const;
  bool HasHostileIncoming(const TArea* area) const;
  // Orders of the move planning; ComInvade is true when an attack was ordered.
  bool ComInvade(TButai* t, int areaIndex);
  void ChooseRetreat(TButai* t);
  void ComMoveButai(TButai* t);
  // The thinking display: the planning starts, works on an area, ends.
  virtual void BeginThinking() {}
  virtual void ThinkAboutArea(int /*areaIndex*/) {}
  virtual void EndThinking() {}

  // Start-up (StartGame.cpp).
  void ResetGameVars();
  bool StartGame();
  void BuildObjects();
  void LinkButai();
  void RelinkObjects();
  void FreeObjects();
  void ShowInfoReport();

  // Hooks into the mode's screen and sound; they do nothing here.
  virtual void PlayBGM(int /*number*/) {}
  // A script changed what the map or the status bar shows.
  virtual void ShowMapChange() {}
  virtual void ShowStatusChange() {}
  // Opens the turn report with that result base and sub-code.
  virtual void OpenInfoReport(int /*resultBase*/, int /*subCode*/) {}
  // Centres the map on the player camp's capital (PlayerCapital, CapitalScroll),
  // clamped as a drag clamps it when asked, and moves the map sprite and reach overlay.
  virtual void CentreOnCapital(bool /*clamp*/) {}
  // Rebuilds the installation panel for an area slot; `keep` keeps the move data
  // of the selected troops.
  virtual void SelectInst(int /*areaIndex*/, int /*slot*/, bool /*keep*/ = false) {}
  // A troop is about to be freed: every reference to it must go.
  virtual void ForgetButai(TButai* butai);

 private:
  TButai* AppendButai(int armsIndex);
  void FindFixedCamps();
  void LinkPorts();
  void FreeOneButai(TButai* butai);
  // Info phase steps; the counts are the player camp's.
  int AdvanceTroops();
  int AdvanceDevelopments();
  void EndFinishedJobs();
  int CountContestedAreas();
  void AdvanceColdWave();
  // Faction and move phase steps.
  void GiveAutomaticOrders();
  void CollectAttackers(TButaiList& candidates);
  void GroupEngagements(TButaiList& candidates);
  void CallOffHopelessAttacks();
  void RecordHostility();
  void RemoveDestroyedTroops();
  void CancelDestroyedWork();
  void SettleCaptures();
  void DissolveFallenCamps();
  void EnforceCapacities();
  // The computer camps' working lists, kept to spare allocations.
  int32_t ShuffledAreas[kAreaCapacity] = {};
  TButaiList ComTroops;
  TObjList<TArea> ComAreas;
  void ShuffleAreas();
  void ComProduce(TArea* area, TInst* inst, int armsIndex, bool withPlane);
  void PlanGarrisons();
  void BalanceAllies();
  void StartDevelopments();
  void PlanAreaEconomy(TArea* area);
  void PlanHostileTroops(TArea* area, const TCamp* owner);
  void PlanSurplus(TArea* area, TCamp* owner, int ally);
  void PlanMinorArea(TArea* area);
  // The walks under way; a freed troop is struck from each.
  struct TTroopWalk;
  TTroopWalk* ActiveWalks = nullptr;
  void ForgetInWalks(const TButai* butai);
  // GameData.cpp helpers.
  friend class TDataLoader;
};
