// The decoder library bound by name, and one real Ogg file through it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/Files.h"
#include "platform/Sjis.h"
#include "sound/OggDataLib.h"

namespace {
namespace fs = std::filesystem;

TEST(DecoderLibrary, NamesTheMissingLibraryOrFunction) {
  TVorbisFileDLL none("/no/such/folder/libwuvorbis.so", true);
  EXPECT_FALSE(none.Ok());
  EXPECT_EQ(SjisToUtf8(none.Error), "wuvorbis.dllが存在しません。\r\n(/no/such/folder/libwuvorbis.so)");
  fs::path partial = ProgramDir() / "libwuvorbis_noread.so";
  ASSERT_TRUE(fs::exists(partial));
  TVorbisFileDLL lacking(partial.string(), true);
  EXPECT_EQ(SjisToUtf8(lacking.Error), "関数(wu_ov_read)の所得に失敗しました");
  EXPECT_EQ(lacking.Funcs.ov_info, nullptr);  // nothing half-bound is left usable
}

std::vector<uint8_t> SampleFile(const char* name) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadWholeFile(fs::path(TAVRIN_BINARY_DIR) / "sample-out/soundgen/sound" / name, bytes, 1 << 26)) << name;
  return bytes;
}

std::unique_ptr<TMemoryStream> StreamOf(const std::vector<uint8_t>& bytes) {
  auto s = std::make_unique<TMemoryStream>();
  s->Assign(bytes.data(), bytes.size());
  return s;
}

std::vector<int16_t> Decode(TOggData& d, int blocks) {
  std::vector<int16_t> out;
  for (int b = 0; b < blocks; ++b) {
    int n = d.ReadNextBlock();
    EXPECT_GT(n, 0);
    out.insert(out.end(), d.BlockPtr(), d.BlockPtr() + d.BufferBytes() / 4);
  }
  return out;
}

TEST(DecoderLibrary, AFileWithAHeaderDecodesLikeTheSameStreamWithout) {
  ASSERT_EQ(InitVorbisFileDLL("libwuvorbis.so"), "");
  std::vector<uint8_t> plain = SampleFile("BGM02.ogg");
  std::vector<uint8_t> headed(200, 0);
  std::memcpy(headed.data(), "ALPHAOGG", 8);
  headed.insert(headed.end(), plain.begin(), plain.end());

  TOggData a(163840), b(163840);
  ASSERT_TRUE(a.Open(StreamOf(plain)));
  ASSERT_TRUE(b.Open(StreamOf(headed)));
  EXPECT_EQ(a.Rate(), 44100);
  EXPECT_EQ(a.Channels(), 2);
  EXPECT_NEAR(b.TotalTime(), a.TotalTime(), 1e-6);
  a.Play(true);
  b.Play(true);
  // past the end of the music, so the rewind is in it too
  int blocks = int(a.TotalTime() / 0.4644) + 2;
  auto pa = Decode(a, blocks), pb = Decode(b, blocks);
  EXPECT_EQ(pa, pb);
  int peak = 0;
  for (int16_t s : pa) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 8000);  // music, not silence

  // the title's own header: a loop from 2 s back at 10 s, without limit
  TOggData title(163840);
  ASSERT_TRUE(title.Open(StreamOf(SampleFile("BGM01.ogg"))));
  EXPECT_FLOAT_EQ(title.Loops()[0].JumpTo, 2.0f);
  EXPECT_FLOAT_EQ(title.Loops()[0].At, 10.0f);
  EXPECT_EQ(title.Loops()[0].Count, -1);
  title.Play(false);
  Decode(title, 40);  // 18 s: it never reaches its end
  EXPECT_EQ(title.GetState(), 2);
  EXPECT_GE(title.GetTime(), 2.0);
  EXPECT_LE(title.GetTime(), 10.5);
}

TEST(DecoderLibrary, VoicesInEveryFormatOpen) {
  ASSERT_EQ(InitVorbisFileDLL("libwuvorbis.so"), "");
  struct {
    const char* name;
    int rate, channels;
  } cases[] = {{"VO_GER_01.ogg", 22050, 1},
               {"VO_GBR_01.ogg", 44100, 1},
               {"VO_SOV_01.ogg", 22050, 2},
               {"VO_NAR_01.ogg", 44100, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TOggData d(163840);
    ASSERT_TRUE(d.Open(StreamOf(SampleFile(c.name))));
    EXPECT_EQ(d.Rate(), c.rate);
    EXPECT_EQ(d.Channels(), c.channels);
    d.Play(false);
    EXPECT_GT(d.ReadNextBlock(), 0);
    // a voice of a second or two ends and reports it
    for (int i = 0; i < 10 && d.GetState() == 2; ++i) d.ReadNextBlock();
    EXPECT_EQ(d.GetState(), 1);
  }
}
}  // namespace

namespace {
// Damaged files: cut short, scrambled in the middle, a header with nonsense
// times. Each plays what it can and never reads outside its bytes.
TEST(DecoderLibrary, DamagedFilesPlayWhatTheyCan) {
  ASSERT_EQ(InitVorbisFileDLL("libwuvorbis.so"), "");
  std::vector<uint8_t> good = SampleFile("BGM03.ogg");
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> scrambled = good;
  for (size_t i = scrambled.size() / 3; i < scrambled.size() / 3 + 3000; ++i) scrambled[i] ^= uint8_t(i * 37);
  std::vector<uint8_t> nonsense(200, 0);
  std::memcpy(nonsense.data(), "ALPHAOGG", 8);
  const float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
  const float times[][2] = {{nan, 1.0f}, {huge, 0.5f}, {-5.0f, 0.7f}, {0.3f, nan}};
  for (int k = 0; k < 4; ++k) {
    int32_t count = -1;
    std::memcpy(&nonsense[8 + 12 * k], &times[k][0], 4);
    std::memcpy(&nonsense[12 + 12 * k], &times[k][1], 4);
    std::memcpy(&nonsense[16 + 12 * k], &count, 4);
  }
  nonsense.insert(nonsense.end(), good.begin(), good.end());
  for (auto* bytes : {&cut, &scrambled, &nonsense}) {
    TOggData d(163840);
    if (!d.Open(StreamOf(*bytes))) continue;
    d.Play(false);
    for (int i = 0; i < 60 && d.GetState() == 2; ++i) d.ReadNextBlock();
    EXPECT_EQ(d.GetState(), 1);  // it ended or stopped, and can be closed
    d.Close();
  }
}
}  // namespace
