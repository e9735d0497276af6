/*
 * Loads deliberately damaged data sets and checks how the loader answers. Both tests run a table
 * of cases, each a function that spoils a fresh minimal data set plus what is expected afterwards.
 * Faults in single rows, names or sections are logged while the game still starts; losing a row or
 * camp that the game relies on by number or name makes StartGame return false with a text in
 * LoadErrorText. The loaded tables are global, so a case's checks have to run before the next case
 * loads.
 */
#include <functional>

#include "StrategyFixture.h"

namespace {
// Builds a 28-cell arms row in which the caller sets column 10 (defence) and column 17 (full
// strength). The other cells are fixed, so a bad value in one of the two is the fault under test.
Cells ArmsRowCells(const std::string& name, const std::string& full, const std::string& defence) {
  Cells row{"ドイツ", "陸", "兵", name, "x", "pic", "0",  "1",  "1",  "1",  defence, "0",  "0",  "1",
            "0",      "0",  "0",  full, "1", "1",   "-1", "-1", "-1", "-1", "-1",    "-1", "-1", "1"};
  return row;
}
}  // namespace

// Every kind of damaged file is refused where it stands, with a line naming file,
// section and line; the rest of the data loads (and nothing reads or writes out of bounds).
TEST_F(StrategyTest, DamagedRowsAreRefusedAndTheGameGoesOn) {
  // Some faults are repaired instead of costing the row: a name of 17 full-width letters is cut to
  // 16, an owner naming no camp becomes 無所属, and an unknown capital becomes "-1".
  struct Case {
    const char* what;
    std::function<void(TDataSet&)> damage;
    // Searched for as part of the log, so a text may stop before a line number that the case does
    // not pin down.
    std::string log;
    // Reads the global tables after the load; it is empty where the checks common to the cases are
    // enough.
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
      {"too many areas",
       [](TDataSet& d) {
         // The minimal set has 24 areas; 80 more would make 104, and the table keeps 100.
         for (int i = 0; i < 80; ++i) d.AddArea("More" + std::to_string(i), "小国", {"空き地"});
       },
       "Err:Too Many Rows @ LoadGameData AreaData.csv #AREAINFO line ", [] { EXPECT_EQ(AreaCount, 100); }},
      {"missing section",
       [](TDataSet& d) {
         // An edit replaces text in the written file, here the section's heading, so the rows
         // below it are not found and the distance reads 0.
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
      {"short area row",
       [](TDataSet& d) {
         d.Section("AreaData.csv", "#AREAINFO").push_back({"Stub", "小国"});
       },
       "Err:Short Row @ LoadGameData AreaData.csv #AREAINFO line 26", [] { EXPECT_EQ(AreaCount, 24); }},
      {"short relation row",
       [](TDataSet& d) {
         // A short row is refused as a whole: even the 100 it still holds is not taken over, and
         // the relation stays 0.
         d.Edits["CampData.csv"].push_back({"ソ連,100,100,100,100,100,100", "ソ連,100"});
       },
       "Err:Short Row @ LoadGameData CampData.csv #CAMPRELATION", [] { EXPECT_EQ(CampData[5].Relation[0], 0); }},
      {"short arms row",
       [](TDataSet& d) {
         d.Section("ArmsData.csv", "#ARMINFO").push_back({"ドイツ", "陸", "兵", "Half"});
       },
       "Err:Short Row @ LoadGameData ArmsData.csv #ARMINFO line 208", [] { EXPECT_EQ(ArmsCount, 206); }},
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
         // The unknown product leaves no gap: the name after it, 歩兵, moves up to Product[0].
         d.Section("CampData.csv", "#CAMPPRODUCT").push_back({"ドイツ", "Ray", "歩兵", "-1"});
       },
       "Err:Not Match Name Ray @ LoadGameData CampData.csv #CAMPPRODUCT",
       [] { EXPECT_EQ(CampData[3].Product[0].Str(), Utf8ToSjis("歩兵")); }},
      {"arms of strength 0",
       [](TDataSet& d) { d.Section("ArmsData.csv", "#ARMINFO").push_back(ArmsRowCells("Zero", "0", "1")); },
       "Err:Bad Full Strength 0 @ LoadGameData ArmsData.csv #ARMINFO", [] { EXPECT_EQ(ArmsIndexByName("Zero"), -1); }},
      {"arms of defence -1",
       [](TDataSet& d) { d.Section("ArmsData.csv", "#ARMINFO").push_back(ArmsRowCells("Soft", "5", "-1")); },
       "Err:Bad Defence -1", [] { EXPECT_EQ(ArmsIndexByName("Soft"), -1); }},
      {"troop of unknown arms", [](TDataSet& d) { d.AddButai("Ray", "R", "ドイツ", "Berlin", 0); },
       "Err:Not Match Name Ray @ LoadGameData ButaiData.csv #BUTAIINFO line 2", [] {}},
      {"troop in no area", [](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Atlantis", 0); },
       "Err:Not Match Name Atlantis", [] {}},
      {"troop of no camp", [](TDataSet& d) { d.AddButai("歩兵", "I", "Nobody", "Berlin", 0); },
       "Err:Not Match Name Nobody", [] {}},
      {"troop in slot 7", [](TDataSet& d) { d.AddButai("歩兵", "I", "ドイツ", "Berlin", 7); }, "Err:Bad Slot 7", [] {}},
      {"troop in a slot without installation",
       [](TDataSet& d) {
         // Column 15 is slot 4. The name matches no installation, so the slot is within range,
         // unlike slot 7 above, but empty, and the troop is refused for that reason.
         d.Rows["AreaData.csv"]["#AREAINFO"][20][15] = "Ghost";
         d.AddButai("歩兵", "I", "ドイツ", "Berlin", 4);
       },
       "Err:No Installation In Slot 4", [] {}},
      {"troop overriding strength 0",
       [](TDataSet& d) {
         // These cells override the arms' values for one troop, with -1 for no override; the 17th
         // is full strength. A refused override must not reach the shared arms row, which keeps
         // its 10.
         d.AddButai(
             "歩兵", "I", "ドイツ", "Berlin", 0,
             {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "0"});
       },
       "Err:Bad Full Strength 0 @ LoadGameData ButaiData.csv", [] { EXPECT_EQ(ArmsData[0].FullStrength, 10); }},
      {"troop overriding defence -5",
       [](TDataSet& d) {
         // The tenth cell is defence. It has to be -5 here because -1 stands for no override,
         // whereas in an arms row -1 is itself a bad value.
         d.AddButai("歩兵", "I", "ドイツ", "Berlin", 0, {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-5"});
       },
       "Err:Bad Defence -5", [] { EXPECT_EQ(ArmsData[0].Defence, 7); }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from a new set keeps one case's damage out of the next.
    data = TDataSet::Minimal();
    c.damage(data);
    // Without this, a line from an earlier case could pass for this one's: the text expected for
    // the troop in Atlantis is also part of what the first case logs.
    ClearDebugLog();
    Start();
    EXPECT_TRUE(DebugLogContains(Sj(c.log))) << c.log;
    c.check();
    // The troop cases add one troop each to a set that has none, so an empty list proves the
    // refusal.
    EXPECT_TRUE(s->ButaiList.Empty());
    // The two areas must still share one port object, whatever was damaged.
    EXPECT_EQ(A("Sea1")->Slots[1], A("Berlin")->Slots[1]);
    s.reset();
  }
}

// What the game fixes by number or name must be there, else the data set is refused whole.
TEST_F(StrategyTest, ADataSetWithoutTheFixedRowsIsRefused) {
  struct Case {
    const char* what;
    std::function<void(TDataSet&)> damage;
    // Has to occur in LoadErrorText, and names the file or the camp at fault.
    std::string message;
  } cases[] = {
      {"a land area among the sea zones", [](TDataSet& d) { d.Rows["AreaData.csv"]["#AREAINFO"][5][11] = "空き地"; },
       "AreaData.csv"},
      {"too few areas",
       [](TDataSet& d) {
         auto& rows = d.Rows["AreaData.csv"]["#AREAINFO"];
         // Removing the first ten leaves 14 areas and also shifts those to other row numbers.
         rows.erase(rows.begin(), rows.begin() + 10);
       },
       "AreaData.csv"},
      {"no arms row 205", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"].pop_back(); }, "ArmsData.csv"},
      {"row 205 no transport", [](TDataSet& d) { d.Rows["ArmsData.csv"]["#ARMINFO"][205][2] = "艦"; }, "ArmsData.csv"},
      {"row 0 no vacant plot",
       [](TDataSet& d) {
         // Rotating keeps the number of rows and moves the first to the end, so a count would miss
         // it; only a look at row 0 finds the fault.
         auto& rows = d.Rows["InstData.csv"]["#INSTINFO"];
         std::rotate(rows.begin(), rows.begin() + 1, rows.end());
       },
       "InstData.csv"},
      {"no independent camp",
       [](TDataSet& d) {
         d.Edits["CampData.csv"].push_back({"独立勢力", "独立"});
       },
       "独立勢力"},
      {"no unaffiliated camp",
       [](TDataSet& d) {
         d.Edits["CampData.csv"].push_back({"無所属", "無"});
       },
       "無所属"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TDataSet d = TDataSet::Minimal();
    // A valid troop gives the empty list at the end its meaning: had loading gone on, the troop
    // would be there.
    d.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
    c.damage(d);
    // The files are written and StartGame is called directly, because its return value is what
    // counts here.
    Write(d);
    TSLGState state;
    EXPECT_FALSE(state.StartGame());
    EXPECT_NE(state.LoadErrorText.find(Sj(c.message)), std::string::npos) << SjisToUtf8(state.LoadErrorText);
    EXPECT_TRUE(state.ButaiList.Empty());
  }
}
