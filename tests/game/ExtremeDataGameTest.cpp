// Automatic turns on the sample scenario with every number column of its
// tables at one end of the range the loader accepts: the rules compute with
// whatever a table may hold, and a sanitizer build reports any overflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SampleGame.h"
#include "platform/Sjis.h"
#include "rules/tables/DataRanges.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSweepTurns = 60;

const fs::path kSampleText = fs::path(TAVRIN_FIXTURES).parent_path().parent_path().parent_path() / "sample" / "text";
const fs::path kMapText = fs::path(TAVRIN_BINARY_DIR) / "sample-out" / "mapgen" / "text";

// The range of a number cell, none for names and for the cells that give a
// row its shape (link counts, slots).
std::optional<TRange> ColumnRange(const std::string& tag, int col) {
  auto from = [col](auto& fields, int shift) -> std::optional<TRange> {
    for (const auto& n : fields)
      if (n.Col + shift == col && (shift == 0 || n.Col <= 17)) return n.Range;
    return std::nullopt;
  };
  if (tag == "#ARMINFO") return from(kArmsNumbers, 0);
  if (tag == "#INSTINFO") return from(kInstNumbers, 0);
  if (tag == "#BUTAIINFO") return col == 21 ? std::optional(kAny) : from(kArmsNumbers, -1);
  if (tag == "#AREAINFO")
    return col >= 2 && col <= 7 ? std::optional(kPoint) : col >= 8 && col <= 10 ? kAny : std::optional<TRange>();
  if (tag == "#AREACONNECT")
    return col == 2 || (col >= 5 && col % 2 == 1) ? std::optional(kAny) : col == 3 ? kLinks : std::optional<TRange>();
  if (tag == "#AREADIST") return col >= 1 ? std::optional(kDistance) : std::nullopt;
  if (tag == "#CAMPINFO")
    return col >= 1 && col <= 3   ? std::optional(kStock)
           : col == 4 || col == 5 ? kPercent
           : col >= 6 && col <= 9 ? kAny
                                  : std::optional<TRange>();
  if (tag == "#CAMPNEGO") return col == 1 || col == 2 ? std::optional(kAny) : std::nullopt;
  if (tag == "#CAMPRELATION") return col >= 1 ? std::optional(kPercent) : std::nullopt;
  return std::nullopt;
}

// A table's text with each number cell at the low or the high end of its range.
std::string AtTheEnd(const fs::path& file, bool high) {
  std::ifstream in(file, std::ios::binary);
  std::string out, line, tag;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0) {
      tag = line.rfind("#END", 0) == 0 ? "" : line.substr(0, line.find(','));
    } else if (!tag.empty() && !line.empty() && line[0] != ';') {
      std::vector<std::string> cells;
      std::stringstream row(line);
      for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
      line.clear();
      for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        std::string cell = cells[static_cast<std::size_t>(c)];
        // at the low end every mask would ally every camp with every other and the
        // game would be won before it began: the pacts stay the scenario's
        const std::optional<TRange> r = high || tag != "#CAMPNEGO" ? ColumnRange(tag, c) : std::nullopt;
        // a troop's "-1" keeps its arms' value; the colour is hexadecimal
        if (r && !(tag == "#BUTAIINFO" && cell == "-1"))
          cell = tag == "#CAMPINFO" && c == 9 ? (high ? "7FFFFFFF" : "80000000") : std::to_string(high ? r->Hi : r->Lo);
        line += (c ? "," : "") + cell;
      }
    }
    out += line + "\r\n";
  }
  return Utf8ToSjis(out);
}

void WriteTables(bool high) {
  fs::create_directories("text");
  for (const char* name : {"ArmsData.csv", "ButaiData.csv", "CampData.csv", "InstData.csv", "AreaData.csv"}) {
    const fs::path from = (name == std::string("AreaData.csv") ? kMapText : kSampleText) / name;
    std::ofstream(fs::path("text") / name, std::ios::binary) << AtTheEnd(from, high);
  }
}
}  // namespace

class ExtremeDataGame : public ::testing::TestWithParam<bool> {};

TEST_P(ExtremeDataGame, PlaysItsTurnsWithEveryNumberAtTheEnd) {
  CapsLockOn caps;
  SampleGame g({"-auto"});
  WriteTables(GetParam());
  ASSERT_TRUE(g.StartAutoGame(1));
  ASSERT_TRUE(g.Slg()->LoadErrorText.empty()) << SjisToUtf8(g.Slg()->LoadErrorText);
  ASSERT_EQ(CampData[3].Money, GetParam() ? kStock.Hi : kStock.Lo) << "the tables were not the test's";
  const int first = GameVars[1001];
  // a game at the end of every range may well end early: that is no fault
  bool over = false;
  EXPECT_TRUE(g.RunUntil(
      [&] {
        over = over || !g.Slg() || GameVars[1005] != 0;
        return over || GameVars[1001] >= first + kSweepTurns;
      },
      nullptr, 6000 * kSweepTurns));
  std::printf("%s: %d turns, end code %d\n", GetParam() ? "maximum" : "minimum", GameVars[1001] - first,
              GameVars[1005]);
}

INSTANTIATE_TEST_SUITE_P(BothEnds, ExtremeDataGame, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Maximum" : "Minimum"; });
