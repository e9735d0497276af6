#pragma once
// The battle rules: one engagement's three rounds of actions, the choice of
// targets and the damage. They need no window: the battle dialog runs them one
// action a frame, a benchmark or a test runs them straight through. Nothing is
// allocated per action; the queue and the records are reserved once.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FixedString.h"
#include "rules/objects/SLGObjects.h"

class TSLGState;

constexpr int kBattleRounds = 3;
constexpr int kInitiativeDirect = 4096;  // below it a troop fires indirectly
// Panel indices: own tags 0 to 5, own installation 6, enemy tags 7 to 12, enemy installation 13.
constexpr int kOwnInstPanel = 6;
constexpr int kEnemyPanelBase = 7;
constexpr int kEnemyInstPanel = 13;

// The attack value (0 air, 1 land, 3 ships, 4 submarines) that applies against
// a troop of this arms class; land for a class outside 0 to 13.
int32_t AttackColumnByClass(int32_t cls);
// The weight in tenths of camp a's troops against camp b's (10 outside the table).
int32_t CampAttackMatrix(int32_t a, int32_t b);
// A ship's damage report by the percentage it keeps: "大破", "中破", "小破", "軽微なダメージ".
const std::array<std::string, 4>& DamageReportNames();

// One step of a shown battle's playback.
struct TBattleRecord {
  enum : int32_t { kAttack = 0, kHit = 1, kDestroyed = 2 };
  int32_t Panel = 0;  // the panel index the marker is placed at
  TButai* Target = nullptr;
  TInst* TargetInst = nullptr;
  uint8_t BrokenMark = 0;
  TFixedString<64> Format{}, Text1{}, Text2{};
  int32_t Kind = kAttack;
  int32_t Sound = 0;
  int32_t Damage = 0;
};

class TBattleRules {
 public:
  explicit TBattleRules(const TSLGState& state);

  // A new battle over E; shown battles fill the display entries and records.
  void Reset(TCombatInfo* combat, bool shown);
  // The set-up: battle slots, attacker count, three rounds' initiatives and the queue.
  void BuildActionQueue();
  // Resolves the action at the head of the queue and removes it.
  void ResolveAction();
  bool QueueEmpty() const { return Head >= Queue.size(); }
  int32_t ActionsLeft() const { return static_cast<int32_t>(Queue.size() - Head); }

  // Plays the first record without display: the hit is taken off, the line goes
  // to MessageList, the broken mark is set; the record is removed.
  void PlayRecord();
  // The damage of a hit taken off a troop or an installation, with its debug lines.
  static void TakeHit(TButai* target, TInst* inst, int32_t damage);

  const TSLGState& State;
  TCombatInfo* Combat = nullptr;
  bool Shown = false;
  std::vector<TButai*> Queue;  // the actions, consumed from Head
  std::size_t Head = 0;
  int32_t TotalActions = 0;
  std::vector<TBattleRecord> Records;
  TButai* OwnEntries[6] = {};
  TButai* EnemyEntries[6] = {};
  uint8_t OwnInstPanel = 0, EnemyInstPanel = 0;

 private:
  struct TTarget {
    TButai* Troop = nullptr;
    TInst* Inst = nullptr;
  };
  TArea* BattleArea() const;
  bool OwnerAlliedWithDefender() const;
  TTarget ChooseTarget(const TButai& a) const;
  TButai* FirstStanding(TButai* const* slots, int first, int count) const;
  bool InSlots(const TButai* b) const;
  bool OrderedHere(const TButai& b) const;
  int32_t AirDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const;
  int32_t LandDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const;
  int32_t SeaDamage(const TButai& a, const TButai& t, int32_t att, int32_t m, int32_t s) const;
  int32_t InstDamage(const TButai& a, int32_t att) const;
  void AddRecords(const TButai& a, const TTarget& target, int32_t damage);

  std::vector<TButai*> round_;  // one round's list while it is sorted
};
