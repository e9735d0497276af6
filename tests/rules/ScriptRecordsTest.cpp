/*
 * Pins down the saved byte layout of the script records, how they load from whole and cut-off
 * data, and what the resets clear. FilledState and FilledScene supply recognisable values, Saved
 * turns a record into bytes through Sync, and I32At and I16At read those bytes back independently
 * of the serializer. Sync serves both directions: a TSerializer built on a vector writes, one
 * built on a pointer and size reads. Some tests overwrite the global records and do not restore
 * them, so the start-up state is captured in kAtStart before the tests run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

namespace {

// Looks at every byte of the object, padding included. The reference parameter keeps an array's
// full type, so sizeof covers all of GameVars rather than a pointer.
template <typename T>
bool AllZero(const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  for (std::size_t i = 0; i < sizeof v; ++i)
    if (p[i]) return false;
  return true;
}

// The record is taken by non-const reference because the same Sync also fills records when
// reading.
template <typename T>
std::vector<uint8_t> Saved(T& record) {
  std::vector<uint8_t> out;
  TSerializer s(out);
  Sync(s, record);
  return out;
}

// Little-endian: FB FF FF FF gives -5. The top byte is widened to unsigned before the shift, since
// a byte of 0x80 or more shifted by 24 does not fit a signed int.
int32_t I32At(const std::vector<uint8_t>& v, std::size_t at) {
  return static_cast<int32_t>(v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<uint32_t>(v[at + 3]) << 24);
}
int16_t I16At(const std::vector<uint8_t>& v, std::size_t at) { return static_cast<int16_t>(v[at] | v[at + 1] << 8); }

// The fields get differing values, so two swapped offsets would show up in the layout test. Bytes
// not assigned here stay zero from the initializer, which the whole-struct memcmp checks rely on.
TGameState FilledState() {
  TGameState g = {};
  g.ScriptPC = 1234;
  g.SerifIndex = -5;
  for (int k = 0; k < kAddedScriptSlots; ++k) g.AddedScripts[k].Assign("add" + std::to_string(k) + ".txt");
  g.AddedScripts[7].Assign(u8"ソ連ソ連ソ連ソ連ソ連"_sj);  // 20 bytes, cut to 16
  g.SerifFile.Assign("mainsrf2.txt");
  g.SwitchValue = 0x01020304;
  g.TroopCount = 300;
  g.InstCount = 120;
  g.ColdWaveTurns = 2;
  g.NextTroopSerial = 9999;
  return g;
}

TAdvScene FilledScene() {
  TAdvScene a = {};
  a.Background = 17;
  a.Standing[0] = 1001;
  a.Standing[1] = kNoStanding;
  a.Standing[2] = 3003;
  a.SetStandingXY(0, 300, 40);
  a.SetStandingXY(1, -200, 0);
  a.SetStandingXY(2, 65536 + 520, -1);  // only the low 16 bits are kept
  a.Bgm = 0xBEEF;
  return a;
}

// The records as the program starts, looked at before any test can change them.
struct TFreshRecords {
  bool zero, standingZero, namesEmpty;
  int flags;
};
// Filled during static initialization, before the test runner starts, so the order of the tests
// cannot affect it. The flags are joined with bitwise or: a single nonzero one makes the result
// nonzero.
const TFreshRecords kAtStart = {
    AllZero(GameVars) && AllZero(GameState) && AllZero(AdvScene) && AllZero(IfResults) && AllZero(IfLinks) &&
        AllZero(MsgCursor),
    AdvScene.Standing[0] == 0,  // not 65535 until a reset
    ScriptFile.Empty() && SerifFile.Empty() && StartLabel.Empty() && LoadFileName.empty(),
    LoadedFromSave | SaveMode | SkipScene | CtrlSkip | ClickCount | BacklogMode | DebugHideMessages};

TEST(ScriptRecords, AFreshProgramHasEveryRecordZero) {
  EXPECT_TRUE(kAtStart.zero);
  EXPECT_TRUE(kAtStart.standingZero);
  EXPECT_TRUE(kAtStart.namesEmpty);
  EXPECT_EQ(kAtStart.flags, 0);
}

// A name takes 17 bytes, one for the length and 16 for the text, so name k starts at 72 + 17 * k.
// Eight of them end at 208, where SerifFile starts; its text ends at 225 and the next number sits
// at 228.
TEST(ScriptRecords, GameStateLayout) {
  TGameState g = FilledState();
  std::vector<uint8_t> b = Saved(g);
  ASSERT_EQ(b.size(), 1280u);
  EXPECT_EQ(I32At(b, 0), 1234);
  EXPECT_EQ(I32At(b, 4), -5);
  EXPECT_EQ(b[72], 8);
  EXPECT_EQ(std::memcmp(&b[73], "add0.txt", 8), 0);
  EXPECT_EQ(b[72 + 17 * 6], 8);
  EXPECT_EQ(b[72 + 17 * 7], 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[73 + 17 * 7]), 16), u8"ソ連ソ連ソ連ソ連"_sj);
  EXPECT_EQ(b[208], 12);
  EXPECT_EQ(std::memcmp(&b[209], "mainsrf2.txt", 12), 0);
  EXPECT_EQ(I32At(b, 228), 0x01020304);
  EXPECT_EQ(I32At(b, 240), 300);
  EXPECT_EQ(I32At(b, 244), 120);
  EXPECT_EQ(I32At(b, 248), 2);
  EXPECT_EQ(I32At(b, 252), 9999);
  // the struct mirrors the file byte for byte (reserved bytes and text tails zero)
  EXPECT_EQ(std::memcmp(b.data(), &g, sizeof g), 0);
}

// The positions are 16-bit x, y pairs from byte 24, four bytes per picture. The 65536 + 520 given
// for the third picture comes back as 520.
TEST(ScriptRecords, AdvSceneLayout) {
  TAdvScene a = FilledScene();
  std::vector<uint8_t> b = Saved(a);
  ASSERT_EQ(b.size(), 48u);
  EXPECT_EQ(I32At(b, 0), 17);
  EXPECT_EQ(I32At(b, 4), 1001);
  EXPECT_EQ(I32At(b, 8), 65535);
  EXPECT_EQ(I32At(b, 12), 3003);
  const int16_t xy[] = {300, 40, -200, 0, 520, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(I16At(b, 24 + 2 * i), xy[i]) << i;
  EXPECT_EQ(b[44], 0xEF);
  EXPECT_EQ(b[45], 0xBE);
  EXPECT_EQ(std::memcmp(b.data(), &a, sizeof a), 0);
}

TEST(ScriptRecords, LeftOverBytesAreSavedAsZeros) {
  TGameState g = FilledState();
  std::memset(g.Reserved8, 0xAA, sizeof g.Reserved8);
  std::memset(g.Reserved256, 0xAA, sizeof g.Reserved256);
  // With the length set to 2, only bytes 209 and 210 of the saved text may keep their 'z'; 211 to
  // 224 must come out as zeros.
  std::memset(g.SerifFile.Bytes, 'z', sizeof g.SerifFile.Bytes);  // written around the setter
  g.SerifFile.Len = 2;
  TAdvScene a = FilledScene();
  std::memset(a.Reserved36, 0xAA, sizeof a.Reserved36);
  std::vector<uint8_t> bs = Saved(g), ba = Saved(a);
  for (std::size_t i = 8; i < 72; ++i) EXPECT_EQ(bs[i], 0) << i;
  for (std::size_t i = 211; i < 225; ++i) EXPECT_EQ(bs[i], 0) << i;
  for (std::size_t i = 256; i < 1280; ++i) ASSERT_EQ(bs[i], 0) << i;
  for (std::size_t i = 36; i < 44; ++i) EXPECT_EQ(ba[i], 0) << i;
  // and a text that gets shorter leaves nothing of the longer one
  g.AddedScripts[0].Assign("verylongname.txt");
  // The longer name fills all 16 bytes, so the 11 bytes after "a.txt" are zero only if Assign
  // clears the tail.
  g.AddedScripts[0].Assign("a.txt");
  EXPECT_EQ(std::string(g.AddedScripts[0].Bytes, 16), std::string("a.txt") + std::string(11, '\0'));
}

TEST(ScriptRecords, SavedRecordsRoundTrip) {
  GameState = FilledState();
  AdvScene = FilledScene();
  // Runs from -5000000 up to 5286781, so both signs make the trip.
  for (int i = 0; i < kGameVarCount; ++i) GameVars[i] = i * 7919 - 5000000;
  for (int i = 0; i < kScriptLineCount; ++i) {
    IfResults[i] = static_cast<uint8_t>(i % 3);
    IfLinks[i] = i % 5 == 0 ? -1 : i * 3;
  }
  // in the order a saved game holds them
  std::vector<uint8_t> head, tail;
  TSerializer w(head);
  Sync(w, GameState);
  Sync(w, AdvScene);
  w.Sync(GameVars);
  TSerializer w2(tail);
  w2.Sync(IfResults);
  w2.Sync(IfLinks);
  ASSERT_EQ(head.size(), 1280u + 48 + 5200);
  ASSERT_EQ(tail.size(), 13000u + 52000);
  // The variables start at 1328, after the 1280 bytes of the state and the 48 of the scene; this
  // is the last of the 1300.
  EXPECT_EQ(I32At(head, 1328 + 4 * 1299), 1299 * 7919 - 5000000);

  TGameState g;
  TAdvScene a;
  // Prefilled with a nonzero pattern, so a byte that Sync fails to set, reserved ones included,
  // shows in the memcmp below.
  std::memset(&g, 0x55, sizeof g);
  std::memset(&a, 0x55, sizeof a);
  static int32_t vars[kGameVarCount];
  static uint8_t results[kScriptLineCount];
  static int32_t links[kScriptLineCount];
  TSerializer r(head.data(), head.size());
  Sync(r, g);
  Sync(r, a);
  r.Sync(vars);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
  TSerializer r2(tail.data(), tail.size());
  r2.Sync(results);
  r2.Sync(links);
  EXPECT_TRUE(r2.Ok());

  EXPECT_EQ(std::memcmp(&g, &GameState, sizeof g), 0);
  EXPECT_EQ(std::memcmp(&a, &AdvScene, sizeof a), 0);
  EXPECT_EQ(std::memcmp(vars, GameVars, sizeof GameVars), 0);
  EXPECT_EQ(std::memcmp(results, IfResults, sizeof IfResults), 0);
  EXPECT_EQ(std::memcmp(links, IfLinks, sizeof IfLinks), 0);
  EXPECT_EQ(a.StandingX(1), -200);
  EXPECT_EQ(a.StandingY(2), -1);
}

// A read that runs out must fail without moving past the end, keeping the fields already read and
// leaving a partly available name at its old value. The first name occupies bytes 72 to 88: 80
// bytes cut it off, 89 just complete it. At 1279 only the last reserved byte is lacking, yet the
// read still counts as failed.
TEST(ScriptRecords, TruncatedRecordsAreRefused) {
  TGameState src = FilledState();
  std::vector<uint8_t> full = Saved(src);
  struct Case {
    std::size_t size;
    bool pcRead;          // the first field fits
    bool firstScriptRead; // the first included-script name fits whole
  } cases[] = {{0, false, false}, {3, false, false}, {80, true, false}, {89, true, true}, {1279, true, true}};
  for (const auto& c : cases) {
    auto bytes = std::make_unique<uint8_t[]>(c.size + 1);  // +1: a zero size still has an address
    std::memcpy(bytes.get(), full.data(), c.size);
    TGameState g = {};
    g.ScriptPC = -1;
    g.AddedScripts[0].Assign("old.txt");
    TSerializer r(bytes.get(), c.size);
    Sync(r, g);
    EXPECT_FALSE(r.Ok()) << c.size;
    EXPECT_LE(r.Position(), c.size);
    EXPECT_EQ(g.ScriptPC, c.pcRead ? 1234 : -1) << c.size;
    EXPECT_EQ(g.AddedScripts[0].Str(), c.firstScriptRead ? "add0.txt" : "old.txt") << c.size;
  }
  TAdvScene scene = FilledScene();
  std::vector<uint8_t> sb = Saved(scene);
  TAdvScene a = {};
  // Bgm lies in bytes 44 and 45, so 47 bytes hold it but lose the last reserved byte.
  TSerializer r(sb.data(), 47);
  Sync(r, a);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(a.Bgm, 0xBEEF);  // the last field fitted; only its reserved bytes did not
}

TEST(ScriptRecords, Resets) {
  // Each variable holds its index plus one, so none is zero beforehand and a survivor can be told
  // by its value.
  for (int i = 0; i < kGameVarCount; ++i) GameVars[i] = i + 1;
  GameState = FilledState();
  AdvScene = FilledScene();

  ResetSceneRecords();
  EXPECT_EQ(GameState.ScriptPC, 0);
  EXPECT_EQ(GameState.SerifIndex, 0);
  EXPECT_EQ(AdvScene.Background, 0);
  EXPECT_EQ(AdvScene.Standing[0], kNoStanding);
  EXPECT_EQ(AdvScene.Standing[1], kNoStanding);
  EXPECT_EQ(AdvScene.Standing[2], 3003);  // standing picture 3 keeps its number
  EXPECT_EQ(AdvScene.Bgm, 0);
  EXPECT_EQ(AdvScene.StandingX(1), -200);
  EXPECT_EQ(GameState.NextTroopSerial, 9999);
  EXPECT_EQ(GameVars[0], 1);

  // The scene reset has already cleared these two, so they are set again to show that the new-game
  // reset clears them itself.
  GameState.ScriptPC = 40;
  AdvScene.Standing[0] = 1001;
  ResetRecordsForNewGame();
  EXPECT_EQ(GameVars[0], 0);
  EXPECT_EQ(GameVars[kNewGameClearedVars - 1], 0);
  // The first variable past the cleared range still has its index plus one, which fixes the
  // boundary exactly.
  EXPECT_EQ(GameVars[kNewGameClearedVars], kNewGameClearedVars + 1);
  EXPECT_EQ(GameVars[kGameVarCount - 1], kGameVarCount);
  EXPECT_EQ(GameState.ScriptPC, 0);
  EXPECT_EQ(AdvScene.Standing[0], kNoStanding);
  EXPECT_EQ(AdvScene.Standing[2], 3003);
  EXPECT_EQ(GameState.NextTroopSerial, 0);
  EXPECT_EQ(GameState.ColdWaveTurns, 0);
  EXPECT_EQ(GameState.SwitchValue, 0x01020304);
  EXPECT_EQ(GameState.AddedScripts[3].Str(), "add3.txt");  // only a reload of the main script empties them

  ClearAddedScripts();
  // Checks the text bytes as well as the length, so a name merely marked empty would not pass.
  for (const auto& name : GameState.AddedScripts) EXPECT_TRUE(AllZero(name));
  EXPECT_EQ(GameState.SerifFile.Str(), "mainsrf2.txt");
}

}  // namespace
