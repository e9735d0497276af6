/*
 * Checks saved games from the bytes of the file up to a running game. The codec tests use a game
 * filled with patterns and no live state, and others check the summary, date and path texts. The
 * load tests share a started game with two troops: they save it, alter the bytes or the game, and
 * load it again. After a load the objects are relinked and then the troops linked before the game
 * is saved once more and compared. GameVars, CampData and SaveThumbnail are globals, so changes to
 * them outlive the objects of a test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

#include "SampleStrategy.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "framework/ScopedTempDir.h"
#include "platform/Files.h"
#include "rules/StrategyFixture.h"
#include "rules/tables/Tables.h"
#include "strategy/SaveGame.h"

namespace fs = std::filesystem;

namespace {

// Reads in the machine's own byte order, so the expected values hold on a little-endian host.
// memcpy is used because the offset need not be aligned for an int32_t. The range is not checked:
// at + 4 must not pass the end of b.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Every block filled with its own pattern, so a block at a wrong offset or of a
// wrong size shows.
std::unique_ptr<TSavedGame> PatternedGame() {
  auto g = std::make_unique<TSavedGame>();
  g->Header.Summary.Assign("side,date,phase");
  g->Header.SavedAt.Assign("2026/12/19 06:05:09");
  g->Header.FormatId[0] = 2;
  g->Header.FormatId[2] = 1;
  // Four different bytes, so a swapped order or a shift by one byte changes the value read back.
  g->State.ScriptPC = 0x01020304;
  g->State.SerifIndex = 77;
  g->State.AddedScripts[2].Assign("sub.txt");
  // The two counts must agree with the rows sized further down, because decoding holds them
  // against the length of the file.
  g->State.InstCount = 3;
  g->State.TroopCount = 2;
  g->State.NextTroopSerial = 9;
  g->Scene.Background = 0x0A0B0C0D;
  g->Scene.SetStandingXY(1, -200, 12);
  g->Scene.Bgm = 3;
  // The values run from -100 to 1299 * 7 - 100 = 8993, so negative numbers are covered too.
  for (int i = 0; i < kGameVarCount; ++i) g->Vars[i] = i * 7 - 100;
  // Byte i is seed + i * 13 modulo 256. As 13 is odd, 256 bytes in a row hold no repeats, and a
  // block's first byte is its seed, which is what the offset test looks for.
  auto fill = [](void* p, std::size_t n, uint8_t seed) {
    auto* b = static_cast<uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 13);
  };
  fill(g->Areas, sizeof g->Areas, 0x11);
  fill(g->Camps, sizeof g->Camps, 0x22);
  fill(g->Arms, sizeof g->Arms, 0x33);
  g->Insts.resize(3);
  g->Troops.resize(2);
  // The rows are overwritten as raw bytes, so their fields hold meaningless numbers. The codec has
  // to carry them unchanged; value ranges are enforced by LoadSaveFile.
  fill(g->Insts.data(), 3 * sizeof(InstRow), 0x44);
  fill(g->Troops.data(), 2 * sizeof(TButaiRecord), 0x55);
  fill(g->IfResults, sizeof g->IfResults, 0x66);
  for (int i = 0; i < kScriptLineCount; ++i) g->IfLinks[i] = i - 1;
  return g;
}

}  // namespace

// The offsets are literal numbers and not sums of sizeof, so a field added to a block or a changed
// packing fails here instead of silently moving everything behind it.
TEST(SaveFileCodec, BlocksAtTheirOffsetsAndAByteExactRoundTrip) {
  auto g = PatternedGame();
  std::vector<uint8_t> bytes = EncodeSavedGame(*g);
  // 443264 bytes are there whatever the counts; each installation adds 536 and each troop 292,
  // here 443264 + 1608 + 584 = 445456.
  ASSERT_EQ(bytes.size(), 443264u + 536 * 3 + 292 * 2);
  // header: texts with their length bytes, zeros after them, the format id
  EXPECT_EQ(bytes[0], 15);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 16), "side,date,phase");
  // The summary is a length byte and room for 36 characters. 15 are used, so bytes 16 to 36 are
  // zero and the next text's length byte stands at 37.
  for (int i = 16; i < 37; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[37], 19);
  for (int i = 57; i < 72; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(I32At(bytes, 72), 2);
  EXPECT_EQ(I32At(bytes, 76), 0);
  EXPECT_EQ(I32At(bytes, 80), 1);
  for (int i = 84; i < 136; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(I32At(bytes, 136), 0x01020304);
  // The troop count comes before the installation count, the reverse of the order of their rows in
  // the file.
  EXPECT_EQ(I32At(bytes, 136 + 240), 2);
  EXPECT_EQ(I32At(bytes, 136 + 244), 3);
  EXPECT_EQ(I32At(bytes, 1416), 0x0A0B0C0D);
  EXPECT_EQ(bytes[1416 + 28], 0x38);  // -200 as int16, little-endian
  EXPECT_EQ(bytes[1416 + 29], 0xFF);
  EXPECT_EQ(I32At(bytes, 1464), -100);
  // 1300 variables of four bytes take 5200 bytes, and 1464 + 5200 = 6664 is where the areas begin.
  EXPECT_EQ(I32At(bytes, 1464 + 4 * 1299), 1299 * 7 - 100);
  EXPECT_EQ(bytes[6664], 0x11);
  EXPECT_EQ(bytes[119064], 0x22);
  EXPECT_EQ(bytes[226264], 0x33);
  EXPECT_EQ(bytes[378264], 0x44);
  // From here on the offsets move with the counts: three installations push the troops back by
  // 1608, and two troops push the IF data back by another 584.
  EXPECT_EQ(bytes[378264 + 1608], 0x55);
  EXPECT_EQ(bytes[378264 + 1608 + 584], 0x66);
  // The IF results take 391264 - 378264 = 13000 bytes, one for each script line. The links take
  // four bytes for each line, 52000, and end the file.
  EXPECT_EQ(I32At(bytes, 391264 + 1608 + 584), -1);
  EXPECT_EQ(I32At(bytes, bytes.size() - 4), kScriptLineCount - 2);

  std::string why;
  auto back = DecodeSavedGame(bytes.data(), bytes.size(), 3, why);
  ASSERT_TRUE(back) << why;
  // Encoding the decoded game again compares all the blocks at once, without an equality for each
  // type.
  EXPECT_EQ(EncodeSavedGame(*back), bytes);
  EXPECT_EQ(back->Scene.StandingX(1), -200);
  EXPECT_EQ(back->State.AddedScripts[2], "sub.txt");
}

// Each case changes the length, the stored troop count or the installation count the caller
// expects, and decoding must return null with a reason. The huge count is there because the
// expected length is a product: 0x7FFFFFFF * 292 does not fit in 32 bits.
TEST(SaveFileCodec, RefusesShortForeignAndAbsurdFiles) {
  auto g = PatternedGame();
  const std::vector<uint8_t> good = EncodeSavedGame(*g);
  struct Case {
    const char* what;
    std::size_t size;
    int instCount;
    int32_t troops;
  } cases[] = {
      {"truncated by one byte", good.size() - 1, 3, 2},
      {"only a header", 136, 3, 2},
      {"empty", 0, 3, 2},
      {"another scenario's installations", good.size(), 4, 2},
      {"troop count too high", good.size(), 3, 3},
      {"absurd troop count", good.size(), 3, 0x7FFFFFFF},
      {"negative troop count", good.size(), 3, -1},
      {"one more byte", good.size() + 1, 3, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    bytes.resize(c.size);
    // The troop count occupies bytes 376 to 379, so it is written only where the resized file
    // still reaches that far; the header-only and the empty case skip it.
    if (bytes.size() >= 136 + 244) std::memcpy(bytes.data() + 136 + 240, &c.troops, 4);
    std::string why;
    EXPECT_FALSE(DecodeSavedGame(bytes.data(), bytes.size(), c.instCount, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::string why;
  // -1 switches off the comparison with the caller's count, the one that refused 4 above.
  EXPECT_TRUE(DecodeSavedGame(good.data(), good.size(), -1, why)) << "any installation count: " << why;
}

// Turn 1 is the first half of September 1939 and each turn adds half a month. Turn 8 is seven
// halves later, three months and one half, so late December; turn 9 opens January 1940.
TEST(SaveFileSummary, SideDateAndPhase) {
  // The rows below are written into global tables, so the old values are kept and put back after
  // the loop.
  const int32_t keep[3] = {GameVars[1000], GameVars[1001], GameVars[1002]};
  CampRow keepCamp = CampData[4];
  GameVars[1000] = 4;
  struct Row {
    const char* name;
    int turn, phase;
    const char* want;  // UTF-8
  } rows[] = {
      {"ドイツ", 1, 1, "ドイツ　　,1939年 9月上旬　　,軍備"},
      {"ドイツ", 8, 3, "ドイツ　　,1939年12月下旬　　,作戦"},
      {"ドイツ", 9, 4, "ドイツ　　,1940年 1月上旬　　,      "},
      {"イギリス", 9, 1, "イギリス　,1940年 1月上旬　　,軍備"},
      {"ソビエト連", 2, 3, "ソビエト連,1939年 9月下旬　　,作戦"},
      {"ソビエト連邦", 2, 0, "ソビエト連,1939年 9月下旬　　,      "},
      // a name cut in the middle of a character keeps the whole characters only
      {"Aドイツ", 1, 1, "Aドイツ　,1939年 9月上旬　　,軍備"},
      {"ABドイツ", 1, 1, "ABドイツ　,1939年 9月上旬　　,軍備"},
  };
  // The name gets ten bytes of Shift-JIS, filled up with two-byte spaces: ドイツ has six bytes and
  // takes two spaces. Aドイツ has seven; a second space would reach eleven and be split by the limit,
  // so it stops at nine. Phases 1 and 3 have a word, while 0 and 4 give six blanks.
  for (const Row& r : rows) {
    CampData[4].Name.Assign(Utf8ToSjis(r.name));
    GameVars[1001] = r.turn;
    GameVars[1002] = r.phase;
    std::string got = SaveSummary();
    EXPECT_EQ(SjisToUtf8(got), r.want) << r.name << " turn " << r.turn;
    // 36 is the room the header has for the summary. The fullest line reaches it exactly: name 10,
    // date 18, blanks 6 and two commas.
    EXPECT_LE(got.size(), 36u);
  }
  CampData[4] = keepCamp;
  for (int i = 0; i < 3; ++i) GameVars[1000 + i] = keep[i];
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 0 have to come out as 2026 and 01.
  t.tm_year = 126;
  t.tm_mon = 0;
  t.tm_mday = 2;
  t.tm_hour = 3;
  t.tm_min = 4;
  t.tm_sec = 5;
  EXPECT_EQ(SavedAtText(t), "2026/01/02 03:04:05");
}

// The number is first asked for while there is no Save folder, which must count as everything
// free. With 0 and 2 taken, the gap at 1 is chosen and not the number after the highest.
TEST(SaveFileNames, PathsAndTheFirstFreeNumber) {
  EXPECT_EQ(SaveFilePath(7), "Save/Tavrin007.sav");
  EXPECT_EQ(ThumbnailPath("Save/Tavrin007.sav"), "Save/Tavrin007.jpg");
  ScopedTempDir temp;
  EXPECT_EQ(FirstFreeSaveNumber(), 0);
  std::filesystem::create_directories("Save");
  for (int n : {0, 2}) std::ofstream(SaveFilePath(n)) << "x";
  EXPECT_EQ(FirstFreeSaveNumber(), 1);
}

// A started game of side 3 in turn 5 and phase 1, with one troop in Berlin and one in London. The
// side and phase have to be ones a load accepts, or each file made from it would be refused.
class SaveGameTest : public StrategyTest {
 protected:
  void SetUp() override {
    StrategyTest::SetUp();
    data.AddButai("歩兵", "Inf1", "ドイツ", "Berlin", 0);
    data.AddButai("戦艦", "BB1", "イギリス", "London", 1);
    Start();
    GameVars[1000] = 3;
    GameVars[1001] = 5;
    GameVars[1002] = 1;
    GameState.ScriptPC = 40;
  }
  // The zero std::tm fixes the saved-at text, so two saves of the same game can be compared byte
  // by byte.
  std::vector<uint8_t> Save() {
    auto g = CaptureSavedGame(*s, nullptr, MakeSaveHeader(std::tm{}));
    return EncodeSavedGame(*g);
  }
  // Returns void because a fatal gtest assertion can only stand in such a function.
  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileAtomic(path, bytes.data(), bytes.size()));
  }
};

// A load sets the script position back by one, here from 40 to 39; everything else has to return
// as it was. Saving the loaded game and comparing whole files proves it for all blocks.
TEST_F(SaveGameTest, ReadBackGivesTheSameRecordsButOneLessScriptPosition) {
  const std::vector<uint8_t> first = Save();
  EXPECT_EQ(first.size(), 443264u + 536 * s->InstList.Count() + 292 * 2);
  WriteFile("Save/Tavrin000.sav", first);
  // a fresh game of the same data, changed everywhere the file reaches
  s.reset();
  s = MakeState();
  s->ResetGameVars();
  ASSERT_TRUE(s->StartGame());
  // The changes fall into different blocks, variables, camps and installations, so a block that
  // loading left out would show.
  GameVars[1000] = 5;
  GameVars[1002] = 3;
  CampData[3].Money = -5;
  s->InstList[0]->Info.HP = 1;
  std::string why;
  ASSERT_TRUE(LoadSaveFile("Save/Tavrin000.sav", s.get(), &why)) << why;
  EXPECT_EQ(GameState.ScriptPC, 39);
  ASSERT_EQ(s->ButaiList.Count(), 2);
  EXPECT_EQ(s->ButaiList[0]->Name(), "Inf1");
  // Checked before the relinking below: loading alone already points each troop at its
  // installation.
  EXPECT_EQ(s->ButaiList[0]->Inst, A("Berlin")->Slots[0]);
  EXPECT_EQ(s->ButaiList[1]->Inst, A("London")->Slots[1]);
  s->RelinkObjects();
  s->LinkButai();
  std::vector<uint8_t> again = Save();
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(I32At(again, 136), 39);
  // The script position is the one expected difference, so the old one is copied in before the
  // files are compared.
  std::memcpy(again.data() + 136, first.data() + 136, 4);
  EXPECT_TRUE(again == first);
}

// A troop that moves into the installation it stands in goes to the end of
// its list, so the troops of an installation stand in an order the troop list
// does not give; a loaded and relinked game has them in that order again. A
// file without the places (or with places that do not fit) keeps the order of
// its records.
TEST_F(SaveGameTest, TroopsStandInTheirInstallationAsTheyStoodWhenSaved) {
  TInst* berlin = A("Berlin")->Slots[0];
  TButai* second = s->NewButai(berlin, Arms("歩兵"));
  TButai* third = s->NewButai(berlin, Arms("歩兵"));
  ASSERT_TRUE(second && third);
  // Berlin's list starts as 1, 2, 3. Moving the first troop to the end gives 2, 3, 1, and moving
  // the second gives 3, 1, 2, while the troop list stays as it was.
  B(0)->SetInst(berlin);
  second->SetInst(berlin);
  // Kept as numbers because the troop objects die with the state that the loop replaces; the
  // serials are carried by the file.
  const int32_t serial1 = B(0)->Rec.Serial, serial2 = second->Rec.Serial, serial3 = third->Rec.Serial;
  // Looks Berlin up on each call, since the pointer taken above does not survive the new state. An
  // unknown serial shows as a question mark.
  auto names = [&] {
    std::string out;
    for (TButai* b : A("Berlin")->Slots[0]->Butai)
      out += b->Rec.Serial == serial1 ? "1" : b->Rec.Serial == serial2 ? "2" : b->Rec.Serial == serial3 ? "3" : "?";
    return out;
  };
  ASSERT_EQ(names(), "312");
  const std::vector<uint8_t> first = Save();
  // where the troops' places are in the file: the records end before the IF data
  auto placeAt = [&](int troop) { return first.size() - 65000 - 292 * (4 - troop) + 192; };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* order;
  } cases[] = {
      {"as saved", [](std::vector<uint8_t>&) {}, "312"},
      {"an older file",
       [&](std::vector<uint8_t>& b) {
         for (int t = 0; t < 4; ++t) std::memset(b.data() + placeAt(t), 0, 4);
       },
       "123"},
      {"two troops on one place",
       [&](std::vector<uint8_t>& b) { std::memcpy(b.data() + placeAt(0), b.data() + placeAt(3), 4); }, "123"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = first;
    c.spoil(bytes);
    WriteFile("Save/Tavrin000.sav", bytes);
    s.reset();
    s = MakeState();
    s->ResetGameVars();
    ASSERT_TRUE(s->StartGame());
    ASSERT_TRUE(LoadSaveFile("Save/Tavrin000.sav", s.get())) << c.what;
    s->RelinkObjects();
    s->LinkButai();
    ASSERT_EQ(s->ButaiList.Count(), 4) << c.what;
    // the troop list keeps the order of the records
    EXPECT_EQ(B(0)->Rec.Serial, serial1) << c.what;
    EXPECT_EQ(B(2)->Rec.Serial, serial2) << c.what;
    EXPECT_EQ(B(3)->Rec.Serial, serial3) << c.what;
    EXPECT_EQ(names(), c.order) << c.what;
    // The place serves only the file: once the troops are linked it is 0 again, and the order
    // lives in the installation's list.
    for (TButai* b : s->ButaiList) EXPECT_EQ(b->Rec.StationOrder, 0) << c.what;
  }
  // saved again as it was loaded, the same file
  WriteFile("Save/Tavrin000.sav", first);
  // This load goes over the four troops of the last case without a fresh state, so it has to
  // replace the troop list and not add to it.
  ASSERT_TRUE(LoadSaveFile("Save/Tavrin000.sav", s.get()));
  s->RelinkObjects();
  s->LinkButai();
  std::vector<uint8_t> again = Save();
  std::memcpy(again.data() + 136, first.data() + 136, 4);
  EXPECT_TRUE(again == first);
}

// A file has to be checked completely before anything of it reaches the game. One state goes
// through all the cases, so damage left by a refused load would also show in the later ones.
TEST_F(SaveGameTest, RefusedFilesLeaveTheRunningGameAsItWas) {
  std::vector<uint8_t> good = Save();
  const int32_t money = CampData[3].Money, pc = GameState.ScriptPC;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  } cases[] = {
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
      {"another scenario", [](std::vector<uint8_t>& b) { b[136 + 244] += 1; }},
      {"absurd troops",
       [](std::vector<uint8_t>& b) {
         int32_t m = 0x10000000;
         std::memcpy(b.data() + 136 + 240, &m, 4);
       }},
      {"a camp of no row",
       [](std::vector<uint8_t>& b) {
         int32_t c = 49;
         std::memcpy(b.data() + 1464 + 4 * 1000, &c, 4);
       }},
      {"a phase no player saves in",
       [](std::vector<uint8_t>& b) {
         int32_t h = 5;
         std::memcpy(b.data() + 1464 + 4 * 1002, &h, 4);
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    WriteFile("Save/Tavrin001.sav", bytes);
    EXPECT_FALSE(LoadSaveFile("Save/Tavrin001.sav", s.get())) << c.what;
    EXPECT_EQ(s->ButaiList.Count(), 2) << c.what;
    EXPECT_EQ(CampData[3].Money, money) << c.what;
    EXPECT_EQ(GameState.ScriptPC, pc) << c.what;
    EXPECT_TRUE(DebugLogContains("refused")) << c.what;
  }
  // A missing file is a failed load like the others, and the troops stay.
  EXPECT_FALSE(LoadSaveFile("Save/none.sav", s.get()));
  EXPECT_EQ(s->ButaiList.Count(), 2);
}

// A saved record carries its own numbers: they are held to the data tables'
// ranges, or to those the game itself produces, so that no sum, product or
// index of them can overflow; a single one out of range refuses the file.
TEST_F(SaveGameTest, RecordsOutOfTheTablesRangesAreRefused) {
  // The installations are the last block with a fixed start; where the troops begin depends on how
  // many installations the game has.
  constexpr std::size_t kStateAt = 136, kVarsAt = 1464, kAreasAt = 6664, kCampsAt = 119064, kArmsAt = 226264,
                        kInstsAt = 378264;
  const std::size_t troopsAt = kInstsAt + sizeof(InstRow) * static_cast<std::size_t>(s->InstList.Count());
  const std::size_t berlinAt = kAreasAt + sizeof(AreaRow) * static_cast<std::size_t>(A("Berlin")->Index);
  const std::size_t britainAt = kCampsAt + sizeof(CampRow) * 4;
  const std::vector<uint8_t> good = Save();
  const int32_t capacity = s->InstList[0]->Info.Capacity, strength = B(0)->Rec.Strength;
  const int32_t money = CampData[3].Money, labelX = A("Berlin")->Row->LabelX, turn = GameVars[1001];
  struct Case {
    const char* what;
    std::size_t at;
    int32_t value;
    const char* why;  // empty: it loads
  } cases[] = {
      {"a huge installation capacity", kInstsAt + offsetof(InstRow, Capacity), INT32_MAX, "installation 0 column 5"},
      {"a negative capacity", kInstsAt + offsetof(InstRow, Capacity), -1, "installation 0 column 5"},
      {"the largest capacity a type may hold", kInstsAt + offsetof(InstRow, Capacity), kMaxInstCapacity, ""},
      {"a huge yield of the last installation", troopsAt - sizeof(InstRow) + offsetof(InstRow, MoneyYield), INT32_MAX,
       "column 2"},
      {"hit points beyond any type", kInstsAt + offsetof(InstRow, HP), 1'000'001, "installation 0 hit points"},
      {"a huge troop strength", troopsAt + offsetof(TButaiRecord, Strength), INT32_MAX, "troop 0 strength"},
      {"a negative strength of the second troop", troopsAt + sizeof(TButaiRecord) + offsetof(TButaiRecord, Strength),
       -5, "troop 1 strength"},
      {"turns left that never run out", troopsAt + offsetof(TButaiRecord, TurnsLeft), INT32_MIN, "troop 0 turns left"},
      {"the largest strength an arms row may give", troopsAt + offsetof(TButaiRecord, Strength), 1000, ""},
      {"an arms row of no strength", kArmsAt + offsetof(ArmsRow, FullStrength), 0, "arms 0 column 17"},
      {"an arms row whose indirect fire divides by zero", kArmsAt + offsetof(ArmsRow, IndirectFire), -1,
       "arms 0 indirect fire"},
      {"development that never ends", kArmsAt + sizeof(ArmsRow) + offsetof(ArmsRow, DevTurnsLeft), INT32_MIN,
       "arms 1 development turns"},
      {"one flipped bit in Berlin's label", berlinAt + offsetof(AreaRow, LabelX), labelX ^ 0x40000000, "column 2"},
      {"a defence bonus past any installation's", berlinAt + offsetof(AreaRow, DefenceBonus), INT32_MAX,
       "defence bonus"},
      {"more links than an area has", berlinAt + offsetof(AreaRow, LinkCount), 12, "links"},
      {"funds past the stock's ceiling", britainAt + offsetof(CampRow, Money), 100'000'001, "camp 4 column 1"},
      {"the stock's ceiling", britainAt + offsetof(CampRow, Money), 100'000'000, ""},
      {"funds a script's construction took below zero", britainAt + offsetof(CampRow, Money), -5, ""},
      {"industry far below zero", britainAt + offsetof(CampRow, Indus), -100'000'001, "camp 4 column 2"},
      {"a relation past 100", britainAt + offsetof(CampRow, Relation) + 4 * 3, 101, "camp 4 relation 3"},
      {"a job of no kind", kInstsAt + offsetof(InstRow, Job), -1, "installation 0 job"},
      {"a script position before the first line", kStateAt + offsetof(TGameState, ScriptPC), INT32_MIN,
       "script position"},
      {"a troop serial about to wrap", kStateAt + offsetof(TGameState, NextTroopSerial), INT32_MAX,
       "next troop serial"},
      {"a turn the calendar cannot add to", kVarsAt + 4 * 1001, INT32_MAX, "game variable 1001"},
      {"a turn a script set far back", kVarsAt + 4 * 1001, -1'000'000, ""},
      {"an air attack count about to wrap", kVarsAt + 4 * 642, INT32_MAX, "600 (air attacks on area) + 42"},
      {"a troop of no status", troopsAt + offsetof(TButaiRecord, Status), 7, "troop 0 status"},
      {"a troop of no arms row", troopsAt + sizeof(TButaiRecord) + offsetof(TButaiRecord, ArmsIndex), ArmsCount,
       "troop 1 arms"},
      {"a troop of a negative arms row", troopsAt + offsetof(TButaiRecord, ArmsIndex), -1, "troop 0 arms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    // Only four bytes of a good file change, so the length and layout stay right and a refusal
    // comes from this one value.
    std::memcpy(bytes.data() + c.at, &c.value, 4);
    WriteFile("Save/Tavrin001.sav", bytes);
    std::string why;
    const bool loaded = LoadSaveFile("Save/Tavrin001.sav", s.get(), &why);
    if (*c.why == 0) {
      EXPECT_TRUE(loaded) << why;
      // back to the game as saved
      WriteFile("Save/Tavrin001.sav", good);
      // The accepted value is now in the running game. Without this reload the checks of the later
      // refused cases would find it in place of the values kept above.
      ASSERT_TRUE(LoadSaveFile("Save/Tavrin001.sav", s.get()));
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_TRUE(DebugLogContains(c.why));
    // These samples come from different blocks, so a load that copied some blocks before it met
    // the bad value would be noticed.
    EXPECT_EQ(s->InstList[0]->Info.Capacity, capacity);
    EXPECT_EQ(CampData[3].Money, money);
    EXPECT_EQ(A("Berlin")->Row->LabelX, labelX);
    EXPECT_EQ(GameVars[1001], turn);
    ASSERT_EQ(s->ButaiList.Count(), 2);
    EXPECT_EQ(B(0)->Rec.Strength, strength);
  }
}

// A file larger than its counts give is refused from its size: a gigabyte of
// it (sparse, so that it takes no disk) is never read into memory.
TEST_F(SaveGameTest, AFileLargerThanItsCountsIsRefusedUnread) {
  WriteFile("Save/Tavrin001.sav", Save());
  // truncate can also lengthen a file: 1 << 30 bytes is 1 GiB, far above what the stored counts
  // add up to.
  ASSERT_EQ(truncate("Save/Tavrin001.sav", off_t{1} << 30), 0);
  // ru_maxrss is the highest memory use so far and does not fall, so it shows a large buffer even
  // when that was freed before the load returned.
  auto peak = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // KiB
  };
  const long before = peak();
  std::string why;
  EXPECT_FALSE(LoadSaveFile("Save/Tavrin001.sav", s.get(), &why));
  EXPECT_NE(why.find("its counts give"), std::string::npos) << why;
  // 256 * 1024 KiB is 256 MiB, a quarter of the file: room for ordinary allocations, but not for
  // the whole file.
  EXPECT_LT(peak() - before, 256 * 1024) << "KiB taken by a refused file";
  EXPECT_EQ(s->ButaiList.Count(), 2);
}

// Turn 5 is four half months after early September 1939, hence early November. The zero std::tm
// gives month 1 and day 0, printed as they are.
TEST_F(SaveGameTest, HeaderReadAloneAndZeroFilled) {
  WriteFile("Save/Tavrin003.sav", Save());
  SaveHeader h{};
  ASSERT_TRUE(ReadSaveHeader("Save/Tavrin003.sav", h));
  EXPECT_EQ(SjisToUtf8(h.Summary.Str()), "ドイツ　　,1939年11月上旬　　,軍備");
  EXPECT_EQ(h.SavedAt.Str(), "1900/01/00 00:00:00");
  // Three bytes cannot fill the 136 of a header, so the read has to fail.
  std::ofstream("Save/short.sav") << "abc";
  EXPECT_FALSE(ReadSaveHeader("Save/short.sav", h));
}

// The game is saved when its file is; a thumbnail that cannot follow is a log
// line, and the slot keeps no older game's picture.
TEST(SaveGameWrite, AThumbnailThatCannotBeWrittenLeavesTheGameSaved) {
  SampleStrategy g;
  ASSERT_TRUE(g.FirstTurn());
  const std::string path = SaveFilePath(4), thumbnail = ThumbnailPath(path);
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"its place taken by a folder",
       [&] {
         // The inner folder keeps the outer one from being empty, so a plain remove cannot clear
         // the way for the picture.
         fs::remove(thumbnail);
         fs::create_directories(thumbnail + "/x");
       }},
      {"no picture to make it from", [] { SaveThumbnail->SetSize(0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left the picture without a size. The first write has to succeed
    // with a thumbnail, or there would be no older one to get rid of.
    SaveThumbnail->SetSize(kThumbnailWidth, kThumbnailHeight);
    ASSERT_TRUE(WriteSaveFile(path, g.Slg()));
    ASSERT_TRUE(fs::is_regular_file(thumbnail));
    c.spoil();
    // Drops what the first write logged, so the message looked for must come from the second.
    ClearDebugLog();
    EXPECT_TRUE(WriteSaveFile(path, g.Slg()));
    EXPECT_TRUE(DebugLogContains("saved without its thumbnail"));
    EXPECT_FALSE(fs::is_regular_file(thumbnail)) << "the older game's thumbnail";
    std::string why;
    EXPECT_TRUE(ReadSavedGame(path, g.Slg()->InstList.Count(), why)) << why;
    // The first case leaves a folder with content, which only remove_all can delete.
    fs::remove_all(thumbnail);
  }
  // The picture outlives this test, so its size is put back for whatever runs next.
  SaveThumbnail->SetSize(kThumbnailWidth, kThumbnailHeight);
}
