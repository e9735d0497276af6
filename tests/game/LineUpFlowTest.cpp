// A battle of the player's on the sample scenario, from an ordered move
// through the faction phase's announcement and the line-up, placed by clicks
// as SDL makes them, into the shown battle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "SampleGame.h"
#include "SdlEvents.h"
#include "framework/ModeSprite.h"
#include "platform/ImageWrite.h"
#include "strategy/CombatDlg.h"
#include "strategy/SelectButaiDlg.h"

namespace {

// A land troop of the player's, ready in an area next to a land area of a
// major camp he is not allied with and has no pact with.
bool FindAttack(TSLGMode& s, TButai*& troop, TArea*& target) {
  for (TButai* b : s.ButaiList) {
    if (b->Camp != PlayerCamp || !b->Arms || b->Domain() != kDomainLand || !b->Inst || b->Rec.Status != kStatusIdle ||
        b->Rec.Strength <= 0 || !b->Area)
      continue;
    for (int i = 0; i < AreaCount; ++i) {
      TArea* t = s.Areas[i].get();
      if (!t || t == b->Area || !t->IsLand() || !t->Owner || !t->Owner->IsMajor() || t->Owner == PlayerCamp ||
          s.IsAllied(t->Owner, PlayerCamp) || t->IsPactProtected(PlayerCamp))
        continue;
      if (!s.CanMoveTo(b->Area->Index, t->Index, b->Arms->MoveRange, 1)) continue;
      troop = b;
      target = t;
      return true;
    }
  }
  return false;
}

void ClickAt(SampleGame& g, int x, int y) {
  const uint32_t id = g.h->window.Id();
  SDL_Event events[] = {SdlMotion(id, x, y), SdlLeftButton(id, true, x, y), SdlLeftButton(id, false, x, y)};
  for (SDL_Event& e : events) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    for (int i = 0; i < 4; ++i) g.h->form->ProcessOne();
  }
}

void ClickOn(SampleGame& g, const TModeSprite* s) {
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Visible);
  ClickAt(g, s->X + s->Image->Width() / 2, s->Y + s->Image->Height() / 2);
}

}  // namespace

TEST(LineUpFlow, ThePlayersAttackIsPlacedByClicksAndFoughtShown) {
  SampleGame g;
  g.NewGame(1);
  ASSERT_TRUE(g.RunUntil([&] { return g.Slg() && g.Slg()->PhaseState == 4 && g.Idle(); }));
  TSLGMode& s = *g.Slg();
  TButai* troop = nullptr;
  TArea* target = nullptr;
  ASSERT_TRUE(FindAttack(s, troop, target));
  troop->ReserveMove(target->Index, 0);
  ASSERT_EQ(troop->Rec.MoveArea, target->Index);

  // the phases end by the phase key; announcements close by Space; other
  // line-ups (the enemy's attacks on the player) are filled first-fit
  TSelectButaiDlgMode* mine = nullptr;
  for (int round = 0; round < 20 && !mine; ++round) {
    TSelectButaiDlgMode* d = nullptr;
    ASSERT_TRUE(g.RunUntil([&] {
      d = dynamic_cast<TSelectButaiDlgMode*>(g.Current());
      return d && d->State == 2;
    }));
    if (d->Combat->SankaButai.Contains(troop)) {
      mine = d;
    } else {
      FillLineUp(d);
      g.h->Key(vk::Space);
      g.h->Frames(2);
    }
  }
  ASSERT_NE(mine, nullptr);
  TCombatInfo* e = mine->Combat;
  ASSERT_TRUE(mine->TargetLayout()) << "the owner defends its own area";
  EXPECT_FALSE(mine->OkButton->Enabled);

  const int tag = static_cast<int>(std::find(mine->TagTroops, mine->TagTroops + 18, troop) - mine->TagTroops);
  ASSERT_LT(tag, 18);
  ClickOn(g, mine->CandidateTags[tag]);
  EXPECT_EQ(e->AttackSlots[0], troop);
  EXPECT_FALSE(mine->CandidateTags[tag]->Visible);
  int k = TSelectButaiDlgMode::kTargetCount - 1;
  while (k >= 0 && !(mine->Targets[k] && mine->Targets[k]->Enabled)) --k;
  ASSERT_GE(k, 0);
  ClickOn(g, mine->Targets[k]);
  EXPECT_EQ(mine->TargetSlot, k);
  EXPECT_TRUE(mine->OkButton->Enabled);
  EXPECT_EQ(e->DefInst, target->Slots[k]);

  // the line-up over the map, the pointer away from the buttons
  SDL_Event away = SdlMotion(g.h->window.Id(), 700, 560);
  SDL_PushEvent(&away);
  g.h->Frames(2);
  EXPECT_TRUE(WritePng(std::filesystem::path(TAVRIN_BINARY_DIR) / "lineup.png", g.h->form->Screen.Buffer));

  ClickOn(g, mine->OkButton);
  TCombatDlgMode* battle = nullptr;
  ASSERT_TRUE(g.RunUntil([&] {
    battle = dynamic_cast<TCombatDlgMode*>(g.Current());
    return battle != nullptr;
  }));
  EXPECT_EQ(battle->Automatic, 0);
  EXPECT_EQ(battle->Combat, e);
  EXPECT_EQ(e->AttackSlots[0], troop);
  EXPECT_EQ(e->DefInst, target->Slots[k]);
}
