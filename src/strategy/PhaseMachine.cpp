// The turn's phases: one step per posted message 1034.
#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/tables/DataRanges.h"
#include "strategy/SLGMode.h"

// Only moves the state on; nothing runs until WM_SLGPHASE is posted, so callers post it
// afterwards.
void TSLGMode::NextState() { PhaseState = NextPhaseState(PhaseState); }

namespace {
void LogPhase(std::string_view name) {
  DebugLog("Turn ***" + IntToStr(GameVars[gv::kTurn]) + "*** " + std::string(name));
}
}  // namespace

void TSLGMode::SetBarButtons(bool enabled) {
  for (TButtonSprite* b : {PhaseButton, MenuButton, ArmsChartButton, ButaiChartButton})
    if (b) b->SetEnabled(enabled);
}

// Loads the new cells into the list places the button and the panel already use, so ImageIndex
// stays valid, then fetches the bitmap pointers again. The preparation pictures belong to kPrepare
// alone; any other state gets the command pictures.
void TSLGMode::SetPhasePictures(int32_t phaseState) {
  const bool prepare = phaseState == phase::kPrepare;
  if (PhaseButton) {
    // one column of four cells, as the map build cuts it
    Images.LoadCellsInto(PhaseButton->ImageIndex, prepare ? "Btn_Phase_pp.jpg" : "Btn_Phase_cm.jpg", 1, 4);
    PhaseButton->NormalImage = Images.GetImage(PhaseButton->ImageIndex);
    PhaseButton->HoverImage = Images.GetImage(PhaseButton->ImageIndex + 1);
    PhaseButton->PressedImage = Images.GetImage(PhaseButton->ImageIndex + 2);
    PhaseButton->DisabledImage = Images.GetImage(PhaseButton->ImageIndex + 3);
    PhaseButton->SetEnabled(PhaseButton->Enabled);
  }
  if (ButaiPanel) {
    Images.LoadCellsInto(ButaiPanel->ImageIndex, prepare ? "Pnl_Bti_pp.jpg" : "Pnl_Bti_cm.jpg", 1, 1);
    ButaiPanel->SetImage(Images.GetImage(ButaiPanel->ImageIndex));
  }
  if (Screen) Screen->Dirty = 1;
}

// Hands control to the adventure mode for the hook already stored in GameVars, so the hook must be
// set before the call. ModeState -1 makes DoTimer poll DispatchResult until the scene's result
// arrives, and that leads to ReturnFromHook.
void TSLGMode::RaiseHook(bool copyMap) {
  ModeState = -1;
  if (!AdvChild) {
    // the script has left the game (EXITADV, ENDING): the game goes on without scenes
    ReturnFromHook();
    return;
  }
  if (Screen) {
    Screen->DrawOver(*this);
    // the scene shows the map underneath
    if (copyMap) AdvChild->CopyToBottomLayer(Screen->Buffer);
  }
  AdvChild->Resume();
}

// Runs one step for the present PhaseState. The entry states and kTurnStart only set a hook and
// PhaseEntry; the scene is raised at the end, and ReturnFromHook moves the state on and posts the
// next message.
void TSLGMode::RunPhase() {
  // Never negative: 5 camps give 3, and 1 camp gives 0.
  GameVars[gv::kCampCountLess2] = CampCount - 2 > 0 ? CampCount - 2 : 0;
  auto post = [] {
    if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
  };
  auto showPanelAgain = [this] {
    if (SelArea && SelInst && SelInst->TypeName() != kNoInstType) SelectInst(SelArea->Index, SelInst->SlotIndex);
  };
  switch (PhaseState) {
    case phase::kPrepareEntry:
      GameVars[gv::kHook] = hook::kPrepare;
      PhaseEntry = 1;
      break;
    case phase::kCommandEntry:
      GameVars[gv::kHook] = hook::kCommand;
      PhaseEntry = 1;
      break;
    case phase::kFactionEntry:
      GameVars[gv::kHook] = hook::kFaction;
      PhaseEntry = 1;
      break;
    case phase::kTurnStart:
      if (!Ending) PlayBGM(2);
      GameVars[gv::kHook] = hook::kTurnStart;
      GameVars[gv::kTurn] = AddWithin(GameVars[gv::kTurn], 1, kAny);  // a script's last turn stays last
      PhaseEntry = 1;
      // Last turn's orders are dropped before the hook is raised: no move target, no selection,
      // and status 4 falls back to 0.
      for (TButai* b : ButaiList) {
        b->Rec.MoveArea = -1;
        b->Selected = 0;
        if (b->Rec.Status == 4) b->Rec.Status = 0;
      }
      for (int c = kFirstMajorCamp; c < CampCount; ++c)
        GameVars[gv::kAllianceMask + c - kFirstMajorCamp] = CampData[c].Doumei;
      LogPhase("Info Phase");
      break;
    case phase::kPrepare:
      SetPhasePictures(phase::kPrepare);
      SetBarButtons(true);
      LogPhase("Prepare Phase");
      showPanelAgain();
      break;
    case phase::kCommand:
      SetBarButtons(true);
      SetPhasePictures(phase::kCommand);
      // a troop that moves later still shows where it stood when the phase began
      for (TButai* b : ButaiList)
        if (b->Area) b->Rec.CommandArea.Assign(b->Area->Name());
      LogPhase("Command Phase");
      showPanelAgain();
      break;
    case phase::kFaction:
      // Stays off until the prepare or command phase switches it on again. KeyDown tests the same
      // Enabled flags, so the E, X and Z keys are locked as well.
      SetBarButtons(false);
      for (TButtonSprite* b : {TagListUp, TagListDown})
        if (b) b->SetEnabled(false);
      ApplyMapScroll();
      DrawMap();
      LogPhase("Faction Phase");
      FactionPhase();
      break;
    case phase::kMove:
      LogPhase("Move Phase");
      MovePhase();
      // Checked after losses and moves are settled. ReturnFromHook answers kFactionEnd with
      // SurrenderCheck instead of NextState, and that leads to kTurnEnd.
      CheckGameEnd();
      GameVars[gv::kHook] = hook::kFactionEnd;
      PhaseEntry = 1;
      LogPhase("FactionEnd Phase");
      break;
    case phase::kTurnEnd:
      ApplyMapScroll();
      DrawMap();
      // A code other than 0 stops the cycle: nothing is posted, and closing the box with
      // kSubGameEnd sets ModeState 1, which frees this mode.
      if (int32_t code = GameVars[gv::kEndCode]; code != 0) {
        MessageList.Clear();
        if (code == 1) MessageList.Add(u8"全域を勢力下に収めました。"_sj);
        else if (code == 2) MessageList.Add(u8"ターンオーバーです。"_sj);
        else if (code == 3) MessageList.Add(u8"全てのエリアを失いました。"_sj);
        OpenMessageBox(slgres::kSubGameEnd, false);
      } else {
        GameVars[gv::kHook] = hook::kTurnEnd;
        PhaseState = phase::kTurnStart;
        post();
      }
      break;
    case phase::kInfo:
      DrawMap();
      // Nothing is posted here; the kReport result in DispatchResult moves the phase on once the
      // report is closed.
      InfoPhase();
      break;
    case phase::kComProduction:
      // No dialog or scene follows the two computer steps, so they advance and post by themselves.
      ComProduction();
      NextState();
      post();
      break;
    case phase::kComThink:
      ComThink();
      NextState();
      post();
      break;
    default: break;
  }
  if (PhaseEntry) {
    // Without an adventure mode this runs ReturnFromHook at once, so PhaseState may already be the
    // next one when the call returns.
    RaiseHook(true);
    PhaseEntry = 0;
  }
}

// The mode's side of the faction and move phases: music, redraw and the next step.
void TSLGMode::FactionPhase() {
  // With no engagement the combat steps and their music are skipped and the move phase is posted
  // directly. Otherwise CombatStep takes over and this method posts nothing.
  const bool any = PrepareEngagements();
  EngagementState = 0;
  if (any) {
    PlayBGM(3);
    CombatStep();  // the first engagement starts at once
  } else {
    PhaseState = phase::kMove;
    if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
  }
}

void TSLGMode::MovePhase() {
  SettleLosses();
  DrawMap();
  SettleMoves();
}
