#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormHarness.h"
#include "framework/Mode.h"
#include "framework/ModeSprite.h"

namespace {

struct Probe : TMode {
  using TMode::TMode;
  int frames = 0;
  bool freeInFrame = false;
  void DoTimer(TObject*, int) override {
    ++frames;
    if (freeInFrame) {
      Free();
      // still safe to touch members: deletion waits for the step to return
      frames += 100;
    }
  }
};

// Counts its own deletions, so a test sees how often a mode went.
struct Counted : TMode {
  Counted(TMode* owner, int* deletions) : TMode(owner), deletions_(deletions) {}
  ~Counted() override { ++*deletions_; }
  int* deletions_;
};

void Fill(TABitmap& bmp, uint32_t px) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) bmp.Row32(y)[x] = px;
}

}  // namespace

TEST(Modes, ChildCreationFromStateFiveAndFreeWithoutResult) {
  TModeForm form(nullptr);
  TMode* root = form.RootMode;
  root->State = 5;
  auto* child = new Probe(root);
  EXPECT_EQ(form.Current, child);
  EXPECT_EQ(form.Screen.Mode, child);
  EXPECT_EQ(root->SavedState, 5);
  EXPECT_EQ(child->ParentStateAtCreate, 5);
  EXPECT_EQ(root->State, -1);
  EXPECT_EQ(root->Result, -1);
  EXPECT_EQ(child->State, 65535);
  EXPECT_EQ(child->Root, root);
  child->Free();
  EXPECT_EQ(form.Current, root);
  EXPECT_EQ(form.Screen.Mode, root);
  EXPECT_EQ(root->Result, -1);
  form.DeleteFreedModes();
  EXPECT_TRUE(root->OwnedModes().empty());
}

TEST(Modes, ModeMessageWritesTargetResult) {
  TModeForm form(nullptr);
  auto* child = new Probe(form.RootMode);
  int fired = 0;
  child->OnMessage = [&](TMode* m, const TModeMsg& msg) {
    EXPECT_EQ(m, child);
    fired = msg.Value;
  };
  child->ModeMessage({child, form.RootMode, 21});
  EXPECT_EQ(form.RootMode->Result, 21);
  EXPECT_EQ(fired, 21);
}

TEST(Modes, SuspendResumeKeepsChildAndFiresActivate) {
  TModeForm form(nullptr);
  TMode* root = form.RootMode;
  auto* parent = new Probe(root);
  parent->State = 7;
  auto* child = new Probe(parent);
  auto* spr = child->NewSprite(nullptr, 1, 2, 3, 255, false, true);
  child->State = 42;
  child->Suspend();
  EXPECT_EQ(form.Current, parent);
  EXPECT_EQ(parent->State, -1);
  parent->State = 8;
  int activated = 0;
  child->OnActivate = [&](TMode*) { ++activated; };
  child->Resume();
  EXPECT_EQ(form.Current, child);
  EXPECT_EQ(child->State, 42);
  ASSERT_EQ(child->Sprites.size(), 1u);
  EXPECT_EQ(child->Sprites[0], spr);
  EXPECT_EQ(parent->State, -1);
  EXPECT_EQ(parent->SavedState, 8);
  EXPECT_EQ(child->ParentStateAtCreate, 8);
  EXPECT_EQ(activated, 1);
}

TEST(Modes, FreeingOwnerWithSuspendedChildLeavesLiveCurrent) {
  TModeForm form(nullptr);
  TMode* root = form.RootMode;
  auto* slg = new Probe(root);
  auto* adv = new Probe(slg);
  adv->Suspend();
  ASSERT_EQ(form.Current, slg);
  slg->Free();
  EXPECT_EQ(form.Current, root);
  EXPECT_EQ(form.Screen.Mode, root);
  form.DeleteFreedModes();  // frees adv too; ASan checks that nothing dangles
  EXPECT_TRUE(root->OwnedModes().empty());
  // freeing an owner whose child is current hands the form to the owner's parent
  auto* a = new Probe(root);
  new Probe(a);
  delete a;
  EXPECT_EQ(form.Current, root);
}

TEST(Modes, ModeFreedInsideItsFrameIsDeletedAfterTheStep) {
  TModeForm form(nullptr);
  auto* m = new Probe(form.RootMode);
  m->freeInFrame = true;
  form.FrameTick(&form, 0);
  EXPECT_EQ(form.Current, form.RootMode);
  EXPECT_TRUE(form.RootMode->OwnedModes().empty());
}

TEST(Modes, SpritesSortedByZAndRootDrawnOnTop) {
  TModeForm form(nullptr);
  auto* m = new Probe(form.RootMode);
  TABitmap a(2, 2), b(2, 2), top(2, 2);
  for (auto* bmp : {&a, &b, &top})
    for (int y = 0; y < 2; ++y) bmp->Row32(y)[0] = bmp->Row32(y)[1] = 0;
  a.Row32(0)[0] = 0x00000011u;
  b.Row32(0)[0] = 0x00000022u;
  top.Row32(0)[0] = 0x00000033u;
  m->NewSprite(&b, 0, 0, 5, 255, false, true);
  m->NewSprite(&a, 0, 0, 1, 255, false, true);
  ASSERT_EQ(m->GetSprite(0)->Z, 1);
  EXPECT_EQ(m->GetSprite(2), nullptr);
  EXPECT_EQ(m->GetSprite(-1), nullptr);
  TABitmap dest(4, 4);
  m->DrawSprites(dest);
  EXPECT_EQ(dest.Row32(0)[0], 0x22u);
  form.RootMode->NewSprite(&top, 0, 0, 0, 255, false, true);
  m->DrawSprites(dest);
  EXPECT_EQ(dest.Row32(0)[0], 0x33u);
}

// A freed mode waits for its deletion; a pointer kept to it (the strategy mode
// keeps its adventure mode) that suspends or resumes it in that time must not
// hand the form or the screen to it.
TEST(Modes, AFreedModeIsNeitherSuspendedNorResumed) {
  enum Freed { TheChild, TheOwner };
  struct Case {
    const char* name;
    Freed freed;
    bool resume;  // else suspend
  } cases[] = {
      {"suspended child freed, then resumed", TheChild, true},
      {"owner freed, then its suspended child resumed", TheOwner, true},
      {"owner freed, then its child suspended", TheOwner, false},
  };
  for (const Case& c : cases) {
    TModeForm form(nullptr);
    int activated = 0;
    auto* owner = new Probe(form.RootMode);
    auto* child = new Probe(owner);
    child->OnActivate = [&](TMode*) { ++activated; };
    if (c.resume) child->Suspend();
    TMode* live = c.freed == TheChild ? static_cast<TMode*>(owner) : form.RootMode;
    (c.freed == TheChild ? static_cast<TMode*>(child) : owner)->Free();
    if (c.resume) child->Resume();
    else child->Suspend();
    EXPECT_EQ(form.Current, live) << c.name;
    EXPECT_EQ(form.Screen.Mode, live) << c.name;
    EXPECT_EQ(activated, 0) << c.name;
    form.FrameTick(&form, 0);  // deletes the freed ones; the paint after must not reach them
    EXPECT_EQ(form.Current, live) << c.name;
  }
}

// Free() and delete mix in any order, also on an owner and its child in the
// same step, and still end each mode exactly once.
TEST(Modes, FreeAndDeleteInAnyOrderEndEachModeOnce) {
  enum Op { FreeChild, FreeOwner, DeleteChild, DeleteOwner };
  struct Case {
    const char* name;
    std::vector<Op> ops;
  } cases[] = {
      {"child freed, owner deleted", {FreeChild, DeleteOwner}},
      {"child freed, then deleted", {FreeChild, DeleteChild}},
      {"child freed, then owner freed", {FreeChild, FreeOwner}},
      {"owner freed, then child freed", {FreeOwner, FreeChild}},
      {"owner freed, child deleted", {FreeOwner, DeleteChild}},
      {"child freed twice", {FreeChild, FreeChild, FreeOwner}},
  };
  for (const Case& c : cases) {
    TModeForm form(nullptr);
    int ownerGone = 0, childGone = 0;
    auto* owner = new Counted(form.RootMode, &ownerGone);
    auto* child = new Counted(owner, &childGone);
    for (Op op : c.ops) {
      switch (op) {
        case FreeChild: child->Free(); break;
        case FreeOwner: owner->Free(); break;
        case DeleteChild: delete child; break;
        case DeleteOwner: delete owner; break;
      }
    }
    form.FrameTick(&form, 0);
    if (ownerGone == 0) {
      EXPECT_EQ(form.Current, owner) << c.name;
      delete owner;
    }
    EXPECT_EQ(form.Current, form.RootMode) << c.name;
    EXPECT_EQ(ownerGone, 1) << c.name;
    EXPECT_EQ(childGone, 1) << c.name;
    EXPECT_TRUE(form.RootMode->OwnedModes().empty()) << c.name;
  }
}

// A screen that handles waiting input from inside its own step (the save
// screen's scan does): input that frees it there must not delete it under the
// step, whether the step is its frame or one of its input handlers.
TEST(Modes, ModeFreedByInputHandledInsideItsStepIsDeletedAfterTheOutermostStep) {
  struct Scanner : TMode {
    Scanner(TMode* owner, FormHarness& harness, bool& gone) : TMode(owner), h(harness), gone(gone) {}
    ~Scanner() override { gone = true; }
    FormHarness& h;
    bool& gone;
    bool scanOnKey = false;
    int afterScan = 0;
    void Scan() {
      h.Key('Q');
      AppProcessMessages();
      // the input inside freed this mode; it is still whole until the step returns
      ++afterScan;
      EXPECT_FALSE(gone);
      EXPECT_TRUE(Freed());
    }
    void DoTimer(TObject*, int) override {
      if (!scanOnKey) Scan();
    }
    void KeyDown(TObject*, uint16_t& Key, TShiftState) override {
      if (Key == 'Q') Free();
      else if (Key == 'S' && scanOnKey) Scan();
    }
  };
  for (bool onKey : {false, true}) {
    FormHarness h;
    bool gone = false;
    auto* scanner = new Scanner(h.form->RootMode, h, gone);
    scanner->scanOnKey = onKey;
    if (onKey) h.Key('S');
    h.Frames(1);
    EXPECT_TRUE(gone) << onKey;
    EXPECT_EQ(h.form->Current, h.form->RootMode) << onKey;
  }
}

// A suspended dialog is neither drawn nor clicked: the screen and the clicks
// go to its parent until it is resumed.
TEST(Modes, SuspendHandsTheScreenAndTheClicksToTheParent) {
  TModeForm form(nullptr);
  auto* parent = new Probe(form.RootMode);
  auto* child = new Probe(parent);
  TABitmap parentPic(10, 10), childPic(10, 10);
  Fill(parentPic, 0x00112233u);
  Fill(childPic, 0x00445566u);
  parent->NewSprite(&parentPic, 0, 0, 1, 255, false, true);
  child->NewSprite(&childPic, 0, 0, 1, 255, false, true);
  std::vector<std::string> clicks;
  parent->OnSpriteClick = [&](TMode*) { clicks.push_back("parent"); };
  child->OnSpriteClick = [&](TMode*) { clicks.push_back("child"); };
  auto shown = [&] {
    form.Screen.Compose();
    return form.Screen.Buffer.Row32(5)[5];
  };
  auto click = [&] {
    form.HandleMouseMove(&form, 0, 50, 50);
    form.UpdateHover();
    form.HandleMouseDown(&form, mbLeft, 0, 50, 50);
    form.HandleMouseUp(&form, mbLeft, 0, 50, 50);
  };
  EXPECT_EQ(shown(), 0x00445566u);
  child->Suspend();
  EXPECT_EQ(form.Screen.Mode, parent);
  EXPECT_EQ(shown(), 0x00112233u);
  click();
  child->Resume();
  EXPECT_EQ(form.Screen.Mode, child);
  EXPECT_EQ(shown(), 0x00445566u);
  click();
  EXPECT_EQ(clicks, (std::vector<std::string>{"parent", "child"}));
}
