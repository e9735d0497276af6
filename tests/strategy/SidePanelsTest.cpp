// The side panels of the map screen on the sample scenario: what the area,
// installation, troop and detail panels offer for a selection.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "SampleStrategy.h"
#include "framework/ButtonSprite.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/tables/DataRanges.h"
#include "strategy/ButaiTag.h"
#include "strategy/SidePanels.h"

namespace {
// Walks the table in order, so the lowest index that fits wins. The result is -1 when no row fits,
// which is no valid index into ArmsData.
int FindArms(const std::function<bool(const ArmsRow&)>& fits) {
  for (int i = 0; i < ArmsCount; ++i)
    if (fits(ArmsData[i])) return i;
  return -1;
}

// Repeated calls give the same row as long as the table's domains and classes stand, so a test may
// call this once for the row and again for the index.
int LandArms() {
  return FindArms([](const ArmsRow& a) { return a.Domain == kDomainLand && a.Class != kClassCarriedPlane; });
}

// Used as a local in plain TEST bodies. ASSERT_ macros cannot be used in a constructor, so a
// failed start leaves main null, and each test has to assert Ready() before it touches s or
// capital.
struct PanelGame {
  SampleStrategy g;
  TSLGMode* s = nullptr;
  TArea* capital = nullptr;
  TInst* main = nullptr;

  PanelGame() {
    if (!g.FirstTurn()) return;
    s = g.Slg();
    capital = s->PlayerCapital();
    main = capital ? capital->Slots[0] : nullptr;
  }
  bool Ready() const { return main != nullptr; }
  // The troop goes into the capital's slot 0. With no camp given it keeps the camp NewButai gave
  // it, which the order test below counts on being the player's.
  TButai* Add(int arms, TCamp* camp = nullptr) {
    TButai* b = s->NewButai(main, arms);
    if (b && camp) b->SetCamp(camp);
    return b;
  }
  int VisibleTags() const {
    int n = 0;
    for (TButtonSprite* t : s->ButaiTags) n += t->Visible;
    return n;
  }
  // The player and the minor camps are passed over before fits is asked. The first match in camp
  // order is returned, or null when there is none.
  TCamp* CampWhere(const std::function<bool(TCamp*)>& fits) const {
    for (auto& c : s->Camps)
      if (c && c.get() != PlayerCamp && c->IsMajor() && fits(c.get())) return c.get();
    return nullptr;
  }
};
}  // namespace

// With MaxStrength at 100 the strength reads as a percentage, and the cases stand on both sides of
// each limit: 91 gives a blank but 90 the first word, 61 and 60 part the first from the second, 31
// and 30 the second from the third. Zero and negative strengths keep the third word.
TEST(SidePanels, ShipsShowTheirDamageWordAndNeverSunkOnATag) {
  ArmsRow destroyer{};
  destroyer.Domain = kDomainSea;
  TButai ship(nullptr);
  ship.Arms = &destroyer;
  ship.Rec.MaxStrength = 100;
  const struct {
    int strength;
    const char* word;
  } cases[] = {{100, " "},   {95, " "},    {91, " "},   {90, "小破"}, {61, "小破"}, {60, "中破"},
               {31, "中破"}, {30, "大破"}, {1, "大破"}, {0, "大破"},  {-5, "大破"}};
  char text[16];
  for (const auto& c : cases) {
    ship.Rec.Strength = c.strength;
    // The false asks for the tag's wording, while the call after the loop leaves the argument at
    // its default and gets the sunk word. Labels are Shift-JIS and the table here is UTF-8, hence
    // the conversion.
    EXPECT_EQ(StrengthLabel(ship, text, sizeof text, false), Utf8ToSjis(c.word)) << c.strength;
  }
  // the battle dialog still reports a sunk ship
  ship.Rec.Strength = 0;
  EXPECT_EQ(StrengthLabel(ship, text, sizeof text), Utf8ToSjis("撃沈"));
}

// The tag's icon is the top-left 40 by 40 of the arms picture, whatever cells
// the picture holds: here an 80 by 20 strip of four 20-pixel cells.
TEST(SidePanels, TheTagIconIsTheTopLeftFortyPixelsOfTheArmsPicture) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  // A copy of the row, so that the changed picture key does not reach the shared table.
  ArmsRow arms = ArmsData[LandArms()];
  arms.PictureKey.Assign("Nullmini");
  TButai* t = p.Add(LandArms());
  ASSERT_NE(t, nullptr);
  t->Arms = &arms;
  TButtonSprite* tag = p.s->ButaiTags[0];
  p.s->RestoreTag(tag);
  // The icon starts at column 3 of the tag, so this reads icon column 30. In a strip of 20-pixel
  // cells that is column 10 of the second cell. The mask drops the top byte and leaves the colour.
  const uint32_t blank = tag->NormalImage->Row32(11)[3 + 30] & 0xFFFFFF;
  DrawButaiTags(tag, t, 0);
  EXPECT_NE(tag->NormalImage->Row32(11)[3 + 30] & 0xFFFFFF, blank) << "the second cell of the strip is drawn too";
  // Icon columns 30 and 10 are both column 10 of their cells, the second and the first, and are
  // expected to have the same colour.
  EXPECT_EQ(tag->NormalImage->Row32(11)[3 + 30] & 0xFFFFFF, tag->NormalImage->Row32(11)[3 + 10] & 0xFFFFFF);
  // The troop points at the local row, which is destroyed before p is. It has to leave the game
  // while that row still exists.
  p.s->RemoveButai(t);
}

TEST(SidePanels, TwentyTroopsShowFifteenTagsAndScrollWhileProductionStaysHidden) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  const int arms = LandArms();
  ASSERT_GE(arms, 0);
  while (p.main->Butai.Count() < 20) ASSERT_NE(p.Add(arms), nullptr);
  // The loop above can only add, so this fails if the sample already keeps more than twenty troops
  // here.
  ASSERT_EQ(p.main->Butai.Count(), 20);
  p.s->SelectInst(p.capital->Index, 0);
  EXPECT_EQ(p.VisibleTags(), 15);
  EXPECT_TRUE(p.s->TagListUp->Enabled);
  EXPECT_TRUE(p.s->TagListDown->Enabled);
  // A tag's number is 768 plus the troop's row in the installation's list, so subtracting 768
  // gives the row back.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(p.s->ButaiTags[k]->Tag, 768 + k);

  // all but rows 3 and 17 in production: two tags, numbered by their rows
  for (int r = 0; r < 20; ++r) p.main->Butai[r]->Rec.Status = r == 3 || r == 17 ? kStatusIdle : kStatusProducing;
  // Kept as pointers because SelectInst sorts the list. The checks below go from tag number to row
  // to troop and so hold even if the rows move. Row 17 lies past the first fifteen, yet it gets
  // the second tag, since hidden troops use up none.
  TButai* shown[2] = {p.main->Butai[3], p.main->Butai[17]};
  p.s->SelectInst(p.capital->Index, 0, true);
  ASSERT_EQ(p.VisibleTags(), 2);
  EXPECT_EQ(p.main->Butai[p.s->ButaiTags[0]->Tag - 768], shown[0]);
  EXPECT_EQ(p.main->Butai[p.s->ButaiTags[1]->Tag - 768], shown[1]);
  EXPECT_TRUE(p.s->TagListDown->Enabled) << "the list still holds more than 15";

  // fifteen or fewer: no scrolling
  while (p.main->Butai.Count() > 15) p.s->RemoveButai(p.main->Butai.Last());
  // Fifteen is the limit itself: as many troops as tags, so there is nothing to scroll to.
  p.s->SelectInst(p.capital->Index, 0);
  EXPECT_FALSE(p.s->TagListUp->Enabled);
  EXPECT_FALSE(p.s->TagListDown->Enabled);
}

TEST(SidePanels, TroopsAreListedPlayerAlliesOthersThenByCampClassAndIndex) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  TCamp* ally = p.CampWhere([&](TCamp* c) { return p.s->IsAllied(c, PlayerCamp); });
  TCamp* other = p.CampWhere([&](TCamp* c) { return !p.s->IsAllied(c, PlayerCamp); });
  ASSERT_NE(ally, nullptr);
  ASSERT_NE(other, nullptr);
  const int inf = LandArms();
  // Whatever its name says, this is the first land row whose class number is below that of inf.
  // The checks by class need two different classes in a known order.
  const int tank = FindArms([&](const ArmsRow& a) { return a.Domain == kDomainLand && a.Class < ArmsData[inf].Class; });
  ASSERT_GE(tank, 0);
  // added in an order the list must undo
  TButai* o = p.Add(inf, other);
  TButai* a1 = p.Add(tank, ally);
  TButai* a2 = p.Add(inf, ally);
  TButai* t1 = p.Add(tank);
  TButai* i1 = p.Add(inf);
  TButai* i2 = p.Add(inf);
  p.s->SelectInst(p.capital->Index, 0);
  const TButaiList& list = p.main->Butai;
  const auto at = [&](const TButai* b) { return list.IndexOf(b); };
  EXPECT_LT(at(t1), at(i1)) << "the player's by class";
  EXPECT_LT(at(i1), at(i2)) << "same camp and class: by list index";
  EXPECT_LT(at(i2), at(a1)) << "an ally after all of the player's";
  EXPECT_LT(at(a1), at(a2));
  EXPECT_LT(at(a2), at(o));
  // the whole list is in order
  const auto key = [&](const TButai* b) {
    const int group = b->Camp == PlayerCamp ? 0 : p.s->IsAllied(b->Camp, PlayerCamp) ? 1 : 2;
    // Tuples compare from the left, so the group outweighs the camp index: an ally with camp index
    // 1 still comes after a player with index 5, as (1, 1, ...) is greater than (0, 5, ...).
    // ListIndex settles what is left.
    return std::make_tuple(group, b->Camp->Index, b->Arms->Class, b->ListIndex);
  };
  // Comparing neighbours covers the troops the scenario itself put here, not just the six added
  // above.
  for (int r = 1; r < list.Count(); ++r) EXPECT_LE(key(list[r - 1]), key(list[r])) << r;
}

TEST(SidePanels, CommandButtonsFollowTheInstallation) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  TInst& inst = *p.main;
  // The cases overwrite the live installation. Each one starts again from this copy, so that no
  // column leaks into the next, and the copy is put back at the end.
  const InstRow keep = inst.Info;
  struct Case {
    const char* what;
    int32_t category, devel, domains, job, hp, building;
    int32_t phase;
    bool build;
    // One button serves both development and production. A laboratory with no job offers
    // development, but one already at work offers production.
    const char* second;  // the second button's hint word, null when disabled
  } cases[] = {
      {"laboratory", kInstCategoryLab, 10, 1, 0, 50, 0, phase::kPrepare, true, "開発"},
      {"laboratory at work", kInstCategoryLab, 10, 1, kJobDevelop + 1, 50, 0, phase::kPrepare, false, "生産"},
      {"factory", 0, 0, 1, 0, 50, 0, phase::kPrepare, true, "生産"},
      {"destroyed factory", 0, 0, 1, 0, 0, 0, phase::kPrepare, true, nullptr},
      {"factory being rebuilt", 0, 0, 1, 0, 50, 2, phase::kPrepare, false, nullptr},
      {"factory in the command phase", 0, 0, 1, 0, 50, 0, phase::kCommand, false, nullptr},
  };
  for (const Case& c : cases) {
    inst.Info = keep;
    // Every case gets an upgrade that names a row of the installation table, so a disabled build
    // button comes from the case's own columns and not from the sample's data.
    inst.Info.Upgrade[0] = InstData[0].TypeName;
    inst.Info.Category = c.category;
    inst.Info.DevelYield = c.devel;
    inst.Info.DomainBits = c.domains;
    inst.Info.Job = c.job;
    inst.Info.HP = c.hp;
    inst.Info.BuildTurnsLeft = c.building;
    p.s->PhaseState = c.phase;
    p.s->DisplayInstInfo(p.capital->Index, 0);
    EXPECT_EQ(p.s->DetailObject, &inst) << c.what;
    EXPECT_EQ(p.s->BuildButton->Enabled, c.build) << c.what;
    EXPECT_EQ(p.s->ProduceButton->Enabled, c.second != nullptr) << c.what;
    if (c.second) {
      // Four bytes are two double-byte Shift-JIS characters, the length of either word. The rest
      // of the hint is left unchecked.
      EXPECT_EQ(p.s->ProduceButton->Hint.substr(0, 4), Utf8ToSjis(c.second)) << c.what;
      EXPECT_EQ(p.s->ProduceOpensDevelop, std::string(c.second) == "開発") << c.what;
    } else {
      EXPECT_TRUE(p.s->ProduceButton->Hint.empty()) << c.what;
    }
  }
  inst.Info = keep;
  p.s->PhaseState = phase::kPrepare;
}

TEST(SidePanels, AnotherAreaClearsTheMarksTheSameAreaKeepsThem) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  ASSERT_NE(p.Add(LandArms()), nullptr);
  TArea* elsewhere = nullptr;
  // The loop does not stop at the first match, so the last fitting area is used. Its main slot has
  // to be in use, as slot 0 is selected below.
  for (auto& a : p.s->Areas)
    if (a && a.get() != p.capital && a->Slots[0] && a->SlotUsed(0)) elsewhere = a.get();
  ASSERT_NE(elsewhere, nullptr);
  p.s->SelectInst(p.capital->Index, 0);
  // The marks are set directly on the troops, after the capital has become the selected area.
  // Setting them earlier would let the change of area clear them.
  for (TButai* b : p.main->Butai) b->Selected = 1;
  p.s->SelectInst(p.capital->Index, 0);
  for (TButai* b : p.main->Butai) EXPECT_TRUE(b->Selected);
  p.s->SelectInst(elsewhere->Index, 0);
  EXPECT_EQ(p.s->SelArea, elsewhere);
  for (TButai* b : p.main->Butai) EXPECT_FALSE(b->Selected);
  // the faction phase changes nothing
  p.s->PhaseState = phase::kFaction;
  p.s->SelectInst(p.capital->Index, 0);
  EXPECT_EQ(p.s->SelArea, elsewhere);
  p.s->PhaseState = phase::kPrepare;
}

TEST(SidePanels, SupplyIsOfferedWhenTheFundsEqualTheCost) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  // The limits are taken from the player's own row, so the cases hold whatever funds the scenario
  // gives. A cost equal to the funds is offered, one more of either kind is not, and outside the
  // preparation phase even a cost of zero is refused.
  CampRow& owner = *PlayerCamp->Row;
  const struct {
    int32_t funds, material, phase;
    bool offered;
  } cases[] = {
      {owner.Money, owner.Indus, phase::kPrepare, true},
      {owner.Money + 1, owner.Indus, phase::kPrepare, false},
      {owner.Money, owner.Indus + 1, phase::kPrepare, false},
      {0, 0, phase::kCommand, false},
  };
  for (const auto& c : cases) {
    // The totals are written straight into the screen's state, which spares damaging troops until
    // their cost matches the funds exactly.
    p.s->SelSupplyFunds = c.funds;
    p.s->SelSupplyMaterial = c.material;
    p.s->PhaseState = c.phase;
    p.s->SelectInst(p.capital->Index, 0, true);
    EXPECT_EQ(p.s->SupplyButton->Enabled, c.offered) << c.funds << " " << c.material;
    EXPECT_EQ(p.s->SupplyButton->Hint.empty(), !c.offered);
    if (c.offered) {
      EXPECT_EQ(p.s->SupplyButton->Tag, p.capital->Index);
    }
    EXPECT_TRUE(p.s->SelectAllButton->Enabled);
  }
  // a hostile troop in the area withdraws the offer
  p.s->PhaseState = phase::kPrepare;
  // With a cost of zero in the preparation phase neither funds nor phase can refuse the offer,
  // which leaves the hostile troop as the reason.
  p.s->SelSupplyFunds = p.s->SelSupplyMaterial = 0;
  TCamp* enemy = nullptr;
  for (auto& c : p.s->Camps)
    if (c && c->IsMajor() && p.s->IsHostile(c.get(), PlayerCamp)) enemy = c.get();
  ASSERT_NE(enemy, nullptr);
  p.Add(LandArms(), enemy);
  p.s->SelectInst(p.capital->Index, 0);
  EXPECT_FALSE(p.s->SupplyButton->Enabled);
}

TEST(SidePanels, RefitIsOfferedForOneIdleTroopOfThePlayer) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  const int refittable = FindArms([](const ArmsRow& a) {
    // A row without a refit may hold either the none name or an empty one, so both are ruled out.
    // The camp's name must match too, as the table covers other camps' arms.
    return a.Domain == kDomainLand && a.RefitTarget[0].View() != kNoneName && !a.RefitTarget[0].View().empty() &&
           a.CampName.View() == PlayerCamp->Name();
  });
  ASSERT_GE(refittable, 0);
  TButai* t = p.Add(refittable);
  ASSERT_NE(t, nullptr);
  p.s->SelectInst(p.capital->Index, 0);
  // Looked up after SelectInst, which may have moved the troop while sorting.
  const int row = p.main->Butai.IndexOf(t);
  const struct {
    int32_t count, status;
    bool offered;
  } cases[] = {{1, kStatusIdle, true}, {2, kStatusIdle, false}, {1, kStatusOrdered, false}};
  for (const auto& c : cases) {
    // SelCount is a global that outlives this game, so it is set back to 0 at the end. The second
    // and third cases each change one condition of the first.
    SelCount = c.count;
    t->Rec.Status = c.status;
    p.s->DisplayButaiDetail(row);
    EXPECT_EQ(p.s->SelButai, t);
    EXPECT_EQ(p.s->DetailObject, t);
    EXPECT_EQ(p.s->RefitButton->Enabled, c.offered) << c.count << " " << c.status;
  }
  // a row past the list shows nothing and keeps the last
  p.s->DisplayButaiDetail(p.main->Butai.Count());
  EXPECT_EQ(p.s->SelButai, t);
  SelCount = 0;
}

TEST(SidePanels, ScreenWithAnAreaAndATroopDetail) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  TCamp* ally = p.CampWhere([&](TCamp* c) { return p.s->IsAllied(c, PlayerCamp); });
  p.Add(LandArms(), ally);
  const int sea =
      FindArms([](const ArmsRow& a) { return a.Domain == kDomainSea && a.Class != kClassTransport && a.FullStrength; });
  // Half strength falls in the 31 to 60 percent band, so the ship's tag has a damage word to show.
  if (TButai* ship = p.Add(sea)) ship->Rec.Strength = ship->Rec.MaxStrength / 2;
  p.s->SelectInst(p.capital->Index, 0);
  ASSERT_FALSE(p.main->Butai.Empty());
  p.main->Butai[0]->Selected = 1;
  // Selected was set directly on the troop, so the panel has to be shown again for the tag to pick
  // up its frame. Staying in the same area keeps the mark.
  p.s->SelectInst(p.capital->Index, 0, true);
  p.s->DisplayButaiDetail(0);
  EXPECT_EQ(p.s->SelButai, p.main->Butai[0]);
  // the selected troop of the player wears the white frame over its icon, the next does not
  const auto white = [](const TABitmap* b) { return (b->Row32(1)[3] & 0xF0F0F0) == 0xF0F0F0; };
  EXPECT_TRUE(white(p.s->ButaiTags[0]->NormalImage));
  EXPECT_TRUE(white(p.s->ButaiTags[0]->PressedImage));
  EXPECT_FALSE(white(p.s->ButaiTags[1]->NormalImage));
  for (int k = 0; k < kSlotCount; ++k) {
    EXPECT_EQ(p.s->InstButtons[k]->Visible, p.capital->SlotUsed(k)) << k;
    if (p.capital->SlotUsed(k)) {
      // The number packs area and slot: slot 2 of area 4 gives 8192 + 24 + 2 = 8218.
      EXPECT_EQ(p.s->InstButtons[k]->Tag, 8192 + 6 * p.capital->Index + k);
    }
  }
  p.g.h->Frames(2);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "map_side_panels.png", p.g.h->form->Screen.Buffer));
}

TEST(SidePanels, BadSelectionsAndMissingPicturesChangeNothingAndCrashNothing) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  p.s->SelectInst(p.capital->Index, 0);
  // One index below the range, one just past the capacity and one far beyond. Each display method
  // must leave the selected area as it was.
  for (auto [area, slot] : {std::pair{-1, 0}, {kAreaCapacity + 3, 0}, {9999, 2}}) {
    p.s->SelectInst(area, slot);
    p.s->DisplayInstInfo(area, slot);
    p.s->DisplayInstDetail(area, slot);
    p.s->DisplayAreaInfo(area);
    EXPECT_EQ(p.s->SelArea, p.capital) << area;
  }
  p.s->SelectInst(p.capital->Index, 7);
  EXPECT_EQ(p.s->SelInst, nullptr) << "no such slot";
  p.s->DisplayButaiDetail(-1);
  // A first row far past the list's end leaves every tag hidden. It is set back to 0 below so that
  // the later calls have troops to draw.
  p.s->InstListFirst = 1000;
  p.s->SelectInst(p.capital->Index, 0);
  EXPECT_EQ(p.VisibleTags(), 0);
  p.s->InstListFirst = 0;
  // an installation type without its picture, a troop whose camp has no emblem
  p.main->Info.TypeName.Assign("NoSuchType");
  p.s->SelectInst(p.capital->Index, 0);
  p.s->DisplayInstDetail(p.capital->Index, 0);
  // Nothing is compared after this frame: the test passes if the panels are drawn without the
  // picture.
  p.g.h->Frames(1);
}

// A sea zone lists its ships and the ports that open onto it; a port's detail
// names the land area it stands in.
TEST(SidePanels, SeaZonesShowTheirShipsAndTheirLinkedPorts) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  int ports = 0;
  for (int a = 0; a < AreaCount; ++a) {
    TArea* area = p.s->AreaAt(a);
    if (!area || !area->IsSea()) continue;
    p.s->SelectInst(a, 0);
    EXPECT_EQ(p.s->SelInst, area->Slots[0]) << a;
    for (int k = 0; k < kSlotCount; ++k) {
      TButtonSprite* b = p.s->InstButtons[k];
      ASSERT_EQ(b->Visible, area->SlotUsed(k)) << a << " " << k;
      if (!b->Visible || !area->LinkedPort[k]) continue;
      ++ports;
      // The low twelve bits drop the 8192 and leave 6 * area + slot: 8218 gives 26, which is area
      // 4 and slot 2. This holds while that sum stays below 4096.
      const int c = b->Tag & 0xFFF;
      p.s->DisplayInstInfo(c / 6, c % 6);
      EXPECT_EQ(p.s->DetailObject, area->Slots[k]) << a << " " << k;
      // The sea zone's slot refers to the very installation that stands in the land area, so its
      // Area names the land and not the zone.
      EXPECT_NE(area->Slots[k]->Area, area);
    }
    // Called for each zone, with or without ships, so an empty list is covered as well.
    p.s->DisplayButaiDetail(0);
  }
  // Without this the test would pass even if no linked port had been met and the checks above had
  // been skipped.
  EXPECT_GT(ports, 0);
}

// The replenish button's own click refills the selected troop and rebuilds the
// panel that holds the button.
TEST(SidePanels, TheSupplyButtonsClickRefillsAndRebuildsItsPanel) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  TButai* t = p.Add(LandArms());
  ASSERT_NE(t, nullptr);
  t->Rec.Strength = t->Rec.MaxStrength / 2;
  t->Selected = 1;
  // The mark was set by hand, past the code that adds up a selection, so the totals have to be set
  // to match it.
  p.s->SelSupplyFunds = t->ReplenishCostFunds();
  p.s->SelSupplyMaterial = t->ReplenishCostMaterial();
  p.s->SelectInst(p.capital->Index, 0, true);
  TButtonSprite* b = p.s->SupplyButton;
  ASSERT_TRUE(b->Enabled);
  // The centre of the button, worked out once before the first click. The second click lands on
  // the same point after the panel has been rebuilt and must leave the refilled troop and the zero
  // total as they are.
  const int x = b->X + b->Image->Width() / 2, y = b->Y + b->Image->Height() / 2;
  for (int click = 0; click < 2; ++click) {
    p.g.h->Mouse(TInputEvent::MouseMove, x, y);
    // A frame between the move and the press lets the screen find the button under the pointer.
    p.g.h->Frames(1);
    p.g.h->Mouse(TInputEvent::MouseDown, x, y);
    p.g.h->Mouse(TInputEvent::MouseUp, x, y);
    p.g.h->Frames(2);
    EXPECT_EQ(t->Rec.Strength, t->Rec.MaxStrength) << click;
    EXPECT_FALSE(t->Selected) << click;
    EXPECT_EQ(p.s->SelSupplyFunds, 0) << click;
  }
}

// Prices at the tables' ceiling for more troops than the integer holds the sum
// of: the sums saturate, and the supply button stays off.
TEST(SidePanels, TheSelectionsSumsOfManyCostlyLossesSaturate) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  const int arms = LandArms();
  ArmsData[arms].PriceMoney = ArmsData[arms].PriceIndus = kCost.Hi;
  // The smallest count whose sum is sure to pass the limit. If the ceiling were 100000, the
  // division would give 21474, and 21475 troops would cost 2147500000, above 2147483647.
  const int troops = INT32_MAX / kCost.Hi + 1;
  for (int i = 0; i < troops; ++i) p.Add(arms)->Rec.Strength = 0;
  p.s->SelectInst(p.capital->Index, 0);
  p.s->SelectAllToggle();
  EXPECT_EQ(p.s->SelSupplyFunds, INT32_MAX);
  EXPECT_EQ(p.s->SelSupplyMaterial, INT32_MAX);
  p.s->SelectInst(p.capital->Index, 0, true);
  // A sum that wrapped round could turn negative and look affordable. Held at INT32_MAX, it stays
  // above the player's funds.
  EXPECT_FALSE(p.s->SupplyButton->Enabled);
}

// Bad data in a shown panel: an area whose main slot is empty, a troop freed
// while its detail is shown, ships and troops of no strength, a list scrolled
// past either end.
TEST(SidePanels, EmptyMainSlotsFreedTroopsAndZeroStrengthsAreShownSafely) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  const int sea = FindArms([](const ArmsRow& a) { return a.Domain == kDomainSea && a.Class != kClassTransport; });
  TButai* ship = p.Add(sea);
  TButai* land = p.Add(LandArms());
  ASSERT_TRUE(ship && land);
  int other = -1;
  for (int k = 1; k < kSlotCount; ++k)
    if (p.capital->SlotUsed(k)) other = k;
  ASSERT_GT(other, 0);

  TInst* keep = p.capital->Slots[0];
  const TName32 type = keep->Info.TypeName;
  // The first pass gives the main installation the type name "-1", the second takes the pointer
  // out of the slot. Selecting another slot first makes the return to slot 0 a real change each
  // time.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0)
      keep->Info.TypeName.Assign("-1");
    else
      p.capital->Slots[0] = nullptr;
    p.s->SelectInst(p.capital->Index, other);
    p.s->SelectInst(p.capital->Index, 0);
    p.s->DisplayButaiDetail(0);
    p.s->DisplayInstDetail(p.capital->Index, 0);
    p.s->SelectAllToggle();
    p.s->SupplySelected();
  }
  // Both are put back before going on, since the calls below list the troops of the main slot
  // again.
  p.capital->Slots[0] = keep;
  keep->Info.TypeName = type;

  p.s->SelectInst(p.capital->Index, 0);
  SelCount = 1;
  p.s->DisplayButaiDetail(p.main->Butai.IndexOf(land));
  p.s->RemoveButai(land);
  // Removing the troop has to clear both pointers to it, or the next drawing of the detail would
  // read freed memory.
  EXPECT_EQ(p.s->SelButai, nullptr);
  EXPECT_EQ(p.s->DetailObject, nullptr);
  SelCount = 0;

  // A strength shown as a share of the maximum would divide by zero here.
  ship->Rec.MaxStrength = ship->Rec.Strength = 0;
  // Before the start, exactly one past the end, and a value so large that it is far outside any
  // list but still leaves room to add a page without overflow.
  for (int first : {-3, p.main->Butai.Count(), 1 << 30}) {
    p.s->InstListFirst = first;
    p.s->SelectInst(p.capital->Index, 0);
    p.s->InstListScrollDown();
    p.s->InstListScrollUp();
  }
  p.s->InstListFirst = 0;
  p.s->SelectInst(p.capital->Index, 0);
  p.s->DisplayButaiDetail(p.main->Butai.IndexOf(ship));
  p.g.h->Frames(1);
}

// A vacant plot being built on: the area panel shows the construction and the
// turns it has left, and no hit points.
TEST(SidePanels, ScreenWithAConstructionUnderway) {
  PanelGame p;
  ASSERT_TRUE(p.Ready());
  int slot = -1;
  for (int k = 1; k < kSlotCount; ++k)
    if (p.capital->SlotUsed(k) && p.capital->SlotType(k) == kVacantType()) slot = k;
  if (slot < 0) {
    slot = kSlotCount - 1;
    ASSERT_TRUE(p.capital->Slots[slot]);
    // With no vacant plot in the capital, the last slot is made into one from the first row of the
    // installation table.
    p.capital->Slots[slot]->Info = InstData[0];
  }
  TInst& plot = *p.capital->Slots[slot];
  plot.Info.BuildTarget = InstTypeIndexByName(plot.Info.Upgrade[0].View());
  // The name lookup has to have found a type past the first two rows, otherwise there would be no
  // construction to show.
  ASSERT_GT(plot.Info.BuildTarget, 1);
  plot.Info.BuildTurnsLeft = 3;
  p.s->SelectInst(p.capital->Index, slot);
  p.s->DisplayInstInfo(p.capital->Index, slot);
  EXPECT_EQ(p.s->DetailObject, &plot);
  EXPECT_FALSE(p.s->BuildButton->Enabled);
  EXPECT_FALSE(p.s->ProduceButton->Enabled);
  // The troop detail is drawn as well, so one is added if the scenario left the main installation
  // empty.
  TButai* t = p.main->Butai.Empty() ? p.Add(LandArms()) : p.main->Butai[0];
  ASSERT_NE(t, nullptr);
  p.s->DisplayButaiDetail(p.main->Butai.IndexOf(t));
  p.g.h->Frames(2);
  EXPECT_TRUE(
      WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "map_side_panels_building.png", p.g.h->form->Screen.Buffer));
}
