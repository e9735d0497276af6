// 10,000 automatic battles a run between troops of the sample scenario: three
// against three and six against six over the defender's capital, each battle
// set up and fought to its end by the battle rules. Reports battles per second
// and counts the allocations: the rules must not allocate per action.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleScenario.h"
#include "platform/NumRules.h"
#include "rules/battle/BattleRules.h"
#include "rules/tables/Tables.h"

namespace {
// Both sides' troops are created once per run and reused. Each battle first restores their
// strength and the installation's HP, then has the rules rebuild and drain the action queue on one
// shared TCombatInfo. Creating the troops therefore stays outside both the timing and the
// allocation count.
constexpr int kBattles = 10000;

// The arms the sample gives a camp's troops, in list order.
std::vector<int> CampArms(const TSLGState& game, const TCamp* camp) {
  // One entry per matching troop, not per distinct arm, so an arm that several troops carry
  // appears several times.
  std::vector<int> arms;
  for (const TButai* b : game.ButaiList)
    if (b->Camp == camp && b->Rec.MaxStrength > 0 && b->Arms->Class != kClassCarriedPlane)
      arms.push_back(b->Rec.ArmsIndex);
  return arms;
}
}  // namespace

static void BM_AutomaticBattles(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  {
    TSLGState game;
    if (!StartSampleScenario(state, game)) {
      CloseArchives();
      return;
    }
    TCamp* attacker = game.Camps[kFirstMajorCamp].get();
    TCamp* defender = game.Camps[kFirstMajorCamp + 1].get();
    TArea* home = game.AreaByName(attacker->Row->Capital.View());
    TArea* target = game.AreaByName(defender->Row->Capital.View());
    std::vector<int> attackArms = CampArms(game, attacker), defendArms = CampArms(game, defender);
    // An empty arms list must stop here, because the modulo by its size below would divide by
    // zero.
    if (!home || !target || !home->Slots[0] || !target->Slots[0] || attackArms.empty() || defendArms.empty()) {
      state.SkipWithError("the sample camps have no capitals or troops");
      CloseArchives();
      return;
    }
    TCombatInfo e;
    e.AttackCamp = attacker;
    e.DefendCamp = defender;
    e.TargetArea = target;
    e.DefInst = target->Slots[0];
    e.DefenderCount = side;
    for (int k = 0; k < side; ++k) {
      // The modulo reuses a short list: with 4 arms and a side of 6, troops 4 and 5 take arms 0
      // and 1.
      e.AttackSlots[k] = game.NewButai(home->Slots[0], attackArms[k % attackArms.size()]);
      e.DefendSlots[k] = game.NewButai(target->Slots[0], defendArms[k % defendArms.size()]);
      e.SankaButai.Add(e.AttackSlots[k]);
    }
    TBattleRules rules(game);
    // Seeded once before the loop, so the battles draw on from one sequence that starts the same
    // in each run.
    GameRandom().SetSeed(12345);
    long battles = 0, actions = 0, allocated = 0, fallen = 0, lost = 0;
    for (auto _ : state) {
      for (int n = 0; n < kBattles; ++n) {
        for (int k = 0; k < side; ++k) {
          e.AttackSlots[k]->Rec.Strength = e.AttackSlots[k]->Rec.MaxStrength;
          e.DefendSlots[k]->Rec.Strength = e.DefendSlots[k]->Rec.MaxStrength;
        }
        e.DefInst->Info.HP = e.DefInst->Info.MaxHP;
        // Taken after the restoring, so the count covers Reset, the queue's building and the
        // actions.
        long before = Allocations;
        rules.Reset(&e, false);
        rules.BuildActionQueue();
        actions += rules.TotalActions;
        while (!rules.QueueEmpty()) rules.ResolveAction();
        allocated += Allocations - before;
        // Adds 1 when the battle leaves the installation at exactly 0 HP.
        fallen += e.DefInst->Info.HP == 0;
        for (int k = 0; k < side; ++k)
          lost += e.AttackSlots[k]->Rec.MaxStrength - e.AttackSlots[k]->Rec.Strength +
                  e.DefendSlots[k]->Rec.MaxStrength - e.DefendSlots[k]->Rec.Strength;
      }
      battles += kBattles;
    }
    state.SetItemsProcessed(battles);
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    // Allocations made in setting up a battle are spread over its actions too: 2 in a battle of 40
    // actions show as 0.05.
    state.counters["allocs/action"] = actions ? static_cast<double>(allocated) / actions : 0;
    state.counters["strength lost/battle"] = battles ? static_cast<double>(lost) / battles : 0;
    state.counters["fallen %"] = battles ? 100.0 * fallen / battles : 0;
  }
  CloseArchives();
}
BENCHMARK(BM_AutomaticBattles)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
