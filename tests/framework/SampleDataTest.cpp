// The sample game folder that the build makes: what the framework itself loads
// must be there and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDirTest.h"
#include "framework/CGList.h"
#include "framework/ConfigFile.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "platform/Sjis.h"

namespace {

class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(TAVRIN_BINARY_DIR) / "game");
    OpenArchives();
  }
  void TearDown() override {
    CloseArchives();
    std::filesystem::current_path(old_);
  }
  std::filesystem::path old_;
};

TEST_F(SampleDataTest, CursorAndGalleryTable) {
  ASSERT_TRUE(GraphStorage->EntryExists("ULY_01.png"));
  TStgBitmap cursor;
  cursor.LoadFromStg("ULY_01.png");
  ASSERT_EQ(cursor.Width(), 32);
  ASSERT_EQ(cursor.Height(), 32);
  EXPECT_EQ(cursor.HasAlpha, 1);
  EXPECT_EQ(cursor.GetPixelAlpha(0, 0), 0);     // the hot spot is solid
  EXPECT_EQ(cursor.GetPixelAlpha(31, 0), 255);  // the corner shows through

  LoadCGList();
  EXPECT_GE(CgCount, 1);
  EXPECT_GE(EventCount, 1);
  EXPECT_GT(CgPictureTotal, 0);
}

// The shipped settings as the build writes them, in a folder of their own: the
// game folder's config.sav is whatever the game last saved there.
class FirstConfigTest : public TempDirTest {
 protected:
  static int WriteFirstConfig() {
    std::string tool = std::string(TAVRIN_BINARY_DIR) + "/tools/samplegen/samplegen";
    return std::system((tool + " first-config Save/config.sav").c_str());
  }
};

TEST_F(FirstConfigTest, SoundAndEffectsOnAndThePlayersOwnFileKept) {
  std::filesystem::create_directory("Save");
  ASSERT_EQ(WriteFirstConfig(), 0);
  ResetConfig();
  LoadConfig();
  EXPECT_EQ(ConfigData.VoiceOn, 1);
  EXPECT_EQ(ConfigData.BgmOn, 1);
  EXPECT_EQ(ConfigData.SeOn, 1);
  EXPECT_EQ(ConfigData.Volume, 65535);
  EXPECT_EQ(ConfigData.Effects, 1);

  ConfigData.Volume = 1234;
  ASSERT_TRUE(SaveConfig());
  ASSERT_EQ(WriteFirstConfig(), 0);  // the build runs it every time
  ResetConfig();
  LoadConfig();
  EXPECT_EQ(ConfigData.Volume, 1234);
}

// "ソ" is 83 5C in Shift-JIS: its trail byte is a "\" but no separator, so the
// emblem still finds its mask.
TEST_F(SampleDataTest, ANameWithABackslashTrailByteFindsItsMask) {
  const std::string name = Utf8ToSjis("IC_Nソ連.png");
  ASSERT_NE(name.find('\\'), std::string::npos);
  ASSERT_TRUE(GraphStorage->EntryExists(Utf8ToSjis("IC_Nソ連_m.PNG")));
  TStgBitmap emblem;
  emblem.LoadFromStg(name);
  ASSERT_GT(emblem.Width(), 0);
  EXPECT_EQ(emblem.HasAlpha, 1);
  EXPECT_EQ(emblem.GetPixelAlpha(0, 0), 0);
}

}  // namespace
