// The turn report and the message box on the real main form, over a stand-in
// for the strategy mode, with the sample pictures and injected input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ConfigFile.h"
#include "framework/FormHarness.h"
#include "framework/Globals.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "strategy/ListScrollBar.h"
#include "strategy/MsgDlg.h"

namespace {

// Where the strategy mode stands: a plain screen that takes each result it
// finds on its next frame, as the strategy mode decodes it.
struct StandIn : TMode {
  std::vector<int32_t> results;
  explicit StandIn(TMode* owner) : TMode(owner) {
    Name = "SlgMode";
    State = 2;
    auto bg = std::make_unique<TABitmap>(800, 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) bg->Row32(y)[x] = 0x002E6B3Au + (((x / 40 + y / 40) & 1) ? 0x00101010u : 0u);
    NewSprite(bg.get(), 0, 0, 0, 255, false, true);
    Images.Append(std::move(bg));
  }
  void DoTimer(TObject*, int) override {
    if (State == -1) {
      if (Result != -1) results.push_back(Result);
      State = 2;
    }
  }
};

struct ReportKind {
  const char* name;
  bool report;
};

class DialogTest : public ::testing::Test {
 protected:
  BasicFormHarness<SeForm> h;
  StandIn* slg = nullptr;

  void SetUp() override {
    // the sample pictures, as the game folder has them
    std::filesystem::copy_file(std::filesystem::path(TAVRIN_BINARY_DIR) / "game" / "Graph_QV.nsr", "Graph_QV.nsr");
    OpenArchives();
    h.form->RootMode->State = 1000;  // keep the top-level flow out of the way
    slg = new StandIn(h.form->RootMode);
    MessageList.Clear();
    SDL_SetModState(KMOD_NONE);
    h.Frames(1);
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    MessageList.Clear();
    ConfigData.FullScreen = 0;
    CaptionHeight = 0;
  }

  // As the strategy mode opens a dialog.
  template <class D>
  D* Open(int32_t base, int32_t sub) {
    auto* d = new D(slg);
    d->ResultBase = base;
    d->SubCode = sub;
    slg->ShowUnder(d);
    slg->State = -1;
    return d;
  }
  TSLGDialog* OpenKind(bool report, uint8_t pageMode = 0) {
    if (report) return Open<TInfoDlgMode>(0x10000, 0x1000);
    auto* d = Open<TConfirmDlgMode>(0x20000, 0x2100);
    d->PageMode = pageMode;
    return d;
  }
  static TButtonSprite* Ok(TSLGDialog* d) {
    if (auto* r = dynamic_cast<TInfoDlgMode*>(d)) return r->OkButton;
    return static_cast<TConfirmDlgMode*>(d)->OkButton;
  }
  bool Open() const { return h.form->Current != slg; }
  // The frame that builds the dialog, and the one that takes the pointer's
  // move onto OK (before a test moves it anywhere else).
  void Build() { h.Frames(2); }
  void Click(const TModeSprite* s, TMouseButton b = mbLeft) { ClickAt(s->X + 10, s->Y + 10, b); }
  void ClickAt(int x, int y, TMouseButton b = mbLeft) {
    h.Mouse(TInputEvent::MouseMove, x, y);
    h.Frames(1);  // the hover follows on the frame
    h.Mouse(TInputEvent::MouseDown, x, y, b);
    h.Mouse(TInputEvent::MouseUp, x, y, b);
    h.Frames(1);
  }
  static void AddLines(std::initializer_list<const char*> utf8) {
    for (const char* l : utf8) MessageList.Add(Utf8ToSjis(l));
  }
  // A fresh copy of a picture as it is loaded.
  static TStgBitmap Fresh(const char* name) {
    TStgBitmap b;
    b.LoadFromStg(name);
    return b;
  }
  static bool SamePixels(const TABitmap& a, const TABitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if ((a.Row32(y)[x] & 0xFFFFFF) != (b.Row32(y)[x] & 0xFFFFFF)) return false;
    return true;
  }
  // Columns of a band of rows where the picture differs from its fresh copy.
  static int ChangedInBand(const TABitmap& a, const TABitmap& fresh, int y0, int y1, int* rightmost = nullptr) {
    int n = 0;
    for (int y = y0; y < y1 && y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if ((a.Row32(y)[x] & 0xFFFFFF) != (fresh.Row32(y)[x] & 0xFFFFFF)) {
          ++n;
          if (rightmost && x > *rightmost) *rightmost = x;
        }
    return n;
  }
};

TEST_F(DialogTest, PageModeNeedsOneOkALine) {
  AddLines({"ポーランドが降伏しました", "フランスが降伏しました", "オランダが降伏しました"});
  auto* d = Open<TConfirmDlgMode>(0x20000, 0x2100);
  d->PageMode = 1;
  Build();
  ASSERT_EQ(d->State, 2);
  const TStgBitmap fresh = Fresh("Dlg_Confirm.jpg");
  ASSERT_GT(fresh.Width(), 0);
  std::vector<TABitmap> pages{*d->Box->Image};
  for (int press = 1; press <= 2; ++press) {
    Click(d->OkButton);
    h.Frames(1);
    EXPECT_EQ(d->State, 2);
    EXPECT_EQ(MessageList.Count(), 2 - press);
    pages.push_back(*d->Box->Image);
    EXPECT_EQ(slg->Result, -1) << "a page is not the end";
  }
  // each page shows its own line only: the box is drawn afresh for it
  for (const TABitmap& p : pages) EXPECT_GT(ChangedInBand(p, fresh, 4, 22), 0);
  EXPECT_FALSE(SamePixels(pages[0], pages[1]));
  EXPECT_FALSE(SamePixels(pages[1], pages[2]));
  Click(d->OkButton);
  h.Frames(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(slg->results, std::vector<int32_t>{0x22100});
  EXPECT_EQ(h.form->se, (std::vector<int>{102, 102, 102}));
}

// With Caps Lock toggled on the dialogs pass by themselves: the report on the
// frame after it is built, a paged box one line a frame; each hands back its
// normal result once.
TEST_F(DialogTest, CapsLockPressesOkEveryFrame) {
  SDL_SetModState(KMOD_CAPS);
  // an auto-play game's player camp 0: tag 0xFD, whose low bits pick picture 02
  auto* r = Open<TInfoDlgMode>(0x10000 + 0xFD, 0x1000);
  MessageList.Add(Utf8ToSjis("第1ターン"));
  h.Frames(1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(r->Picture->Image->Width(), Fresh("dlg_rep02.jpg").Width());
  EXPECT_EQ(ChangedInBand(*r->Picture->Image, Fresh("dlg_rep02.jpg"), 0, 70), 0);
  EXPECT_FALSE(SamePixels(*r->Picture->Image, Fresh("dlg_rep01.jpg")));
  EXPECT_EQ(slg->Result, -1);
  h.Frames(1);
  EXPECT_FALSE(Open());
  h.Frames(5);
  EXPECT_EQ(slg->results, std::vector<int32_t>{0x110FD});
  EXPECT_EQ(MessageList.Count(), 0);

  AddLines({"1", "2", "3"});
  auto* c = Open<TConfirmDlgMode>(0x20000, 0x100);
  c->PageMode = 1;
  for (int left = 2; left >= 0; --left) {
    h.Frames(1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(MessageList.Count(), left);
  }
  h.Frames(1);
  EXPECT_FALSE(Open());
  h.Frames(3);
  EXPECT_EQ(slg->results, (std::vector<int32_t>{0x110FD, 0x20100}));
  EXPECT_EQ(h.form->se, (std::vector<int>{102, 102, 102, 102}));
}

TEST_F(DialogTest, AnEmptyListShowsTheBareBox) {
  auto* d = Open<TConfirmDlgMode>(0x20000, 0x1000);
  h.Frames(2);
  EXPECT_TRUE(SamePixels(*d->Box->Image, Fresh("Dlg_Confirm.jpg")));
  Click(d->OkButton);
  h.Frames(1);
  EXPECT_EQ(slg->results, std::vector<int32_t>{0x21000});
}

TEST_F(DialogTest, RightClicksAreIgnored) {
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "report" : "message box");
    MessageList.Add("x");
    h.form->se.clear();
    TSLGDialog* d = OpenKind(report);
    Build();
    Click(Ok(d), mbRight);
    ClickAt(20, 20, mbRight);  // the background
    h.Frames(1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(d->State, 2);
    EXPECT_EQ(slg->Result, -1);
    EXPECT_TRUE(h.form->se.empty());
    Click(Ok(d));
    h.Frames(2);
    EXPECT_FALSE(Open());
  }
}

TEST_F(DialogTest, SpacePressesAnEnabledOk) {
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "report" : "message box");
    slg->results.clear();
    TSLGDialog* d = OpenKind(report);
    h.Frames(1);
    Ok(d)->SetEnabled(false);
    h.Key(vk::Space);
    SDL_SetModState(KMOD_CAPS);  // nor does Caps Lock press a disabled OK
    h.Frames(2);
    SDL_SetModState(KMOD_NONE);
    EXPECT_TRUE(Open());
    Ok(d)->SetEnabled(true);
    h.Key(vk::Space);
    h.Key(vk::Space);  // a second press before the dialog is gone hands back nothing more
    h.Frames(3);
    EXPECT_FALSE(Open());
    EXPECT_EQ(slg->results, std::vector<int32_t>{report ? 0x11000 : 0x22100});
  }
  EXPECT_EQ(h.form->se, (std::vector<int>{102, 102}));
}

// However long, a line stays on its own row: nothing wraps.
TEST_F(DialogTest, LinesAreDrawnUnwrapped) {
  const char* longLine = "ドイツ軍の機甲師団がポーランド西部の防衛線を突破し、首都ワルシャワに向けて進撃を続けています";
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "report" : "message box");
    AddLines({longLine, "二行目"});
    TSLGDialog* d = OpenKind(report);
    Build();
    const TABitmap& pic =
        report ? *static_cast<TInfoDlgMode*>(d)->Picture->Image : *static_cast<TConfirmDlgMode*>(d)->Box->Image;
    TStgBitmap fresh = Fresh(report ? "dlg_rep01.jpg" : "Dlg_Confirm.jpg");
    int x0 = report ? 232 : 8, y0 = report ? 72 : 6, step = report ? 14 : 16;
    int right = 0;
    EXPECT_GT(ChangedInBand(pic, fresh, y0, y0 + step, &right), 0);
    EXPECT_GE(right, pic.Width() - 30) << "the first line runs on to the edge";
    // the second row holds only the short second line, not the rest of the first
    int right2 = 0;
    ChangedInBand(pic, fresh, y0 + step + 1, y0 + 2 * step, &right2);
    EXPECT_LT(right2, x0 + 60);
    Click(Ok(d));
    h.Frames(1);
    ASSERT_FALSE(Open());
  }
}

// The pointer is put on OK when the dialog is built; in full screen less the
// caption the window had (the offscreen window has no frame).
TEST_F(DialogTest, PointerPlacedOnOk) {
  struct Case {
    bool report;
    int fullScreen, caption, x, y;
  } cases[] = {
      {true, 0, 24, 388, 504},
      {true, 1, 24, 388, 480},
      {false, 0, 24, 263 + 32, 428 + 48},
      {false, 1, 20, 263 + 32, 428 + 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.report << " full screen " << c.fullScreen);
    ConfigData.FullScreen = c.fullScreen;
    CaptionHeight = c.caption;
    h.Mouse(TInputEvent::MouseMove, 5, 5);
    h.Frames(1);
    TSLGDialog* d = OpenKind(c.report);
    h.Frames(2);
    EXPECT_EQ(h.form->MouseX, c.x);
    EXPECT_EQ(h.form->MouseY, c.y);
    Click(Ok(d));
    h.Frames(1);
  }
}

// A list of 20 entries showing 9 rows, with the development dialog's scroll bar.
struct ScrollMode : TMode {
  TListScrollBar bar;
  int redraws = 0;
  explicit ScrollMode(TMode* owner) : TMode(owner) {
    State = 2;
    bar.Create(*this, 295, 260, 295, 448, "ScBtn_LineDvl.png", 101);
    bar.Count = 20;
    bar.Visible = 9;
    bar.OnRowsChanged = [this] { ++redraws; };
  }
  void MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override {
    TMode::MouseMove(Sender, Shift, X, Y);
    bar.MouseMove(Y);
  }
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) override {
    bar.MouseUp();
    TMode::MouseUp(Sender, Button, Shift, X, Y);
  }
};

TEST_F(DialogTest, ListScrollBarStepsAndDrags) {
  auto* m = new ScrollMode(slg);
  h.Frames(1);
  TListScrollBar& b = m->bar;
  ASSERT_EQ(b.Top(), 260 + 16);
  ASSERT_EQ(b.Bottom(), 448 - 20);
  EXPECT_EQ(b.Knob->Y, b.Top());
  Click(b.UpButton);  // already at the top: only the sound
  EXPECT_EQ(b.First, 0);
  EXPECT_EQ(m->redraws, 0);
  Click(b.DownButton);
  EXPECT_EQ(b.First, 1);
  EXPECT_EQ(b.Knob->Y, 276 + 14);  // 152 * 1 / 11 = 13.8
  EXPECT_EQ(m->redraws, 1);
  EXPECT_EQ(h.form->se, (std::vector<int>{102, 102}));

  // a drag follows the mouse without drawing the rows; the release, wherever
  // it is, snaps the knob onto the row and draws them once
  struct Drag {
    int by, first, snapped;
  } drags[] = {
      {62, 6, 276 + 83},  // knob at 352: 76 / 152 * 11 = 5.5, halves to even; 152 * 6 / 11 = 82.9
      {-500, 0, 276},     // held at the top
      {500, 11, 428},     // held at the bottom
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.by);
    int y = b.Knob->Y + 5;
    h.Mouse(TInputEvent::MouseMove, 305, y);
    h.Frames(1);
    int before = m->redraws;
    h.Mouse(TInputEvent::MouseDown, 305, y);
    h.Mouse(TInputEvent::MouseMove, 305, y + d.by);
    h.Frames(1);
    EXPECT_TRUE(b.Dragging());
    EXPECT_EQ(b.First, d.first);
    EXPECT_EQ(m->redraws, before);
    h.Mouse(TInputEvent::MouseUp, 600, y + d.by);
    h.Frames(1);
    EXPECT_FALSE(b.Dragging());
    EXPECT_EQ(b.Knob->Y, d.snapped);
    EXPECT_EQ(m->redraws, before + 1);
  }
}

// A list that fits its window (empty, or exactly as long) has nothing to
// scroll: the buttons only sound, and a dragged knob stays at the top.
TEST_F(DialogTest, ListScrollBarOfAShortListStays) {
  for (int count : {0, 9}) {
    SCOPED_TRACE(count);
    auto* m = new ScrollMode(slg);
    h.Frames(1);
    TListScrollBar& b = m->bar;
    b.Count = count;
    Click(b.DownButton);
    Click(b.UpButton);
    const int x = b.Knob->X + 5, y = b.Top() + 5;
    h.Mouse(TInputEvent::MouseMove, x, y);
    h.Frames(1);
    h.Mouse(TInputEvent::MouseDown, x, y);
    h.Mouse(TInputEvent::MouseMove, x, y + 90);
    h.Frames(1);
    h.Mouse(TInputEvent::MouseUp, x, y + 90);
    h.Frames(1);
    EXPECT_EQ(b.First, 0);
    EXPECT_EQ(b.Knob->Y, b.Top());
    EXPECT_FALSE(b.Dragging());
    m->Free();
    h.Frames(1);
  }
}

TEST_F(DialogTest, Screenshots) {
  // the info phase's seven values, "%6d" each, and the empty eighth line
  AddLines({"   120", "    35", "    80", "     1", "     2", "     0", "     3", ""});
  auto* r = Open<TInfoDlgMode>(0x10000 + 1, 0x1000);
  h.Frames(3);
  auto dir = std::filesystem::path(TAVRIN_BINARY_DIR);
  EXPECT_TRUE(WritePng(dir / "dialog_report.png", h.window.Shown()));
  r->OkClick();
  h.Frames(2);
  AddLines({"ドイツ軍がワルシャワへの攻撃を開始しました"});
  auto* c = Open<TConfirmDlgMode>(0x20000, 0x1100);
  h.Frames(3);
  EXPECT_TRUE(WritePng(dir / "dialog_confirm.png", h.window.Shown()));
  c->OkClick();
  h.Frames(2);
  EXPECT_FALSE(Open());
}

}  // namespace

namespace {

// Every name is four full-width characters, so the lists line up.
TEST(ArmsClassNames, FourFullWidthCharactersByClass) {
  const auto& names = ArmsClassNames();
  for (const std::string& n : names) {
    ASSERT_EQ(n.size(), 8u) << SjisToUtf8(n);
    for (std::size_t i = 0; i < n.size(); i += 2) EXPECT_TRUE(IsSjisLead(static_cast<unsigned char>(n[i])));
  }
  EXPECT_EQ(SjisToUtf8(names[0]), "戦闘機　");
  EXPECT_EQ(SjisToUtf8(names[10]), "航空母艦");
  EXPECT_EQ(SjisToUtf8(names[13]), "艦載機　");
}

}  // namespace
