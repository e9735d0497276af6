#include <cstring>
#include <fstream>
#include <functional>

#include "TempDirTest.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

namespace {

// Copies instead of casting the pointer, so `off` needs no alignment. There is no bounds check:
// `off + 4` must lie within the vector, which is why the callers assert sizes first.
int32_t At(const std::vector<uint8_t>& v, std::size_t off) {
  int32_t x;
  std::memcpy(&x, v.data() + off, 4);
  return x;
}

// Every record filled with values that tell their position apart.
void FillPattern() {
  ResetConfig();
  ConfigData.VoiceOn = 1;
  ConfigData.Volume = 65535;
  ConfigData.Unused[3] = -7;
  ConfigData.SysFlags[11] = 0x11223344;
  for (int r = 0; r < kCgRows; ++r)
    for (int j = 0; j < kCgPictures; ++j) CgSeenFlags[r][j] = 1000 * r + j + 1;
  for (int r = 0; r < kEventRows; ++r) EventSeenFlags[r] = 50000 + r;
  // The whole buffer is filled before Assign so that the test can tell whether the unused tail of
  // the name is saved too.
  std::memset(MessageFontName.Chars, 'z', sizeof MessageFontName.Chars);
  MessageFontName.Assign(u8"ＩＰＡ明朝"_sj);  // the bytes past it stay 'z'
  VisitedLabels.Add(":OPENING");
  VisitedLabels.Add(u8":開戦"_sj);
}

class ConfigFileTest : public TempDirTest {};

TEST_F(ConfigFileTest, RoundTripIsByteExactAtTheOffsets) {
  FillPattern();
  ASSERT_FALSE(std::filesystem::exists("Save"));
  ASSERT_TRUE(SaveConfig());  // creates "Save"
  std::vector<uint8_t> file;
  ASSERT_TRUE(ReadWholeFile("Save/config.sav", file, 1 << 26));
  std::string labels = ":OPENING\r\n" + u8":開戦"_sj + "\r\n";
  ASSERT_EQ(file.size(), 2161 + labels.size());
  EXPECT_EQ(At(file, 0), 1);
  EXPECT_EQ(At(file, 12), 65535);
  EXPECT_EQ(At(file, 48), -7);
  EXPECT_EQ(At(file, 124), 0x11223344);
  EXPECT_EQ(At(file, 128 + (10 * 7 + 3) * 4), 7004);
  EXPECT_EQ(At(file, 128 + (10 * 39 + 9) * 4), 39010);
  EXPECT_EQ(At(file, 1728 + 4 * 99), 50099);
  EXPECT_EQ(file[2128], 10);
  EXPECT_EQ(std::string(file.begin() + 2129, file.begin() + 2139), u8"ＩＰＡ明朝"_sj);
  EXPECT_EQ(file[2160], 'z');
  EXPECT_EQ(std::string(file.begin() + 2161, file.end()), labels);

  ResetConfig();
  LoadConfig();
  EXPECT_EQ(EncodeConfig(), file);
  ASSERT_EQ(VisitedLabels.Count(), 2);
  EXPECT_EQ(VisitedLabels[1], u8":開戦"_sj);
}

// A held scene-skip setting changes the four bytes at 32 and nothing else.
TEST_F(ConfigFileTest, AHeldSkipSettingWritesOnlyItsOwnField) {
  FillPattern();
  ConfigData.SkipSeenScenes = 0;
  std::vector<uint8_t> plain = EncodeConfig();
  HeldSkipSeenScenes = 1;
  std::vector<uint8_t> held = EncodeConfig();
  // The held value is a global and would otherwise reach the encodings of later tests.
  HeldSkipSeenScenes.reset();
  ASSERT_EQ(held.size(), plain.size());
  EXPECT_EQ(At(held, 32), 1);
  // With the one expected difference patched out, comparing the whole vectors proves that no other
  // byte moved.
  std::memcpy(held.data() + 32, plain.data() + 32, 4);
  EXPECT_EQ(held, plain);
  EXPECT_EQ(ConfigData.SkipSeenScenes, 0);
}

TEST_F(ConfigFileTest, ShortAndDamagedFilesReadWhatTheyHold) {
  FillPattern();
  std::vector<uint8_t> full = EncodeConfig();
  std::filesystem::create_directory("Save");
  // A cut at 1000 leaves 872 bytes of CG marks, so 218 integers; at 1001 the extra byte is no
  // whole integer and is dropped. At 2150 the name record is cut, so the default font stays.
  struct Case {
    std::size_t size;
    int cgInts;     // whole CG integers present
    bool fontRead;  // the name record is whole
  } cases[] = {{0, 0, false}, {1000, 218, false}, {1001, 218, false}, {2150, 400, false}, {2161, 400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Write("Save/config.sav", std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(c.size)));
    // Refilled after the cut file is written, so a field the file lacks shows 0 or its default
    // only if LoadConfig cleared the old value.
    FillPattern();
    LoadConfig();
    EXPECT_EQ(ConfigData.SysFlags[11], c.size >= 128 ? 0x11223344 : 0);
    for (int i = 0; i < kCgRows * kCgPictures; ++i)
      ASSERT_EQ(CgSeenFlags[i / 10][i % 10], i < c.cgInts ? 1000 * (i / 10) + i % 10 + 1 : 0) << i;
    EXPECT_EQ(EventSeenFlags[99], c.size >= 2128 ? 50099 : 0);
    EXPECT_EQ(MessageFontName.Str(), c.fontRead ? u8"ＩＰＡ明朝"_sj : u8"ＭＳ ゴシック"_sj);
    EXPECT_EQ(VisitedLabels.Count(), 0);
  }

  full[2128] = 200;  // a length byte past the 32 bytes it may use
  Write("Save/config.sav", full);
  LoadConfig();
  EXPECT_EQ(MessageFontName.Length, 32);
  EXPECT_EQ(MessageFontName.Str().size(), 32u);
}

// Each setting the game computes with, just inside and just outside its range;
// the out-of-range ones take the default (0) and are named on one log line.
TEST_F(ConfigFileTest, OutOfRangeSettingsTakeTheirDefaults) {
  struct Case {
    std::size_t offset;
    int32_t value;
    bool kept;
  } cases[] = {{0, 1, true},        {0, 2, false},           {4, -1, false},     {8, INT32_MAX, false},
               {12, 65535, true},   {12, 65536, false},      {12, -1, false},    {16, 10, true},
               {16, 11, false},     {16, INT32_MIN, false},  {20, 1, true},      {20, -1, false},
               {24, 1, true},       {24, 7, false},          {28, 1, true},      {28, 2, false},
               {32, 1, true},       {32, -5, false}};
  FillPattern();
  const std::vector<uint8_t> good = EncodeConfig();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.value);
    std::vector<uint8_t> file = good;
    std::memcpy(file.data() + c.offset, &c.value, 4);
    ClearDebugLog();
    DecodeConfig(file.data(), file.size());
    EXPECT_EQ(At(EncodeConfig(), c.offset), c.kept ? c.value : 0);
    EXPECT_EQ(ConfigData.SysFlags[11], 0x11223344);
    EXPECT_EQ(DebugLogContains("config.sav"), !c.kept);
  }

  // Several at once: one line.
  std::vector<uint8_t> file = good;
  const int32_t bad = -9;
  for (std::size_t off : {0u, 12u, 16u}) std::memcpy(file.data() + off, &bad, 4);
  ClearDebugLog();
  DecodeConfig(file.data(), file.size());
  EXPECT_EQ(DebugLogCount(), 1u);
  EXPECT_EQ(ConfigData.TextSpeed, 0);
}

TEST_F(ConfigFileTest, MissingFileGivesDefaultsAndUnwritableFolderIsLogged) {
  FillPattern();
  LoadConfig();
  EXPECT_EQ(ConfigData.VoiceOn, 0);
  EXPECT_EQ(ConfigData.Volume, 0);
  EXPECT_EQ(CgSeenFlags[3][3], 0);
  EXPECT_EQ(MessageFontName.Str(), u8"ＭＳ ゴシック"_sj);
  EXPECT_EQ(VisitedLabels.Count(), 0);

  // A plain file named "Save" keeps the folder from being created, so the save has to fail.
  Write("Save", Bytes("a file where the folder should be"));
  ClearDebugLog();
  EXPECT_FALSE(SaveConfig());
  EXPECT_TRUE(DebugLogContains("Cannot write Save\\config.sav"));
}

// A file that is there but cannot be read may still hold the player's marks: it
// gets the defaults for this run and is not written over at exit.
TEST_F(ConfigFileTest, AnUnreadableFileIsNotWrittenOver) {
  namespace fs = std::filesystem;
  fs::create_directory("Save");
  const fs::path path = "Save/config.sav";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to itself", [&] { fs::create_symlink("config.sav", path); }},
      {"a link to a drive not there", [&] { fs::create_symlink("/nonexistent/tavrin/config.sav", path); }},
      {"a folder", [&] { fs::create_directories(path / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(path);
    c.make();
    // symlink_status looks at the link itself, so the check after the save notices a link replaced
    // by a regular file.
    const fs::file_type before = fs::symlink_status(path).type();
    FillPattern();
    ClearDebugLog();
    LoadConfig();
    EXPECT_EQ(ConfigData.Volume, 0);
    EXPECT_TRUE(DebugLogContains("Cannot read Save\\config.sav"));
    ConfigData.Volume = 100;
    EXPECT_FALSE(SaveConfig());
    EXPECT_TRUE(DebugLogContains("could not be read; not written over"));
    EXPECT_EQ(fs::symlink_status(path).type(), before);
    EXPECT_FALSE(fs::exists("Save/config.sav.tmp"));
  }

  // once the file is gone, or read again, the configuration is written as always
  fs::remove_all(path);
  // Loading with no file there lifts the refusal left by the failed read, so the next save goes
  // through.
  LoadConfig();
  EXPECT_TRUE(SaveConfig());
  EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace

// The same bytes over a file untouched since are not written again; any change
// in memory or on the disk writes the file anew.
TEST_F(ConfigFileTest, UnchangedSettingsAreNotWrittenAgain) {
  namespace fs = std::filesystem;
  fs::create_directory("Save");
  const fs::path path = "Save/config.sav";
  FillPattern();
  ASSERT_TRUE(SaveConfig());
  struct Case {
    const char* what;
    std::function<void()> change;
    bool written;
  } cases[] = {
      {"nothing changed", [] {}, false},
      {"a background seen", [] { CgSeenFlags[2][5] = 77; }, true},
      {"seen again", [] { CgSeenFlags[2][5] = 77; }, false},
      {"the file removed", [&] { fs::remove(path); }, true},
      {"the file cut short", [&] { fs::resize_file(path, 100); }, true},
      {"a label visited", [] { VisitedLabels.Add(":TURN_START"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFileStamp was{};
    StampFile(path, was);
    c.change();
    ASSERT_TRUE(SaveConfig());
    TFileStamp now{};
    ASSERT_TRUE(StampFile(path, now));
    EXPECT_EQ(!(now == was), c.written);
    const std::vector<uint8_t> want = EncodeConfig();
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadWholeFile(path, got, 1 << 20));
    EXPECT_EQ(got, want);
  }
}

// Bytes changed on the disk within the clock's tick, or a file of the same
// size over a reused inode, keep the stamp the last write left: the file is
// still written anew.
TEST_F(ConfigFileTest, AFileChangedUnderAnEqualStampIsWrittenAgain) {
  namespace fs = std::filesystem;
  const fs::path path = "Save/config.sav";
  FillPattern();
  ASSERT_TRUE(SaveConfig());
  std::vector<uint8_t> want;
  ASSERT_TRUE(ReadWholeFile(path, want, 1 << 20));
  const fs::file_time_type stamp = fs::last_write_time(path);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(10);
    f.put(static_cast<char>(want[10] ^ 0x5A));
  }
  fs::last_write_time(path, stamp);
  ASSERT_TRUE(SaveConfig());
  std::vector<uint8_t> got;
  ASSERT_TRUE(ReadWholeFile(path, got, 1 << 20));
  EXPECT_EQ(got, want);
}
