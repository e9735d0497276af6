/*
 * Puts one fault at a time into a small valid data set, starts the game on it and checks how far
 * the fault reaches. The first test expects a bad link, name or troop row to be skipped while the
 * game still starts; the next two expect StartGame to fail and the whole set to be refused. The
 * last one goes to the upper limits of the columns and checks the sums made from them. Results are
 * read from the debug log, the load error text and the global tables, which outlive a single case,
 * so the log is cleared before each start.
 */
#include <functional>

#include "StrategyFixture.h"

// A row that names nothing, or a section that is damaged, is refused where it
// stands, with a line naming file, section and line; the rest of the data loads
// (and nothing reads or writes out of bounds).
TEST_F(StrategyTest, DamagedRowsAreRefusedAndTheGameGoesOn) {
  // Each case damages a fresh copy of the data, names the log line expected for it and may look at
  // what the tables hold afterwards.
  struct Case {
    const char* what;
    std::function<void(TDataSet&)> damage;
    std::string log;
    // Runs after Start, since it reads the tables the loader has filled; an empty one means the
    // log line is the only thing particular to the case.
    std::function<void()> check;
  } cases[] = {
      {"link to no area",
       [](TDataSet& d) {
         d.Section("AreaData.csv", "#AREACONNECT").push_back({"Atlantis", "0", "0", "0"});
       },
       "Err:Not Match Name Atlantis @ LoadGameData AreaData.csv #AREACONNECT line ", [] {}},
      {"link naming nothing", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREACONNECT"][22][4] = "Nowhere"; },
       "Err:Not Match Name Nowhere @ LoadGameData AreaData.csv #AREACONNECT line 51",
       [] { EXPECT_EQ(AreaData[22].LinkCount, 0); }},
      {"missing section",
       [](TDataSet& d) {
         // Renaming the header hides the whole section, so the distances keep their 0 instead of
         // being read from rows under an unknown name.
         d.Edits["AreaData.csv"].push_back({"#AREADIST", "#NODIST"});
       },
       "Err:Section Not Found @ LoadGameData AreaData.csv #AREADIST", [] { EXPECT_EQ(AreaDistance[1][2], 0); }},
      {"missing #END",
       [](TDataSet& d) {
         d.Edits["ButaiData.csv"].push_back({"#END", ""});
       },
       "Err:No #END @ LoadGameData ButaiData.csv #BUTAIINFO", [] {}},
      {"missing file", [](TDataSet& d) { d.Raw["ButaiData.csv"] = ""; },
       "Err:Section Not Found @ LoadGameData ButaiData.csv #BUTAIINFO", [] {}},
      {"short relation row",
       [](TDataSet& d) {
         // The cut row still carries one 100, yet Relation[0] is expected to be 0: a short
         // relation row is dropped whole and not read as far as it goes.
         d.Edits["CampData.csv"].push_back({"ソ連,100,100,100,100,100,100", "ソ連,100"});
       },
       "Err:Short Row @ LoadGameData CampData.csv #CAMPRELATION", [] { EXPECT_EQ(CampData[5].Relation[0], 0); }},
      {"over-long name", [](TDataSet& d) { d.AddArea("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱ", "小国", {"空き地"}); },
       "Err:Name Too Long (cut)",
       [] { EXPECT_EQ(AreaData[24].Name.Str(), Utf8ToSjis("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ")); }},
      {"link count past the table", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREACONNECT"][22][1] = "12"; },
       "Err:Bad Link Count", [] { EXPECT_EQ(AreaData[22].LinkCount, 0); }},
      {"owner naming no camp", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREAINFO"][23][1] = "Nobody"; },
       "Err:Not Match Name (owner Nobody) @ LoadGameData AreaData.csv #AREAINFO line 25",
       [] { EXPECT_EQ(AreaData[23].OwnerName.Str(), Utf8ToSjis("無所属")); }},
      {"capital naming no area", [](TDataSet& d) { d.Rows["CampData.csv"]["#CAMPINFO"][5][10] = "Atlantis"; },
       "Err:Not Match Name (no capital) Atlantis", [] { EXPECT_EQ(CampData[5].Capital.Str(), "-1"); }},
      {"product naming no arms",
       [](TDataSet& d) {
         // The unknown name leaves no gap. 歩兵 stands second in the row but ends up in Product[0].
         d.Section("CampData.csv", "#CAMPPRODUCT").push_back({"ドイツ", "Ray", "歩兵", "-1"});
       },
       "Err:Not Match Name Ray @ LoadGameData CampData.csv #CAMPPRODUCT",
       [] { EXPECT_EQ(CampData[3].Product[0].Str(), Utf8ToSjis("歩兵")); }},
      {"troop of unknown arms", [](TDataSet& d) { d.AddButai("Ray", "R", "ドイツ", "Berlin", 0); },
       "Err:Not Match Name Ray @ LoadGameData ButaiData.csv #BUTAIINFO line 2", [] {}},
      {"troop in no area", [](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Atlantis", 0); },
       "Err:Not Match Name Atlantis", [] {}},
      {"troop of no camp", [](TDataSet& d) { d.AddButai("歩兵", "I", "Nobody", "Berlin", 0); },
       "Err:Not Match Name Nobody", [] {}},
      {"troop in slot 7", [](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Berlin", 7); }, "Err:Bad Slot 7", [] {}},
      {"troop in a slot without installation",
       [](TDataSet& d) {
         // Column 11 names the installation of slot 0, so column 15 is slot 4 of Berlin. Ghost is
         // no installation, which leaves the slot without one, and the troop added next has
         // nowhere to stand.
         d.Rows["AreaData.csv"]["#AREAINFO"][20][15] = "Ghost";
         d.AddButai("歩兵", "I", "ドイツ", "Berlin", 4);
       },
       "Err:No Installation In Slot 4", [] {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh copy the faults would pile up, and a later case could fail through the
    // damage of an earlier one.
    data = TDataSet::Minimal();
    c.damage(data);
    // A line logged for an earlier case must not satisfy this one; several cases expect nearly the
    // same text.
    ClearDebugLog();
    Start();
    EXPECT_TRUE(DebugLogContains(Sj(c.log))) << c.log;
    c.check();
    // The minimal set has no troops, and a case that adds one adds only the faulty one, so a troop
    // found here would be a refused row that got through.
    EXPECT_TRUE(s->ButaiList.Empty());
    EXPECT_EQ(A("Sea1")->Slots[1], A("Berlin")->Slots[1]);
    s.reset();
  }
}

// What the game fixes by number or name must be there, and every row of a main
// table must be usable, since rows are numbered by position (arms indices are
// stored in saved games); else the data set is refused whole, with a line naming
// file, section and line.
TEST_F(StrategyTest, ADataSetWithoutTheFixedRowsOrWithAnUnusableRowIsRefused) {
  // Builds the override cells of a troop row, where the index is the column number the log will
  // name. The filler -1 means no override, which is why it passes in the defence column while -5
  // is refused there.
  auto override = [](int col, const std::string& value) {
    Cells o(17, "-1");
    o[static_cast<std::size_t>(col)] = value;
    return o;
  };
  struct Case {
    const char* what;
    std::function<void(TDataSet&)> damage;
    // The message is looked for in LoadErrorText, the log in the debug log.
    std::string message, log;
  } cases[] = {
      {"a land area among the sea zones", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREAINFO"][5][11] = "空き地"; },
       "AreaData.csv", ""},
      {"too few areas",
       [](TDataSet& d) {
         // Of the 24 rows 14 remain, and Berlin moves from row 20 to row 10. Each remaining row is
         // well formed, so only the check on the fixed rows can refuse the set.
         auto& rows = d.Rows["AreaData.csv"]["#AREAINFO"];
         rows.erase(rows.begin(), rows.begin() + 10);
       },
       "AreaData.csv", ""},
      {"no arms row 205", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"].pop_back(); }, "ArmsData.csv", ""},
      {"row 205 no transport", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][205][2] = "艦"; }, "ArmsData.csv",
       ""},
      {"row 0 no vacant plot",
       [](TDataSet& d) {
         // The vacant plot goes to the end and the others move up one. No row is lost or damaged;
         // only the position is wrong.
         auto& rows = d.Rows["InstData.csv"]["#INSTINFO"];
         std::rotate(rows.begin(), rows.begin() + 1, rows.end());
       },
       "InstData.csv", ""},
      {"no independent camp",
       [](TDataSet& d) {
         d.Edits["CampData.csv"].push_back({"独立勢力", "独立"});
       },
       "独立勢力", ""},
      {"no unaffiliated camp",
       [](TDataSet& d) {
         // An area whose owner names no camp is handed to this camp, so the set cannot do without
         // it.
         d.Edits["CampData.csv"].push_back({"無所属", "無"});
       },
       "無所属", ""},
      // A dropped row would move every later row up one.
      {"short arms row among the others",
       [](TDataSet& d) {
         auto& rows = d.Rows["ArmsData.csv"]["#ARMINFO"];
         rows.insert(rows.begin() + 3, {"ドイツ", "陸", "兵", "Half"});
       },
       "ArmsData.csv：#ARMINFO 5行目：Short Row", "Err:Short Row @ LoadGameData ArmsData.csv #ARMINFO line 5"},
      {"arms of strength 0 among the others", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][2][17] = "0"; },
       "ArmsData.csv：#ARMINFO 4行目",
       "Err:Out Of Range (column 17, 1 to 1000) 0 @ LoadGameData ArmsData.csv #ARMINFO line 4"},
      {"arms of defence -1", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][1][10] = "-1"; },
       "ArmsData.csv：#ARMINFO 3行目", "Err:Out Of Range (column 10, 0 to 10000) -1"},
      {"short area row",
       [](TDataSet& d) {
         auto& rows = d.Rows["AreaData.csv"]["#AREAINFO"];
         rows.insert(rows.begin() + 21, {"Stub", "小国"});
       },
       "AreaData.csv：#AREAINFO 23行目", "Err:Short Row @ LoadGameData AreaData.csv #AREAINFO line 23"},
      {"short installation row", [](TDataSet& d) { d.Rows["InstData.csv"]["#INSTINFO"][4].resize(10); },
       "InstData.csv：#INSTINFO 6行目", "Err:Short Row @ LoadGameData InstData.csv #INSTINFO line 6"},
      {"short camp row", [](TDataSet& d) { d.Rows["CampData.csv"]["#CAMPINFO"][2].resize(5); },
       "CampData.csv：#CAMPINFO 4行目", "Err:Short Row @ LoadGameData CampData.csv #CAMPINFO line 4"},
      {"too many areas",
       [](TDataSet& d) {
         for (int i = 0; i < 80; ++i) d.AddArea("More" + std::to_string(i), "小国", {"空き地"});
       },
       "AreaData.csv：#AREAINFO 102行目：Too Many Rows",
       "Err:Too Many Rows @ LoadGameData AreaData.csv #AREAINFO line 102"},
      {"troop overriding strength 0",
       [&](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Berlin", 0, override(16, "0")); },
       "ButaiData.csv：#BUTAIINFO 3行目", "Err:Out Of Range (column 16, 1 to 1000) 0 @ LoadGameData ButaiData.csv"},
      {"troop overriding defence -5",
       [&](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Berlin", 0, override(9, "-5")); },
       "ButaiData.csv：#BUTAIINFO 3行目", "Err:Out Of Range (column 9, 0 to 10000) -5"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDataSet d = TDataSet::Minimal();
    d.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
    c.damage(d);
    Write(d);
    ClearDebugLog();
    // A state of its own for each case, because StartGame is expected to return false here.
    TSLGState state;
    EXPECT_FALSE(state.StartGame());
    EXPECT_NE(state.LoadErrorText.find(Sj(c.message)), std::string::npos) << SjisToUtf8(state.LoadErrorText);
    // Cases without a log text are judged by the message alone.
    if (!c.log.empty()) {
      EXPECT_TRUE(DebugLogContains(Sj(c.log))) << c.log;
    }
    EXPECT_TRUE(state.ButaiList.Empty());
    EXPECT_EQ(ArmsData[0].FullStrength, 10);  // no override took hold
  }
}

// Every number column has the range the rules can compute with in 32 bits; a
// number that does not fit 32 bits, or leaves its range, refuses the data set.
TEST_F(StrategyTest, NumbersThatDoNotFitTheirColumnRefuseTheDataSet) {
  auto override = [](int col, const std::string& value) {
    Cells o(17, "-1");
    o[static_cast<std::size_t>(col)] = value;
    return o;
  };
  struct Case {
    const char* what;
    std::function<void(TDataSet&)> damage;
    std::string log;
  } cases[] = {
      {"past 32 bits in a column only kept",
       [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREAINFO"][0][8] = "4294967296"; },
       "Err:Number Too Large (column 8) 4294967296 @ LoadGameData AreaData.csv #AREAINFO line 2"},
      {"colour past 32 bits", [](TDataSet& d) { d.Rows["CampData.csv"]["#CAMPINFO"][3][9] = "1FFFFFFFF"; },
       "Err:Number Too Large (column 9) 1FFFFFFFF @ LoadGameData CampData.csv #CAMPINFO line 5"},
      {"troop slot past 32 bits",
       [](TDataSet& d) {
         d.AddButai("歩兵", "I", "ドイツ", "Berlin", 0);
         // The slot is overwritten as text after the row is added, so that a number too big for 32
         // bits reaches the file. Index 1 is the new row, since the sound troop holds index 0.
         d.Rows["ButaiData.csv"]["#BUTAIINFO"][1][20] = "99999999999";
       },
       "Err:Number Too Large (column 20) 99999999999 @ LoadGameData ButaiData.csv #BUTAIINFO line 3"},
      // the capital's slot gets 10 more industry
      {"capital industry yield", [](TDataSet& d) { d.Rows["InstData.csv"]["#INSTINFO"][3][3] = "2147483647"; },
       "Err:Out Of Range (column 3, 0 to 1000000) 2147483647 @ LoadGameData InstData.csv #INSTINFO line 5"},
      // funds less a negative cost
      {"negative construction cost", [](TDataSet& d) { d.Rows["InstData.csv"]["#INSTINFO"][6][9] = "-2147483648"; },
       "Err:Out Of Range (column 9, 0 to 1000000) -2147483648"},
      // strength times attack
      {"attack", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][5][12] = "300000000"; },
       "Err:Out Of Range (column 12, 0 to 1000) 300000000 @ LoadGameData ArmsData.csv #ARMINFO line 7"},
      {"full strength", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][5][17] = "100000"; },
       "Err:Out Of Range (column 17, 1 to 1000) 100000"},
      // the refit's price difference and the replenishment's price times strength
      {"price", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][1][7] = "2147483647"; },
       "Err:Out Of Range (column 7, 0 to 1000000) 2147483647"},
      {"evasion", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][5][11] = "5000"; },
       "Err:Out Of Range (column 11, 0 to 1000) 5000"},
      {"camp funds", [](TDataSet& d) { d.Rows["CampData.csv"]["#CAMPINFO"][3][1] = "2000000000"; },
       "Err:Out Of Range (column 1, 0 to 100000000) 2000000000"},
      {"defence share", [](TDataSet& d) { d.Rows["CampData.csv"]["#CAMPINFO"][3][4] = "101"; },
       "Err:Out Of Range (column 4, 0 to 100) 101"},
      {"relation",
       [](TDataSet& d) {
         // The camp's name is column 0, which makes -7 column 4. Unlike a short relation row,
         // which costs only itself, a relation out of range refuses the whole set.
         d.Edits["CampData.csv"].push_back({"ソ連,100,100,100,100,100,100", "ソ連,100,100,100,-7,100,100"});
       },
       "Err:Out Of Range (column 4, 0 to 100) -7 @ LoadGameData CampData.csv #CAMPRELATION"},
      {"distance past 16 bits", [](TDataSet& d) { d.SetDistance("Sea1", "Sea2", 65537); },
       "Err:Out Of Range (column 3, 0 to 65535) 65537 @ LoadGameData AreaData.csv #AREADIST"},
      {"random-move link count", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREACONNECT"][20][3] = "12"; },
       "Err:Out Of Range (column 3, 0 to 11) 12 @ LoadGameData AreaData.csv #AREACONNECT"},
      {"troop overriding an attack",
       [&](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Berlin", 0, override(12, "99999")); },
       "Err:Out Of Range (column 12, 0 to 1000) 99999 @ LoadGameData ButaiData.csv #BUTAIINFO line 3"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDataSet d = TDataSet::Minimal();
    d.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
    c.damage(d);
    Write(d);
    ClearDebugLog();
    TSLGState state;
    EXPECT_FALSE(state.StartGame());
    EXPECT_TRUE(DebugLogContains(Sj(c.log))) << c.log;
    // Here it is enough that the message gives some line; which line it is gets checked through
    // the log where the case names one.
    EXPECT_NE(state.LoadErrorText.find(Sj("行目")), std::string::npos) << SjisToUtf8(state.LoadErrorText);
    EXPECT_TRUE(state.ButaiList.Empty());
  }
}

// The largest values the columns take are computed with exactly.
TEST_F(StrategyTest, TheRulesComputeWithTheLargestValuesTheColumnsTake) {
  // The values below are the upper limits that the range errors in the test above name, so they
  // must load and still be computed without overflow.
  auto& insts = data.Rows["InstData.csv"]["#INSTINFO"];
  insts[3][3] = "1000000";  // the capital's industry yield
  insts[6][9] = "1000000";  // a factory's cost in funds
  auto& arms = data.Rows["ArmsData.csv"]["#ARMINFO"];
  for (int k : {0, 5}) {  // infantry and fighter
    auto& row = arms[static_cast<std::size_t>(k)];
    row[7] = row[8] = "1000000";
    row[10] = "10000";
    row[11] = "1000";
    for (int a = 12; a <= 16; ++a) row[static_cast<std::size_t>(a)] = "1000";
    row[17] = "1000";
  }
  // Has to follow the loop, which has just set this price to 1000000. With infantry at 0 and the
  // tank at 1000000 the price difference is as large as it can get.
  arms[0][7] = "0";  // refit infantry to the dearest tank
  arms[1][7] = "1000000";
  data.Rows["CampData.csv"]["#CAMPINFO"][3][1] = "100000000";
  data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
  data.AddButai("戦闘機", "Ftr1", "ドイツ", "Berlin", 2);
  Start();
  // The limit applies to the column and not to the sum: 1000000 and the capital's 10 are kept in
  // full.
  EXPECT_EQ(A("Berlin")->Slots[0]->Info.IndusYield, 1000010);
  TButai* inf = B(0);
  TButai* fighter = B(1);
  // log2 of 10001 is about 13.288, times 250 gives 3321.98; with 0.5 added and the fraction cut
  // that is 3322, and 3000 more make 6322.
  EXPECT_EQ(inf->Power(), 6322);     // log2 10001 x 1000 x 0.25 + 0.5 + 3 x 1000
  EXPECT_EQ(fighter->Power(), 400);  // four attacks of 1000 div 10
  // With 1 of 1000 left, 999 are missing. The price times that is 999000000, which still fits 32
  // bits, and divided by the full strength it gives 999000.
  fighter->Rec.Strength = 1;
  EXPECT_EQ(fighter->ReplenishCostFunds(), 999000);
  // A reference, so the checks below see each charge as it is made.
  CampRow& de = CampData[3];
  // The cost is taken when building starts, not when it ends; the last check counts on this charge
  // as well.
  A("Berlin")->Slots[3]->StartBuild(InstTypeIndexByName(Sj("工場")));
  EXPECT_EQ(de.Money, 100000000 - 1000000);
  // The refit costs half the price difference, 500000 of 1000000, on top of the factory already
  // paid for.
  inf->Customize(0);
  EXPECT_EQ(de.Money, 100000000 - 1000000 - 500000);
}
