/*
 * Checks how pictures, text lists and byte streams are found by name, as loose files or as entries
 * of an .nsr archive, and when a decoded picture or a finished redraw is reused. Tests write loose
 * files and pack an archive, load by name, and tell the source from the colour or text that comes
 * back. The fixture's one TStorage is shared by the loaders a test points at it, so packing again
 * changes what later loads see. The last two tests count decodes and redraws across a chain of
 * loads, so their steps depend on the order they run in.
 */
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

#include "TempDirTest.h"
#include "framework/DebugLog.h"
#include "framework/Mode.h"
#include "framework/ModeForm.h"
#include "framework/ModeSprite.h"
#include "framework/NsrFormat.h"
#include "framework/PictureCache.h"
#include "framework/StgLoaders.h"
#include "platform/ImageWrite.h"

namespace {

// Makes a 4 by 2 picture of one colour, so a width of 4 shows a hit and any pixel shows which file
// was read. Rows hold three bytes a pixel in the order blue, green, red, hence b goes to p[0].
std::vector<uint8_t> SolidPng(uint8_t r, uint8_t g, uint8_t b) {
  TBitmap bmp;
  bmp.Resize(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = bmp.ScanLine(y) + 3 * x;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  return EncodePng(bmp);
}

// The folders are given by relative names, so the base SetUp has to run before they are created.
class LoadersTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directory("graph");
    std::filesystem::create_directory("text");
  }
  // Writes the same file name each time and reopens it, so an earlier archive's entries are gone
  // afterwards, also when the list is empty. The ASSERT here leaves only Pack, not the test that
  // called it.
  void Pack(const std::vector<TNsrEntry>& entries) {
    Write("g.nsr", Archive(entries));
    ASSERT_TRUE(storage.OpenArchive("g.nsr"));
  }
  TStorage storage;
};

const auto kPic = SolidPng(10, 20, 30);
const auto kOther = SolidPng(200, 100, 50);
// Grey reads as 128 whether a mask is averaged or taken from one channel; red tells the two apart.
const auto kGrey = SolidPng(128, 128, 128);
const auto kRed = SolidPng(255, 0, 0);

// A mask counts only when it comes from the same place as its picture, loose with loose or
// archived with archived. Loose masks are averaged, (255 + 0 + 0) / 3 = 85 for red, while archived
// ones give their blue channel, 0 for red. A name containing "pic" sets HasAlpha even without a
// mask, and the alpha then reads 0.
TEST_F(LoadersTest, MaskRules) {
  struct Case {
    const char* what;
    std::vector<TNsrEntry> loose, archived;
    const char* request;
    uint8_t hasAlpha, transparency;
  } cases[] = {
      {"loose picture, loose mask", {{"tank.png", kPic}, {"tank_m.PNG", kGrey}}, {}, "tank.png", 1, 128},
      {"archived picture, archived mask", {}, {{"tank.png", kPic}, {"tank_m.PNG", kGrey}}, "tank.png", 1, 128},
      {"loose picture, mask only archived", {{"tank.png", kPic}}, {{"tank_m.PNG", kGrey}}, "tank.png", 0, 0},
      {"archived picture, mask only loose", {{"tank_m.PNG", kGrey}}, {{"tank.png", kPic}}, "tank.png", 0, 0},
      {"pic name without mask", {{"pic00012.png", kPic}}, {}, "pic00012.png", 1, 0},
      {"Pic in the middle, archived", {}, {{"MyPic.png", kPic}}, "mypic.png", 1, 0},
      {"no mask, no pic", {{"tank.png", kPic}}, {}, "tank.png", 0, 0},
      {"loose red mask is grey 85", {{"tank.png", kPic}, {"tank_m.PNG", kRed}}, {}, "tank.png", 1, 85},
      {"archived red mask is blue 0", {}, {{"tank.png", kPic}, {"tank_m.PNG", kRed}}, "tank.png", 1, 0},
      {"mixed-case request, loose", {{"Ic_Atank.png", kPic}, {"IC_ATANK_m.PNG", kGrey}}, {}, "IC_aTank.PNG", 1, 128},
      {"mixed-case request, archived", {}, {{"Ic_Atank.png", kPic}, {"ic_atank_M.png", kGrey}}, "IC_ATANK.png", 1, 128},
      // the last dot starts the extension
      {"two dots", {{"a.b.png", kPic}, {"a.b_m.png", kGrey}, {"a_m.png", kRed}}, {}, "a.b.png", 1, 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Loose files win over archived ones, so a file left by the previous case would decide this
    // one.
    std::filesystem::remove_all("graph");
    std::filesystem::create_directory("graph");
    for (const auto& f : c.loose) Write(std::filesystem::path("graph") / f.Name, f.Data);
    Pack(c.archived);
    TStgBitmap bmp;
    bmp.Storage = &storage;
    bmp.LoadFromStg(c.request);
    // The size is settled before pixel (3, 1), the last one of a 4 by 2 picture, is read.
    ASSERT_EQ(bmp.Width(), 4);
    ASSERT_EQ(bmp.Height(), 2);
    // The result has 32 bits a pixel in the cases without a mask too.
    EXPECT_EQ(bmp.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bmp.GetPixelColor(3, 1), RGB(10, 20, 30));
    EXPECT_EQ(bmp.HasAlpha, c.hasAlpha);
    EXPECT_EQ(bmp.GetPixelAlpha(3, 1), c.transparency);
  }
}

TEST_F(LoadersTest, LooseJpegWithLooseMask) {
  TBitmap white;
  white.Resize(16, 16);
  // Filling whole strides covers any row padding as well; every byte at 255 is white.
  std::fill(white.Bits(), white.Bits() + white.Stride() * 16, 255);
  Write("graph/Dlg.jpg", EncodeJpeg(white, 90));
  Write("graph/Dlg_m.JPG", EncodeJpeg(white, 90));
  TStgBitmap bmp;
  // With no storage at all, a loose picture and its loose mask must still load.
  bmp.Storage = nullptr;
  bmp.LoadFromStg("Dlg.jpg");
  ASSERT_EQ(bmp.Width(), 16);
  EXPECT_EQ(bmp.HasAlpha, 1);
  // JPEG is lossy, so the white mask is only required to come out near 255.
  EXPECT_GE(bmp.GetPixelAlpha(5, 5), 250);
}

// The same names exist in both places with different contents, and the requests differ in case
// from some of them. Both ways of loading a bitmap, with and without the mask rules, must prefer
// the loose file.
TEST_F(LoadersTest, LooseFileOverridesArchivedOne) {
  Write("graph/tank.png", kOther);
  Write("text/list.txt", Bytes("loose\r\n"));
  Pack({{"TANK.png", kPic}, {"list.txt", Bytes("archived\r\n")}});
  TStgBitmap bmp;
  bmp.Storage = &storage;
  bmp.LoadFromStg("tank.png");
  EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(200, 100, 50));
  bmp.LoadPlain("tank.png");
  EXPECT_EQ(bmp.GetPixelColor(0, 0), RGB(200, 100, 50));

  TStgStringList list;
  list.Storage = &storage;
  list.LoadFromStg("LIST.TXT");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], "loose");
}

TEST_F(LoadersTest, MissAfterHitGivesNothingOfThePreviousEntry) {
  Pack({{"a.png", kPic}, {"a.txt", Bytes("line\r\n")}, {"a.wav", Bytes("RIFF")}});
  TStgBitmap bmp;
  bmp.Storage = &storage;
  bmp.LoadFromStg("a.png");
  ASSERT_EQ(bmp.Width(), 4);
  // Emptied here so that the message checked below can only come from the failed load.
  ClearDebugLog();
  bmp.LoadFromStg("b.png");
  EXPECT_EQ(bmp.Width(), 0);
  EXPECT_TRUE(DebugLogContains("No picture b.png"));

  TStgStringList list;
  list.Storage = &storage;
  list.LoadFromStg("a.txt");
  ASSERT_EQ(list.Count(), 1);
  list.LoadFromStg("b.txt");
  EXPECT_EQ(list.Count(), 0);

  TStgMemoryStream ms;
  ms.Storage = &storage;
  ms.Folder = "sound\\";
  ASSERT_TRUE(ms.LoadFromStg("A.WAV"));
  EXPECT_EQ(ms.Size(), 4u);
  // Unlike the bitmap and the list, which are emptied by a miss, the stream keeps its old bytes.
  // Its caller has to go by the return value, not by the size.
  EXPECT_FALSE(ms.LoadFromStg("b.wav"));
  EXPECT_EQ(ms.Size(), 4u);  // kept
}

TEST_F(LoadersTest, PathNamesAndBrokenPicturesGiveEmptyResults) {
  // Lies one level above graph, where "../secret.png" would lead if the name were simply joined to
  // the folder.
  Write("secret.png", kPic);
  Write("graph/broken.png", Bytes("not a picture"));
  // 81 2F is no character: the file system sees an unknown one, then "/"
  Write("graph/\xE3\x83\xBB/x.png", kPic);
  // The archive holds the bare name, so cutting "sub/x.png" down to its last part would wrongly
  // give a picture of width 4.
  Pack({{"x.png", kPic}});
  ClearDebugLog();
  TStgBitmap bmp;
  bmp.Storage = &storage;
  for (const char* name : {"../secret.png", "sub/x.png", "sub\\x.png", "\x81/x.png", "broken.png", "x.gif"}) {
    SCOPED_TRACE(name);
    // A good load comes first each time, so a width of 0 afterwards shows that the refused or
    // broken name cleared the bitmap.
    bmp.LoadFromStg("x.png");
    ASSERT_EQ(bmp.Width(), 4);
    bmp.LoadFromStg(name);
    EXPECT_EQ(bmp.Width(), 0);
  }
  EXPECT_TRUE(DebugLogContains("Refused resource name ../secret.png"));
  EXPECT_TRUE(DebugLogContains("Cannot decode picture broken.png"));
}

// An archived entry past its kind's maximum is refused from its directory
// record, before anything is allocated for it (the archive is sparse, so that
// it takes no disk).
TEST_F(LoadersTest, AnArchivedEntryPastItsMaximumIsRefusedUnread) {
  // 2^30 is the 1073741824 spelled out in the log check at the end; the two change together.
  constexpr uint32_t kHuge = uint32_t{1} << 30;
  std::vector<uint8_t> bytes = Archive({{"big.png", kPic}, {"big.wav", Bytes("RIFF")}, {"big.txt", Bytes("a\r\n")}});
  // Takes the data offset in the third directory record and adds 4, which passes either small
  // payload, "RIFF" with 4 bytes or the list with 3.
  const uint32_t end = NsrGet32(bytes.data() + kNsrHeaderSize + 2 * kNsrRecordSize + kNsrDataOffset) + 4;
  // All three records are pointed at the same place and given the same huge size.
  for (int k = 0; k < 3; ++k) {
    uint8_t* rec = bytes.data() + kNsrHeaderSize + k * kNsrRecordSize;
    NsrPut32(rec + kNsrDataOffset, end);
    NsrPut32(rec + kNsrSizeOffset, kHuge);
  }
  Write("g.nsr", bytes);
  // Makes the file long enough for the claimed size, so the entries are refused for their maximum
  // and not for running past the end.
  std::filesystem::resize_file("g.nsr", uint64_t{end} + kHuge);
  ASSERT_TRUE(storage.OpenArchive("g.nsr"));
  // The peak resident size never falls, so memory taken and released again during a load would
  // still show.
  auto peak = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // KiB
  };
  const long before = peak();
  ClearDebugLog();
  TStgBitmap bmp;
  bmp.Storage = &storage;
  bmp.LoadFromStg("big.png");
  EXPECT_EQ(bmp.Width(), 0);
  TStgStringList list;
  list.Storage = &storage;
  list.LoadFromStg("big.txt");
  EXPECT_EQ(list.Count(), 0);
  TStgMemoryStream ms;
  ms.Storage = &storage;
  EXPECT_FALSE(ms.LoadFromStg("big.wav"));
  // 256 * 1024 KiB is 256 MiB, a quarter of what reading one entry would take.
  EXPECT_LT(peak() - before, 256 * 1024) << "KiB taken by refused entries";
  for (const char* name : {"big.png", "big.txt", "big.wav"})
    EXPECT_TRUE(DebugLogContains(std::string(name) + " holds 1073741824 bytes")) << name;
}

// Pictures and lists take the archive that is open when they load: one made
// before the archives open finds them, one kept after they close reads none.
TEST_F(LoadersTest, ArchiveIsTheOneOpenAtTheLoad) {
  Write("Graph_QV.nsr", Archive({{"a.png", kPic}}));
  Write("Text_QV.nsr", Archive({{"a.txt", Bytes("line\r\n")}}));
  // Storage is not set on either object, so the archives are found through the loaders' own
  // default.
  TStgBitmap bmp;
  TStgStringList list;
  OpenArchives();
  bmp.LoadFromStg("a.png");
  EXPECT_EQ(bmp.Width(), 4);
  bmp.LoadPlain("a.png");
  EXPECT_EQ(bmp.Width(), 4);
  list.LoadFromStg("a.txt");
  EXPECT_EQ(list.Count(), 1);
  CloseArchives();
  bmp.LoadFromStg("a.png");
  EXPECT_EQ(bmp.Width(), 0);
  list.LoadFromStg("a.txt");
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(LoadersTest, DrawImageFileBlendsByTheMaskAndDrawsNothingWhenMissing) {
  Write("graph/dot.png", SolidPng(255, 255, 255));
  Write("graph/dot_m.PNG", kGrey);
  Pack({{"spot.png", SolidPng(255, 255, 255)}});
  // DrawImageFile reads the game's graphics archive
  struct UseArchive {
    // The initializer runs before the constructor's body, so it holds the old pointer. The
    // destructor puts that back even when an ASSERT leaves the test early, and GraphStorage never
    // outlives the fixture's storage.
    TStorage* saved = GraphStorage;
    explicit UseArchive(TStorage* s) { GraphStorage = s; }
    ~UseArchive() { GraphStorage = saved; }
  } use(&storage);
  TABitmap dest(10, 4);
  DrawImageFile(dest, 1, 1, "dot.png");
  uint8_t r, g, b;
  // The picture drawn at (1, 1) covers x 1 to 4 and y 1 to 2, so (0, 0) must stay untouched.
  dest.GetPixelRGB(0, 0, r, g, b);
  EXPECT_EQ(r, 0);
  dest.GetPixelRGB(2, 2, r, g, b);
  // A mask of 128 lets 255 - 128 = 127 of the white through onto black; the margin allows for
  // rounding.
  EXPECT_NEAR(r, 127, 2);
  DrawImageFile(dest, 6, 0, "spot.png");  // opaque, from the archive
  dest.GetPixelRGB(9, 1, r, g, b);
  EXPECT_EQ(r, 253);
  // a missing picture right after an archived one draws nothing at all
  TABitmap before;
  before.Assign(dest);
  DrawImageFile(dest, 0, 0, "missing.png");
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(dest.Row32(y)[x], before.Row32(y)[x]) << x << "," << y;
}

}  // namespace

// An archived picture is decoded once while its archive stays as it was
// opened; loose pictures are read every time; the pictures kept stay within
// the cache's bound, the least recently used going first.
TEST_F(LoadersTest, ArchivedPicturesAreDecodedOnceWhileTheirArchiveStays) {
  Write("graph/loose.png", kOther);
  Pack({{"a.png", kPic}, {"a_m.PNG", kGrey}, {"b.png", kRed}});
  // This cache is shared by the whole process and other tests count on it too, so only differences
  // of Decodes() mean anything.
  TPictureCache& cache = DecodedPictures();
  // Uses a new bitmap each time, so a load without a decode must have got its pixels from the
  // cache. A picture and its mask count as one decode.
  auto load = [&](const char* name) {
    TStgBitmap bmp;
    bmp.Storage = &storage;
    const uint64_t before = cache.Decodes();
    bmp.LoadFromStg(name);
    return std::tuple{cache.Decodes() - before, bmp.GetPixelColor(0, 0), bmp.HasAlpha};
  };
  EXPECT_EQ(load("a.png"), std::tuple(1u, RGB(10, 20, 30), uint8_t{1}));
  EXPECT_EQ(load("a.png"), std::tuple(0u, RGB(10, 20, 30), uint8_t{1})) << "kept, with its mask's flag";
  EXPECT_EQ(load("loose.png"), std::tuple(1u, RGB(200, 100, 50), uint8_t{0}));
  EXPECT_EQ(load("loose.png"), std::tuple(1u, RGB(200, 100, 50), uint8_t{0}));
  // the archive made again and opened: read again
  Pack({{"a.png", kOther}, {"b.png", kRed}});
  // The archive has the same file name and entry name as before, so the new colour and the cleared
  // flag show that neither identifies a kept picture alone.
  EXPECT_EQ(load("a.png"), std::tuple(1u, RGB(200, 100, 50), uint8_t{0}));

  // Two pictures of 4 by 2 pixels at 4 bytes each make 64 bytes, so a third one forces another
  // out.
  TPictureCache small(2 * 4 * 2 * 4);  // two 4 by 2 pictures
  auto into = [&](const char* name) {
    TStgBitmap bmp;
    bmp.Storage = &storage;
    const uint64_t before = small.Decodes();
    small.Load(bmp, name);
    return small.Decodes() - before;
  };
  Pack({{"a.png", kPic}, {"b.png", kRed}, {"c.png", kGrey}});
  EXPECT_EQ(into("a.png") + into("b.png") + into("a.png"), 2u);
  EXPECT_EQ(into("c.png"), 1u);  // b goes, a was used later
  EXPECT_EQ(small.Count(), 2u);
  EXPECT_LE(small.Bytes(), 2u * 4 * 2 * 4);
  // Asked for before b.png, because loading b.png into the full cache pushes out another picture.
  EXPECT_EQ(into("a.png"), 0u);
  EXPECT_EQ(into("b.png"), 1u);
}

// A redraw that reloads its picture from an archive's entry is left out while
// the entry and the inputs stay; a new archive, or a loose file (read anew
// each time), draws again.
TEST_F(LoadersTest, ARedrawFromAnUnchangedArchivedPictureIsLeftOut) {
  TModeForm form(nullptr);
  auto* mode = new TMode(form.RootMode);
  TStgBitmap panel;
  panel.Storage = &storage;
  TModeSprite* sprite = mode->NewSprite(&panel, 0, 0, 0, 255, false, true);
  // Carries what the last redraw was made from to the next step, so one memo has to serve the
  // whole table.
  TMode::TRedrawMemo memo;
  int draws = 0;
  auto redraw = [&] {
    ++draws;
    mode->ReloadSprite(sprite, "p.png", -1, -1, -1, 255, false, true);
    // Only (0, 0) is painted over, so the check at (1, 1) still sees the loaded picture.
    panel.Row32(0)[0] = 0x00ABCDEFu;
  };
  Pack({{"p.png", kPic}});
  // Steps build on each other: each starts from the archive, files, memo and panel the one before
  // left. The draws field is the number expected in that step alone.
  struct Step {
    const char* what;
    std::function<void()> before;
    int draws;
    TColor corner;
  } steps[] = {
      {"first", [] {}, 1, RGB(10, 20, 30)},
      {"the same entry", [] {}, 0, RGB(10, 20, 30)},
      {"the archive made again", [&] { Pack({{"p.png", kOther}}); }, 1, RGB(200, 100, 50)},
      {"unchanged again", [] {}, 0, RGB(200, 100, 50)},
      {"a loose file over it", [&] { Write("graph/p.png", kRed); }, 1, RGB(255, 0, 0)},
      {"the loose file again", [] {}, 1, RGB(255, 0, 0)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    const int was = draws;
    // The input list is {1} in every step, so only a change in the picture's source can cause a
    // redraw.
    mode->RedrawSprite(*sprite, memo, {1}, redraw, "p.png");
    EXPECT_EQ(draws - was, step.draws);
    // Holds for skipped steps too, since the panel keeps the pixels of the last redraw.
    EXPECT_EQ(panel.GetPixelColor(1, 1), step.corner);
  }
}
