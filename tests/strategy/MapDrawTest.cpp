// The map repaint on a small picture of three land areas and a sea, the click
// map's decoding, the date line and the reach overlay's labels.
#include <array>
#include <filesystem>
#include <functional>
#include <tuple>

#include "rules/StrategyFixture.h"
#include "framework/ABitmapEtcs.h"
#include "framework/Compositor.h"
#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "rules/records/StrategyVars.h"
#include "strategy/MapDrawOps.h"
#include "strategy/SLGMode.h"

namespace {
// Bits 0x40 only: a camp colour byte of 0x80 shares no bit with it, so each OR gives a distinct
// value, such as 0x404040 | 0x800000 = 0xC04040.
constexpr uint32_t kGround = 0x404040;
constexpr int kW = 40, kH = 8;

// 40 by 8: a sea (x 0 to 9) and three land areas of ten columns each, split
// by border columns at x 10, 20 and 30; dotted, Moscow's area holds a pixel
// of another colour. The port marker is 4 by 3, half transparent.
void WritePictures(const std::filesystem::path& dir, bool dotted) {
  const auto graph = dir / "graph";
  std::filesystem::create_directories(graph);
  TABitmap map(kW, kH), areas(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      map.Row32(y)[x] = kGround;
      areas.Row32(y)[x] = x % 10 == 0 && x > 0 ? kAreaBorder : 0;
    }
  if (dotted) areas.Row32(6)[37] = 0x000001;
  // The ASSERT macros return from the function they stand in, so a helper that uses them has to
  // return void.
  ASSERT_TRUE(WriteBytes(graph / "EuropeMap.bmp", EncodeBmp(map)));
  ASSERT_TRUE(WriteBytes(graph / "EuropeMap_I.bmp", EncodeBmp(areas)));
  // The small map gets the same picture as the click map, so the columns of the areas are the same
  // on both.
  ASSERT_TRUE(WriteBytes(graph / "EuropeMapMini_o.bmp", EncodeBmp(areas)));
  // alliance hatch: every second column; pact hatch: every second row
  TABitmap t1(2, 1), t2(1, 2);
  // Only the first of the two pixels is white; repeated, it falls on the even columns, which the
  // tests expect black. The second tile does the same for even rows.
  t1.Row32(0)[0] = 0xFFFFFF;
  t2.Row32(0)[0] = 0xFFFFFF;
  ASSERT_TRUE(WritePng(graph / "tile01.png", t1));
  ASSERT_TRUE(WritePng(graph / "tile02.png", t2));
  TABitmap port(4, 3);
  // Each pixel has a grey of its own, from 0x00 to 0xB0 at x 3, y 2 (11 * 0x10), so a port shifted
  // or drawn in the wrong order changes the result. The factor stays below 16 and never carries
  // into the alpha byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) port.Row32(y)[x] = 0x80000000u | (0x101010u * static_cast<uint32_t>(x + 4 * y));
  ASSERT_TRUE(WritePng(graph / "MK_port.png", port, true));
}
}  // namespace

// Builds a map screen over the small pictures with three camps whose relations are known. SetUp
// leaves the map screen built but does not call DrawMap, so each test makes its own first paint.
class MapDrawTest : public StrategyTest {
 protected:
  std::unique_ptr<TSLGState> MakeState() override { return std::make_unique<TSLGMode>(nullptr); }
  // The cast has no run-time check; it relies on MakeState returning a TSLGMode.
  TSLGMode& Slg() { return static_cast<TSLGMode&>(*s); }
  // Read in SetUp, which runs after construction, so the override of a derived fixture takes
  // effect.
  virtual bool Dotted() const { return false; }
  void RepaintsEqualWholeRepaints(bool dotted);

  void SetUp() override {
    StrategyTest::SetUp();
    // Written after the base SetUp and before BuildMapScreen, since the map sprite is expected to
    // hold this 40 by 8 picture from then on.
    WritePictures(dir_, Dotted());
    Start();
    // Clears every position first, so that only the four areas named below have a label point on
    // the picture, and none has a port until a test sets one.
    for (int i = 0; i < AreaCount; ++i) AreaData[i].LabelX = AreaData[i].LabelY = AreaData[i].PortX = -1;
    const std::array<std::pair<const char*, int>, 4> labels = {
        {{"Sea0", 4}, {"Berlin", 14}, {"London", 24}, {"Moscow", 34}}};
    for (auto [name, x] : labels) {
      A(name)->Row->LabelX = x;
      A(name)->Row->LabelY = 3;
    }
    // RGB keeps red in the lowest byte (0x000080 here) while a map pixel has it in the third, so
    // the painted area is expected to carry 0x800000.
    C("ドイツ")->Row->Color = RGB(0x80, 0, 0);
    C("イギリス")->Row->Color = RGB(0, 0x80, 0);
    C("ソ連")->Row->Color = RGB(0, 0, 0x80);
    // Germany and Britain under a pact, the Soviet Union apart
    Relate("ドイツ", 1, 2);
    // Britain has the second value 2 in common with Germany but not the first (4 against 1); the
    // Soviet Union's 16 and 32 match neither.
    Relate("イギリス", 4, 2);
    Relate("ソ連", 16, 32);
    PlayerCamp = C("ドイツ");
    Slg().BuildMapScreen();
  }
  void Relate(const char* camp, int doumei, int fusen) {
    C(camp)->Row->Doumei = doumei;
    C(camp)->Row->Fusen = fusen;
  }
  // Drops the top byte, so the comparisons see colour only. The coordinates are not checked.
  uint32_t Map(int x, int y) { return Slg().MapSprite->Image->Row32(y)[x] & 0xFFFFFF; }
};

TEST_F(MapDrawTest, OwnersColoursAreOredInAndAlliesAndPactPartnersHatched) {
  // Stops the test on a picture of another width, as Map would then read outside its rows.
  ASSERT_EQ(Slg().MapSprite->Image->Width(), kW);
  Slg().DrawMap();
  const uint32_t berlin = kGround | 0x800000, london = kGround | 0x008000, moscow = kGround | 0x000080;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
      if (x < 10 || x % 10 == 0) {
        EXPECT_EQ(Map(x, y), kGround) << "the sea and the borders stay as drawn";
      } else if (x < 20) {
        EXPECT_EQ(Map(x, y), x % 2 == 0 ? 0u : berlin) << "the player's own area is hatched as allied";
      } else if (x < 30) {
        EXPECT_EQ(Map(x, y), y % 2 == 0 ? 0u : london) << "the pact partner's area carries the pact hatch";
      } else {
        EXPECT_EQ(Map(x, y), moscow);
      }
    }
  EXPECT_TRUE(DebugLogContains("time[MapCl] :"));

  // allied and under a pact: the alliance hatch alone; the next repaint starts afresh
  Relate("イギリス", 1, 2);
  Slg().DrawMap();
  // Under the pact hatch x 23, y 2 would be black; here it must keep London's colour, which shows
  // that the two hatches are not combined.
  for (int y = 0; y < kH; ++y)
    for (int x = 21; x < 30; ++x) EXPECT_EQ(Map(x, y), x % 2 == 0 ? 0u : london) << x << "," << y;
}

TEST_F(MapDrawTest, TheSameMapIsNotRepaintedButAnyChangeOrADistanceMapIs) {
  auto pixels = [&] {
    const TABitmap& b = *Slg().MapSprite->Image;
    // Copies the picture as one run of 40 * 8 = 320 pixels from row 0, which relies on the rows
    // lying one after another in memory.
    return std::vector<uint32_t>(b.Row32(0), b.Row32(0) + static_cast<std::size_t>(b.Width()) * b.Height());
  };
  TABmpSprite screen;
  Slg().Screen = &screen;
  Slg().DrawMap();
  const std::vector<uint32_t> plain = pixels();
  // Read after the first paint, so that only marks made by later calls count.
  const uint32_t marks = screen.Dirty.Marks();
  Slg().DrawMap();
  EXPECT_EQ(screen.Dirty.Marks(), marks) << "the same map shown again marks nothing";
  // Sets the field directly, so no setter runs between the two readings and a difference comes
  // from DrawMap.
  Slg().MapSprite->Visible = 0;
  Slg().DrawMap();
  EXPECT_NE(screen.Dirty.Marks(), marks) << "a hidden map shown again";
  // The sprite is a local of this test, so the mode must not keep pointing to it.
  Slg().Screen = nullptr;
  Slg().DrawDistanceMap(A("Berlin")->Index);
  Slg().DrawMap();
  EXPECT_EQ(pixels(), plain) << "the distance map is painted over";
  A("London")->Owner = C("ソ連");
  Slg().DrawMap();
  EXPECT_EQ(Map(25, 3), kGround | 0x000080) << "a new owner is painted";
  A("London")->Owner = C("イギリス");
  Slg().DrawMap();
  EXPECT_EQ(pixels(), plain);
  Relate("イギリス", 4, 0);  // the pact ends: no hatch
  Slg().DrawMap();
  // Row 2 is even and was black under the pact hatch, so this pixel shows that the hatch has gone.
  EXPECT_EQ(Map(25, 2), kGround | 0x008000);
}

// A repaint after a change writes the areas that change and the ports over
// them; it paints what a whole repaint paints. Berlin's port reaches into
// London, and London's port lies over Berlin's.
class MapDrawDottedTest : public MapDrawTest {
 protected:
  bool Dotted() const override { return true; }
};

// Runs a chain of ownership and relation changes. After each one it keeps what DrawMap painted,
// forces a whole repaint through ForgetShownMap and compares the two pictures. The argument sets
// only what is expected and must agree with Dotted(), which chose the picture.
void MapDrawTest::RepaintsEqualWholeRepaints(bool dotted) {
  TSLGMode& slg = Slg();
  // The port is 4 wide, so Berlin's covers x 18 to 21 and passes the border at 20; London's starts
  // at 20 and overlaps it on rows 3 and 4.
  for (auto [name, x, y] : {std::tuple{"Berlin", 18, 2}, std::tuple{"London", 20, 3}, std::tuple{"Moscow", 36, 4}}) {
    A(name)->Row->PortX = x;
    A(name)->Row->PortY = y;
  }
  auto pixels = [&] {
    const TABitmap& b = *slg.MapSprite->Image;
    return std::vector<uint32_t>(b.Row32(0), b.Row32(0) + static_cast<std::size_t>(b.Width()) * b.Height());
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool whole;  // only a whole repaint can tell (a changed cell of two colours)
  };
  // The steps build on each other: each starts from the owners the previous one left. On the
  // dotted picture only the two steps that change Moscow need a whole repaint.
  const std::vector<Step> steps = {
      {"a new owner under two ports", [&] { A("London")->Owner = C("ソ連"); }, false},
      {"Berlin alone: London's port lies over Berlin's", [&] { A("Berlin")->Owner = C("ソ連"); }, false},
      {"an ally's area", [&] { A("Moscow")->Owner = C("ドイツ"); }, dotted},
      {"a pact ends", [&] { C("イギリス")->Row->Fusen = 0; }, false},
      {"two at once", [&] {
         A("Berlin")->Owner = C("イギリス");
         A("London")->Owner = C("ドイツ");
       }, false},
      {"all back", [&] {
         A("Berlin")->Owner = C("ドイツ");
         A("London")->Owner = C("イギリス");
         A("Moscow")->Owner = C("ソ連");
         C("イギリス")->Row->Fusen = 2;
       }, dotted},
  };
  // The first paint is whole; without it the first step would have no shown map to differ from.
  slg.DrawMap();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    TABitmap& map = *slg.MapSprite->Image;
    map.Row32(1)[2] = 0x00ABCDEFu;  // a sea pixel only a whole repaint puts back
    step.change();
    slg.DrawMap();
    EXPECT_EQ(map.Row32(1)[2] == 0x00ABCDEFu, !step.whole);
    std::vector<uint32_t> repainted = pixels();
    slg.ForgetShownMap();
    slg.DrawMap();
    // The planted pixel is at index 40 + 2 = 42. A partial repaint keeps it and the whole one
    // removes it, so it is evened out before comparing.
    repainted[static_cast<std::size_t>(kW) + 2] = map.Row32(1)[2];
    EXPECT_EQ(repainted, pixels());
  }
}

TEST_F(MapDrawTest, ARepaintWritesTheChangedAreasAndTheirPortsAsAWholeRepaint) {
  RepaintsEqualWholeRepaints(false);
}

TEST_F(MapDrawDottedTest, ARepaintWritesTheChangedAreasAndTheirPortsAsAWholeRepaint) {
  RepaintsEqualWholeRepaints(true);
}

TEST_F(MapDrawTest, ThinkingDisplayAndDistanceMapLeaveAreasTheTableLacks) {
  // areas 53 and 68 (drawn in two parts on the sample map) are not in this table
  ASSERT_LT(AreaCount, 53);
  for (auto [name, x] : {std::pair{"Berlin", 14}, std::pair{"London", 24}}) {
    A(name)->Row->MiniX = x;
    A(name)->Row->MiniY = 3;
  }
  A("London")->Owner = C("ドイツ");
  Slg().ShowThinkingArea(A("Berlin")->Index);
  EXPECT_TRUE(Slg().MiniMapSprite->Visible);
  const TABitmap& mini = *Slg().MiniMapSprite->Image;
  ASSERT_EQ(mini.Width(), kW);
  EXPECT_EQ(mini.Row32(3)[15] & 0xFFFFFF, 0x800000u) << "the area thought about in its owner's colour";
  // Four fifths of 0x80: 128 * 4 / 5 = 102, which is 0x66.
  EXPECT_EQ(mini.Row32(3)[25] & 0xFFFFFF, 0x660000u) << "the owner's other areas a shade darker";
  EXPECT_EQ(mini.Row32(3)[5] & 0xFFFFFF, 0u) << "a sea is not filled";
  // Numbers past the table and below zero; the calls have no expectation of their own and only
  // have to return.
  Slg().ShowThinkingArea(99);
  Slg().ShowThinkingArea(-1);
  Slg().DrawDistanceMap(A("Berlin")->Index);
  Slg().DrawDistanceMap(1000);
}

TEST_F(MapDrawTest, TheThinkingDisplayRepaintsOnlyWhatItDoesNotShowAlready) {
  for (auto [name, x] : {std::pair{"Berlin", 14}, std::pair{"London", 24}, std::pair{"Moscow", 34}}) {
    A(name)->Row->MiniX = x;
    A(name)->Row->MiniY = 3;
  }
  TABitmap& mini = *Slg().MiniMapSprite->Image;
  auto mark = [&] { mini.Row32(0)[5] = 0x00ABCDEFu; };  // a sea pixel no repaint keeps
  auto repainted = [&] { return (mini.Row32(0)[5] & 0xFFFFFF) != 0xABCDEFu; };
  Slg().ShowThinkingArea(A("Berlin")->Index);
  // Planted after the first call, which paints the whole picture. It stays in place through the
  // next two calls, so both checks look at the same mark.
  mark();
  Slg().ShowThinkingArea(A("Berlin")->Index);
  EXPECT_FALSE(repainted()) << "the same area with the same owners";
  Slg().ShowThinkingArea(A("London")->Index);
  EXPECT_FALSE(repainted()) << "another area: only the cells that change colour";
  EXPECT_EQ(mini.Row32(3)[25] & 0xFFFFFF, 0x008000u);
  // Berlin belongs to another camp than London, the area now thought about, and turns from its
  // owner's colour to white.
  EXPECT_EQ(mini.Row32(3)[15] & 0xFFFFFF, 0xFFFFFFu);
  A("Moscow")->Owner = C("イギリス");
  Slg().ShowThinkingArea(A("London")->Index);
  EXPECT_EQ(mini.Row32(3)[35] & 0xFFFFFF, 0x006600u) << "a new owner";
  // a picture it has not painted is painted whole
  TABitmap other;
  // The copy takes the planted pixel along, so its absence later proves a whole paint.
  other.Assign(mini);
  Slg().MiniMapSprite->SetImage(&other);
  Slg().ShowThinkingArea(A("London")->Index);
  EXPECT_TRUE((other.Row32(0)[5] & 0xFFFFFF) != 0xABCDEFu);
  // Puts the former picture back before the local one goes out of scope.
  Slg().MiniMapSprite->SetImage(&mini);
  Slg().MiniMapSprite->SetVisible(false);
  Slg().ShowThinkingArea(A("London")->Index);
  EXPECT_TRUE(Slg().MiniMapSprite->Visible);
}

TEST(MapClickMap, ValuesDecodeToAreasAndTheTableEnds) {
  struct Case {
    uint32_t value;
    int areas, expected;
  };
  // The area is value / 16 - 1, and -1 outside the table: 1423 / 16 = 88 gives area 87, while 1424
  // / 16 = 89 gives 88, one past the last of 88 rows.
  for (const Case& c : std::initializer_list<Case>{{0, 88, -1},
                                                   {15, 88, -1},
                                                   {16, 88, 0},
                                                   {31, 88, 0},
                                                   {32, 88, 1},
                                                   {1423, 88, 87},
                                                   {1424, 88, -1},
                                                   {0xFFFFFF, 88, -1},
                                                   {16 * 70, 69, -1},  // area 69 past a 69-row table
                                                   {16 * 69, 69, 68}})
    EXPECT_EQ(ClickMapArea(c.value, c.areas), c.expected) << c.value << " of " << c.areas;
}

TEST(MapReach, FarAreasCountInStepsOf150) {
  // Up to 150 the label is the distance itself, beyond it d / 150 + 1: 299 gives 1 + 1 = 2 and 300
  // gives 2 + 1 = 3, so this is not rounding up.
  for (auto [d, label] : std::initializer_list<std::pair<int, int>>{{0, 0}, {150, 150}, {151, 2}, {299, 2}, {300, 3}})
    EXPECT_EQ(ReachLabel(d), label) << d;
}

// The panel's picture is read anew with each drawing: a panel file changed
// under the same turn shows.
TEST_F(MapDrawTest, DateLineShowsYearMonthAndHalf) {
  struct Case {
    int turn;
    const char *year, *month;
    uint32_t panel;
  };
  // Differs from every panel colour below, so the first case writes the file.
  uint32_t written = 0;
  for (const Case& c : {Case{1, "1939年", " 9月上旬　　", 0x808080}, Case{8, "1939年", "12月下旬　　", 0x808080},
                        Case{9, "1940年", " 1月上旬　　", 0x808080}, Case{9, "1940年", " 1月上旬　　", 0x2060A0}}) {
    if (c.panel != written) {
      TABitmap top(256, 49);
      for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 256; ++x) top.Row32(y)[x] = c.panel;
      ASSERT_TRUE(WriteBytes(dir_ / "graph" / "Pnl_Top.jpg", EncodeJpeg(top, 90)));
      written = c.panel;
    }
    GameVars[gv::kTurn] = c.turn;
    Slg().DrawDate();
    TStgBitmap expected;
    // JPEG is lossy, so the expected background is read from the same file instead of being filled
    // with c.panel.
    expected.LoadFromStg("Pnl_Top.jpg");
    TFont font;
    font.Height = 16;
    font.Style = fsItalic;
    DrawEffectText(1, clWhite, expected, 102, 5, font, Sj(c.year));
    DrawEffectText(1, clWhite, expected, 94, 28, font, Sj(c.month));
    const TABitmap& got = *Slg().TopPanel->Image;
    ASSERT_EQ(got.Width(), 256);
    int differ = 0;
    // Counts differing pixels, so a mismatch gives one message per case instead of thousands.
    for (int y = 0; y < 49; ++y)
      for (int x = 0; x < 256; ++x) differ += got.Row32(y)[x] != expected.Row32(y)[x];
    EXPECT_EQ(differ, 0) << "turn " << c.turn;
  }
}
