// The battle line-up on the sample scenario: the player attacking an enemy
// area or defending his own, the placing of troops, the target choice, when OK
// may be pressed and the candidates' scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "SampleStrategy.h"
#include "SeForm.h"
#include "framework/ButtonSprite.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "strategy/SelectButaiDlg.h"

namespace {

int ArmsOfDomain(int domain, int notClass = -1) {
  for (int i = 0; i < ArmsCount; ++i)
    if (ArmsData[i].Domain == domain && ArmsData[i].Class != notClass && ArmsData[i].Class != kClassCarriedPlane &&
        ArmsData[i].Class != kClassTransport && ArmsData[i].Class >= 0)
      return i;
  return -1;
}

class LineUp : public ::testing::Test {
 protected:
  BasicSampleStrategy<SeForm> g;
  TCombatInfo e;
  TSLGMode* s = nullptr;
  TSelectButaiDlgMode* d = nullptr;

  void SetUp() override {
    ASSERT_TRUE(g.FirstTurn());
    s = g.Slg();
  }
  void TearDown() override { e.SankaButai.Clear(); }
  // An enemy land area with more than one installation, with a port when asked.
  TArea* EnemyArea(bool port) const {
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = s->Areas[i].get();
      if (!a || !a->IsLand() || !a->Owner || a->Owner == PlayerCamp || !a->Owner->IsMajor()) continue;
      int used = 0;
      for (int k = 0; k < kSlotCount; ++k) used += a->SlotUsed(k) && a->SlotType(k) != kVacantType();
      if (used >= 2 && a->HasPort() == port && (!port || !(a->Slots[0]->Info.Flags & kInstPort))) return a;
    }
    return nullptr;
  }
  TArea* OwnArea(bool port) const {
    for (int i = 0; i < AreaCount; ++i) {
      TArea* a = s->Areas[i].get();
      if (a && a->IsLand() && a->Owner == PlayerCamp && a->Slots[0] &&
          ((a->Slots[0]->Info.Flags & kInstPort) != 0) == port)
        return a;
    }
    return nullptr;
  }
  TButai* NewTroop(TArea* at, int domain) {
    TButai* b = s->NewButai(at->Slots[0], ArmsOfDomain(domain));
    b->SetCamp(PlayerCamp);
    return b;
  }
  // The player attacks `t` with n new troops of the domain.
  void Attack(TArea* t, int domain, int n) {
    ASSERT_NE(t, nullptr);
    TArea* from = OwnArea(false);
    ASSERT_NE(from, nullptr);
    e.Computer = 0;
    e.AttackDomain = domain;
    e.AttackCamp = PlayerCamp;
    e.DefendCamp = t->Owner;
    e.DefInst = t->Slots[0];
    e.TargetArea = t;
    for (int i = 0; i < n; ++i) e.SankaButai.Add(NewTroop(from, domain));
  }
  // A computer camp attacks the player's area `own`.
  void Defend(TArea* own) {
    ASSERT_NE(own, nullptr);
    e.Computer = 1;
    e.DefendCamp = PlayerCamp;
    e.DefInst = own->Slots[0];
    e.TargetArea = own;
  }
  void Open() {
    d = new TSelectButaiDlgMode(s);
    d->Combat = &e;
    s->ShowUnder(d);
    s->ModeState = -1;
    g.h->Frames(1);
    ASSERT_EQ(d->State, 2);
  }
  bool OkEnabled() const { return d->OkButton->Enabled != 0; }
  int ShownTags() const {
    return static_cast<int>(std::count_if(std::begin(d->CandidateTags), std::end(d->CandidateTags),
                                          [](const TModeSprite* t) { return t->Visible; }));
  }
  int FirstTarget() const {
    for (int k = 0; k < 5; ++k)
      if (d->Targets[k] && d->Targets[k]->Enabled) return k;
    return -1;
  }
};

}  // namespace

// Attacking the defender's own land area: a troop and a target are both
// needed, and the target chosen becomes the battle's.
TEST_F(LineUp, AttackingAHeldAreaWantsATroopAndATarget) {
  Attack(EnemyArea(false), kDomainLand, 2);
  Open();
  EXPECT_TRUE(d->TargetLayout());
  EXPECT_FALSE(OkEnabled());
  d->CandidateClick(0);
  EXPECT_FALSE(OkEnabled()) << "no target yet";
  EXPECT_EQ(e.AttackSlots[0], e.SankaButai[0]);
  EXPECT_EQ(e.SankaButai[0]->Placed, 1);
  const int k = FirstTarget();
  ASSERT_GE(k, 0);
  TArea* t = e.TargetArea;
  e.DefInst = nullptr;
  d->TargetInstClick(k);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(e.DefInst, t->Slots[k]);
  // the empty current slot takes a filled slot's troop; a right click takes it out and disables OK
  d->SlotClick(0);
  EXPECT_EQ(e.AttackSlots[1], e.SankaButai[0]);
  EXPECT_EQ(e.AttackSlots[0], nullptr);
  EXPECT_EQ(d->CurrentSlot, 0);
  d->SlotRightClick(1);
  EXPECT_EQ(e.AttackSlots[1], nullptr);
  EXPECT_EQ(e.SankaButai[0]->Placed, 0);
  EXPECT_FALSE(OkEnabled());
  d->CandidateClick(0);
  EXPECT_TRUE(OkEnabled());

  const std::vector<int> before = g.h->form->se;
  g.h->Key(vk::Space);
  g.h->Frames(2);
  EXPECT_EQ(g.h->form->se.size(), before.size() + 1);
  EXPECT_EQ(g.h->form->se.back(), 102);
  EXPECT_EQ(s->EngagementState, 14) << "the result goes on to the shown battle";
  EXPECT_NE(g.Current(), d);
}

// Another camp's troops in an area its owner holds against nobody of the
// defender's side: a troop is enough, and the record's target stands.
TEST_F(LineUp, AttackingTroopsInAThirdCampsAreaWantsATroopOnly) {
  TArea* t = EnemyArea(false);
  Attack(t, kDomainLand, 1);
  // the defender is a camp at war with the area's owner
  for (int c = kFirstMajorCamp; c < CampCount; ++c)
    if (TCamp* camp = s->Camps[c].get();
        camp && camp != t->Owner && camp != PlayerCamp && !s->IsAllied(camp, t->Owner)) {
      e.DefendCamp = camp;
      break;
    }
  ASSERT_NE(e.DefendCamp, t->Owner);
  TInst* kept = e.DefInst;
  Open();
  EXPECT_FALSE(d->TargetLayout());
  EXPECT_FALSE(OkEnabled());
  d->CandidateClick(0);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(e.DefInst, kept);
}

// Defending his own area the player may confirm at once, fielding nobody.
TEST_F(LineUp, DefendingOnesOwnAreaMayFieldNoTroop) {
  TArea* own = OwnArea(false);
  Defend(own);
  e.AttackCamp = s->Camps[kFirstMajorCamp].get() == PlayerCamp ? s->Camps[kFirstMajorCamp + 1].get()
                                                               : s->Camps[kFirstMajorCamp].get();
  NewTroop(own, kDomainLand);
  Open();
  EXPECT_TRUE(OkEnabled());
  EXPECT_GT(ShownTags(), 0);
  g.h->Key(vk::Space);
  g.h->Frames(2);
  EXPECT_EQ(s->EngagementState, 14);
  for (TButai* b : e.DefendSlots) EXPECT_EQ(b, nullptr);
}

// No port: the sea tab is dark and disabled with its hint; the land and air
// tabs switch the candidates and empty the slots.
TEST_F(LineUp, DefendingWithoutAPortKeepsTheNavyIn) {
  TArea* own = OwnArea(false);
  Defend(own);
  TButai* plane = NewTroop(own, kDomainAir);
  TButai* tank = NewTroop(own, kDomainLand);
  Open();
  EXPECT_FALSE(d->Tabs[1]->Enabled);
  EXPECT_EQ(SjisToUtf8(d->Tabs[1]->Hint), "港ではないので、　　海軍は出撃できません");
  EXPECT_EQ(d->ShownDomain, kDomainLand);
  d->CandidateClick(std::find(d->TagTroops, d->TagTroops + 18, tank) - d->TagTroops);
  EXPECT_EQ(e.DefendSlots[0], tank);
  d->TabOnClick(1);  // disabled: nothing
  EXPECT_EQ(d->ShownDomain, kDomainLand);
  d->TabOnClick(0);
  EXPECT_EQ(d->ShownDomain, kDomainAir);
  EXPECT_EQ(e.DefendSlots[0], nullptr);
  EXPECT_EQ(tank->Placed, 0);
  EXPECT_GT(d->Tabs[0]->Z, d->Tabs[2]->Z);
  EXPECT_NE(std::find(d->TagTroops, d->TagTroops + 18, plane), d->TagTroops + 18);
  EXPECT_EQ(std::find(d->TagTroops, d->TagTroops + 18, tank), d->TagTroops + 18);
}

// The seventh placement overwrites slot 0 and gives its troop back.
TEST_F(LineUp, TheSeventhPlacementWrapsToSlotZero) {
  Attack(EnemyArea(false), kDomainLand, 7);
  Open();
  for (int i = 0; i < 6; ++i) d->CandidateClick(i);
  EXPECT_EQ(d->CurrentSlot, 0);
  EXPECT_EQ(d->SlotFrame->X, d->SlotButtons[0]->X - 2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(e.AttackSlots[k], e.SankaButai[k]);
  EXPECT_EQ(ShownTags(), 1);
  d->CandidateClick(6);
  EXPECT_EQ(e.AttackSlots[0], e.SankaButai[6]);
  EXPECT_EQ(e.SankaButai[0]->Placed, 0);
  EXPECT_EQ(d->TagTroops[0], e.SankaButai[0]) << "back among the candidates";
  EXPECT_TRUE(d->CandidateTags[0]->Visible);
  EXPECT_EQ(d->CurrentSlot, 1);
  EXPECT_EQ(std::count(g.h->form->se.begin(), g.h->form->se.end(), 105), 7);
  // an empty current slot takes a filled slot's troop
  d->SlotRightClick(1);
  d->SlotClick(4);
  EXPECT_EQ(e.AttackSlots[1], e.SankaButai[4]);
  EXPECT_EQ(e.AttackSlots[4], nullptr);
  EXPECT_EQ(d->CurrentSlot, 4);
}

// From the sea only the area's port can be chosen.
TEST_F(LineUp, ASeaAttackMakesOnlyThePortClickable) {
  TArea* t = EnemyArea(true);
  Attack(t, kDomainSea, 1);
  Open();
  ASSERT_TRUE(d->TargetLayout());
  int clickable = 0;
  for (int k = 0; k < 5; ++k) {
    if (!d->Targets[k] || !d->Targets[k]->Enabled) continue;
    ++clickable;
    EXPECT_TRUE(t->Slots[k]->Info.Flags & kInstPort);
  }
  EXPECT_EQ(clickable, 1);
  EXPECT_EQ(d->ShownDomain, kDomainSea);
  EXPECT_FALSE(d->Tabs[1]->Enabled) << "attacking, no tab reacts";
  EXPECT_EQ(d->Tabs[1]->Z, std::max({d->Tabs[0]->Z, d->Tabs[1]->Z, d->Tabs[2]->Z}));
}

// Twelve candidates scroll down one step of three; each domain keeps its own first entry.
TEST_F(LineUp, CandidatesScrollByThreesPerDomain) {
  TArea* own = OwnArea(false);
  Defend(own);
  for (int i = 0; i < 12; ++i) NewTroop(own, kDomainLand);
  Open();
  const int n = d->Candidates[kDomainLand].Count();
  ASSERT_GE(n, 12);
  ASSERT_LE(n, 18);
  d->ScrollUp();
  EXPECT_EQ(d->FirstShown[kDomainLand], 0);
  d->ScrollDown();
  EXPECT_EQ(d->FirstShown[kDomainLand], 3);
  EXPECT_EQ(ShownTags(), n - 3);
  d->ScrollDown();
  EXPECT_EQ(d->FirstShown[kDomainLand], n > 15 ? 6 : 3);
  EXPECT_GT(d->Scroll.Knob->Y, d->Scroll.Top());
  d->TabOnClick(0);
  EXPECT_EQ(d->FirstShown[kDomainAir], 0);
  d->TabOnClick(2);
  EXPECT_EQ(d->FirstShown[kDomainLand], n > 15 ? 6 : 3);
  EXPECT_EQ(d->TagTroops[0], d->Candidates[kDomainLand][d->FirstShown[kDomainLand]]);
}

// A line-up nobody can be put into (no troop of the side left) does not wait for ever.
TEST_F(LineUp, NobodyToPlaceStillLetsOkThrough) {
  TArea* t = EnemyArea(false);
  Attack(t, kDomainLand, 1);
  e.SankaButai[0]->Rec.Strength = 0;
  Open();
  EXPECT_EQ(d->Candidates[kDomainLand].Count(), 0);
  EXPECT_TRUE(OkEnabled());
}

// The line layout as the defender sees it: the attackers' line above, his own
// candidates, two of them placed; written as a picture.
TEST_F(LineUp, ScreenshotOfADefence) {
  TArea* own = OwnArea(false);
  Defend(own);
  int k = 0;
  for (TButai* b : s->ButaiList)
    if (k < 4 && b->Camp && b->Camp != PlayerCamp && b->Camp->IsMajor() && b->Domain() == kDomainLand) {
      e.AttackCamp = b->Camp;
      e.AttackSlots[k] = b;
      ++k;
    }
  for (int i = 0; i < 7; ++i) NewTroop(own, kDomainLand);
  Open();
  EXPECT_FALSE(d->TargetLayout());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->EnemyIcons[i] != nullptr, e.AttackSlots[i] != nullptr) << i;
  EXPECT_TRUE(d->DefendedInst->Visible);
  // a tag pressed shows the sheet's pressed cell with its troop on it
  const TButtonSprite* tag = d->CandidateTags[0];
  ASSERT_NE(tag->PressedImage, tag->HoverImage);
  TStgBitmap blank;
  LoadCellInto("Pnl_ButaiTag.jpg", blank, 4, 1, 2);
  ASSERT_EQ(blank.Height(), tag->PressedImage->Height());
  EXPECT_NE(std::memcmp(blank.Bits(), tag->PressedImage->Bits(), blank.Stride() * std::size_t(blank.Height())), 0);
  d->CandidateClick(0);
  d->CandidateClick(1);
  g.h->Frames(1);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "lineup_defence.png", g.h->form->Screen.Buffer));
}

// Past eighteen candidates the knob drags: the first entry follows in steps of
// three, and the knob snaps to the step on release.
TEST_F(LineUp, TheKnobDragsInStepsOfThree) {
  TArea* own = OwnArea(false);
  Defend(own);
  for (int i = 0; i < 24; ++i) NewTroop(own, kDomainLand);
  Open();
  const int n = d->Candidates[kDomainLand].Count(), rows = (n + 2) / 3;
  ASSERT_GT(n, 18);
  TButtonSprite* knob = d->Scroll.Knob;
  const int top = d->Scroll.Top(), bottom = d->Scroll.Bottom();
  ASSERT_EQ(knob->Y, top);
  knob->OnMouseDown(knob, mbLeft, 0, knob->X, top);
  d->MouseMove(nullptr, 0, knob->X, top + (bottom - top) / 2);
  EXPECT_EQ(d->FirstShown[kDomainLand] % 3, 0);
  EXPECT_EQ(d->FirstShown[kDomainLand], 3 * ((rows - 3) * (knob->Y - top) / (bottom - top)));
  d->MouseMove(nullptr, 0, knob->X, bottom + 500);
  EXPECT_EQ(knob->Y, bottom) << "held at the bottom";
  EXPECT_EQ(d->FirstShown[kDomainLand], (rows - 3) * 3);
  d->MouseUp(nullptr, mbLeft, 0, knob->X, bottom + 500);
  EXPECT_EQ(knob->Y, bottom);
  EXPECT_EQ(d->TagTroops[0], d->Candidates[kDomainLand][(rows - 3) * 3]);
  // the drag is over: moving on does nothing
  d->MouseMove(nullptr, 0, knob->X, top);
  EXPECT_EQ(knob->Y, bottom);
}

// A troop placed while the list was scrolled comes back with its own picture,
// not that of the troop its tag showed meanwhile.
TEST_F(LineUp, ATroopTakenOutAfterScrollingShowsItsOwnTag) {
  TArea* own = OwnArea(false);
  Defend(own);
  for (int i = 0; i < 12; ++i) NewTroop(own, kDomainLand);
  Open();
  const TButaiList& list = d->Candidates[kDomainLand];
  ASSERT_GE(list.Count(), 10);
  ASSERT_EQ(list[0]->Arms, list[1]->Arms);
  ASSERT_EQ(list[0]->Rec.Strength, list[1]->Rec.Strength);
  list[3]->Rec.Strength = 1;  // another label on tag 0 while scrolled
  d->CandidateClick(0);
  d->ScrollDown();
  d->ScrollUp();
  EXPECT_FALSE(d->CandidateTags[0]->Visible);
  d->SlotRightClick(0);
  ASSERT_TRUE(d->CandidateTags[0]->Visible);
  const TABitmap& back = *d->CandidateTags[0]->NormalImage;
  const TABitmap& twin = *d->CandidateTags[1]->NormalImage;
  ASSERT_EQ(back.Height(), twin.Height());
  EXPECT_EQ(std::memcmp(back.Bits(), twin.Bits(), back.Stride() * static_cast<std::size_t>(back.Height())), 0);
}

namespace {
// The pointer onto (x, y), frames to find what it is over, then a click of the button.
template <class Harness>
void ClickAt(Harness& h, int x, int y, TMouseButton button) {
  h.Mouse(TInputEvent::MouseMove, x, y);
  h.Frames(3);
  h.Mouse(TInputEvent::MouseDown, x, y, button);
  h.Mouse(TInputEvent::MouseUp, x, y, button);
  h.Frames(1);
}
// A click of the button at every 16th point of the window.
template <class Harness>
void ClickEverywhere(Harness& h, TMouseButton button) {
  for (int y = 8; y < 600; y += 16)
    for (int x = 8; x < 800; x += 16) ClickAt(h, x, y, button);
}
}  // namespace

// Right clicks anywhere close nothing; over a slot they only take its troop out.
TEST_F(LineUp, RightClicksEverywhereOnlyEmptySlots) {
  Attack(EnemyArea(false), kDomainLand, 3);
  Open();
  for (int i = 0; i < 3; ++i) d->CandidateClick(i);
  ClickEverywhere(*g.h, mbRight);
  EXPECT_EQ(g.Current(), d);
  EXPECT_EQ(d->State, 2);
  EXPECT_EQ(d->FilledSlots(), 0) << "each filled slot was right-clicked";
  EXPECT_EQ(s->Result, -1);
}

// Cases in which the player's side has nobody to put up, or no target can be
// chosen: OK does not wait for ever, and the result goes on to the battle.
TEST_F(LineUp, LineUpsThatCannotBeFilledStillClose) {
  struct Case {
    const char* what;
    bool port;
    int attackDomain, troopDomain;
    bool place;
  } cases[] = {
      {"land attack by sea troops only", false, kDomainLand, kDomainSea, false},
      {"sea attack by land troops only", true, kDomainSea, kDomainLand, false},
      {"landing from the sea where no installation is a port", false, kDomainSea, kDomainSea, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e = TCombatInfo{};
    Attack(EnemyArea(c.port), c.attackDomain, 2);
    for (TButai* b : e.SankaButai) b->Arms = &ArmsData[ArmsOfDomain(c.troopDomain)];
    Open();
    if (c.place) {
      EXPECT_FALSE(OkEnabled());
      d->CandidateClick(0);
    }
    EXPECT_TRUE(OkEnabled());
    g.h->Key(vk::Space);
    g.h->Frames(2);
    EXPECT_NE(g.Current(), d);
    EXPECT_EQ(s->EngagementState, 14);
    s->ModeState = 99;
    e.SankaButai.Clear();
  }
}

// The current slot's frame lies over the slot: a click on the slot still
// reaches it, and takes out the troop the current slot holds.
TEST_F(LineUp, ACurrentSlotUnderItsFrameTakesClicks) {
  Attack(EnemyArea(false), kDomainLand, 6);
  Open();
  for (int i = 0; i < 6; ++i) d->CandidateClick(i);
  ASSERT_EQ(d->CurrentSlot, 0);
  const TButtonSprite* slot = d->SlotButtons[0];
  g.h->Frames(3);
  ClickAt(*g.h, slot->X + 20, slot->Y + 20, mbLeft);
  EXPECT_EQ(e.AttackSlots[0], nullptr);
  EXPECT_EQ(e.SankaButai[0]->Placed, 0);
}
