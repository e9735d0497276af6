// The front end from the player's chair: the title, a new game for side 2,
// the opening, a turn, saves from the in-game menu, the options, back to the
// title and a load, through injected input. Screenshots of each screen go to
// the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "FrontHarness.h"
#include "SceneMessages.h"
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "frontend/ConfigMode.h"
#include "frontend/Gallery.h"
#include "frontend/GameMenu.h"
#include "frontend/SaveLoad.h"
#include "frontend/SelHeadTutor.h"
#include "frontend/Title.h"
#include "platform/Files.h"
#include "platform/ImageWrite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "strategy/MsgDlg.h"
#include "strategy/SLGMode.h"
#include "strategy/SaveGame.h"

namespace fs = std::filesystem;

namespace {

struct EndToEnd : FrontGame {
  TSLGMode* Slg() { return form().SlgMode; }
  bool Idle() {
    return Slg() && Current() == Slg() && (Slg()->ModeState == 99 || Slg()->ModeState == -1) &&
           h->window.PostedCount() == 0;
  }
  // Runs the game, answering scenes and dialogs as a player reads them, until `done`.
  bool Play(const std::function<bool()>& done, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h->clock.Advance(16);
      h->form->ProcessOne();
      if (h->window.PostedCount() != 0) continue;
      auto* dialog = dynamic_cast<TSLGDialog*>(Current());
      if (dialog && dialog->State == 2) h->Key(vk::Space);
      if (Slg() && Current() == Slg()->AdvChild && Slg()->AdvChild && Slg()->AdvChild->State == 2 && i % 8 == 0)
        h->Key(vk::Space);
    }
    return done();
  }
  void Shot(const char* name) {
    Frames(2);
    EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / name, form().Screen.Buffer));
  }
  // The in-game menu by its button (the map screen's picture may not be there yet: then its handler).
  TGameMenuMode* OpenMenu() {
    TButtonSprite* b = Slg()->MenuButton;
    if (b && b->Image && HasPixels(*b->Image) && b->Enabled)
      Click(b);
    else
      Slg()->MenuBtnClick();
    Frames(2);
    return dynamic_cast<TGameMenuMode*>(Current());
  }
  void MenuItem(int k) {
    TGameMenuMode* m = OpenMenu();
    ASSERT_NE(m, nullptr);
    Click(m->Items[static_cast<std::size_t>(k - 1)]);
    Frames(2);
  }
};

// What must come back after a load.
struct TFingerprint {
  std::vector<int32_t> vars;
  int troops = 0;
  int32_t money = 0;
  std::vector<std::string> troopNames;
  bool operator==(const TFingerprint&) const = default;
};
TFingerprint Fingerprint(TSLGMode* s) {
  TFingerprint f;
  f.vars.assign(GameVars, GameVars + 1010);  // 1010 changes every frame
  f.troops = s->ButaiList.Count();
  for (TButai* b : s->ButaiList) f.troopNames.push_back(b->Rec.Name.Str() + "@" + b->Rec.AreaName.Str());
  f.money = PlayerCamp ? PlayerCamp->Row->Money : -1;
  return f;
}

}  // namespace

TEST(FrontEndToEnd, NewGameTurnSaveTitleAndLoad) {
  EndToEnd g;
  // the title: the first logo, then Escape to the menu
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "TitleMode" && g.Current()->State == 11; }, 100));
  g.h->Key(vk::Escape);
  ASSERT_TRUE(g.Until([&] { return g.Current()->State == 2; }, 20));
  auto* title = static_cast<TTitleMode*>(g.Current());
  g.Shot("front_title.png");
  g.Click(title->Buttons[0]);
  // the side selection, with side 2 under the mouse
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "SelHeadTutor" && g.Current()->State == 2; }, 20));
  auto* sel = static_cast<TSelHeadTutorMode*>(g.Current());
  g.Frames(2);
  g.Move(sel->Buttons[1]->X + 28, sel->Buttons[1]->Y + 28);
  g.Shot("front_side_selection.png");
  g.Click(sel->Buttons[1]);
  // the opening, then the first preparation phase
  ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Slg()->ModeState == 99 && g.Idle(); }));
  ASSERT_NE(PlayerCamp, nullptr);
  EXPECT_EQ(PlayerCamp->Index, 4);
  EXPECT_EQ(GameVars[1000], 4);
  // one turn: both player phases ended with the phase key
  const int turn = GameVars[1001];
  for (int phase : {2, 4}) {
    ASSERT_TRUE(g.Play([&] { return g.Slg()->PhaseState == phase && g.Slg()->ModeState == 99 && g.Idle(); }));
    g.h->Key('E');
  }
  ASSERT_TRUE(g.Play(
      [&] { return GameVars[1001] == turn + 1 && g.Slg()->PhaseState == 2 && g.Slg()->ModeState == 99 && g.Idle(); }));
  // two saves from the in-game menu, each in the first free number
  for (int n = 0; n < 2; ++n) {
    g.MenuItem(1);
    auto* save = dynamic_cast<TSaveLoadMode*>(g.Current());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(SaveMode, 1);
    EXPECT_EQ(save->Entries.size(), static_cast<std::size_t>(n));
    g.Click(save->NewSaveButton);
    g.Frames(2);
    EXPECT_TRUE(fs::exists(SaveFilePath(n)));
    EXPECT_TRUE(fs::exists(ThumbnailPath(SaveFilePath(n))));
    EXPECT_EQ(g.Current(), g.Slg());
  }
  g.MenuItem(1);
  ASSERT_EQ(g.Current()->Name, "SaveLoadMode");
  EXPECT_EQ(static_cast<TSaveLoadMode*>(g.Current())->Entries.size(), 2u);
  g.Shot("front_save_screen.png");
  g.RightClick();
  g.Frames(2);
  // the options over the map, the map dimmed under them, closed with OK
  g.Frames(2);
  const uint32_t mapPixel = g.form().Screen.Buffer.Row32(500)[100];
  g.MenuItem(3);
  auto* options = dynamic_cast<TConfigMode*>(g.Current());
  ASSERT_NE(options, nullptr);
  g.Shot("front_options.png");
  const uint32_t dimmed = g.form().Screen.Buffer.Row32(500)[100];
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(static_cast<int>((dimmed >> shift) & 0xFF), static_cast<int>((mapPixel >> shift) & 0xFF) / 2, 2);
  g.Click(options->OkButton);
  g.Frames(2);
  EXPECT_EQ(g.Current(), g.Slg());
  // what the saves hold
  const TFingerprint saved = Fingerprint(g.Slg());
  EXPECT_EQ(saved.vars[1001], turn + 1);
  // back to the title: its menu at once, without the logos
  g.MenuItem(5);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "TitleMode" && g.Current()->State == 2; }, 20));
  EXPECT_EQ(g.Slg(), nullptr);
  // play on a little elsewhere? no: the title's load screen brings the saved game back
  std::memset(GameVars, 0, 1010 * sizeof(int32_t));
  title = static_cast<TTitleMode*>(g.Current());
  g.Click(title->Buttons[1]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "SaveLoadMode" && g.Current()->State == 2; }, 20));
  auto* load = static_cast<TSaveLoadMode*>(g.Current());
  ASSERT_EQ(load->Entries.size(), 2u);
  g.Click(load->Slots[0]);
  g.Click(load->OkButton);
  ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->ModeState == 99 && g.Idle(); }, 200));
  EXPECT_EQ(g.Slg()->PhaseState, 2);
  const TFingerprint loaded = Fingerprint(g.Slg());
  for (std::size_t i = 0; i < saved.vars.size(); ++i) EXPECT_EQ(loaded.vars[i], saved.vars[i]) << "GameVars " << i;
  ASSERT_EQ(loaded.troopNames.size(), saved.troopNames.size());
  for (std::size_t i = 0; i < saved.troopNames.size(); ++i)
    EXPECT_EQ(SjisToUtf8(loaded.troopNames[i]), SjisToUtf8(saved.troopNames[i])) << "troop " << i;
  EXPECT_EQ(loaded.money, saved.money);
  EXPECT_EQ(PlayerCamp->Index, 4);
  // and the game goes on from there
  g.h->Key('E');
  ASSERT_TRUE(g.Play([&] { return g.Slg()->PhaseState == 4 && g.Slg()->ModeState == 99 && g.Idle(); }));
}

// A game saved at turn 5, loaded on a fresh form and saved again gives the
// same file (the script position one line back, as the reader leaves it), and
// plays on as the saved game would.
TEST(FrontEndToEnd, SavedAtTurnFiveLoadsOnAFreshFormAsItWas) {
  auto keepClock = SaveClock;
  SaveClock = [] {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mday = 1;
    return t;
  };
  auto playerPhasesPressE = [](EndToEnd& g, int turn) {
    for (int i = 0; i < 200000; ++i) {
      if (GameVars[1001] == turn && g.Slg()->PhaseState == 2 && g.Slg()->ModeState == 99 && g.Idle()) return true;
      const bool player = g.Slg()->PhaseState == 2 || g.Slg()->PhaseState == 4;
      if (player && g.Slg()->ModeState == 99 && g.Idle()) g.h->Key('E');
      if (!g.Play([] { return true; }, 1)) return false;
      g.h->clock.Advance(16);
      PressThroughSceneMessage(*g.h, g.h->form->ProcessOne() == TMainForm::TPass::Frame);
      auto* dialog = dynamic_cast<TSLGDialog*>(g.Current());
      if (dialog && dialog->State == 2 && g.h->window.PostedCount() == 0) g.h->Key(vk::Space);
    }
    return false;
  };
  std::vector<uint8_t> first, again;
  TFingerprint next1, next2;
  {
    EndToEnd g;
    g.form().PlayerChoice = 1;
    g.form().RootMode->State = 9;
    GameRandom().SetSeed(5);
    ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Idle(); }));
    ASSERT_TRUE(playerPhasesPressE(g, 5));
    ASSERT_TRUE(WriteSaveFile("Save/Tavrin000.sav", g.Slg()));
    ASSERT_TRUE(ReadWholeFile("Save/Tavrin000.sav", first, 1 << 26));
    GameRandom().SetSeed(99);
    ASSERT_TRUE(playerPhasesPressE(g, 6));
    next1 = Fingerprint(g.Slg());
  }
  {
    EndToEnd g;
    ASSERT_TRUE(WriteFileAtomic("Save/Tavrin000.sav", first.data(), first.size()));
    LoadedFromSave = 1;
    LoadFileName = "Save/Tavrin000.sav";
    g.form().RootMode->State = 5;
    ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->ModeState == 99 && g.Idle(); }, 200));
    EXPECT_EQ(GameVars[1001], 5);
    ASSERT_TRUE(WriteSaveFile("Save/Tavrin001.sav", g.Slg()));
    ASSERT_TRUE(ReadWholeFile("Save/Tavrin001.sav", again, 1 << 26));
    ASSERT_EQ(again.size(), first.size());
    int32_t pc1, pc2;
    std::memcpy(&pc1, first.data() + 136, 4);
    std::memcpy(&pc2, again.data() + 136, 4);
    EXPECT_EQ(pc2, pc1 - 1);
    std::memcpy(again.data() + 136, first.data() + 136, 4);
    // GameVars[1010] is a fresh random number every frame
    std::memcpy(again.data() + 1464 + 4 * 1010, first.data() + 1464 + 4 * 1010, 4);
    std::size_t diffs = 0, firstDiff = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
      if (first[i] != again[i] && diffs++ == 0) firstDiff = i;
    EXPECT_EQ(diffs, 0u) << "first at byte " << firstDiff;
    GameRandom().SetSeed(99);
    ASSERT_TRUE(playerPhasesPressE(g, 6));
    next2 = Fingerprint(g.Slg());
  }
  SaveClock = keepClock;
  EXPECT_EQ(next1.vars, next2.vars);
  EXPECT_EQ(next1.troopNames, next2.troopNames);
  EXPECT_EQ(next1.money, next2.money);
}

// Over a running game: a new save takes the first free number, OK overwrites
// the selected file in place, and the in-game load refuses a damaged file on
// its screen with the game unchanged, then loads a good one.
TEST(FrontEndToEnd, InGameSavesAndLoads) {
  EndToEnd g;
  g.form().PlayerChoice = 2;
  g.form().RootMode->State = 9;
  ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Slg()->ModeState == 99 && g.Idle(); }));
  auto setTime = [](int n, int64_t seconds) {
    auto sys = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    fs::last_write_time(SaveFilePath(n), std::chrono::file_clock::from_sys(sys));
  };
  ASSERT_TRUE(WriteSaveFile(SaveFilePath(0), g.Slg()));
  ASSERT_TRUE(WriteSaveFile(SaveFilePath(2), g.Slg()));
  setTime(0, 1000);
  setTime(2, 2000);
  g.MenuItem(1);
  auto* save = dynamic_cast<TSaveLoadMode*>(g.Current());
  ASSERT_NE(save, nullptr);
  g.Click(save->NewSaveButton);
  g.Frames(2);
  ASSERT_TRUE(fs::exists(SaveFilePath(1)));
  setTime(1, 500);  // the oldest: listed last
  // overwrite the newest (002) with a changed game
  GameVars[1234] = 77;
  g.MenuItem(1);
  save = dynamic_cast<TSaveLoadMode*>(g.Current());
  ASSERT_NE(save, nullptr);
  ASSERT_EQ(save->Entries.size(), 3u);
  EXPECT_EQ(save->Entries[0].FileName, SaveFilePath(2));
  fs::remove(ThumbnailPath(SaveFilePath(2)));
  g.Click(save->Slots[0]);
  g.Click(save->OkButton);
  g.Frames(2);
  EXPECT_EQ(g.Current(), g.Slg());
  EXPECT_TRUE(fs::exists(ThumbnailPath(SaveFilePath(2)))) << "its thumbnail is written again";
  EXPECT_FALSE(fs::exists(SaveFilePath(3)));
  std::string why;
  auto back = ReadSavedGame(SaveFilePath(2), g.Slg()->InstList.Count(), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->Vars[1234], 77);
  // a damaged file: refused on the load screen, the game as it was
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(SaveFilePath(0), bytes, 1 << 26));
  bytes.resize(bytes.size() - 292);
  ASSERT_TRUE(WriteFileAtomic(SaveFilePath(0), bytes.data(), bytes.size()));
  setTime(0, 3000);  // now the newest
  setTime(2, 2000);
  GameVars[1234] = 5;
  const TFingerprint before = Fingerprint(g.Slg());
  g.MenuItem(2);
  auto* load = dynamic_cast<TSaveLoadMode*>(g.Current());
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(SaveMode, 0);
  ASSERT_EQ(load->Entries[0].FileName, SaveFilePath(0));
  g.Click(load->Slots[0]);
  LoadedFromSave = 0;
  g.Click(load->OkButton);
  g.Frames(2);
  EXPECT_EQ(g.Current(), load);
  EXPECT_TRUE(load->Question->Visible);
  EXPECT_EQ(LoadedFromSave, 0);
  g.RightClick();
  g.Frames(3);
  EXPECT_EQ(g.Current(), g.Slg());
  EXPECT_TRUE(Fingerprint(g.Slg()) == before);
  // a good one: the game as that file holds it
  g.MenuItem(2);
  load = dynamic_cast<TSaveLoadMode*>(g.Current());
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->Entries[1].FileName, SaveFilePath(2));
  g.Click(load->Slots[1]);
  g.Click(load->OkButton);
  ASSERT_TRUE(g.Play([&] { return g.Slg()->ModeState == 99 && g.Idle(); }, 100));
  EXPECT_EQ(GameVars[1234], 77);
  EXPECT_EQ(g.Slg()->PhaseState, 2);
  EXPECT_EQ(g.Slg()->ButaiList.Count(), before.troops);
}

// The British opening unlocks London's pictures and its event; the gallery,
// opened from the title, shows them and replays the event from the sample's
// replay script.
TEST(FrontEndToEnd, TheOpeningUnlocksItsPicturesAndEventInTheGallery) {
  EndToEnd g;
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "TitleMode" && g.Current()->State == 11; }, 100));
  g.h->Key(vk::Escape);
  ASSERT_TRUE(g.Until([&] { return g.Current()->State == 2; }, 20));
  g.Click(static_cast<TTitleMode*>(g.Current())->Buttons[0]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "SelHeadTutor" && g.Current()->State == 2; }, 20));
  g.Frames(2);
  g.Click(static_cast<TSelHeadTutorMode*>(g.Current())->Buttons[1]);
  ASSERT_TRUE(g.Play([&] { return g.Slg() && g.Slg()->PhaseState == 2 && g.Slg()->ModeState == 99 && g.Idle(); }));
  ASSERT_EQ(GameVars[1000], 4);
  // London's opening picture and the event, marked by the scene
  EXPECT_NE(CgSeenFlags[1][0], 0);
  EXPECT_EQ(CgSeenFlags[0][0], 0);
  EXPECT_NE(EventSeenFlags[1], 0);
  EXPECT_EQ(EventSeenFlags[0], 0);
  g.MenuItem(5);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "TitleMode" && g.Current()->State == 2; }, 20));
  auto* title = static_cast<TTitleMode*>(g.Current());
  g.Click(title->Buttons[2]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "gALLERYMode" && g.Current()->State == 2; }, 20));
  auto* gallery = static_cast<TGalleryMode*>(g.Current());
  EXPECT_EQ(gallery->PageCount[0], 2);
  EXPECT_EQ(gallery->Thumbs[0]->HitTest, 0);
  EXPECT_EQ(gallery->Thumbs[1]->HitTest, 1);
  g.Move(600, 300);
  g.Shot("front_gallery.png");
  g.Click(gallery->Thumbs[1]);
  EXPECT_TRUE(gallery->Viewer->Visible);
  g.Shot("front_gallery_viewer.png");
  for (int i = 0; i < 3; ++i) g.Click(400, 300);  // London has three pictures
  EXPECT_FALSE(gallery->Viewer->Visible);
  g.Click(gallery->Tabs[1]);
  ASSERT_EQ(gallery->Thumbs[1]->HitTest, 1);
  g.Move(600, 300);
  g.Shot("front_gallery_events.png");
  g.Click(gallery->Thumbs[1]);
  ASSERT_TRUE(g.Until([&] { return g.Current()->Name == "AdvMode"; }, 5));
  bool shot = false;
  for (int i = 0; i < 5000 && !(g.Current() == gallery && gallery->State == 2); ++i) {
    g.h->clock.Advance(16);
    g.form().ProcessOne();
    auto* adv = dynamic_cast<TAdvMode*>(g.Current());
    if (!adv || adv->State != 2 || i % 8 != 0) continue;
    if (!shot && adv->MessageShown()) {
      g.Shot("front_gallery_replay.png");
      shot = true;
    }
    g.h->Key(vk::Space);
  }
  EXPECT_TRUE(shot);
  ASSERT_EQ(g.Current(), gallery);
  EXPECT_EQ(gallery->State, 2);
  g.RightClick();
  ASSERT_TRUE(g.Until([&] { return g.Current() == title && title->State == 2; }, 20));
}
