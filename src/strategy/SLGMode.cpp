/*
 * Runs the strategy screen from start-up to the return to the title. ModeState, examined on every
 * timer call, covers starting, building, resting, waiting for a child and leaving; PhaseState
 * holds the turn step that a posted WM_SLGPHASE carries out. Dialogs and scenes are opened with
 * ModeState -1, and DispatchResult decodes the code they leave in Result, then resumes the phase
 * or engagement by posting a message. Mouse and key handlers work on the same selection, scroll
 * and chart state.
 */
#include "strategy/SLGMode.h"

#include "adventure/AdvMode.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "rules/save/SaveFile.h"
#include "strategy/MapScroll.h"
#include "strategy/MsgDlg.h"

int32_t SelMoveRange = 0;
int32_t SelDomainMask = 0;
int32_t SelCount = 0;
int32_t SelAllMovable = 1;

TSLGMode::TSLGMode(TMode* AOwner) : TMode(AOwner) {
  ModeState = 0;
  Name = "SlgMode";
  if (Screen) Screen->AlwaysRedraw = 0;
  MessageList.Clear();
  TurnMessages.Clear();
  Ending = 0;
  if (MainForm) MainForm->ApplyConfig();
}

TSLGMode::~TSLGMode() {
  // the adventure mode goes first, while this mode can still take its result
  if (TAdvMode* adv = AdvChild) {
    // Cleared before the delete, so code that runs during the deletion does not find a
    // half-destroyed child.
    AdvChild = nullptr;
    delete adv;
  }
  if (TagListUp) TagListUp->SetVisible(false);
  if (TagListDown) TagListDown->SetVisible(false);
  FreeObjects();
  // the top-level flow goes back to the title
  if (Root) Root->Result = 10;
  if (ParentMode) ParentMode->Result = 10;
  if (Screen) Screen->Dirty = 1;
  ChartList.Clear();
  MessageList.Clear();
  TurnMessages.Clear();
  LoadedFromSave = 0;
  // at shut-down the root and its hint sprite go first
  if (Form && Form->HintSprite && Root && !Root->Freed()) Form->HintSprite->SetVisible(false);
  if (MainForm) MainForm->ForgetSlgMode(this);
}

void TSLGMode::PlayBGM(int number) {
  if (MainForm) MainForm->PlayBGM(number);
}

void TSLGMode::PlaySE(int number) {
  if (MainForm) MainForm->PlaySE(number);
}

// Takes one ModeState step per call. A new game goes 0, 2, 199, 99; a loaded one goes from 2
// straight to 99. In -1 the child's result is looked at on each call.
void TSLGMode::DoTimer(TObject* Sender, int LagCount) {
  SetDebugLabel("Label1", "slgPhase:" + IntToStr(PhaseState));
  SetDebugLabel("Label19", IntToStr(EngagementState));
  TMode::DoTimer(Sender, LagCount);
  // Several redraw requests between two calls end in a single DrawChart, and none when the chart
  // is hidden.
  if (ChartRedraw) {
    ChartRedraw = 0;
    if (ChartShown()) DrawChart();
  }
  switch (ModeState) {
    case 0:
      StartUp();
      break;
    case 2:
      BuildScreen();
      break;
    case 199:
      // At rest before the message is posted, so the first phase finds the mode idle and can set
      // -1 itself.
      ModeState = 99;
      PhaseState = phase::kTurnStart;
      ApplyMapScroll();
      DrawMap();
      if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
      break;
    case 1:
      PlayBGM(0);
      Free();
      break;
    case -1:
      DispatchResult();
      break;
    default:
      break;  // 99 idle, 999 halted after the ending
  }
}

// Prepares the rules data and the adventure mode, then leaves the screen to BuildScreen. For a
// saved game the adventure mode is suspended, so no opening plays, and the player's camp is set
// only once the file is read.
void TSLGMode::StartUp() {
  ResetGameVars();
  if (!StartGame()) {
    // data the game cannot run on: back to the title
    DebugLog("Err:StartGame refused the data");
    ModeState = 1;
    return;
  }
  AdvChild = new TAdvMode(this);
  if (LoadedFromSave) {
    GameVars[gv::kHook] = hook::kTurnStart;
    AdvChild->Suspend();
  } else {
    GameVars[gv::kHook] = hook::kOpening;
    int32_t choice = MainForm ? MainForm->PlayerChoice : 1;
    // sides 1 to 3 are camps 3 to 5
    TCamp* camp = choice >= 1 && choice <= 3 ? Camps[static_cast<std::size_t>(2 + choice)].get() : nullptr;
    if (!camp) {
      DebugLog("Err:No camp for side " + IntToStr(choice));
      ModeState = 1;
      return;
    }
    PlayerCamp = camp;
    GameVars[gv::kPlayerCamp] = camp->Index;
  }
  // continued here when the adventure mode hands back after the opening
  ModeState = 2;
}

void TSLGMode::BuildScreen() {
  // Comes before the saved game is restored, because restoring changes the pictures of the phase
  // button and the troop panel.
  BuildMapScreen();
  if (MenuButton && !MenuButton->OnClick) MenuButton->OnClick = [this](TObject*) { MenuBtnClick(); };
  if (LoadedFromSave) {
    if (!RestoreSavedGame()) {
      // nothing to play: back to the title
      ModeState = 1;
      return;
    }
    DrawStatusBar();
    ModeState = 99;
  } else {
    ModeState = 199;
  }
  // Set after the restore, which assigns PlayerCamp from the saved variables and would undo it.
  if (AutoPlay) PlayerCamp = Camps[0].get();
  DrawMap();
  CentreOnCapital(false);
}

// A capital labelled at 400, 300 gives a scroll of -120, -96. One near the corner, at 100, 50,
// gives 180, 154, which clamping brings back to 0, 0.
void TSLGMode::CentreOnCapital(bool clamp) {
  const TArea* capital = PlayerCapital();
  if (!capital) return;
  AreaCentreScroll(*capital->Row, MapScrollX, MapScrollY);
  if (clamp) ClampMapScroll();
  ApplyMapScroll();
}

// The lower limit depends on the chart: a map 1000 high can scroll to -437 without it and to -629
// with it, so its last rows can be moved above the panel.
void TSLGMode::ClampMapScroll() {
  const TABitmap* map = MapSprite ? MapSprite->Image : nullptr;
  ::ClampMapScroll(MapScrollX, MapScrollY, map ? map->Width() : 0, map ? map->Height() : 0, ChartShown());
}

bool TSLGMode::RestoreSavedGame() {
  // the file is checked before anything of the running game changes
  if (!LoadSaveFile(LoadFileName, this)) {
    LoadedFromSave = 0;
    return false;
  }
  // Pointers are set from the loaded variables, so this must follow the load; the objects are
  // linked again after it for the same reason.
  PlayerCamp = Camps[static_cast<std::size_t>(GameVars[gv::kPlayerCamp])].get();
  // The save stores the hook, and play resumes in the state numbered one above it: hook 10
  // continues in phase 11.
  PhaseState = GameVars[gv::kHook] + 1;
  SetPhasePictures(PhaseState);
  RelinkObjects();
  LinkButai();
  ApplyMapScroll();
  return true;
}

// Splits the child's code into kind, sub-code and low tag: 0x21100 is a message box with sub-code
// 0x1100. Result is not cleared here, so while a branch leaves ModeState at -1 the same code is
// decoded again on the next timer call.
void TSLGMode::DispatchResult() {
  const int32_t r = Result, k = r & slgres::kKindMask, sub = r & slgres::kSubMask;
  auto post = [](uint32_t msg) {
    if (MainForm) MainForm->PostMessage(msg);
  };
  auto reselect = [this] {
    if (SelArea) SelectInst(SelArea->Index, 0);
  };
  switch (k) {
    case 0:
      if ((r & 0xFF) == slgres::kLoadChosen) {
        if (!RestoreSavedGame()) {
          // the game goes on as it was
          ModeState = 99;
          PlayBGM(2);
          return;
        }
        EngagementState = 99;
        // The old selection belongs to the game just replaced and must not be used for the new
        // one.
        SelArea = nullptr;
        DrawMap();
        if (PlayerCamp && PlayerCamp->Row->Capital != kNoneName)
          if (TArea* capital = AreaByName(PlayerCamp->Row->Capital.View())) SelectInst(capital->Index, 0);
        DrawStatusBar();
        ModeState = 99;
      } else if ((r & 0xFF) == slgres::kScreenClosed) {
        // decoded again every frame until a new child replaces it; the music stays
        PlayBGM(2);
      }
      break;
    case slgres::kReport:
      ModeState = 99;
      if (sub != slgres::kSubReport) break;
      // Turn messages are paged through before the phase moves on; kSubTurnMessages then takes the
      // same steps as the else branch. OpenMessageBox sets ModeState back to -1, so the 99 has to
      // come before it.
      if (TurnMessages.Count() > 0) {
        MessageList.Strings = TurnMessages.Strings;
        OpenMessageBox(slgres::kSubTurnMessages, true);
      } else {
        DrawStatusBar();
        NextState();
        post(WM_SLGPHASE);
      }
      break;
    case slgres::kMessage:
      switch (sub) {
        case slgres::kSubTurnMessages:
          ModeState = 99;
          DrawStatusBar();
          NextState();
          post(WM_SLGPHASE);
          break;
        case 0x1100:
        case 0x1200:
        case 0x1300:
        case 0x1400:
          post(WM_SLGSTEP);
          break;
        case slgres::kSubSurrender:
          PhaseState = phase::kTurnEnd;
          post(WM_SLGPHASE);
          break;
        case slgres::kSubGameEnd:
          ModeState = 1;
          break;
        default:
          break;
      }
      break;
    case slgres::kBattle:
      ModeState = 99;
      // Tells the engagement where to resume, so it is set before the step is posted. The line-up
      // does the same with 14.
      EngagementState = 22;
      post(WM_SLGSTEP);
      break;
    case slgres::kBuild:
      ModeState = 99;
      reselect();
      if (SelArea) DisplayInstDetail(SelArea->Index, SelInst ? SelInst->SlotIndex : 0);
      DrawStatusBar();
      break;
    case slgres::kProduct:
    case slgres::kDevelop:
      ModeState = 99;
      reselect();
      DrawStatusBar();
      break;
    case slgres::kRefit:
      ModeState = 99;
      if (SelInst)
        for (TButai* b : SelInst->Butai) b->Selected = 0;
      if (SelArea && SelArea->Slots[0] && SelButai) {
        // IndexOf gives the troop's row in the area's first installation; a negative row means it
        // is not there, and no detail is drawn.
        const int row = SelArea->Slots[0]->Butai.IndexOf(SelButai);
        if (row >= 0) DisplayButaiDetail(row);
      }
      reselect();
      DrawStatusBar();
      break;
    case slgres::kLineUp:
      ModeState = 99;
      EngagementState = 14;
      post(WM_SLGSTEP);
      break;
    case slgres::kAdventure:
      ReturnFromHook();
      break;
    case slgres::kMenu:
      // Restored first, because the chosen entry may set a state of its own, as entry 5 does to
      // leave the game.
      ModeState = SavedModeState;
      switch (r & 0xFF) {
        case 1:
          OpenSave();
          break;
        case 2:
          OpenLoad();
          break;
        case 3:
          OpenConfig();
          break;
        case 5:
          ModeState = 1;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Continues according to the hook that was raised. Battle hooks go back to kFaction and resume the
// engagement at a fixed step, the hold hooks return to their phase without advancing, and the
// others move to the next phase. After an ending, 999 leaves the timer nothing to do.
void TSLGMode::ReturnFromHook() {
  ModeState = 99;
  if (!Ending) PlayBGM(PhaseState == phase::kFaction ? 3 : 2);
  DebugLog("Return From ADV");
  if (Ending) {
    ModeState = 999;
    return;
  }
  auto post = [](uint32_t msg) {
    if (MainForm) MainForm->PostMessage(msg);
  };
  switch (GameVars[gv::kHook]) {
    case hook::kFactionEnd:
      SurrenderCheck();
      break;
    case hook::kHoldPrepare:
      GameVars[gv::kHook] = hook::kPrepare;
      EventHook10();
      break;
    case hook::kHoldCommand:
      GameVars[gv::kHook] = hook::kCommand;
      break;
    case hook::kBattleEnd:
      GameVars[gv::kHook] = hook::kFaction;
      EngagementState = 33;
      post(WM_SLGSTEP);
      break;
    case hook::kBattleStart:
      GameVars[gv::kHook] = hook::kFaction;
      EngagementState = 4;
      post(WM_SLGSTEP);
      break;
    default:
      // The mode stays at rest in the same phase, and no message is posted.
      if (GameVars[gv::kHoldPhase] != 0) break;  // the scenario holds the phase
      NextState();
      DrawStatusBar();
      if (SelArea) SelectInst(SelArea->Index, SelInst ? SelInst->SlotIndex : 0);
      post(WM_SLGPHASE);
      break;
  }
}

// A major camp surrenders when another camp owns its capital. The kSurrendered flag makes this
// happen once per camp, and camps falling in the same turn share one message box. With or without
// a surrender the turn goes on to kTurnEnd.
void TSLGMode::SurrenderCheck() {
  MessageList.Clear();
  for (int c = kFirstMajorCamp; c < CampCount; ++c) {
    TCamp* camp = Camps[static_cast<std::size_t>(c)].get();
    if (!camp || camp->Row->Capital == kNoneName) continue;
    TArea* capital = AreaByName(camp->Row->Capital.View());
    if (!capital || capital->Owner == camp || GameVars[gv::kSurrendered + c - kFirstMajorCamp] != 0) continue;
    MessageList.Add(std::string(camp->Name()) + u8"は降伏しました。"_sj);
    GameVars[gv::kSurrendered + c - kFirstMajorCamp] = 1;
    GameVars[gv::kSurrenderTurn + c - kFirstMajorCamp] = GameVars[gv::kTurn];
    if (TInst* main = capital->Slots[0]) {
      // With capacity and domain bits at 0 the production dialog finds no slot and no arms there.
      main->Info.Capacity = 0;
      main->Info.DomainBits = 0;
      main->Info.Flags = 0;
    }
  }
  if (MessageList.Count() > 0) {
    OpenMessageBox(slgres::kSubSurrender, true);
  } else {
    PhaseState = phase::kTurnEnd;
    if (MainForm) MainForm->PostMessage(WM_SLGPHASE);
  }
}

int32_t TSLGMode::ChartRows() const { return ChartType == 0 ? ArmsCount : ChartList.Count(); }

void TSLGMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  SetDebugLabel("Label2", IntToStr(X) + " " + IntToStr(Y));
  if (MapDragging) {
    // Moves by the distance since the last event, so DragX and DragY must follow the mouse each
    // time.
    MapScrollX += X - DragX;
    MapScrollY += Y - DragY;
    DragX = X;
    DragY = Y;
    ClampMapScroll();
    ApplyMapScroll();
    if (Screen) Screen->Dirty = 1;
  }
  // a chart of eight rows or fewer does not scroll
  if (ChartSliderDragging && ChartSlider && ChartScrolls()) {
    const int32_t rows = ChartRows();
    int32_t y = ChartSlider->Y + Y - SliderGrabY;
    SliderGrabY = Y;
    if (y < ChartSliderTop) y = ChartSliderTop;
    if (y > ChartSliderBottom) y = ChartSliderBottom;
    ChartSlider->SetY(y);
    // Avoids dividing by zero on a track without length. With the track from 100 to 200, the knob
    // at 150 and 28 rows, the first row is 0.5 * 20 = 10.
    if (ChartSliderBottom > ChartSliderTop)
      ChartFirstRow = static_cast<int32_t>(
          Round(static_cast<double>(y - ChartSliderTop) / (ChartSliderBottom - ChartSliderTop) * (rows - 8)));
    if (Screen) Screen->Dirty = 1;
  }
  TMode::MouseMove(Sender, Shift, X, Y);
}

void TSLGMode::MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (ChartSliderDragging) {
    if (ChartScrolls()) PlaceChartKnob();
    if (Screen) Screen->Dirty = 1;
    // Dragging only changes ChartFirstRow; the chart itself is drawn for the new rows on release.
    DrawChart();
  }
  ChartSliderDragging = 0;
  MapDragging = 0;
  TMode::MouseUp(Sender, Button, Shift, X, Y);
}

void TSLGMode::MouseWheelUp(TObject*, TShiftState, TPoint, bool&) {
  if (ChartShown())
    ChartScrollUp();
  else
    InstListScrollUp();
}

void TSLGMode::MouseWheelDown(TObject*, TShiftState, TPoint, bool&) {
  if (ChartShown())
    ChartScrollDown();
  else
    InstListScrollDown();
}

// Most keys follow the Enabled flag of their button, so a phase that disables the buttons disables
// the keys too. C has no button here and depends on AtRest.
void TSLGMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  auto enabled = [](const TButtonSprite* b) { return b && b->Enabled; };
  switch (Key) {
    case 'A':
      if (enabled(SelectAllButton)) SelectAllToggle();
      break;
    case 'C':
      if (AtRest()) OpenConfig();
      break;
    case 'E':
      if (enabled(PhaseButton)) EndPhaseClick();
      break;
    case 'R':
      if (enabled(SupplyButton)) SupplySelected();
      break;
    case 'X':
      if (enabled(ButaiChartButton)) ChartShown() ? CloseChart() : ShowButaiChart();
      break;
    case 'Z':
      if (enabled(ArmsChartButton)) ChartShown() ? CloseChart() : ShowArmsChart();
      break;
    default:
      break;
  }
}

void TSLGMode::KeyUp(TObject*, uint16_t&, TShiftState) {}

void TSLGMode::SpriteClick(TModeSprite* Sprite) { TMode::SpriteClick(Sprite); }

// Drops the troop marks, move range and overlay before selecting the installation again, so the
// panel is built from the cleared state. With no installation selected the click ends here and
// does not reach the base class.
void TSLGMode::SpriteRightClick(TModeSprite* Sprite) {
  if (!SelInst) return;
  const bool used = SelInst->TypeName() != kNoInstType;
  if (used)
    for (TButai* b : SelInst->Butai) b->Selected = 0;
  SelMoveRange = 0;
  SelDomainMask = 0;
  if (OverlaySprite) OverlaySprite->SetVisible(false);
  if (used && SelArea) SelectInst(SelArea->Index, SelInst->SlotIndex);
  TMode::SpriteRightClick(Sprite);
}

void TSLGMode::OpenInfoReport(int resultBase, int subCode) {
  auto* dlg = new TInfoDlgMode(this);
  dlg->ResultBase = resultBase;
  dlg->SubCode = subCode;
  ShowUnder(dlg);
  ModeState = -1;
}

// The result fields are filled in before the dialog is shown, since its answer is built from them.
// In page mode each line of MessageList is a page of its own.
void TSLGMode::OpenMessageBox(int32_t subCode, bool pageMode) {
  auto* dlg = new TConfirmDlgMode(this);
  dlg->ResultBase = slgres::kMessage;
  dlg->SubCode = subCode;
  dlg->PageMode = pageMode ? 1 : 0;
  ShowUnder(dlg);
  ModeState = -1;
}
