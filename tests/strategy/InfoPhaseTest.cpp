/*
 * Exercises the turn's info phase end to end: each test but the last loads a small data set,
 * plants installations, troops or developments in it, calls InfoPhase and compares what it left
 * behind. Results are read from the global tables, from MessageList, whose lines form the report,
 * and from TurnMessages. The screen hooks are replaced by a recording state, so their calls can be
 * compared as text. Changes to the data rows have to come before Start, which loads them; changes
 * to live objects come after it.
 */
#include <functional>

#include "rules/StrategyFixture.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"
#include "strategy/MapScroll.h"

namespace {
// Records the screen hooks that the info phase calls.
class TRecordingState : public TSLGState {
 public:
  std::vector<std::string> Calls;
  void CentreOnCapital(bool clamp) override { Calls.push_back(clamp ? "centre clamped" : "centre"); }
  void OpenInfoReport(int base, int sub) override {
    Calls.push_back("report " + std::to_string(base) + " " + std::to_string(sub));
  }
};

// The first seed whose draws satisfy the test.
uint32_t SeedWhere(const std::function<bool(TRandom&)>& draws) {
  // Seeds are tried upwards without a limit, so the predicate has to be one that some seed can
  // satisfy. Each try gets a fresh generator, so the predicate sees the first draws after seeding.
  for (uint32_t seed = 1;; ++seed) {
    TRandom probe(seed);
    if (draws(probe)) return seed;
  }
}
}  // namespace

// Germany is the player; Berlin gets a laboratory in slot 3.
class InfoPhaseTest : public StrategyTest {
 protected:
  std::unique_ptr<TSLGState> MakeState() override { return std::make_unique<TRecordingState>(); }
  void Start() {
    // Installation names start at column 11, so column 14 is slot 3. The cell must be changed
    // before the base Start loads the rows.
    data.Rows["AreaData.csv"]["#AREAINFO"][20][14] = "研究所";
    StrategyTest::Start();
    PlayerCamp = C("ドイツ");
    GameVars[gv::kTurn] = 20;  // outside the cold-wave window
  }
  // The cast holds because MakeState builds a TRecordingState.
  TRecordingState& Rec() { return static_cast<TRecordingState&>(*s); }
  std::string Line(int i) const { return MessageList[i]; }
  bool Told(const std::string& utf8) const { return s->TurnMessages.IndexOf(Sj(utf8)) >= 0; }
  TInst* Slot(const char* area, int k) const { return A(area)->Slots[k]; }
  TButai* Troop(const char* area, int k, const char* arms, int status, int turns) {
    TButai* b = s->NewButai(Slot(area, k), Arms(arms));
    b->Rec.Status = status;
    b->Rec.TurnsLeft = turns;
    return b;
  }
};

TEST_F(InfoPhaseTest, IncomeAndConstructionCountLiveInstallationsOnce) {
  Start();
  const int factory = InstTypeIndexByName(Sj("工場"));
  Slot("London", 1)->Info.HP = 0;
  Slot("Moscow", 1)->StartBuild(factory);  // a vacant plot without hit points
  // Work under way does not stop an installation's income: the airfield here and the port below
  // are both being rebuilt, yet Germany still gets 4 x 10 = 40.
  Slot("Berlin", 2)->StartBuild(factory);
  Slot("Berlin", 2)->Info.BuildTurnsLeft = 1;
  Slot("Berlin", 1)->StartBuild(factory);  // the port Sea1 shares
  // The same object sits in a slot of Berlin and in one of Sea1. Counted once it goes from 2 to 1;
  // a walk over the areas that took it twice would reach 0 and finish it.
  Slot("Berlin", 1)->Info.BuildTurnsLeft = 2;
  auto funds = [&](const char* camp) { return C(camp)->Row->Money; };
  const int32_t de = funds("ドイツ"), uk = funds("イギリス"), ind = funds("独立勢力"), none = funds("無所属");
  const int32_t deIndus = C("ドイツ")->Row->Indus, deDevel = C("ドイツ")->Row->Devel;
  s->InfoPhase();

  // capital, port, airfield and laboratory; the capital's industry is 10 up
  EXPECT_EQ(funds("ドイツ") - de, 40);
  EXPECT_EQ(C("ドイツ")->Row->Indus - deIndus, 30);
  EXPECT_EQ(C("ドイツ")->Row->Devel - deDevel, 3);
  EXPECT_EQ(funds("イギリス") - uk, 10);  // its port is destroyed
  // Kiel's port pays Kiel's owner and Sea2's; Berlin's pays Sea1's too
  EXPECT_EQ(funds("独立勢力") - ind, 10);
  EXPECT_EQ(funds("無所属") - none, 20);

  EXPECT_EQ(Slot("Berlin", 2)->TypeName(), Sj("工場"));
  EXPECT_TRUE(Told("Berlinに工場が完成しました"));
  EXPECT_EQ(Slot("Berlin", 1)->Info.BuildTurnsLeft, 1);
  EXPECT_EQ(Slot("Moscow", 1)->Info.BuildTurnsLeft, 3);

  // The report's lines in order: money, development and industry gained, constructions finished,
  // productions and refits finished together, developments finished, contested areas, and a blank
  // last line. Numbers are right-aligned to six characters.
  const std::vector<std::string> report{"    40", "     3", "    30", "     1", "     0", "     0", "     0", ""};
  EXPECT_EQ(MessageList.Strings, report);
  // Comparing the whole list fixes both the order and the number of calls: one clamped centring,
  // then one report.
  EXPECT_EQ(Rec().Calls, (std::vector<std::string>{"centre clamped", "report 65536 4096"}));
  EXPECT_TRUE(DebugLogContains(Sj("Info:収入計算")));
  EXPECT_TRUE(DebugLogContains(Sj("Info:エンド")));
}

// Yields the tables accept, turn after turn, never wrap a stock: it stops at
// the ceiling, and the report shows what was really gained.
TEST_F(InfoPhaseTest, IncomeStopsAtTheStocksCeiling) {
  Start();
  CampRow& de = *C("ドイツ")->Row;
  // Only 15 fit below the ceiling, while the port and the airfield alone bring 20, so the very
  // first turn already has to cut the gain.
  de.Money = kStock.Hi - 15;
  de.Indus = kStock.Hi;
  de.Devel = kStock.Hi - 1;
  for (int k : {0, 3}) {
    InstRow& info = Slot("Berlin", k)->Info;
    info.MoneyYield = info.IndusYield = info.DevelYield = kYield.Hi;
  }
  for (int turn = 0; turn < 3; ++turn) s->InfoPhase();
  EXPECT_EQ(de.Money, kStock.Hi);
  EXPECT_EQ(de.Indus, kStock.Hi);
  EXPECT_EQ(de.Devel, kStock.Hi);
  EXPECT_EQ(Line(0), "     0");
}

// A script's construction is paid unchecked and may leave a camp in debt: the
// income pays it off, it is not written off.
TEST_F(InfoPhaseTest, ACampInDebtKeepsItAndAddsItsIncome) {
  Start();
  CampRow& de = *C("ドイツ")->Row;
  // The first phase measures a normal turn's income from a positive stock; the same installations
  // must then add the same amounts to a debt. With an income of 40, -500 becomes -460.
  de.Money = de.Indus = de.Devel = 1000;
  s->InfoPhase();
  const int32_t money = de.Money - 1000, indus = de.Indus - 1000, devel = de.Devel - 1000;
  de.Money = -500;
  // A debt as deep as the ceiling is high shows that no floor, at zero or anywhere else above it,
  // lifts the stock.
  de.Indus = de.Devel = -kStock.Hi;
  s->InfoPhase();
  EXPECT_EQ(de.Money, -500 + money);
  EXPECT_EQ(de.Indus, -kStock.Hi + indus);
  EXPECT_EQ(de.Devel, -kStock.Hi + devel);
}

TEST_F(InfoPhaseTest, ProductionsAndRefitsFinishIntoTheMainInstallation) {
  Start();
  TButai* made = Troop("Berlin", 2, "歩兵", kStatusProducing, 1);
  made->Rec.ScriptOrdered = 5;
  TButai* carrier = Troop("Berlin", 1, "空母", kStatusProducing, 2);
  TButai* plane = s->NewCarriedButai(carrier, Arms("艦載機"));
  plane->Rec.Status = kStatusProducing;  // as the production dialog leaves it, with no turns of its own
  // a full main installation holds up refits there, not productions
  std::vector<TButai*> garrison;
  // The refit is one of these 255. The finished Soviet production joins them, making 256, and
  // removing two later leaves 254, a count at which the refit may finish.
  for (int i = 0; i < 255; ++i) garrison.push_back(Troop("Moscow", 0, "歩兵", kStatusIdle, 0));
  TButai* refit = garrison[0];
  refit->Rec.Status = kStatusRefit;
  refit->Rec.TurnsLeft = 1;
  refit->Rec.RefitTarget = Arms("戦車");
  TButai* soviet = Troop("Moscow", 1, "歩兵", kStatusProducing, 1);  // no hit points: it still gets built
  TButai* ruined = Troop("Kiel", 1, "歩兵", kStatusRefit, 1);
  ruined->Rec.RefitTarget = Arms("戦車");
  // A destroyed installation holds its refit at 1 turn through both phases.
  Slot("Kiel", 1)->Info.HP = 0;

  s->InfoPhase();
  EXPECT_EQ(made->Rec.Status, kStatusIdle);
  EXPECT_EQ(made->Inst, Slot("Berlin", 0));
  EXPECT_EQ(made->Rec.SlotIndex, 0);
  EXPECT_EQ(made->Rec.ScriptOrdered, -1);
  EXPECT_EQ(carrier->Rec.TurnsLeft, 1);
  EXPECT_EQ(plane->Rec.Status, kStatusProducing);  // it is finished with its carrier
  EXPECT_EQ(plane->Inst, Slot("Berlin", 1));
  EXPECT_EQ(soviet->Rec.Status, kStatusIdle);
  EXPECT_EQ(soviet->Inst, Slot("Moscow", 0));
  EXPECT_EQ(refit->Rec.Status, kStatusRefit);
  // While held up, the refit keeps its last turn instead of dropping to 0, and the next phase
  // tries it again.
  EXPECT_EQ(refit->Rec.TurnsLeft, 1);
  EXPECT_EQ(Line(4), "     1");  // the player's only

  s->RemoveButai(garrison[1]);
  s->RemoveButai(garrison[2]);
  ASSERT_EQ(Slot("Moscow", 0)->Butai.Count(), 254);
  s->InfoPhase();
  EXPECT_EQ(refit->Rec.Status, kStatusIdle);
  // The pointer and the index name the same arms and have to change together.
  EXPECT_EQ(refit->Arms, &ArmsData[Arms("戦車")]);
  EXPECT_EQ(refit->Rec.ArmsIndex, Arms("戦車"));
  EXPECT_EQ(ruined->Rec.Status, kStatusRefit);
  EXPECT_EQ(ruined->Rec.TurnsLeft, 1);
  EXPECT_EQ(carrier->Rec.Status, kStatusIdle);
  EXPECT_EQ(carrier->Inst, Slot("Berlin", 0));
  EXPECT_EQ(plane->Rec.Status, kStatusIdle);
  EXPECT_EQ(plane->Inst, carrier->Inst);
  EXPECT_TRUE(Slot("Berlin", 0)->Butai.Contains(plane));
  EXPECT_FALSE(Slot("Berlin", 1)->Butai.Contains(plane));
  // The carrier counts as one; its plane and the Soviet refit add nothing to the player's figure.
  EXPECT_EQ(Line(4), "     1");
}

TEST_F(InfoPhaseTest, DevelopmentsFinishInLiveLaboratoriesAndFreeTheirJobs) {
  auto& arms = data.Rows["ArmsData.csv"]["#ARMINFO"];
  arms[7][3] = "M4A1_ｼｬｰﾏﾝ中戦車";
  // The message checked below takes its name from this column, with the underscore shown as a
  // space and the percent sign as a slash.
  arms[7][4] = "M4A1_ｼｬｰﾏﾝ%2";
  arms[8][3] = "シャーマンMk.2";
  Start();
  const int berlin = A("Berlin")->Index;
  auto develop = [&](int row, int turns, const char* area, int slot) {
    ArmsData[row].DevState = kDevRunning;
    ArmsData[row].DevTurnsLeft = turns;
    ArmsData[row].LabArea = A(area)->Index;
    ArmsData[row].LabSlot = slot;
  };
  develop(7, 1, "Berlin", 3);
  // Row 8 starts locked, with no laboratory or turns set here, and must come out done in the same
  // phase in which row 7 finishes.
  ArmsData[8].DevState = kDevLocked;
  develop(9, 2, "Berlin", 3);
  develop(10, 1, "Kiel", 0);  // a laboratory without hit points waits
  develop(11, 1, "London", 0);
  ArmsData[11].CampName.Assign(Sj("イギリス"));
  ArmsData[12].DevState = kDevRunning;
  // Nothing is expected of this row afterwards; the phase merely has to get past it.
  ArmsData[12].LabArea = 99;  // no such area
  // A development job is stored as kJobDevelop plus the arms row. Row 7 finishes and frees this
  // slot. London's job names row 10, which is still running in Kiel, so it stays even though row
  // 11 finishes in London.
  Slot("Berlin", 3)->Info.Job = kJobDevelop + 7;
  Slot("London", 0)->Info.Job = kJobDevelop + 10;
  // A production job lasts while a troop in the slot is being produced. Slot 1 has none and is
  // freed; slot 0 has one with turns to go, so its job stays.
  Slot("Berlin", 1)->Info.Job = kJobProduce;
  Slot("Berlin", 0)->Info.Job = kJobProduce;
  Troop("Berlin", 0, "歩兵", kStatusProducing, 3);
  ASSERT_EQ(berlin, ArmsData[7].LabArea);

  s->InfoPhase();
  struct Want {
    int row, state, turns;
  } wants[] = {{7, kDevDone, 0}, {8, kDevDone, 0}, {9, kDevRunning, 1}, {10, kDevRunning, 1}, {11, kDevDone, 0}};
  for (const Want& w : wants) {
    EXPECT_EQ(ArmsData[w.row].DevState, w.state) << w.row;
    EXPECT_EQ(ArmsData[w.row].DevTurnsLeft, w.turns) << w.row;
  }
  EXPECT_TRUE(Told("M4A1 ｼｬｰﾏﾝ/2の開発が完了しました"));
  EXPECT_EQ(s->TurnMessages.Count(), 1);
  EXPECT_EQ(Line(5), "     1");
  EXPECT_EQ(Slot("Berlin", 3)->Info.Job, 0);
  EXPECT_EQ(Slot("London", 0)->Info.Job, kJobDevelop + 10);
  EXPECT_EQ(Slot("Berlin", 1)->Info.Job, 0);
  EXPECT_EQ(Slot("Berlin", 0)->Info.Job, kJobProduce);
}

TEST_F(InfoPhaseTest, ContestedAreasOfTheMajorCampsAtWar) {
  data.AddButai("歩兵", "InLondon", "ドイツ", "London", 0);
  data.AddButai("歩兵", "InMoscow", "ドイツ", "Moscow", 1);  // any slot of the enemy's
  data.AddButai("歩兵", "InKiel", "ドイツ", "Kiel", 0);      // a minor camp's area
  data.AddButai("歩兵", "InBerlin", "イギリス", "Berlin", 0);
  data.AddButai("戦艦", "InPort", "ソ連", "Berlin", 1);  // only the main installation counts at home
  Start();
  s->InfoPhase();
  // London and Moscow make the 2 and Berlin the 1, while Kiel adds nothing: 2 + 1 = 3.
  EXPECT_EQ(Line(6), "     3");
  EXPECT_TRUE(DebugLogContains("C1:2 C2:1"));
}

TEST_F(InfoPhaseTest, ColdWavesStartOnlyFromNovemberToFebruary) {
  Start();
  // These predicates repeat the phase's draws in order: Below(3), where 0 means no wave, then
  // Below(2) + 1 for its length. The && skips the second draw after a 0. If the phase drew in
  // another order, or drew something else first, the chosen seeds would no longer give the wanted
  // outcome.
  auto noWave = [](TRandom& r) { return r.Below(3) == 0; };
  auto wave = [](int turns) { return [turns](TRandom& r) { return r.Below(3) != 0 && r.Below(2) + 1 == turns; }; };
  // Turns 28 and 29, and 36 and 37, test both edges of the window. Outside it a favourable draw
  // starts nothing and a wave under way is set to 0; inside it a running wave keeps its 2 turns
  // and is announced again.
  struct Case {
    const char* what;
    int turn, before;
    std::function<bool(TRandom&)> draws;
    int after;
    bool told;
  } cases[] = {
      {"not this turn", 29, 0, noWave, 0, false},
      {"two turns", 29, 0, wave(2), 2, true},
      {"one turn", 36, 0, wave(1), 1, true},
      {"running, nothing drawn", 30, 2, noWave, 2, true},
      {"not in summer", 16, 0, wave(2), 0, false},
      {"not in October", 28, 0, wave(2), 0, false},
      {"stopped when the window ends", 37, 1, wave(2), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameVars[gv::kTurn] = c.turn;
    GameState.ColdWaveTurns = c.before;
    // Seeding comes right before the phase, since the preceding case has moved the generator on.
    GameRandom().SetSeed(SeedWhere(c.draws));
    s->InfoPhase();
    EXPECT_EQ(GameState.ColdWaveTurns, c.after);
    // One state serves all the cases, so a message from an earlier phase must be gone by the next;
    // the summer case would otherwise still find it.
    EXPECT_EQ(Told("寒波のため作戦行動に影響が出ています"), c.told);
  }
}

TEST_F(InfoPhaseTest, CentringFindsTheCapitalAndTheClampKeepsTheMapInView) {
  Start();
  EXPECT_EQ(s->PlayerCapital(), A("Berlin"));
  int32_t x = 0, y = 0;
  AreaCentreScroll(*A("Berlin")->Row, x, y);
  EXPECT_EQ(x, 180);
  EXPECT_EQ(y, 154);
  PlayerCamp = C("小国");  // capital "-1"
  EXPECT_EQ(s->PlayerCapital(), nullptr);
  // A capital name that matches no area gives null, just as "-1" does.
  CampData[PlayerCamp->Index].Capital.Assign("Atlantis");
  EXPECT_EQ(s->PlayerCapital(), nullptr);
  PlayerCamp = nullptr;
  EXPECT_EQ(s->PlayerCapital(), nullptr);

  // Offsets run from 0 down to a limit, which for the sizes passed here is -456 across and -437
  // down. The chart flag lowers only the vertical limit, to -629, so -500 passes there unchanged.
  // The first case is Berlin's centred position, which the clamp pulls back to 0,0.
  struct Case {
    int32_t x, y;
    bool chart;
    int32_t wantX, wantY;
  } cases[] = {
      {180, 154, false, 0, 0},        {-100, -50, false, -100, -50},  {-900, -900, false, -456, -437},
      {-900, -900, true, -456, -629}, {-500, -500, true, -456, -500},
  };
  for (const Case& c : cases) {
    // The clamp changes its arguments in place, so it gets copies and the case keeps its input for
    // the failure message.
    int32_t cx = c.x, cy = c.y;
    ClampMapScroll(cx, cy, 1000, 1000, c.chart);
    EXPECT_EQ(cx, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(cy, c.wantY) << c.x << "," << c.y;
  }
}
