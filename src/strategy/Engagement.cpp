// The engagement flow: the first pending engagement, one step per posted
// message 1035, from the battle-start hook through the defender choice, the
// announcement, the line-up and the battle to the battle-end hook and the
// attackers' moves. A step that opens a dialog or raises a hook posts nothing;
// the result dispatch goes on when it comes back.
#include <algorithm>

#include "adventure/AdvMode.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/StrategyVars.h"
#include "strategy/CombatDlg.h"
#include "strategy/SLGMode.h"
#include "strategy/SelectButaiDlg.h"

namespace {
// EngagementState.
enum : int32_t {
  kStart = 0,
  kDefence = 4,
  kLineUpDefend = 11,
  kLineUpAttack = 12,
  kShownBattle = 14,
  kAutoBattle = 21,
  kBattleOver = 22,
  kSettle = 33,
  kAnnounce = 35,
  kEndHook = 36,
};
// The pending confirmation: which announcement comes next.
enum : int32_t { kPlayerDefends = 11, kPlayerAttacks = 12, kCollision = 13, kCancelled = 14 };

void Post(uint32_t msg) {
  if (MainForm) MainForm->PostMessage(msg);
}
TButai* FirstAttacker(const TCombatInfo& e) { return e.SankaButai.Empty() ? nullptr : e.SankaButai[0]; }
std::string NameOf(const TCamp* camp) { return camp ? std::string(camp->Name()) : std::string(); }
// The attackers are no longer waiting for a battle.
void Release(TCombatInfo& e) {
  for (TButai* b : e.SankaButai) b->Selected = 0;
}
void SetMessage(std::string first, std::string second) {
  MessageList.Clear();
  MessageList.Add(std::move(first));
  MessageList.Add(std::move(second));
}
// A winner's move; a ship that stays at sea is ready again.
void MoveIn(TButai* b) {
  b->ExecuteMove();
  if (b->Area && b->Area->IsSea()) b->Rec.Status = kStatusIdle;
}
// The last attacker not waiting for another battle, -1 when none. Looked up
// afresh for each move, so the walk holds even if troops leave the list.
int LastReleased(const TButaiList& list) {
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i]->Selected == 0) return i;
  return -1;
}
}  // namespace

void TSLGMode::CombatStep() {
  if (CombatList.empty()) return;
  TCombatInfo& e = *CombatList.front();
  switch (EngagementState) {
    case kStart: StartEngagement(e); break;
    case kDefence: ChooseDefender(e); break;
    case kAnnounce: ShowAnnouncement(); break;
    case kLineUpDefend:
    case kLineUpAttack: LineUp(e); break;
    case kShownBattle:
      if (!e.DefendSlots[0] && e.DefendCamp != PlayerCamp) SelectDeffender2(&e, &e, e.DefendCamp);
      OpenCombatDlg(&e, false);
      LowerRelationsAfterBattle(&e);
      break;
    case kAutoBattle: OpenCombatDlg(&e, true); break;
    case kBattleOver:
      EngagementState = kEndHook;
      Post(WM_SLGSTEP);
      break;
    case kEndHook: RaiseBattleHook(hook::kBattleEnd); break;
    case kSettle: SettleEngagement(e); break;
    default: break;  // 99 after an in-game load: nothing pending
  }
}

void TSLGMode::RaiseBattleHook(int32_t number) {
  GameVars[gv::kHook] = number;
  ModeState = -1;
  // the scene plays over the battle area as it stands; the map is not copied
  if (AdvChild) AdvChild->Resume();
  else ReturnFromHook();
}

void TSLGMode::OpenCombatDlg(TCombatInfo* combat, bool automatic) {
  auto* dlg = new TCombatDlgMode(this);
  dlg->ResultBase = slgres::kBattle;
  dlg->SubCode = 0;
  dlg->Combat = combat;
  dlg->Automatic = automatic ? 1 : 0;
  ShowUnder(dlg);
  ModeState = -1;
}

void TSLGMode::StartEngagement(TCombatInfo& e) {
  TButai* a0 = FirstAttacker(e);
  TArea* t = CombatArea(e);
  if (!t) {
    DebugLog("Err:Engagement without a target");
    SettleEngagement(e);
    return;
  }
  // attackers removed meanwhile still see both hooks: the defender choice then
  // finds nobody to fight
  const TCamp* attacker = a0 ? a0->Camp : e.AttackCamp;
  if (MapSprite) MapSprite->SetVisible(false);
  GameVars[gv::kBattleAttacker] = attacker ? attacker->Index : -1;
  GameVars[gv::kBattleOwner] = t->Owner ? t->Owner->Index : -1;
  GameVars[gv::kBattleArea] = t->Index;
  GameVars[gv::kBattleDomain] = e.AttackDomain;
  if (a0)
    DebugLog(a0->Rec.AreaName.Str() + u8"の"_sj + a0->Rec.CampName.Str() + u8"が"_sj + std::string(t->Name()) +
             u8"に進攻してきました"_sj);
  e.TargetArea = t;
  ShowThinkingArea(t->Index);
  MessageList.Clear();
  EngagementState = kDefence;
  RaiseBattleHook(hook::kBattleStart);
}

void TSLGMode::ChooseDefender(TCombatInfo& e) {
  DebugLog("childMode:4");
  auto noBattle = [&] {
    Release(e);
    EngagementState = kBattleOver;
    Post(WM_SLGSTEP);
  };
  TButai* a0 = FirstAttacker(e);
  TArea* t = CombatArea(e);
  if (!a0 || !t) {
    noBattle();  // the hook's script took the attackers away
    return;
  }
  TCamp* attacker = a0->Camp;
  if (std::all_of(e.SankaButai.begin(), e.SankaButai.end(), [](const TButai* b) { return b->Rec.Strength == 0; })) {
    DebugLog(u8"遭遇戦闘で全滅"_sj);
    noBattle();
    return;
  }
  if (t->IsPactProtected(attacker)) {
    DebugLog(u8"不戦国部隊がいる"_sj);
    for (TButai* b : e.SankaButai) b->Rec.MoveArea = -1;
    noBattle();
    if (attacker && attacker == PlayerCamp) {
      // the player is told before the engagement ends
      MessageList.Add(std::string(t->Name()) + u8"には中立条約国がいます"_sj);
      MessageList.Add(u8"作戦を中止します"_sj);
      PendingConfirm = kCancelled;
      EngagementState = kAnnounce;
    }
    return;
  }

  const std::string n0 = a0->Rec.CampName.Str();
  TCombatInfo* x = FindBattingCombat(&e);
  TCamp* d = nullptr;
  std::string n;
  if (x) {
    d = x->SankaButai[0]->Camp;
    n = NameOf(d);
  } else if (IsAllied(t->Owner, attacker) || (t->Owner && !t->Owner->IsMajor())) {
    // an ally's or a minor camp's area: whoever else stands there defends it
    d = t->Slots[0] ? t->Slots[0]->FindHostileCamp(attacker) : nullptr;
    n = NameOf(d);
  } else {
    d = t->Owner;
    n = e.DefInst ? e.DefInst->Info.OwnerName.Str() : NameOf(d);
  }
  e.Colliding = x;
  if (!d) {
    DebugLog(u8"対象がいない（多分海）"_sj);
    noBattle();
    return;
  }
  if (!x && IsAllied(attacker, d)) {
    noBattle();
    return;
  }
  DebugLog(u8"攻："_sj + n0 + u8"vs 防："_sj + NameOf(d));
  if (t->ControlRatio() == 0) {
    // nothing left standing: the attackers walk in at the settling
    if (t->CapturingCamp == -1 && attacker) t->CapturingCamp = attacker->Index;
    Release(e);
    DebugLog(u8"ci.DefInst.Info.HP=0 移動ONLY"_sj);
    EngagementState = kBattleOver;
    Post(WM_SLGSTEP);
    return;
  }
  const TButaiList* main = t->Slots[0] ? &t->Slots[0]->Butai : nullptr;
  if (e.Computer && PlayerCamp && main && IsAllied(d, PlayerCamp) &&
      std::any_of(main->begin(), main->end(),
                  [](const TButai* b) { return b->Camp == PlayerCamp && b->Rec.Status == kStatusIdle; })) {
    DebugLog(u8"同盟軍の防衛支援：防衛者がPLAYERへ"_sj);
    d = PlayerCamp;
    n = NameOf(d);
  }
  if (e.Computer && PlayerCamp && main && d == PlayerCamp) {
    int p = 0, q = 0;
    TCamp* ally = nullptr;  // the first-listed of them
    for (int i = main->Count() - 1; i >= 0; --i) {
      const TButai* b = (*main)[i];
      if (b->Rec.Status != kStatusIdle || !b->Camp) continue;
      if (b->Camp == PlayerCamp) {
        ++p;
      } else if (IsAllied(b->Camp, d)) {
        ++q;
        ally = b->Camp;
      }
    }
    DebugLog("CNT:" + IntToStr(p) + " cnt2:" + IntToStr(q));
    if (p == 0 && q != 0) {
      DebugLog(u8"同盟軍によるPL防衛：防衛者がCOMへ"_sj);
      d = ally;
      n = NameOf(d);
    }
  }
  // the battle rules ask the record who defends
  e.DefendCamp = d;
  auto aimAtTarget = [&] {
    int k = ChooseTargetSlot(e.AttackCamp, t);
    if (k >= 0 && t->Slots[k]) e.DefInst = t->Slots[k];
  };

  if (PlayerCamp && n0 == PlayerCamp->Name()) {
    DebugLog(u8"プレイヤーが攻撃"_sj);
    SetMessage(n0 + u8"軍が"_sj, std::string(t->Name()) + u8"に進攻します"_sj);
    PendingConfirm = kPlayerAttacks;
    EngagementState = kAnnounce;
    if (x) SelectDeffender2(&e, x, d);
    const auto enemies = std::count_if(ButaiList.begin(), ButaiList.end(), [&](const TButai* b) {
      return IsAllied(b->Camp, d) && b->Rec.Strength != 0 && DefendsArea(*b, *t);
    });
    DebugLog(u8"敵軍数 "_sj + IntToStr(enemies));
    if (enemies == 0 && (t->Owner == attacker || (t->Owner && !t->Owner->IsMajor()))) {
      DebugLog(u8"敵軍がいない"_sj);
      noBattle();
    } else if (enemies == 0 && e.SankaButai.SumAttack(10) == 0) {
      DebugLog(u8"敵がいない、攻撃側の施設攻撃力=0"_sj);
      noBattle();
    } else {
      Post(WM_SLGSTEP);
    }
    return;
  }

  if (PlayerCamp && n == PlayerCamp->Name()) {
    DebugLog(u8"プレイヤーが防衛"_sj);
    e.DefendCamp = PlayerCamp;
    aimAtTarget();
    ArrangeBattleLine(&e, e.SankaButai, 0);
    int count[3] = {};
    auto tally = [&](const TButai* b) {
      if (b->Rec.Strength != 0 && b->Domain() >= 0 && b->Domain() <= 2) ++count[b->Domain()];
    };
    if (x) {
      for (const TButai* b : x->SankaButai) tally(b);
    } else if (main) {
      for (const TButai* b : *main)
        if (GetRelation(b->Camp, attacker) == 0) tally(b);
    }
    e.DefendDomain = count[kDomainAir] ? kDomainAir : count[kDomainSea] ? kDomainSea : kDomainLand;
    SetMessage(a0->Rec.CampName.Str() + u8"軍が"_sj, std::string(t->Name()) + u8"に進攻してきました"_sj);
    if (!IsAllied(t->Owner, d) && count[e.DefendDomain] == 0) {
      noBattle();
      return;
    }
    PendingConfirm = kPlayerDefends;
    EngagementState = kAnnounce;
    Post(WM_SLGSTEP);
    return;
  }

  DebugLog(u8"COM同士の戦闘"_sj);
  EngagementState = kAutoBattle;
  aimAtTarget();
  ArrangeBattleLine(&e, e.SankaButai, 0);
  if (!x) {
    SelectDeffender2(&e, &e, d);
  } else {
    if (PlayerCamp && t->Owner == PlayerCamp) {
      SetMessage(a0->Rec.CampName.Str() + u8"軍と"_sj + x->SankaButai[0]->Rec.CampName.Str() + u8"軍が"_sj,
                 std::string(t->Name()) + u8"で交戦しています"_sj);
      PendingConfirm = kCollision;
      EngagementState = kAnnounce;
    }
    SelectDeffender2(&e, x, d);
    for (const TButai* b : e.AttackSlots)
      if (b) DebugLog(b->Rec.CampName.Str() + ":" + b->Rec.Name.Str());
    for (const TButai* b : e.DefendSlots)
      if (b) DebugLog(b->Rec.CampName.Str() + ":" + b->Rec.Name.Str());
  }
  Post(WM_SLGSTEP);
}

void TSLGMode::ShowAnnouncement() {
  int32_t sub = 0x1400, next = kBattleOver;
  switch (PendingConfirm) {
    case kPlayerDefends:
      sub = 0x1100;
      next = kLineUpDefend;
      break;
    case kPlayerAttacks:
      sub = 0x1200;
      next = kLineUpAttack;
      break;
    case kCollision:
      sub = 0x1300;
      next = kAutoBattle;
      break;
    default: break;  // a cancelled attack: told, then over
  }
  // closing the box posts the next step
  EngagementState = next;
  OpenMessageBox(sub, false);
}

void TSLGMode::LineUp(TCombatInfo& e) {
  // the player puts up his side; the dialog's result goes on to the shown battle
  auto* dlg = new TSelectButaiDlgMode(this);
  dlg->ResultBase = slgres::kLineUp;
  dlg->SubCode = 0;
  dlg->Combat = &e;
  ShowUnder(dlg);
  ModeState = -1;
}

void TSLGMode::SettleEngagement(TCombatInfo& e) {
  if (TCombatInfo* x = e.Colliding) {
    // the other side's attackers fought here too: they move and their engagement is done
    DebugLog(u8"バッティングCIを削除"_sj);
    const TArea* xt = CombatArea(*x);
    while (!x->SankaButai.Empty()) {
      const int i = x->SankaButai.Count() - 1;
      TButai* b = x->SankaButai[i];
      DebugLog(std::string(xt ? xt->Name() : std::string_view()) + " SankaButai[" + IntToStr(i) + "]");
      x->SankaButai.Delete(i);
      MoveIn(b);
    }
    DropCombat(x);
    Release(e);
  }
  DebugLog(u8"攻撃参加部隊を削除"_sj);
  const int before = e.SankaButai.Count();
  for (int i = LastReleased(e.SankaButai); i >= 0; i = LastReleased(e.SankaButai)) {
    TButai* b = e.SankaButai[i];
    e.SankaButai.Delete(i);
    MoveIn(b);
  }
  if (!e.SankaButai.Empty() && e.SankaButai.Count() == before) {
    // a battle that placed none of them would come round again for ever
    DebugLog("Err:No attacker was placed in the battle");
    Release(e);
    while (!e.SankaButai.Empty()) {
      TButai* b = e.SankaButai.Last();
      e.SankaButai.Delete(e.SankaButai.Count() - 1);
      MoveIn(b);
    }
  }
  std::fill(std::begin(e.AttackSlots), std::end(e.AttackSlots), nullptr);
  std::fill(std::begin(e.DefendSlots), std::end(e.DefendSlots), nullptr);
  if (e.SankaButai.Empty()) {
    DebugLog(u8"交戦情報の０番を削除"_sj);
    DropCombat(&e);  // e is gone from here on
  }
  if (!Ending) PlayBGM(3);
  ApplyMapScroll();
  DrawMap();
  if (SelArea) SelectInst(SelArea->Index, 0);
  if (!CombatList.empty()) {
    EngagementState = kStart;
    Post(WM_SLGSTEP);
    return;
  }
  if (MiniMapSprite) MiniMapSprite->SetVisible(false);
  if (MapSprite) MapSprite->SetVisible(true);
  PhaseState = phase::kMove;
  Post(WM_SLGPHASE);
}
