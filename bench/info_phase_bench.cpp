// One info phase on the sample scenario at turn 1: income, construction,
// production, development, jobs, contested areas and the cold wave of every
// area and troop, ending with the turn report (which nothing opens here).
// Counts the allocations of one call: the phase must not allocate per area.
#include <benchmark/benchmark.h>

#include "SampleScenario.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/Tables.h"

static void BM_InfoPhaseTurn1(benchmark::State& state) {
  {
    TSLGState game;
    if (!StartSampleScenario(state, game)) {
      CloseArchives();
      return;
    }
    PlayerCamp = game.Camps[kFirstMajorCamp].get();
    long calls = 0, allocated = 0;
    for (auto _ : state) {
      GameVars[gv::kTurn] = 1;
      GameState.ColdWaveTurns = 0;
      long before = Allocations;
      game.InfoPhase();
      allocated += Allocations - before;
      ++calls;
      MessageList.Clear();
    }
    state.counters["areas"] = AreaCount;
    state.counters["allocs/call"] = calls ? static_cast<double>(allocated) / calls : 0;
  }
  CloseArchives();
}
BENCHMARK(BM_InfoPhaseTurn1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
