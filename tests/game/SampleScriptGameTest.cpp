// The sample main script played by the real adventure mode over the real
// strategy mode: the opening of each side, then whole auto turns through
// every hook the script answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "SampleGame.h"
#include "framework/ConfigFile.h"

namespace {
bool Visited(std::string_view label) {
  for (int i = 0; i < VisitedLabels.Count(); ++i)
    if (VisitedLabels[i].find(label) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST(SampleScriptGame, EachSideOpensWithItsSceneAndTheStrategyModeGoesOn) {
  const char* openings[] = {"OPENING_GER", "OPENING_GBR", "OPENING_SOV"};
  for (int side = 1; side <= 3; ++side) {
    SCOPED_TRACE(side);
    SampleGame g;
    VisitedLabels.Clear();
    g.NewGame(side);
    ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->AdvChild && g.Current() == g.Slg()->AdvChild; }));
    EXPECT_EQ(GameVars[1002], -1);
    // the opening hands back, and the first turn's info phase runs
    ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Current() == g.Slg() && GameVars[1001] == 1; }));
    EXPECT_TRUE(Visited("OPENING"));
    for (int other = 1; other <= 3; ++other) EXPECT_EQ(Visited(openings[other - 1]), other == side);
    EXPECT_EQ(GameVars[1000], side + 2);
  }
}

TEST(SampleScriptGame, FiveAutoTurnsPassEveryHookWithoutAStall) {
  CapsLockOn caps;
  SampleGame g({"-auto"});
  VisitedLabels.Clear();
  g.NewGame(1);
  SampleGame::Trace trace;
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && GameVars[1001] == 6; }, &trace, 40000));
  std::set<int> hooks(trace.hooks.begin(), trace.hooks.end());
  // the turn end (5) only leaves its number, which the next turn start overwrites
  for (int hook : {-1, 0, 1, 3, 4, 6, 13, 14}) EXPECT_TRUE(hooks.count(hook)) << "hook " << hook;
  // each hook went back to the strategy mode: the turns advanced, and the
  // adventure mode waits suspended for the next one
  ASSERT_NE(g.Slg()->AdvChild, nullptr);
  EXPECT_EQ(g.Slg()->AdvChild->State, 11);
  EXPECT_TRUE(Visited("TURN_START"));
  EXPECT_TRUE(Visited("FACTION_END"));
}
