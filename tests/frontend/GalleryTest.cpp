#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>

#include "FrontHarness.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/CGList.h"
#include "framework/ConfigFile.h"
#include "framework/StgLoaders.h"
#include "frontend/Gallery.h"
#include "frontend/Title.h"
#include "platform/Files.h"
#include "platform/ImageWrite.h"
#include "rules/records/ScriptRecords.h"

namespace fs = std::filesystem;

namespace {

// Tables of the test's own in place of the sample's, set before the gallery opens.
void SetTables(int cgRows, int events) {
  for (auto& e : CgList) e = TCgEntry{};
  for (auto& e : EventList) e = TEventEntry{};
  for (auto& r : CgSeenFlags)
    for (auto& f : r) f = 0;
  for (auto& f : EventSeenFlags) f = 0;
  CgCount = cgRows;
  EventCount = events;
  CgPictureTotal = 0;
  for (int r = 0; r < std::min(cgRows, kCgRows); ++r) {
    CgList[r].Pictures[0] = "00001";
    for (int c = 1; c < kCgPictures; ++c) CgList[r].Pictures[c] = "-1";
    CgList[r].Title = "c" + std::to_string(r);
    ++CgPictureTotal;
  }
  for (int r = 0; r < std::min(events, kEventRows); ++r) EventList[r].Name = "E" + std::to_string(r);
}

struct GalleryGame : FrontGame {
  TTitleMode* title = nullptr;
  // The gallery opened from the title's menu, the logos skipped.
  TGalleryMode* Open() {
    EXPECT_TRUE(Until([&] { return Current()->Name == "TitleMode" && Current()->State == 11; }, 100));
    h->Key(vk::Escape);
    EXPECT_TRUE(Until([&] { return Current()->State == 2; }, 20));
    title = static_cast<TTitleMode*>(Current());
    Click(title->Buttons[2]);
    EXPECT_TRUE(Until([&] { return Current()->Name == "gALLERYMode" && Current()->State == 2; }, 20));
    return static_cast<TGalleryMode*>(Current());
  }
  int VisibleThumbs(TGalleryMode* g) {
    int n = 0;
    for (TModeSprite* s : g->Thumbs) n += s->Visible;
    return n;
  }
};

// A replay script of the test's own, loose in the text folder.
void WriteScript(const std::string& text) {
  fs::create_directories("text");
  ASSERT_TRUE(WriteBytes("text/evtest.txt", std::vector<uint8_t>(text.begin(), text.end())));
}

// The scene-skip setting as the configuration file holds it.
int32_t SkipSettingInFile() {
  std::vector<uint8_t> bytes;
  int32_t v = -1;
  if (ReadWholeFile(kConfigPath, bytes, 1 << 26) && bytes.size() >= sizeof(TConfigData))
    std::memcpy(&v, bytes.data() + offsetof(TConfigData, SkipSeenScenes), sizeof v);
  return v;
}

bool SamePixel(const TABitmap& a, const TABitmap& b, int x, int y) {
  return (a.Row32(y)[x] & 0xFFFFFFu) == (b.Row32(y)[x] & 0xFFFFFFu);
}

}  // namespace

TEST(Gallery, CompletionFigure) {
  const struct {
    int32_t seen, total;
    const char* text;
  } cases[] = {{5, 20, "25.00%"}, {20, 20, "100%"},    {0, 0, "0.00%"},
               {3, 0, "0.00%"},   {30, 20, "150.00%"}, {1, 3, "33.33%"}};
  for (const auto& c : cases) EXPECT_EQ(CompletionText(c.seen, c.total), c.text) << c.seen << "/" << c.total;
  // every flag of a counted row counts, also of a locked entry; rows past the count do not
  SetTables(2, 0);
  CgSeenFlags[0][0] = CgSeenFlags[0][1] = CgSeenFlags[1][5] = CgSeenFlags[1][9] = 1;
  CgSeenFlags[1][2] = 7;
  CgSeenFlags[2][0] = 1;
  EXPECT_EQ(SeenCgPictures(), 5);
  EventCount = kEventRows + 20;  // more than the flags hold: counted up to the flags
  for (auto& f : EventSeenFlags) f = 1;
  EXPECT_EQ(SeenEvents(), kEventRows);
  SetTables(0, 0);
}

// Pages of six with wrapping; six entries end in an empty page; counts past
// the seen flags' rows are held to them.
TEST(Gallery, PagesWrapAndCountsStayInsideTheTables) {
  const struct {
    int entries, pages, lastPageShows;
  } cases[] = {{0, 1, 0}, {6, 2, 0}, {7, 2, 1}, {kCgRows + 5, kCgRows / 6 + 1, kCgRows % 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    GalleryGame g;
    SetTables(c.entries, 0);
    TGalleryMode* m = g.Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->PageCount[0], c.pages);
    EXPECT_EQ(g.VisibleThumbs(m), std::min(6, std::min(c.entries, kCgRows)));
    // previous from the first page is the last page; next from there the first again
    g.form().se.clear();
    g.Click(m->PrevButton);
    EXPECT_EQ(m->Page[0], c.pages - 1);
    EXPECT_EQ(g.VisibleThumbs(m), c.lastPageShows);
    EXPECT_EQ(g.form().se, std::vector<int>{107});
    g.Click(m->NextButton);
    EXPECT_EQ(m->Page[0], 0);
    // the event tab keeps its own page; an empty list gives one empty page
    g.Click(m->Tabs[1]);
    EXPECT_EQ(m->Tab, 1);
    EXPECT_EQ(m->PageCount[1], 1);
    EXPECT_EQ(g.VisibleThumbs(m), 0);
    EXPECT_EQ(m->Tabs[1]->Image, m->Tabs[1]->PressedImage);
    EXPECT_NE(m->Tabs[0]->Image, m->Tabs[0]->PressedImage);
  }
}

// Variants 0 to 2 named and 3 "-1": three pictures, one a click, and the
// fourth click closes the viewer. A locked entry ignores clicks.
TEST(Gallery, VariantViewerAndLockedEntries) {
  GalleryGame g;
  SetTables(2, 0);
  CgList[0].Pictures[1] = "00002";
  CgList[0].Pictures[2] = "00003";
  CgList[0].Pictures[4] = "00004";  // past the gap: never reached
  CgSeenFlags[0][0] = 1;
  CgSeenFlags[1][1] = 1;  // a later variant seen does not unlock the entry
  TGalleryMode* m = g.Open();
  ASSERT_NE(m, nullptr);
  TStgBitmap ground;
  ground.LoadFromStg("GrlyNull.jpg");
  // the locked entry: the grey ground alone, and no reaction to the mouse
  EXPECT_EQ(m->Thumbs[1]->HitTest, 0);
  EXPECT_TRUE(SamePixel(*m->ThumbBitmaps[1], ground, 100, 70));
  EXPECT_FALSE(SamePixel(*m->ThumbBitmaps[0], ground, 100, 70));
  g.Click(m->Thumbs[1]);
  EXPECT_EQ(m->State, 2);
  EXPECT_FALSE(m->Viewer->Visible);

  g.Click(m->Thumbs[0]);
  EXPECT_EQ(m->State, 4);
  for (const char* pic : {"pic00001.jpg", "pic00002.jpg", "pic00003.jpg"}) {
    SCOPED_TRACE(pic);
    ASSERT_TRUE(m->Viewer->Visible);
    TStgBitmap want;
    want.LoadFromStg(pic);
    EXPECT_TRUE(SamePixel(*m->Viewer->Image, want, 400, 300));
    g.Click(400, 300);
  }
  EXPECT_FALSE(m->Viewer->Visible);
  EXPECT_EQ(m->State, 2);
  EXPECT_EQ(m->Selected, 0);
  // a right click ends the viewer; the next one closes the gallery with 21
  g.Click(m->Thumbs[0]);
  g.RightClick();
  EXPECT_EQ(m->State, 2);
  EXPECT_FALSE(m->Viewer->Visible);
  g.form().bgm.clear();
  g.RightClick();
  ASSERT_TRUE(g.Until([&] { return g.Current() == g.title && g.title->State == 2; }, 10));
  ASSERT_FALSE(g.form().bgm.empty());
  EXPECT_EQ(g.form().bgm.back(), 1);  // the title plays its music again
}

// A replay runs the event's script from its label in an adventure mode of its
// own, with scene skipping off; the option comes back when the gallery closes.
// Its thumbnail and viewer come from the scene's screenshot, since the
// archive has no thumbnail of that name (a loose one does not count).
TEST(Gallery, EventReplayWithSkippingOffAndTheOptionRestored) {
  GalleryGame g;
  fs::create_directories("graph");
  fs::create_directories("Save");
  WriteScript(":EV\nWAIT 50\nGALLERYEND SHOT\nRETURN2TITLE\n");
  TABitmap red(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) red.Row32(y)[x] = 0xFF0000;
  ASSERT_TRUE(WriteBytes("Save/SSSSHOT.jpg", EncodeJpeg(red, 90)));
  TABitmap blue(194, 144);
  for (int y = 0; y < 144; ++y)
    for (int x = 0; x < 194; ++x) blue.Row32(y)[x] = 0x0000FF;
  ASSERT_TRUE(WriteBytes("graph/ThmSHOT.jpg", EncodeJpeg(blue, 90)));
  SetTables(0, 2);
  EventList[0] = {"SHOT", "evtest.txt", "mainsrf.txt", "EV", "shot"};
  EventList[1].Name = "NONE";
  EventSeenFlags[0] = EventSeenFlags[1] = 5;
  ConfigData.SkipSeenScenes = 1;
  VisitedLabels.Add(":EV");  // seen before: skipping would cut the replay short
  TGalleryMode* m = g.Open();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(ConfigData.SkipSeenScenes, 0);
  g.Click(m->Tabs[1]);
  EXPECT_EQ(m->FromScreenshot[0], 1);
  EXPECT_EQ(m->FromScreenshot[1], 0);  // no screenshot: the grey ground stays
  uint8_t r, gr, b;
  m->ThumbBitmaps[0]->GetPixelRGB(100, 70, r, gr, b);
  EXPECT_GT(r, 200);
  EXPECT_LT(b, 60);

  g.Click(m->Thumbs[0]);
  EXPECT_TRUE(m->Viewer->Visible);
  EXPECT_EQ(m->Viewer->Image, m->EventViewerBitmap.get());
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "AdvMode"; }, 5));
  auto* adv = static_cast<TAdvMode*>(g.Current());
  EXPECT_EQ(m->State, -1);
  EXPECT_EQ(adv->Engine->PlayMode, 1);
  EXPECT_EQ(std::string(ScriptFile.View()), "evtest.txt");
  EXPECT_EQ(std::string(StartLabel.View()), "EV");
  EXPECT_EQ(ConfigData.SkipSeenScenes, 0);
  ASSERT_TRUE(g.Until([&] { return adv->State == 2; }, 50));
  EXPECT_EQ(SkipScene, 0);
  g.form().bgm.clear();
  ASSERT_TRUE(g.Until([&] { return g.Current() == m && m->State == 2; }, 300));
  EXPECT_FALSE(m->Viewer->Visible);
  ASSERT_FALSE(g.form().bgm.empty());
  EXPECT_EQ(g.form().bgm.back(), 0);
  EXPECT_EQ(ConfigData.SkipSeenScenes, 0);
  EXPECT_EQ(SkipSettingInFile(), 1);  // the replay saved the configuration on leaving
  // a replay marks nothing
  EXPECT_EQ(EventSeenFlags[0], 5);
  // an event whose script is missing ends its replay at once
  g.Click(m->Thumbs[1]);
  ASSERT_TRUE(g.Until([&] { return g.Current() == m && m->State == 2; }, 50));
  g.RightClick();
  ASSERT_TRUE(g.Until([&] { return g.Current() == g.title && g.title->State == 2; }, 10));
  EXPECT_EQ(ConfigData.SkipSeenScenes, 1);
  SetTables(0, 0);
}

// Quitting while a replay runs frees both modes; the file keeps the player's
// own scene-skip setting, not the gallery's.
TEST(Gallery, QuittingMidReplayKeepsThePlayersSkipSetting) {
  GalleryGame g;
  WriteScript(":EV\nWAIT 100000\nGALLERYEND E0\n");
  SetTables(0, 1);
  EventList[0] = {"E0", "evtest.txt", "mainsrf.txt", "EV", "e"};
  EventSeenFlags[0] = 1;
  ConfigData.SkipSeenScenes = 1;
  TGalleryMode* m = g.Open();
  ASSERT_NE(m, nullptr);
  g.Click(m->Tabs[1]);
  g.Click(m->Thumbs[0]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "AdvMode"; }, 5));
  g.Frames(5);
  g.h.reset();
  EXPECT_EQ(SkipSettingInFile(), 1);
  EXPECT_EQ(ConfigData.SkipSeenScenes, 1);
  EXPECT_FALSE(HeldSkipSeenScenes);
  SetTables(0, 0);
}

// A replay that runs past its script's last line (at once, by a jump to no
// label, or a return with nothing to return to) hands back, twice running.
TEST(Gallery, AReplayRunningOffItsScriptHandsBack) {
  const char* scripts[] = {":EV\n", ":EV\nGOTO NOWHERE\nWAIT 10\n", ":EV\nRETURN\n", ":EV\nWAIT 10\n"};
  for (const char* script : scripts) {
    SCOPED_TRACE(testing::PrintToString(std::string(script)));
    GalleryGame g;
    WriteScript(script);
    SetTables(0, 1);
    EventList[0] = {"E0", "evtest.txt", "mainsrf.txt", "EV", "e"};
    EventSeenFlags[0] = 1;
    TGalleryMode* m = g.Open();
    ASSERT_NE(m, nullptr);
    g.Click(m->Tabs[1]);
    for (int visit = 0; visit < 2; ++visit) {
      g.Click(m->Thumbs[0]);
      ASSERT_TRUE(g.Until([&] { return g.Current() == m && m->State == 2; }, 200)) << g.Current()->Name;
    }
    g.RightClick();
    EXPECT_TRUE(g.Until([&] { return g.Current() == g.title && g.title->State == 2; }, 10));
  }
  SetTables(0, 0);
}
