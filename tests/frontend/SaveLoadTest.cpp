#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FrontHarness.h"
#include "framework/ButtonSprite.h"
#include "framework/DebugLog.h"
#include "frontend/FrontParts.h"
#include "frontend/SaveLoad.h"
#include "platform/Files.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/save/SaveFile.h"
#include "rules/tables/Tables.h"
#include "strategy/SLGMode.h"

namespace fs = std::filesystem;

namespace {

void SetMTime(const std::string& path, int64_t seconds) {
  // The file clock may count from another epoch than the system clock, so the Unix seconds are
  // converted, not passed on as they are.
  auto sys = std::chrono::sys_seconds(std::chrono::seconds(seconds));
  fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

// A saved game of no installations and `troops` troops of arms row `arms` (a
// whole, valid file) with a thumbnail of one colour. Its rows are the tables
// an earlier test may have loaded, so that the file fits them as a real save
// would.
void MakeSave(int n, int64_t mtime, const std::string& utf8Side = "ドイツ", int32_t camp = 3,
              int32_t phaseHook = hook::kPrepare, int troops = 0, int32_t arms = 0) {
  auto g = std::make_unique<TSavedGame>();
  std::memcpy(g->Areas, AreaData, sizeof g->Areas);
  std::memcpy(g->Camps, CampData, sizeof g->Camps);
  std::memcpy(g->Arms, ArmsData, sizeof g->Arms);
  g->State.TroopCount = troops;
  g->Troops.resize(static_cast<std::size_t>(troops));
  for (TButaiRecord& t : g->Troops) t.ArmsIndex = t.SavedArms = arms;
  g->Vars[gv::kPlayerCamp] = camp;
  g->Vars[gv::kHook] = phaseHook;
  g->Header.Summary.Assign(Utf8ToSjis(utf8Side + "　　,1939年 9月上旬　　,軍備"));
  g->Header.SavedAt.Assign("2026/12/19 06:0" + std::to_string(n % 10) + ":00");
  std::vector<uint8_t> bytes = EncodeSavedGame(*g);
  const std::string path = SaveFilePath(n);
  ASSERT_TRUE(WriteFileAtomic(path, bytes.data(), bytes.size()));
  TABitmap thumb(130, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 130; ++x) thumb.Row32(y)[x] = 0x00204080u + static_cast<uint32_t>(n * 0x10);
  ASSERT_TRUE(WriteThumbnail(path, thumb));
  SetMTime(path, mtime);
}

// `SaveMode` is set before the screen is built. The root mode is the parent, and the tests read
// the screen's answer from its `Result`: 20 for a load, 21 for a close.
TSaveLoadMode* OpenScreen(FrontGame& g, uint8_t saveMode) {
  g.form().RootMode->State = 99;
  SaveMode = saveMode;
  auto* s = new TSaveLoadMode(g.form().RootMode);
  g.Frames(2);
  return s;
}

// Slots without an entry are disabled, so this is the number of saves shown on the current page,
// at most four.
int EnabledSlots(const TSaveLoadMode* s) {
  int n = 0;
  for (const TButtonSprite* b : s->Slots) n += b->Enabled;
  return n;
}

}  // namespace

TEST(SaveLoadList, NewestFirstByTheExchangeSort) {
  // dates 1, 2, 2, 3: the exchange leaves the later of the two 2s first, as a stable sort would not
  std::vector<TSaveEntry> e(4);
  const int64_t dates[] = {1, 2, 2, 3};
  for (int i = 0; i < 4; ++i) {
    e[i].Date = dates[i];
    e[i].FileName = std::string(1, char('A' + i));
  }
  // Swapping each place with any newer one after it goes ABCD, BACD, DACB, DCAB, DCBA. A stable
  // sort would end in DBCA.
  SortNewestFirst(e);
  std::string order;
  for (const auto& x : e) order += x.FileName;
  EXPECT_EQ(order, "DCBA");
  FrontGame g;
  MakeSave(0, 1000000);
  MakeSave(1, 1000100);
  MakeSave(2, 1000200);
  std::ofstream("Save/Tavrin003.sav") << "short";  // no header: not listed
  std::vector<TSaveEntry> list = ScanSaveFiles();
  ASSERT_EQ(list.size(), 3u);
  SortNewestFirst(list);
  EXPECT_EQ(list[0].FileName, "Save/Tavrin002.sav");
  EXPECT_EQ(list[1].FileName, "Save/Tavrin001.sav");
  EXPECT_EQ(list[2].FileName, "Save/Tavrin000.sav");
  EXPECT_EQ(SjisToUtf8(list[0].Title), "ドイツ　　,1939年 9月上旬　　,軍備,2026/12/19 06:02:00");
}

TEST(SaveLoadScreen, PagingByRowsWithButtonsAndSlider) {
  FrontGame g;
  for (int n = 0; n < 5; ++n) MakeSave(n, 2000000 - n * 10);  // 000 newest
  TSaveLoadMode* s = OpenScreen(g, 0);
  ASSERT_EQ(s->Entries.size(), 5u);
  EXPECT_EQ(s->TopIndex, 0);
  EXPECT_EQ(EnabledSlots(s), 4);
  EXPECT_EQ(s->Slider->Y, s->SliderTop);
  // the thumbnail is drawn at (3, 3) of the slot
  uint8_t r, gr, b;
  s->Slots[1]->NormalImage->GetPixelRGB(60, 50, r, gr, b);
  EXPECT_NEAR(r, 0x20, 4);
  EXPECT_NEAR(gr, 0x40, 4);
  EXPECT_NEAR(b, 0x90, 4);
  g.Click(s->Slots[0]);
  EXPECT_EQ(s->Selected, 0);
  EXPECT_EQ(s->OkButton->NormalImage, s->Images.GetImage(s->OkFirst));
  g.form().se.clear();
  g.Click(s->DownButton);
  EXPECT_EQ(g.form().se, std::vector<int>{114});
  EXPECT_EQ(s->TopIndex, 2);
  EXPECT_EQ(EnabledSlots(s), 3);
  EXPECT_EQ(s->Slider->Y, s->SliderBottom);
  EXPECT_EQ(s->Selected, -1) << "scrolling clears the selection";
  EXPECT_EQ(s->OkButton->NormalImage, s->Images.GetImage(s->CloseFirst));
  g.form().se.clear();
  g.Click(s->DownButton);
  EXPECT_EQ(s->TopIndex, 2);
  EXPECT_TRUE(g.form().se.empty());
  g.Click(s->UpButton);
  EXPECT_EQ(s->TopIndex, 0);
  // the slider dragged to its bottom shows the last row on release
  const int x = s->Slider->X + 5, y = s->Slider->Y + 5;
  g.Move(x, y);
  g.h->Mouse(TInputEvent::MouseDown, x, y);
  g.h->Mouse(TInputEvent::MouseMove, x, y + 400);
  g.h->Mouse(TInputEvent::MouseUp, x, y + 400);
  g.Frames(1);
  EXPECT_EQ(s->TopIndex, 2);
  EXPECT_EQ(s->Slider->Y, s->SliderBottom);
  EXPECT_EQ(EnabledSlots(s), 3);
  // OK loads the entry the slot shows now: the fourth of the list
  g.Click(s->Slots[1]);
  LoadedFromSave = 0;
  g.Click(s->OkButton);
  EXPECT_EQ(g.form().RootMode->Result, 20);
  EXPECT_EQ(LoadFileName, "Save/Tavrin003.sav");
  EXPECT_EQ(LoadedFromSave, 2) << "the slot + 1";
  LoadedFromSave = 0;
}

TEST(SaveLoadScreen, LoadDialogOkWithAndWithoutASelection) {
  {
    // A scope of its own, so that this form and its folder are gone before the second game starts.
    FrontGame g;
    TSaveLoadMode* s = OpenScreen(g, 0);
    EXPECT_EQ(EnabledSlots(s), 0);
    g.form().se.clear();
    g.Click(s->DeleteButton);
    EXPECT_EQ(g.form().se, std::vector<int>{110});
    g.form().se.clear();
    g.Click(s->OkButton);
    // With nothing selected the button closes the screen, giving 21 as a right click does.
    EXPECT_EQ(g.form().se, (std::vector<int>{102, 110}));
    EXPECT_EQ(g.form().RootMode->Result, 21);
  }
  FrontGame g;
  MakeSave(0, 1000);
  MakeSave(1, 2000);
  TSaveLoadMode* s = OpenScreen(g, 0);
  EXPECT_FALSE(s->NewSaveButton->Visible);
  EXPECT_TRUE(s->DeleteButton->Visible);
  // selecting and clicking again deselects
  g.Click(s->Slots[1]);
  g.Click(s->Slots[1]);
  EXPECT_EQ(s->Selected, -1);
  EXPECT_EQ(s->OkButton->NormalImage, s->Images.GetImage(s->CloseFirst));
  g.form().se.clear();
  g.Click(s->Slots[1]);
  EXPECT_EQ(g.form().se, std::vector<int>{904});
  LoadedFromSave = 0;
  g.Click(s->OkButton);
  EXPECT_EQ(g.form().RootMode->Result, 20);
  // Save 1 is the newer, so slot 1 holds save 0, and 1 + 1 = 2 is stored. Zero stays free to mean
  // that nothing was loaded.
  EXPECT_EQ(LoadedFromSave, 2) << "the slot + 1";
  EXPECT_EQ(LoadFileName, "Save/Tavrin000.sav");
  LoadedFromSave = 0;
}

// On the title no game has read the tables yet: the screen holds a troop's arms
// row to the tables' capacity, and the game's own load to its tables.
TEST(SaveLoadScreen, TroopsBeforeAnyTablesAreReadAreHeldToTheTablesCapacity) {
  struct Case {
    int32_t arms;
    bool taken;
  } cases[] = {{0, true}, {kArmsCapacity - 1, true}, {kArmsCapacity, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arms);
    FrontGame g;
    ClearTables();
    MakeSave(0, 1000, "ドイツ", 3, hook::kPrepare, 2, c.arms);
    TSaveLoadMode* s = OpenScreen(g, 0);
    g.Click(s->Slots[0]);
    LoadedFromSave = 0;
    g.Click(s->OkButton);
    EXPECT_EQ(LoadedFromSave, c.taken ? 1 : 0);
    if (c.taken)
      EXPECT_EQ(g.form().RootMode->Result, 20);
    else
      EXPECT_TRUE(s->Question->Visible) << "the screen says the file cannot be read";
    LoadedFromSave = 0;
  }
}

TEST(SaveLoadScreen, ADamagedFileIsRefusedOnTheScreen) {
  FrontGame g;
  MakeSave(0, 1000);
  fs::resize_file(SaveFilePath(0), 5000);
  TSaveLoadMode* s = OpenScreen(g, 0);
  // The cut file keeps enough for its header, so it is listed and can be selected; the refusal
  // comes only at OK.
  ASSERT_EQ(EnabledSlots(s), 1);
  g.Click(s->Slots[0]);
  LoadedFromSave = 0;
  g.Click(s->OkButton);
  EXPECT_EQ(g.Current(), s) << "the screen stays";
  EXPECT_TRUE(s->Question->Visible);
  // The notice uses the question's sprite without the answer buttons.
  EXPECT_FALSE(s->YesButton->Visible);
  EXPECT_EQ(LoadedFromSave, 0);
  EXPECT_TRUE(DebugLogContains("Saved game refused"));
  g.Click(400, 100);  // the notice goes with the next press
  EXPECT_FALSE(s->Question->Visible);
}

// These files are whole, unlike the cut one, and only the stored camp or phase is unacceptable.
// The list still offers them, and OK must leave `LoadedFromSave` at 0.
TEST(SaveLoadScreen, AFileNoPlayerPhaseOrCampCouldHaveSavedIsRefusedOnTheScreen) {
  struct Case {
    const char* what;
    int32_t camp, phaseHook;
  } cases[] = {{"camp beyond the table", 77, hook::kPrepare},
               {"negative camp", -1, hook::kCommand},
               {"no player phase", 3, hook::kOpening}};
  for (const Case& c : cases) {
    FrontGame g;
    MakeSave(0, 1000, "ドイツ", c.camp, c.phaseHook);
    TSaveLoadMode* s = OpenScreen(g, 0);
    g.Click(s->Slots[0]);
    LoadedFromSave = 0;
    g.Click(s->OkButton);
    EXPECT_EQ(g.Current(), s) << c.what;
    EXPECT_TRUE(s->Question->Visible) << c.what;
    EXPECT_EQ(LoadedFromSave, 0) << c.what;
  }
}

TEST(SaveLoadScreen, DeleteAskedAndAnswered) {
  FrontGame g;
  MakeSave(0, 1000);
  TSaveLoadMode* s = OpenScreen(g, 0);
  g.Click(s->Slots[0]);
  g.Click(s->DeleteButton);
  EXPECT_TRUE(s->Question->Visible && s->YesButton->Visible && s->NoButton->Visible);
  // While the question is open the controls behind it are disabled, so the selection can't change
  // before the answer.
  for (TButtonSprite* b : {s->OkButton, s->DeleteButton, s->Slots[0]}) EXPECT_FALSE(b->Enabled);
  // no: the same slot stays selected and everything answers again
  g.form().se.clear();
  g.Click(s->NoButton);
  EXPECT_EQ(g.form().se, std::vector<int>{102});
  EXPECT_FALSE(s->Question->Visible);
  EXPECT_EQ(s->Selected, 0);
  EXPECT_TRUE(s->OkButton->Enabled && s->DeleteButton->Enabled && s->Slots[0]->Enabled);
  EXPECT_EQ(s->Slots[0]->Image, s->Slots[0]->PressedImage);
  // yes: the file and its thumbnail go, and the slots are empty
  g.Click(s->DeleteButton);
  g.Click(s->YesButton);
  EXPECT_FALSE(fs::exists("Save/Tavrin000.sav"));
  EXPECT_FALSE(fs::exists("Save/Tavrin000.jpg"));
  EXPECT_TRUE(s->Entries.empty());
  EXPECT_EQ(EnabledSlots(s), 0);
  EXPECT_EQ(s->Selected, -1);
}

TEST(SaveLoadScreen, OddFilesBesideTheSavesAndADeleteOnTheSecondPage) {
  FrontGame g;
  for (int n : {0, 1, 2, 3, 6}) MakeSave(n, 1000 + n);
  // thumbnails too big, too small, not a JPEG, empty
  TABitmap big(600, 500), small(5, 3);
  ASSERT_TRUE(WriteThumbnail(SaveFilePath(0), big));
  ASSERT_TRUE(WriteThumbnail(SaveFilePath(1), small));
  std::ofstream("Save/Tavrin002.jpg") << "not a picture";
  std::ofstream("Save/Tavrin003.jpg").close();
  // names the scan does not take, a folder, a file shorter than a header
  fs::create_directories("Save/Tavrin004.sav");
  std::ofstream("Save/Tavrin1000.sav") << "x";
  std::ofstream("Save/Tavrin05.sav") << "x";
  std::ofstream("Save/Tavrin007.sav") << "short";
  TSaveLoadMode* s = OpenScreen(g, 0);
  // The five real saves, whatever their thumbnails: a bad picture doesn't keep a save off the
  // list.
  ASSERT_EQ(s->Entries.size(), 5u);
  EXPECT_EQ(EnabledSlots(s), 4);
  g.Click(s->DownButton);
  ASSERT_EQ(s->TopIndex, 2);
  g.Click(s->Slots[1]);
  // Newest first the saves are 6, 3, 2, 1, 0. Slot 1 with top 2 is entry 2 + 1 = 3, save 1; the
  // slot number alone would pick save 3. The name is copied because the delete changes `Entries`.
  const std::string victim = s->Entries[3].FileName;
  g.Click(s->DeleteButton);
  g.Click(s->YesButton);
  EXPECT_FALSE(fs::exists(victim)) << "the selected entry of the second page";
  ASSERT_EQ(s->Entries.size(), 4u);
  for (const TSaveEntry& e : s->Entries) EXPECT_NE(e.FileName, victim);
  // the screen goes while its question is open
  g.Click(s->Slots[0]);
  g.Click(s->DeleteButton);
  ASSERT_TRUE(s->YesButton->Visible);
  g.RightClick();
  EXPECT_EQ(g.form().RootMode->Result, 21);
  // Frames after the close, to show that the loop runs on without the screen. `s` is not used from
  // here.
  g.Frames(2);
}
