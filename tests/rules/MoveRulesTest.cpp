#include "StrategyFixture.h"

// The player is Germany; Britain and the Soviets are at war with it, Italy is its
// ally, Switzerland is at peace with everyone.
TEST_F(StrategyTest, MoveOrdersFollowDomainRangeColdWaveAndPact) {
  data.AddCamp("イタリア", "-1", 1, 0);
  data.AddCamp("スイス", "-1", 0, 8);
  data.AddArea("Hamburg", "ドイツ", {"空き地"});
  data.AddArea("Rome", "イタリア", {"空き地", "飛行場"});
  data.AddArea("Milan", "イタリア", {"空き地", "飛行場"});
  data.AddArea("Paris", "イギリス", {"空き地"});
  data.AddArea("Lyon", "イギリス", {"空き地"});
  data.AddArea("Danzig", "独立勢力", {"空き地"});
  data.AddArea("Bern", "スイス", {"空き地", "飛行場"});
  data.AddButai("歩兵", "Inf1", "イギリス", "Danzig", 0);
  data.AddButai("歩兵", "Inf2", "イギリス", "Bern", 0);
  struct Distance {
    const char* a;
    const char* b;
    int d;
  } distances[] = {{"Berlin", "Kiel", 1},   {"Berlin", "Sea1", 1},   {"Kiel", "Sea1", 1},    {"Berlin", "Hamburg", 2},
                   {"Berlin", "Rome", 6},   {"Berlin", "Milan", 7},  {"Berlin", "Paris", 3}, {"Berlin", "Lyon", 4},
                   {"Berlin", "London", 1}, {"Berlin", "Danzig", 1}, {"Berlin", "Bern", 1},  {"Berlin", "Moscow", 2},
                   {"Moscow", "Kiel", 1},   {"Sea1", "Paris", 2}};
  for (const Distance& d : distances) data.SetDistance(d.a, d.b, d.d);
  Start();
  PlayerCamp = C("ドイツ");

  enum : int { kLand = 1, kSea = 2, kAir = 4, kCarrier = 8 };
  struct Case {
    const char* from;
    const char* to;
    int range, mask;
    bool cold, want;
  } cases[] = {
      {"Berlin", "Kiel", 3, kLand, false, true},
      {"Berlin", "Hamburg", 3, kLand, false, false},  // two steps away
      {"Berlin", "Sea1", 3, kLand, false, true},      // through its coast
      {"Kiel", "Sea1", 3, kLand, false, false},       // next to it, but Kiel's coast is Sea2
      {"Sea1", "Sea2", 3, kSea, false, true},
      {"Sea1", "Sea3", 3, kSea, false, false},
      {"Sea1", "Berlin", 3, kSea, false, true},
      {"Berlin", "Kiel", 3, kSea, false, false},
      // relocating: twice the range, into an allied area with a living airfield
      {"Berlin", "Rome", 3, kAir, false, true},
      {"Berlin", "Milan", 3, kAir, false, false},
      {"Berlin", "Kiel", 3, kAir, false, false},  // no allied airfield, nobody to attack
      // attacking: within the range, airfield or not
      {"Berlin", "Paris", 3, kAir, false, true},
      {"Berlin", "Lyon", 3, kAir, false, false},
      {"Berlin", "Danzig", 3, kAir, false, true},  // a hostile troop in a minor camp's area
      {"Berlin", "Paris", 3, kSea | kAir, false, true},
      {"Berlin", "Lyon", 3, kSea | kAir, false, false},
      {"Berlin", "London", 3, kLand | kAir, false, true},
      {"Berlin", "Paris", 3, kLand | kAir, false, false},
      {"Sea1", "Paris", 3, kSea | kCarrier, false, true},
      {"Sea1", "Paris", 3, kSea, false, false},
      {"Sea1", "Paris", 1, kSea | kCarrier, false, false},
      {"Berlin", "Rome", 3, kAir, true, true},  // the cold wave holds only cold areas
      {"Berlin", "Moscow", 3, kAir, false, true},
      {"Berlin", "Moscow", 3, kAir, true, false},  // into a cold area
      {"Moscow", "Kiel", 3, kLand, false, true},
      {"Moscow", "Kiel", 3, kLand, true, false},  // out of one
      // a pact protects against every order, an attack too
      {"Berlin", "Bern", 3, kLand, false, false},
      {"Berlin", "Bern", 3, kAir, false, false},
  };
  for (const Case& c : cases) {
    GameState.ColdWaveTurns = c.cold ? 1 : 0;
    EXPECT_EQ(s->CanMoveTo(A(c.from)->Index, A(c.to)->Index, c.range, c.mask), c.want)
        << c.from << ">" << c.to << " range " << c.range << " mask " << c.mask << (c.cold ? " cold" : "");
  }
  EXPECT_FALSE(s->CanMoveTo(A("Berlin")->Index, AreaCount, 3, kLand));
  EXPECT_FALSE(s->CanMoveTo(-1, A("Berlin")->Index, 3, kLand));
}
