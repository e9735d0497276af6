// Filling an area picture's cells through a colour table gives the pixels
// that filling them from their seed points one after another gives.
#include <gtest/gtest.h>

#include <vector>

#include "strategy/AreaCells.h"
#include "strategy/MapDrawOps.h"

namespace {
constexpr int kW = 24, kH = 9;
constexpr uint32_t kRed = 0x00FF0000u, kWhite = 0x00FFFFFFu;

// Four cells split by border lines at x 6, 12 and 18 and at y 4 on the right:
// plain grey cells, one white, and one grey cell with a white dot, a cell of
// two colours. Transparency bytes vary from pixel to pixel.
TABitmap Picture() {
  TABitmap b(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t rgb = x % 6 == 0 && x > 0 ? kAreaBorder : (x > 12 && x < 18 ? kWhite : 0x00404040u);
      if (x > 18 && y == 4) rgb = kAreaBorder;
      if (x == 3 && y == 2) rgb = kWhite;
      b.Row32(y)[x] = rgb | static_cast<uint32_t>((x * 7 + y) & 0xFF) << 24;
    }
  return b;
}

struct Seed {
  int x, y;
  uint32_t colour;
};

std::vector<uint32_t> Pixels(const TABitmap& b) { return {b.Row32(0), b.Row32(0) + kW * kH}; }
}  // namespace

TEST(AreaCells, ATableOfCellColoursPaintsWhatFloodFillsPaint) {
  const std::vector<std::vector<Seed>> cases = {
      {{8, 1, kRed}, {14, 1, 0x0000FF00u}, {20, 1, kRed}, {20, 7, kWhite}},
      {{8, 1, kRed}, {9, 6, 0x00123456u}},             // the same cell twice: the last colour
      {{14, 1, kWhite}, {14, 1, kRed}},                // a fill in its own colour changes nothing
      {{8, 1, kAreaBorder}, {8, 1, kRed}},             // a cell filled in the border's colour stays so
      {{6, 1, kRed}, {-1, 0, kRed}, {kW, kH, kRed}},   // on a border, outside: nothing
      {{1, 1, kWhite}, {2, 6, kRed}},                  // two colours: the dot stops the white fill
      {{1, 1, kRed}, {3, 2, 0x00404040u}},
  };
  const TABitmap source = Picture();
  TAreaCells cells;
  cells.Build(source);
  ASSERT_EQ(cells.Count(), 5);
  EXPECT_FALSE(cells.Plain(cells.CellAt(1, 1)));
  EXPECT_TRUE(cells.Plain(cells.CellAt(20, 7)));
  EXPECT_NE(cells.CellAt(20, 1), cells.CellAt(20, 7));
  EXPECT_EQ(cells.CellAt(6, 1), TAreaCells::kNone);
  for (std::size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(n);
    TABitmap expected(source.Width(), source.Height());
    CopyPixels(source, expected);
    TAreaFill fill;
    for (const Seed& s : cases[n]) fill.Fill(expected, s.x, s.y, s.colour);

    std::vector<uint32_t> colours;
    for (int c = 0; c < cells.Count(); ++c) colours.push_back(cells.Source(c));
    std::vector<Seed> others;
    for (const Seed& s : cases[n]) {
      const int c = cells.CellAt(s.x, s.y);
      if (c == TAreaCells::kNone) continue;
      if (cells.Plain(c)) colours[static_cast<std::size_t>(c)] = cells.AfterFill(colours[static_cast<std::size_t>(c)], s.colour);
      else others.push_back(s);
    }
    TABitmap painted;
    cells.Paint(source, colours, painted);
    for (const Seed& s : others) fill.Fill(painted, s.x, s.y, s.colour);
    EXPECT_EQ(Pixels(painted), Pixels(expected));
  }
}

// A recolour writes only the cells whose colour changes: what it leaves is
// kept, marks included, and what it writes equals a paint of the new colours.
TEST(AreaCells, ARecolourWritesOnlyTheCellsThatChangeAndEqualsAFullPaint) {
  const TABitmap source = Picture();
  TAreaCells cells;
  cells.Build(source);
  const int grey = cells.CellAt(8, 1), white = cells.CellAt(14, 1), low = cells.CellAt(20, 7);
  struct Change {
    int cell;
    uint32_t colour;
  };
  const std::vector<std::vector<Change>> cases = {
      {{grey, kRed}},                         // one cell
      {{grey, kRed}, {grey, 0x00123456u}},    // the same cell twice
      {{grey, kRed}, {grey, 0x00404040u}},    // and back to where it was
      {},                                     // nothing changes
      {{white, kRed}, {low, 0x0000FF00u}},    // two cells
      {{cells.CellAt(1, 1), kRed}},           // a cell of two colours is not the table's
  };
  std::vector<uint32_t> start;
  for (int c = 0; c < cells.Count(); ++c) start.push_back(cells.Source(c));
  for (std::size_t n = 0; n < cases.size(); ++n) {
    SCOPED_TRACE(n);
    TABitmap shown;
    cells.Paint(source, start, shown);
    // marks a recolour of other cells must keep: in the low cell and on a border
    // (their transparency bytes as the picture's, which every paint keeps)
    auto mark = [](TABitmap& b) {
      b.Row32(8)[22] = (b.Row32(8)[22] & 0xFF000000u) | 0x00ABCDEFu;
      b.Row32(2)[12] = (b.Row32(2)[12] & 0xFF000000u) | 0x00FEDCBAu;
    };
    mark(shown);
    std::vector<uint32_t> was = start, now = start;
    std::vector<bool> touched(static_cast<std::size_t>(cells.Count()), false);
    for (const Change& ch : cases[n]) {
      now[static_cast<std::size_t>(ch.cell)] = ch.colour;
      cells.Recolour(now, was, shown);
      touched[static_cast<std::size_t>(ch.cell)] = touched[static_cast<std::size_t>(ch.cell)] || now != was;
      was = now;
    }
    TABitmap expected;
    cells.Paint(source, now, expected);
    const uint32_t low8 = expected.Row32(8)[22];
    mark(expected);
    if (touched[static_cast<std::size_t>(low)]) expected.Row32(8)[22] = low8;
    EXPECT_EQ(Pixels(shown), Pixels(expected));
  }
}

// Arms that meet only further down are one cell, numbered where it begins;
// a pixel of another colour in either arm makes the whole cell of two colours.
TEST(AreaCells, ArmsThatMeetBelowAreOneCell) {
  const char* rows[] = {
      ".#.#..#",
      ".#.#.#.",
      "...#...",
      "####.##",
  };
  TABitmap b(7, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) b.Row32(y)[x] = rows[y][x] == '#' ? kAreaBorder : (x == 6 && y == 1 ? kWhite : 0u);
  TAreaCells cells;
  cells.Build(b);
  ASSERT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.CellAt(0, 0), 0);
  EXPECT_EQ(cells.CellAt(2, 0), 0);
  EXPECT_EQ(cells.CellAt(1, 2), 0);
  for (auto [x, y] : {std::pair{4, 0}, std::pair{5, 0}, std::pair{6, 1}, std::pair{4, 3}}) EXPECT_EQ(cells.CellAt(x, y), 1) << x << "," << y;
  EXPECT_TRUE(cells.Plain(0));
  EXPECT_FALSE(cells.Plain(1));
  EXPECT_EQ(cells.Source(1), 0u);
}
