// The computer camps' moves and routes on a small map:
//   O (German) - H1 - H2 - H3 (British), and O - P (Soviet) - Q (British);
//   A1 - A2 (German) - H1; the sea zones Sea3 - Sea4 - Sea5 between the German
//   ports Pt1 and Pt2, whose ports open to Sea3 and Sea5; airfields at O2 (German), E and E2 (British) toward Dst.
#include "ComFixture.h"

class ComMovesTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    data.AddArea("O", "ドイツ", {"工場"}, {"H1", "P"});
    data.AddArea("H1", "イギリス", {"工場"}, {"O", "H2", "A2"});
    data.AddArea("H2", "イギリス", {"工場"}, {"H1", "H3"});
    data.AddArea("H3", "イギリス", {"工場"}, {"H2"});
    data.AddArea("P", "ソ連", {"工場"}, {"O", "Q"});
    data.AddArea("Q", "イギリス", {"工場"}, {"P"});
    data.AddArea("A1", "ドイツ", {"工場"}, {"A2"});
    data.AddArea("A2", "ドイツ", {"工場"}, {"A1", "H1"});
    data.AddArea("Pt1", "ドイツ", {"工場", "港"}, {"Sea3"});
    data.AddArea("Pt2", "ドイツ", {"工場", "港"}, {"Sea5"});
    data.AddArea("O2", "ドイツ", {"工場", "飛行場"}, {});
    data.AddArea("E", "イギリス", {"工場", "飛行場"}, {});
    data.AddArea("E2", "イギリス", {"工場", "飛行場"}, {});
    data.AddArea("Dst", "イギリス", {"工場"}, {});
    Links("Sea3", {"Pt1", "Sea4"});
    Links("Sea4", {"Sea3", "Sea5"});
    Links("Sea5", {"Sea4", "Pt2"});
    LandLinks("A1", {"H2"});
    data.SetDistance("O2", "Dst", 4);
    data.SetDistance("E", "Dst", 2);
    data.SetDistance("E", "O2", 1);
    data.SetDistance("E2", "Dst", 1);
    data.SetDistance("E2", "O2", 3);
  }
  void Links(const std::string& area, const Cells& links) {
    for (Cells& row : data.Rows["AreaData.csv"]["#AREACONNECT"]) {
      if (row[0] != area) continue;
      row = {area, std::to_string(links.size()), "0", std::to_string(links.size())};
      for (std::size_t k = 0; k < 11; ++k) {
        row.push_back(k < links.size() ? links[k] : "-1");
        row.push_back(std::to_string(k));
      }
    }
  }
  void LandLinks(const std::string& area, const Cells& links) {
    for (Cells& row : data.Rows["AreaData.csv"]["#LANDCONNECT"])
      if (row[0] == area) row.insert(row.end(), links.begin(), links.end());
  }
  void StartMoves() {
    Start();
    RemoveAllTroops();
    PlayerCamp = s->Camps[0].get();
    // Germany and the Soviet Union hold a neutrality pact
    Row("ドイツ").Fusen = Row("ソ連").Fusen = 4;
  }
  int Cost(const char* area) const { return s->RouteCost[A(area)->Index]; }
  // The route costs from an area for its owner, kept as the planning keeps them.
  void Plan(const char* area) {
    s->ComputeRouteCosts(A(area)->Owner, A(area));
    std::copy(std::begin(s->RouteCost), std::end(s->RouteCost), std::begin(A(area)->RouteCache));
  }
  TArea* Step(const char* from, const char* to, int domain, int range = 1) {
    return s->FindRouteStep(C("ドイツ"), A(from), A(to), domain, range);
  }
};

TEST_F(ComMovesTest, RoutesPayTenForEnemiesStopAtThirtyAndNeverCrossAPact) {
  StartMoves();
  ASSERT_EQ(s->GetRelation(C("ドイツ"), C("ソ連")), 2);
  s->ComputeRouteCosts(C("ドイツ"), A("O"));
  EXPECT_EQ(Cost("O"), 0);
  EXPECT_EQ(Cost("H1"), 10);
  EXPECT_EQ(Cost("H2"), 20);
  EXPECT_EQ(Cost("H3"), 9999);  // 30 is too far
  EXPECT_EQ(Cost("P"), 9999);   // 109 for the pact
  EXPECT_EQ(Cost("Q"), 9999);   // nor anything beyond it
  EXPECT_EQ(Cost("A2"), 11);    // through H1, back among friends
  EXPECT_EQ(Cost("A1"), 12);
  // the step toward an enemy two areas away is the enemy next door
  Plan("O");
  EXPECT_EQ(Step("O", "H2", kDomainLand), A("H1"));
  EXPECT_EQ(Step("O", "H1", kDomainLand), A("H1"));
  EXPECT_EQ(Step("O", "Q", kDomainLand), nullptr);
  EXPECT_EQ(Step("O", "O", kDomainLand), nullptr);
  // allies cost 1 a step, minor camps' areas too
  s->ComputeRouteCosts(C("ドイツ"), A("A1"));
  EXPECT_EQ(Cost("A2"), 1);
  EXPECT_EQ(Cost("H1"), 11);
}

TEST_F(ComMovesTest, SeaRoutesStepOnlyIntoPortsAndAirHopsBetweenEnemyAirfields) {
  StartMoves();
  Plan("Sea3");
  EXPECT_EQ(Cost("Pt1"), 1);
  EXPECT_EQ(Cost("Sea5"), 2);
  EXPECT_EQ(Step("Sea3", "Pt1", kDomainSea), A("Pt1"));
  EXPECT_EQ(Step("Sea3", "Sea5", kDomainSea), nullptr);  // Sea4 has no port to step down to
  EXPECT_EQ(Step("Sea3", "Sea5", kDomainLand), A("Sea4"));
  // by air: the enemy airfield nearest the destination within twice the range
  EXPECT_EQ(Step("O2", "Dst", kDomainAir, 1), A("E"));
  EXPECT_EQ(Step("O2", "Dst", kDomainAir, 2), A("E2"));
  A("E")->Slots[1]->StartBuild(1);                       // cleared to a plot: no airfield
  EXPECT_EQ(Step("O2", "Dst", kDomainAir, 1), A("O2"));  // nothing nearer: it stays at its own
}

TEST_F(ComMovesTest, ThePlayersScriptedProducingAndRefittingTroopsAreNeverOrdered) {
  StartMoves();
  PlayerCamp = C("ソ連");
  TButai* free = Put("歩兵", "ドイツ", "H1");
  TButai* scripted = Put("歩兵", "ドイツ", "H1");
  scripted->Rec.ScriptOrdered = 1;
  TButai* producing = Put("歩兵", "ドイツ", "H1");
  producing->Rec.Status = kStatusProducing;
  TButai* refitting = Put("歩兵", "ドイツ", "H1");
  refitting->Rec.Status = kStatusRefit;
  TButai* players = Put("歩兵", "ソ連", "H3");  // the player's would attack too
  // and at home, with room to spare: the player's own troops stay
  TButai* home = Put("歩兵", "ソ連", "P");
  s->ComThink();
  EXPECT_EQ(free->Rec.MoveArea, A("H1")->Index);  // it goes on attacking
  for (TButai* b : {scripted, producing, refitting, players, home}) EXPECT_EQ(b->Rec.MoveArea, -1) << b->Rec.Serial;
  EXPECT_EQ(producing->Rec.Status, kStatusProducing);
  EXPECT_EQ(refitting->Rec.Status, kStatusRefit);
}

TEST_F(ComMovesTest, AQuietAreaSendsItsSurplusTowardTheWeakLandNeighbour) {
  StartMoves();
  TButai* t = Put("歩兵", "ドイツ", "A1");
  s->ComThink();
  EXPECT_EQ(A("A1")->MaxThr, 0);
  EXPECT_EQ(A("A1")->MinThr, 999999);
  // H2 is listed as A1's land neighbour; the route there runs through A2
  EXPECT_EQ(t->Rec.AITarget, A("A2")->Index);
  EXPECT_EQ(t->Rec.MoveArea, A("A2")->Index);
  EXPECT_EQ(t->Rec.HoldFlag, 0);
  // the route stands next turn until the move is made
  s->ComThink();
  EXPECT_EQ(t->Rec.HoldFlag, 1);
  EXPECT_EQ(t->Rec.MoveArea, A("A2")->Index);
}

TEST_F(ComMovesTest, OrdersThatFindNoTargetAreNotGiven) {
  StartMoves();
  // a troop withdrawing in its own captured capital holds it
  TButai* holder = Put("歩兵", "ドイツ", "Berlin");
  A("Berlin")->SetCamp(C("イギリス"));
  s->ChooseRetreat(holder);
  EXPECT_EQ(holder->Rec.MoveArea, -1);
  EXPECT_EQ(Logged("首都守備"), 1);
  EXPECT_EQ(Logged("撤退先なし"), 1);
  // a plane withdrawing to a capital of "-1"
  TButai* plane = Put("戦闘機", "ドイツ", "O2", 1);
  Row("ドイツ").Capital.Assign("-1");
  s->ChooseRetreat(plane);
  EXPECT_EQ(plane->Rec.MoveArea, -1);
  // a carrier without its plane troop
  TButai* carrier = Put("空母", "ドイツ", "Sea3");
  ASSERT_EQ(carrier->Plane, nullptr);
  EXPECT_FALSE(s->ComInvade(carrier, -1));
  EXPECT_EQ(carrier->Rec.MoveArea, -1);
  // a land troop with no threatened allied area to march to
  TButai* idle = Put("歩兵", "ドイツ", "O");
  for (int i = 0; i < AreaCount; ++i) s->AreaAt(i)->MaxThr = 0;
  s->ComMoveButai(idle);
  EXPECT_EQ(idle->Rec.MoveArea, -1);
  // an invasion into a pact area is refused
  A("O")->MinThrLandNum = A("P")->Index;
  EXPECT_FALSE(s->ComInvade(idle, -1));
  EXPECT_EQ(idle->Rec.MoveArea, -1);
}

// O's one threat is a British troop of power 8 in H1, rated 0: the invasion
// budget is half of it (4), and O's whole power is spare (its only weakest
// land neighbour).
TEST_F(ComMovesTest, SurplusInvadesAboveTheBudgetStaysBelowItAndDoesNothingAtIt) {
  struct Case {
    int32_t strength;  // of ten: power 8 * strength / 10, rounded down
    bool ordered;
    int invade, stay;
  } cases[] = {{7, true, 1, 0}, {5, false, 0, 0}, {3, false, 0, 1}};
  for (const Case& c : cases) {
    StartMoves();
    Regard("ドイツ", "イギリス", 0);
    Put("歩兵", "イギリス", "H1");
    TButai* t = Put("歩兵", "ドイツ", "O");
    t->Rec.Strength = c.strength;
    ClearDebugLog();
    s->ComThink();
    EXPECT_EQ(A("O")->MinThr, 8) << c.strength;
    EXPECT_EQ(A("O")->OneLandMin, 1) << c.strength;
    EXPECT_EQ(t->Rec.MoveArea, c.ordered ? A("H1")->Index : -1) << c.strength;
    EXPECT_EQ(Logged(":進攻"), c.invade) << c.strength;
    EXPECT_EQ(Logged(":ステイ"), c.stay) << c.strength;
  }
}

namespace {
// The relaxation as first described: depth first, recursing into every area
// whose cost falls below what it had and below 30.
void DepthFirst(const TSLGState& s, const TCamp* camp, int from, int32_t* cost) {
  const TArea* a = s.AreaAt(from);
  for (int k = 0; k < a->CountedLinks(); ++k) {
    const TArea* n = s.AreaAt(a->LinkArea[k]);
    if (!n) continue;
    int32_t step = 1;
    if (n->Owner && n->Owner->IsMajor()) {
      const int r = s.GetRelation(camp, n->Owner);
      if (!(r & 1) && r != 4) step = r == 2 ? 109 : 10;
    }
    const int32_t c = cost[from] + step;
    if ((cost[n->Index] == -1 || cost[n->Index] > c) && c < 30) {
      cost[n->Index] = c;
      DepthFirst(s, camp, n->Index, cost);
    }
  }
}
}  // namespace

// Random maps of the small data set, random owners and links (repeated and
// self links included): the costs equal those of the depth-first walk.
TEST_F(ComMovesTest, RouteCostsEqualTheDepthFirstRelaxationOnRandomMaps) {
  StartMoves();
  Row("イギリス").Doumei |= 1;  // Britain allied with Germany on some maps
  s->EnsureComLinks();          // the links below stand in for the names
  TRandom rng(7);
  int differing = 0, reachedAt20Plus = 0;
  for (int map = 0; map < 300; ++map) {
    if (map == 150) Row("イギリス").Doumei &= ~1;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = s->AreaAt(i);
      a->SetCamp(s->Camps[static_cast<std::size_t>(rng.Below(CampCount))].get());
      a->Row->LinkCount = rng.Below(kLinkCount + 1);
      for (int k = 0; k < kLinkCount; ++k)
        a->LinkArea[k] = static_cast<int16_t>(rng.Below(8) == 0 ? -1 : rng.Below(AreaCount));
    }
    const TCamp* camp = s->Camps[static_cast<std::size_t>(3 + rng.Below(3))].get();
    const int origin = rng.Below(AreaCount);
    int32_t want[kAreaCapacity];
    std::fill(std::begin(want), std::end(want), -1);
    want[origin] = 0;
    DepthFirst(*s, camp, origin, want);
    for (int32_t& c : want)
      if (c == -1) c = 9999;
    s->ComputeRouteCosts(camp, s->AreaAt(origin));
    for (int i = 0; i < kAreaCapacity; ++i) {
      differing += s->RouteCost[i] != want[i];
      reachedAt20Plus += i < AreaCount && want[i] >= 20 && want[i] < 30;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(reachedAt20Plus, 0);  // the maps reach the cut-off
}

// A British troop in German O: it helps its own H1 when H1 is attacked,
// withdraws when O's owner is stronger, and goes on attacking otherwise.
TEST_F(ComMovesTest, HostileTroopsDefendAnAllyWithdrawOrGoOnAttacking) {
  struct Case {
    const char* what;
    bool h1Attacked;
    int germans;  // infantry of O's owner in O
    const char* goesTo;
    const char* log;
  } cases[] = {
      {"defends H1", true, 0, "H1", "防衛撤退 イギリス"},
      {"withdraws toward its nearest own area", false, 2, "H1", "撤退 イギリス"},
      {"goes on attacking O", false, 0, "O", "継続 イギリス"},
  };
  for (const Case& c : cases) {
    StartMoves();
    TButai* t = Put("歩兵", "イギリス", "O");
    for (int i = 0; i < c.germans; ++i) Put("歩兵", "ドイツ", "O");
    if (c.h1Attacked) Put("歩兵", "ドイツ", "H1");
    ClearDebugLog();
    s->ComThink();
    EXPECT_EQ(t->Rec.MoveArea, A(c.goesTo)->Index) << c.what;
    EXPECT_EQ(Logged(c.log), 1) << c.what;
  }
}

TEST_F(ComMovesTest, ThePlayersAttacksAreCountedByAreaAndDomain) {
  StartMoves();
  PlayerCamp = C("ソ連");
  const int q = A("Q")->Index, o = A("O")->Index;
  Put("歩兵", "ソ連", "P")->Rec.MoveArea = q;
  Put("歩兵", "ソ連", "P")->Rec.MoveArea = q;  // one count per area, however many troops
  Put("戦闘機", "ソ連", "P", 0)->Rec.MoveArea = q;
  Put("歩兵", "ソ連", "P")->Rec.MoveArea = o;  // a pact partner's area is no attack
  s->ComThink();
  s->ComThink();
  EXPECT_EQ(GameVars[gv::kSurfaceAttacks + q], 2);
  EXPECT_EQ(GameVars[gv::kAirAttacks + q], 2);
  EXPECT_EQ(GameVars[gv::kSurfaceAttacks + o], 0);
  EXPECT_EQ(GameVars[gv::kAirAttacks + A("P")->Index], 0);
  // a count a script set to the integer's end stays there
  GameVars[gv::kSurfaceAttacks + q] = GameVars[gv::kAirAttacks + q] = INT32_MAX;
  s->ComThink();
  EXPECT_EQ(GameVars[gv::kSurfaceAttacks + q], INT32_MAX);
  EXPECT_EQ(GameVars[gv::kAirAttacks + q], INT32_MAX);
}
