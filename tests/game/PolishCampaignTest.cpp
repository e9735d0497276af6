// The opening war as Germany, played as a player plays it: each turn every
// German land and air troop that can reach Warsaw is ordered into it, and every
// line-up is filled. Germany's opening forces take the Polish capital within
// four turns, under most dice, mostly not in a single blow; a lone division
// sent each turn does not.
#include <gtest/gtest.h>

#include <cstdio>

#include "SampleGame.h"
#include "platform/Sjis.h"
#include "rules/records/StrategyVars.h"

namespace {

constexpr int kTurns = 4;

// The turn at whose end Warsaw was German, 0 when it was not by then; -1 when
// the game did not play on. `lone`: one land troop a turn goes, not all.
int TurnWarsawFalls(uint32_t seed, bool lone) {
  SampleGame g;
  g.NewGame(1);
  auto commandPhase = [&] { return g.Slg() && g.Slg()->PhaseState == phase::kCommand && g.Idle(); };
  if (!g.RunUntil(commandPhase)) return -1;
  GameRandom().SetSeed(seed);
  TSLGMode& s = *g.Slg();
  TArea* warsaw = s.AreaByName(u8"ワルシャワ"_sj);
  if (!warsaw || PlayerCamp->Name() != u8"ドイツ"_sj) return -1;
  for (int turn = 1; turn <= kTurns; ++turn) {
    if (GameVars[gv::kTurn] != turn) return -1;
    for (TButai* b : s.ButaiList) {
      if (b->Camp != PlayerCamp || !b->Arms || !b->Area || b->Rec.Status != kStatusIdle || b->Rec.Strength <= 0 ||
          b->Domain() == kDomainSea || (lone && b->Domain() == kDomainAir))
        continue;
      if (!s.CanMoveTo(b->Area->Index, warsaw->Index, b->Arms->MoveRange, 1 << b->Domain())) continue;
      b->ReserveMove(warsaw->Index, 0);
      if (lone) break;
    }
    if (!g.RunUntil([&] { return GameVars[gv::kTurn] == turn + 1 && commandPhase(); }, nullptr, 20000)) return -1;
    if (warsaw->Owner == PlayerCamp) return turn;
  }
  return 0;
}

}  // namespace

TEST(PolishCampaign, GermanysOpeningForcesTakeWarsawWithinFourTurns) {
#if defined(__SANITIZE_ADDRESS__)
  // twenty turns of the whole game with its scenes: far too slow under the sanitizers
  GTEST_SKIP() << "runs in the optimised build (scripts/test)";
#endif
  struct TCase {
    bool lone;
    int atLeast, atMost;  // of five seeds, how many take Warsaw
    int firstTurnAtMost;  // of them, how many in the first turn
  } cases[] = {{false, 4, 5, 2}, {true, 0, 0, 0}};
  for (const TCase& c : cases) {
    int taken = 0, firstTurn = 0;
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      const int turn = TurnWarsawFalls(seed, c.lone);
      ASSERT_GE(turn, 0) << "seed " << seed << ": the game did not play on";
      std::printf("%s, seed %u: Warsaw %s %d\n", c.lone ? "one division" : "all forces", seed,
                  turn ? "taken in turn" : "held after turn", turn ? turn : kTurns);
      taken += turn > 0;
      firstTurn += turn == 1;
    }
    EXPECT_GE(taken, c.atLeast) << (c.lone ? "one division" : "all forces");
    EXPECT_LE(taken, c.atMost) << (c.lone ? "one division" : "all forces");
    EXPECT_LE(firstTurn, c.firstTurnAtMost) << "a capital falls in a few turns, not to one blow";
  }
}
