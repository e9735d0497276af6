/*
 * Rows of UTF-8 cells are gathered in memory under a file and a section tag, and become CSV text
 * only when the data set is written. At that point the distance and relation tables are derived
 * from the area and camp rows, text edits are applied and the result is converted to Shift-JIS; a
 * file given as raw text skips all but the conversion. A test therefore makes its changes before
 * writing, and writes after the fixture's SetUp has created the folder.
 */
#pragma once
// A small data set for the strategy tests, written as the five Shift-JIS files
// into text/ of a temporary folder that becomes the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/DebugLog.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

using Cells = std::vector<std::string>;  // UTF-8

struct TDataSet {
  // file -> section tag -> rows; the order of sections in a file is kept in Order.
  std::map<std::string, std::vector<std::string>> Order;
  // A section is written only if Order names it too, so a new one has to be made through Section;
  // rows of an existing one may be changed here directly.
  std::map<std::string, std::map<std::string, std::vector<Cells>>> Rows;
  // Raw text that replaces a file whole (damaged-file cases).
  std::map<std::string, std::string> Raw;
  // A pair without an entry is written as 9, and an area's distance to itself as 0 whatever is
  // stored.
  std::map<std::pair<std::string, std::string>, int> Dist;  // symmetric sea distances
  // Text replacements applied to a file's UTF-8 text before it is written.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> Edits;

  // The first call for a tag fixes its place in the file, and the call alone is enough to have the
  // section written, even with no rows.
  std::vector<Cells>& Section(const std::string& file, const std::string& tag) {
    auto& order = Order[file];
    if (std::find(order.begin(), order.end(), tag) == order.end()) order.push_back(tag);
    return Rows[file][tag];
  }

  // An area row; slots are installation texts, links the neighbours (last: the sea zone of a coast).
  void AddArea(const std::string& name, const std::string& owner, Cells slots, Cells links = {}, int coldProne = 0) {
    Cells info{name, owner, "100", "50", "10", "5", "-1", "-1", "0", "0", std::to_string(coldProne)};
    // The row needs exactly five slot cells: {"首都", "港"} gains three "-1", and a sixth text would
    // be dropped.
    slots.resize(5, "-1");
    info.insert(info.end(), slots.begin(), slots.end());
    Section("AreaData.csv", "#AREAINFO").push_back(info);
    // Give at most eleven links, since the counts take the whole list but only eleven pairs
    // follow. Links A and B give name,2,0,2,A,0,B,1,-1,2 and so on to -1,10.
    Cells connect{name, std::to_string(links.size()), "0", std::to_string(links.size())};
    for (std::size_t k = 0; k < 11; ++k) {
      connect.push_back(k < links.size() ? links[k] : "-1");
      connect.push_back(std::to_string(k));
    }
    Section("AreaData.csv", "#AREACONNECT").push_back(connect);
    // The row starts with no land neighbours; a test appends their names to it before writing.
    Section("AreaData.csv", "#LANDCONNECT").push_back({name});
  }
  void SetDistance(const std::string& a, const std::string& b, int d) {
    // The table is filled by ordered pair, so both directions are stored.
    Dist[{a, b}] = d;
    Dist[{b, a}] = d;
  }

  void AddCamp(const std::string& name, const std::string& capital, int doumei, int fusen, int money = 1000,
               int indus = 1000) {
    Section("CampData.csv", "#CAMPINFO")
        .push_back(
            {name, std::to_string(money), std::to_string(indus), "100", "50", "50", "1", "1", "1", "FF8000", capital});
    // The order of the AddCamp calls is the order of rows here and of both rows and columns in the
    // relation table.
    Section("CampData.csv", "#CAMPNEGO").push_back({name, std::to_string(doumei), std::to_string(fusen)});
  }

  // type, category, money, indus, devel, capacity, defence, flags, domains, build money, build indus,
  // build turns, base, maxhp
  void AddInst(const std::string& type, int category, int capacity, int defence, int flags, int domains, int buildMoney,
               int buildIndus, int buildTurns, const std::string& base, int maxHp) {
    Section("InstData.csv", "#INSTINFO")
        .push_back({type, std::to_string(category), "10", "5", category == 2 ? "3" : "0", std::to_string(capacity),
                    std::to_string(defence), std::to_string(flags), std::to_string(domains), std::to_string(buildMoney),
                    std::to_string(buildIndus), std::to_string(buildTurns), base, "x", std::to_string(maxHp), "50",
                    "説明"});
  }

  // camp, domain, class, name, short, picture, devcost, price money, price indus, move, defence, evasion,
  // five attacks, full strength, plane arms
  void AddArms(const std::string& name, const std::string& domain, const std::string& cls, int priceMoney,
               int priceIndus, int defence, int evasion, std::vector<int> attacks, int full,
               const std::string& plane = "-1", const std::string& refit = "-1") {
    // Every arm belongs to ドイツ. The short name is cut by bytes, not characters: a kanji takes
    // three in UTF-8, so 艦載機 becomes 艦載 and Dummy123 becomes Dummy1. A name mixing ASCII and kanji
    // could be cut inside a character.
    Cells row{"ドイツ",
              domain,
              cls,
              name,
              name.substr(0, 6),
              "pic",
              "0",
              std::to_string(priceMoney),
              std::to_string(priceIndus),
              "2",
              std::to_string(defence),
              std::to_string(evasion)};
    // Missing attacks count as 0, so {0, 10} is written as 0,10,0,0,0.
    attacks.resize(5, 0);
    for (int a : attacks) row.push_back(std::to_string(a));
    row.insert(row.end(), {std::to_string(full), "2", "3", plane, "-1", refit, "-1", "-1", "-1", "-1", "1"});
    Section("ArmsData.csv", "#ARMINFO").push_back(row);
  }

  void AddButai(const std::string& arms, const std::string& name, const std::string& camp, const std::string& area,
                int slot, Cells overrides = {}) {
    overrides.resize(17, "-1");
    // Cell 3 is always the arms name, even if the caller's overrides hold something there; the
    // other sixteen stay "-1" unless overridden.
    overrides[3] = arms;
    overrides.insert(overrides.end(), {name, camp, area, std::to_string(slot), "0"});
    Section("ButaiData.csv", "#BUTAIINFO").push_back(overrides);
  }

  // Twenty sea zones, three land areas of three major camps, the fixed camps,
  // installation types and arms (row 205 the transport).
  static TDataSet Minimal() {
    TDataSet d;
    for (int i = 0; i < 20; ++i) d.AddArea("Sea" + std::to_string(i), "無所属", {"海"}, {});
    d.AddArea("Berlin", "ドイツ", {"首都:ベルリン", "港", "飛行場", "-1", "-1"}, {"Kiel", "Sea1"});
    d.AddArea("London", "イギリス", {"首都", "港", "-1", "-1", "-1"}, {"Sea1"});
    d.AddArea("Moscow", "ソ連", {"首都", "空き地", "-1", "-1", "-1"}, {"Kiel"}, 1);
    d.AddArea("Kiel", "独立勢力", {"空き地", "港", "-1", "-1", "-1"}, {"Berlin", "Sea2"});
    d.SetDistance("Sea1", "Sea2", 1);
    d.AddCamp("独立勢力", "-1", 0, 0);
    d.AddCamp("無所属", "-1", 0, 0);
    d.AddCamp("小国", "-1", 0, 0);
    // The major camps come fourth to sixth, where tests pick them by index from 3, and carry the
    // separate bits 1, 2 and 4, so one camp's bit can be set in another's value.
    d.AddCamp("ドイツ", "Berlin", 1, 0);
    d.AddCamp("イギリス", "London", 2, 0);
    d.AddCamp("ソ連", "Moscow", 4, 0);
    d.AddInst("空き地", 0, 0, 0, 0, 0, 0, 0, 0, "-1", 0);
    // AddArea pads empty slots with "-1", so that text has a type row of its own.
    d.AddInst("-1", 0, 0, 0, 0, 0, 0, 0, 0, "none", 0);
    d.AddInst("海", 0, 0, 0, 0, 0, 0, 0, 0, "none", 0);
    d.AddInst("首都", 0, 5, 30, 6, 1, 0, 0, 0, "none", 100);
    d.AddInst("港", 0, 3, 10, 3, 2, 0, 0, 0, "none", 50);
    d.AddInst("飛行場", 0, 2, 5, 4, 4, 0, 0, 0, "none", 40);
    d.AddInst("工場", 0, 1, 5, 0, 1, 100, 50, 3, "空き地", 60);
    d.AddInst("研究所", 2, 0, 5, 0, 0, 80, 40, 2, "空き地", 30);
    d.AddArms("歩兵", "陸", "兵", 100, 50, 7, 10, {0, 10}, 10, "-1", "戦車");
    d.AddArms("戦車", "陸", "戦", 40, 20, 20, 10, {0, 30}, 10);
    d.AddArms("戦艦", "海", "艦", 300, 200, 50, 20, {30, 40, 0, 60, 0}, 10);
    d.AddArms("空母", "海", "母", 300, 200, 30, 20, {20, 0, 0, 10, 0}, 10, "艦載機");
    d.AddArms("艦載機", "空", "載", 0, 0, 0, 40, {20, 20, 20, 20, 0}, 6);
    d.AddArms("戦闘機", "空", "戦", 50, 30, 0, 50, {40, 10, 10, 0, 0}, 10);
    d.AddArms("駆逐艦", "海", "駆", 80, 40, 10, 30, {10, 10, 0, 30, 30}, 10);
    // Seven named rows, 0 to 6, come first; the filler takes 7 to 204 so that the transport lands
    // on 205. Tests also overwrite rows from 7 up, so another named arm means moving both starts.
    for (int i = 7; i < 205; ++i) d.AddArms("Dummy" + std::to_string(i), "陸", "兵", 1, 1, 0, 0, {1}, 1);
    d.AddArms("輸送船", "海", "輸", 0, 0, 0, 0, {}, 8);
    // Without troops the file still gets its tag and #END.
    d.Section("ButaiData.csv", "#BUTAIINFO");
    return d;
  }

  // A file taken whole from a UTF-8 text file, such as a table of the sample scenario.
  void RawFromFile(const std::string& file, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A path that cannot be opened leaves an empty entry, which still replaces the file and writes
    // it empty.
    Raw[file].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string FileText(const std::string& file) {
    // Rows and Edits have no effect on a file that has raw text.
    if (auto raw = Raw.find(file); raw != Raw.end()) return Utf8ToSjis(raw->second);
    std::string out;
    std::vector<Cells> areas = Rows["AreaData.csv"]["#AREAINFO"];
    if (file == "AreaData.csv") {
      auto& dist = Section(file, "#AREADIST");
      // Rebuilt on each call, so a second write reflects added areas and does not append to the
      // old table; rows a test put here are lost.
      dist.clear();
      for (const Cells& a : areas) {
        Cells row{a[0]};
        for (const Cells& b : areas) {
          auto it = Dist.find({a[0], b[0]});
          // With only Sea1 to Sea2 set to 1, the row of Sea1 holds 0 for itself, 1 for Sea2 and 9
          // for the rest.
          row.push_back(std::to_string(a[0] == b[0] ? 0 : it != Dist.end() ? it->second : 9));
        }
        dist.push_back(row);
      }
    }
    if (file == "CampData.csv") {
      auto& rel = Section(file, "#CAMPRELATION");
      rel.clear();
      for (const Cells& c : Rows[file]["#CAMPINFO"]) {
        Cells row{c[0]};
        // Every camp starts with 100 toward every camp, itself included; tests lower single values
        // after loading.
        for (std::size_t k = 0; k < Rows[file]["#CAMPINFO"].size(); ++k) row.push_back("100");
        rel.push_back(row);
      }
    }
    for (const std::string& tag : Order[file]) {
      out += tag + "\r\n";
      for (const Cells& row : Rows[file][tag]) {
        std::string line;
        // Cells are not quoted, so a comma inside one would shift the cells after it.
        for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + row[i];
        out += line + "\r\n";
      }
      out += "#END\r\n\r\n";
    }
    // Edits run in order over the whole text, tags included, and later ones see the results of
    // earlier ones. The search resumes after the inserted text, so replacing 1 by 11 ends. The
    // text to find must not be empty, as it would match at every position.
    for (const auto& [from, to] : Edits[file])
      for (std::size_t p = out.find(from); p != std::string::npos; p = out.find(from, p + to.size()))
        out.replace(p, from.size(), to);
    return Utf8ToSjis(out);
  }

  void Write(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "text");
    for (const char* f : {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"}) {
      // Binary mode keeps the bytes and the line ends exactly as FileText built them.
      std::ofstream out(dir / "text" / f, std::ios::binary);
      std::string text = FileText(f);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  }
};

// Runs each test in a fresh temporary folder that holds text/.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // The process id and test name keep tests running in parallel processes out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("tavrin_strategy_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended before TearDown may have left a folder of the same name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    ClearDebugLog();
    // A fixed seed makes the draws repeat from run to run.
    GameRandom().SetSeed(1);
  }
  void TearDown() override {
    // The process leaves the folder before it is deleted, so its current directory always exists.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  void Write(TDataSet& d) { d.Write(dir_); }
  static std::string Sj(const std::string& utf8) { return Utf8ToSjis(utf8); }

  std::filesystem::path old_, dir_;
};
