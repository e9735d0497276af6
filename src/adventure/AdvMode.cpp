#include "adventure/AdvMode.h"

#include <utility>

#include "adventure/AdvSceneParts.h"
#include "adventure/StrategyLink.h"
#include "framework/ButtonSprite.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

TAdvMode::TAdvMode(TMode* AOwner) : TMode(AOwner) {
  State = 0;
  Name = "AdvMode";
  Engine = std::make_unique<TVuskYcript>();
  Engine->OnEnd = [this](TYcript*) { ScriptEnd(); };
  Engine->Lines = &ScriptLines;
  LoadMainScript();
  // a loader picture, so that a background reload reaches it while the sprite shows it
  WorkBitmap = std::make_unique<TStgBitmap>();
  RuleBitmap = std::make_unique<TBitmap>();
  RuleBitmap->SetPixelFormat(TPixelFormat::pf8bit);
  // the bottom layer exists from the start: a loaded game's first hook copies
  // the map into it before the screen is built
  auto bottom = std::make_unique<TStgBitmap>();
  bottomPicture_ = bottom.get();
  Images.Append(std::move(bottom));
  if (AOwner && AOwner->Name == "SlgMode") SlgParent = dynamic_cast<TStrategyLink*>(AOwner);
  if (ScriptFile == "mainscr.txt")
    Engine->PlayMode = 0;
  else if (ScriptFile == "opening.txt")
    Engine->PlayMode = 3;
  else
    Engine->PlayMode = 1;
  if (Screen) Screen->AlwaysRedraw = 0;
  MsgCursor.KeepFrame = 0;
  Engine->OnAdd = [this](std::string_view FileName) { return AddScriptFile(FileName); };
  AppendSavedScripts();
  LoadSerifLines();
  ClearBacklog();
  OnActivate = [this](TMode*) { Reactivated(); };
  RegisterCommands();
  Engine->PrepareHighSearch();
  CopySavedIfData();
  if (Engine->PlayMode == 1) {
    TYcriptLine jump = {};
    TYcript::SplitLine("GOTO " + std::string(StartLabel.View()), jump);
    // the position left by what ran before means nothing in this script: a
    // replay plays from its label or not at all
    GameState.ScriptPC = ScriptLines.Count();
    Engine->ExecuteLine(jump);
    if (GameState.ScriptPC >= ScriptLines.Count()) ScriptLines.Clear();
  }
  UiFontName = u8"ＭＳ ゴシック"_sj;
}

// The strategy mode's pointer is cleared before the parent is told, so it no longer points here
// when the message arrives. After Leave the first call finds SlgParent already null and does
// nothing.
TAdvMode::~TAdvMode() {
  ForgetStrategyParent();
  if (ParentMode) ParentMode->ModeMessage({this, ParentMode, kAdvBackResult});
  WorkBitmap.reset();
  BacklogItems.clear();
  BacklogLines.Clear();
  ScriptLines.Clear();
  SerifLines.Clear();
  Engine.reset();
  RuleBitmap.reset();
  // a shake or flash cut short by the mode's end must not outlive it
  EndScreenEffects();
}

void TAdvMode::ForgetStrategyParent() {
  if (SlgParent) SlgParent->ForgetScene(*this);
  SlgParent = nullptr;
}

void TAdvMode::LoadMainScript() {
  TStgStringList file;
  file.LoadFromStg(ScriptFile.View());
  Engine->ClearLines();
  Engine->AppendLines(ScriptFile.View(), file.Strings);
}

void TAdvMode::AppendSavedScripts() {
  if (!LoadedFromSave) return;
  for (const TFixedString<16>& name : GameState.AddedScripts) {
    if (name.Empty()) continue;
    TStgStringList added;
    added.LoadFromStg(name.View());
    DebugLog(std::string(name.View()) + " is Loaded !");
    Engine->AppendLines(name.View(), added.Strings);
  }
}

void TAdvMode::LoadSerifLines() {
  LoadSerifFile(LoadedFromSave && !GameState.SerifFile.Empty() ? GameState.SerifFile.View() : SerifFile.View());
}

void TAdvMode::CopySavedIfData() {
  if (!LoadedFromSave) return;
  Engine->TakeIfData(IfLinks, IfResults);
}

void TAdvMode::ApplySavedScriptState() {
  // the mode was made before the saved game was read: its included scripts,
  // serif file and IF data are taken now, and the abandoned game's pages go
  ClearBacklog();
  LoadMainScript();
  AppendSavedScripts();
  Engine->PrepareHighSearch();
  CopySavedIfData();
  LoadSerifLines();
  savedPageTaken_ = false;
  DebugLog("ADV takes the saved script position " + IntToStr(GameState.ScriptPC));
}

// Returns null for an unknown number, and for a known one before InitScreen has run. Standing
// slots count from 1: number 2 gives StandingSprites[1].
TModeSprite* TAdvMode::SpriteByNumber(int Number) const {
  switch (Number) {
    case 99:
      return BottomSprite;
    case 0:
      return BackgroundSprite;
    case 1:
    case 2:
    case 3:
      return StandingSprites[Number - 1];
    case 19:
      return FrameSprite;
    case 20:
      return SkipButton;
    case 21:
      return BacklogButton;
    case 22:
      return HideButton;
    case 23:
      return OptionsButton;
    default:
      return nullptr;
  }
}

void TAdvMode::CopyToBottomLayer(const TABitmap& Picture) {
  // the hook copies the screen and the resume copies it again: once is enough
  const bool screen = Screen && &Picture == &Screen->Buffer;
  if (!screen || bottomFrom_ != Screen->BufferVersion()) bottomPicture_->Assign(Picture);
  bottomFrom_ = screen ? Screen->BufferVersion() : 0;
  // a screen copy is opaque whatever its transparency bytes hold
  bottomPicture_->HasAlpha = 0;
  if (BottomSprite) BottomSprite->SetImage(bottomPicture_);
  MarkChanged();
}

// The picture file holds four images in a row: normal, hover, pressed, disabled. DX and DY count
// from the frame, which must exist already: with the frame at (0, 472), an offset of (728, 7) puts
// the button at (728, 479).
TButtonSprite* TAdvMode::AddFrameButton(std::string_view Picture, int DX, int DY) {
  int first = LoadImage(Picture, 4, 1);
  auto* b = new TButtonSprite;
  AddSprite(b, first, FrameSprite->X + DX, FrameSprite->Y + DY, 8, 255, false, false);
  b->HoverImage = Images.GetImage(first + 1);
  b->PressedImage = Images.GetImage(first + 2);
  b->DisabledImage = Images.GetImage(first + 3);
  b->HoverEffect = 1;
  return b;
}

void TAdvMode::InitScreen() {
  ResetAdvState();
  bottomPicture_->LoadFromStg("pic00999.jpg");
  bottomFrom_ = 0;
  if (Screen) CopyToBottomLayer(Screen->Buffer);
  BottomSprite = AddSpriteBmp(new TModeSprite, bottomPicture_, 0, 0, -1, 255, false, true);
  BottomSprite->Tag = 99;
  BackgroundSprite = AddSprite(new TModeSprite, Images.AddImage("pic00999.jpg"), 0, 0, 0, 255, true, false);
  backgroundSecond_ = Images.GetImage(Images.AddImage("pic00999.jpg"));
  BackgroundSprite->CrossFadeBitmap = backgroundSecond_;
  for (TModeSprite* s : {BottomSprite, BackgroundSprite}) {
    s->OnClick = [this](TObject*) { ScreenClick(); };
    s->OnRightClick = [this](TObject*) { ScreenRightClick(); };
  }
  static constexpr int kStandingX[3] = {0, -200, 200};
  for (int k = 0; k < 3; ++k) {
    TModeSprite* s =
        AddSprite(new TModeSprite, Images.AddImage("Std00000.jpg"), kStandingX[k], 0, k + 1, 255, true, true);
    s->HitTest = 0;
    s->Tag = k + 1;
    StandingSprites[k] = s;
  }
  FrameSprite = AddSprite(new TModeSprite, Images.AddImage("MWFrm.jpg"), 0, 472, 7, 255, false, false);
  FrameSprite->HitTest = 0;
  FrameSprite->Tag = 19;
  HideButton = AddFrameButton("msg_Btn_x.jpg", 728, 7);
  HideButton->OnClick = [this](TObject*) { HideClick(); };
  SkipButton = AddFrameButton("msg_Btn_f.jpg", 713, 42);
  SkipButton->OnClick = [this](TObject*) { SkipClick(); };
  BacklogButton = AddFrameButton("msg_Btn_b.jpg", 679, 7);
  BacklogButton->OnClick = [this](TObject*) { BacklogBack(); };
  OptionsButton = AddFrameButton("msg_Btn_c.jpg", 679, 57);
  OptionsButton->OnClick = [this](TObject*) { ConfigClick(); };
  HideButton->Tag = 22;
  SkipButton->Tag = 20;
  BacklogButton->Tag = 21;
  OptionsButton->Tag = 23;
  if (Engine->PlayMode != 0) {
    // a replay has no backlog of its own and no options
    BacklogButton->SetEnabled(false);
    OptionsButton->SetEnabled(false);
  }
  State = 1;
}

// A loaded game and a replay keep the lines and position prepared earlier; loading here would lose
// the saved line or the label's.
void TAdvMode::StartScript() {
  if (!LoadedFromSave && Engine->PlayMode != 1) {
    Engine->LoadScript(ScriptFile.View());
    ClearAddedScripts();
  }
  State = 2;
  if (ScriptLines.Count() == 0) {
    // a missing or empty script could never hand back: the game would stall
    DebugLog("Err:Script " + std::string(ScriptFile.View()) + " has no lines; the scene ends at once");
    State = Engine->PlayMode == 0 ? 10 : 99;
  }
}

// State 1 sends the main script and the opening back through StartScript on the next tick.
void TAdvMode::ScriptEnd() {
  GameState.ScriptPC = 0;
  // a replay is not loaded again: past its last line the event is over, or
  // the gallery would wait on it for ever
  State = Engine->PlayMode == 1 ? 99 : 1;
}

// Called when the screen is built and again on each resume, so the exemption for loaded games and
// replays has to sit here.
void TAdvMode::ResetAdvState() {
  if (LoadedFromSave || Engine->PlayMode == 1) return;
  ResetSceneRecords();
}

bool TAdvMode::AddScriptFile(std::string_view FileName) { return ClaimAddedScriptSlot(FileName); }

// Saved data is taken in whatever State the mode is, but the screen is refreshed only after a
// stay. The new screen copy becomes the bottom layer, and the old background is hidden so as not
// to cover it.
void TAdvMode::Reactivated() {
  if (LoadedFromSave) ApplySavedScriptState();
  if (State != 11) return;
  if (BackgroundSprite) BackgroundSprite->SetVisible(false);
  if (Screen) CopyToBottomLayer(Screen->Buffer);
  for (TButtonSprite* b : {HideButton, SkipButton, BacklogButton, OptionsButton}) {
    if (!b) continue;
    b->HoverShown = 0;
    b->Down = 0;
    // Drops a hover or pressed picture left from before the stay; a disabled button gets its
    // disabled picture if it has one.
    b->SetImage(b->Enabled || !b->DisabledImage ? b->NormalImage : b->DisabledImage);
  }
  for (TModeSprite* s : WindowSprites())
    if (s) s->Opacity = 255;
  CtrlSkip = 0;
  DebugLog("gmADVRestart");
}

std::array<TModeSprite*, 5> TAdvMode::WindowSprites() const {
  return {FrameSprite, HideButton, SkipButton, BacklogButton, OptionsButton};
}

void TAdvMode::ShowMessageWindow(bool Show) {
  MarkChanged();
  for (TModeSprite* s : WindowSprites())
    if (s) s->SetVisible(Show);
}

// Reloads only what differs from ShownScene. After BacklogBack resets that record its fields hold
// 30000, so background 5 is loaded; if the next entry also has 5, the picture is left alone.
void TAdvMode::RestoreScene(const TAdvScene& Scene) {
  if (BackgroundSprite && Scene.Background != ShownScene.Background)
    ReloadSprite(BackgroundSprite, BackgroundPicture(Scene.Background), 0, 0, 0, 255, false, true);
  for (int k = 0; k < 3; ++k) {
    TModeSprite* s = StandingSprites[k];
    if (!s || Scene.Standing[k] == ShownScene.Standing[k]) continue;
    if (Scene.Standing[k] == kNoStanding) {
      s->SetVisible(false);
    } else {
      ReloadSprite(s, StandingPicture(Scene.Standing[k]), Scene.StandingX(k), Scene.StandingY(k), 1, 255, true, true);
    }
  }
  if (Scene.Bgm != ShownScene.Bgm && MainForm) MainForm->PlayBGM(Scene.Bgm);
  ShownScene.Background = Scene.Background;
  for (int k = 0; k < 3; ++k) ShownScene.Standing[k] = Scene.Standing[k];
  ShownScene.Bgm = Scene.Bgm;
}

void TAdvMode::RunScript() {
  for (int n = 0; n < kMaxStepsPerFrame; ++n)
    if (Engine->Step()) return;
  if (!stepCapLogged_) {
    DebugLog("Err:Script ran " + IntToStr(kMaxStepsPerFrame) + " steps in one frame without waiting; it goes on " +
             "in the next frame (" + Engine->PlaceOf(GameState.ScriptPC) + ")");
    stepCapLogged_ = true;
  }
}

void TAdvMode::Leave() {
  SaveConfig();
  StopVoiceAndEffect();
  // the strategy mode must not resume a mode that is gone
  ForgetStrategyParent();
  Free();
}

// One State is handled per call, so a new scene runs its first script line on the third: 0 to 1, 1
// to 2, then RunScript.
void TAdvMode::DoTimer(TObject* Sender, int LagCount) {
  TMode::DoTimer(Sender, LagCount);
  switch (State) {
    case 0:
      InitScreen();
      break;
    case 1:
      StartScript();
      break;
    case 2:
      RunScript();
      break;
    case 10:
      if (Engine->PlayMode != 0) {
        // only the strategy mode resumes a scene: a replay or the opening ends here
        Leave();
        return;
      }
      DebugLog("ADV Stay");
      StopVoiceAndEffect();
      if (ParentMode) ParentMode->Result = kAdvBackResult;
      Suspend();
      ShowMessageWindow(false);
      if (BackgroundSprite) BackgroundSprite->SetVisible(false);
      if (StandingSprites[0]) StandingSprites[0]->SetVisible(false);
      State = 11;
      break;
    // Reached at the first tick after the mode is resumed; the script then starts over through
    // State 1.
    case 11:
      ResetAdvState();
      State = 1;
      break;
    case 99:
      Leave();  // may delete the mode at once: nothing after this
      return;
    // The wait begun by ConfigClick. No script step runs until Result is 21, and the music is then
    // started again.
    case -1:
      if (Result == 21) {
        State = 2;
        if (MainForm) MainForm->PlayBGM(CurrentMusic());
      }
      break;
    default:
      break;  // 7: the window is hidden and the script waits
  }
}

void TAdvMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyDown(Sender, Key, Shift);
  if (Shift == ssCtrl) CtrlSkip = 1;
  if (Key == vk::Escape) {
    // Escape cuts short an unfinished command (StepNo other than -1), and only while the message
    // frame is visible. The command cannot undo its own shake or flash any more, hence
    // EndScreenEffects.
    TYcriptOperation* op = Engine->CurrentOp;
    if (FrameSprite && FrameSprite->Visible && op && op->StepNo != -1) {
      op->Finish();
      EndScreenEffects();
    }
  } else if (Key == vk::Space) {
    SpriteClick(BackgroundSprite);
  }
}

void TAdvMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TMode::KeyUp(Sender, Key, Shift);
  if (Key == vk::Control) CtrlSkip = 0;
}

void TAdvMode::ScreenClick() {
  if (State == 7) {
    ShowMessageWindow(true);
    State = 2;
  } else if (State == 2) {
    // A click also ends the skipping begun by SkipClick or the Ctrl key.
    CtrlSkip = 0;
    ++ClickCount;
  }
}

void TAdvMode::SpriteClick(TModeSprite* Sprite) {
  TMode::SpriteClick(Sprite);
  if (State == 7) {
    ShowMessageWindow(true);
  } else if (State == 2 && Sprite && (Sprite == BackgroundSprite || Sprite == BottomSprite)) {
    CtrlSkip = 0;
    ++ClickCount;
  }
}

void TAdvMode::SpriteRightClick(TModeSprite* Sprite) {
  TMode::SpriteRightClick(Sprite);
  if (State == 7) {
    ShowMessageWindow(true);
    State = 2;
  }
}

// With the window hidden, a right click brings it back and the script goes on, or ends if it is
// opening.txt. While the backlog is being read, it returns to the present, which is the cursor at
// BacklogSize.
void TAdvMode::ScreenRightClick() {
  // a stay or a leave asked for in this frame takes effect at the next one
  if (State == 10 || State == 99) return;
  if (State != 2) {
    ShowMessageWindow(true);
    State = ScriptFile == "opening.txt" ? 99 : 2;
  } else if (BacklogMode) {
    BacklogCursor = BacklogSize;
    BacklogMode = 0;
    if (Engine->CurrentOp && Engine->CurrentOp->StepNo != -1) Engine->CurrentOp->StepNo = 999;
  }
}

// DoTimer does nothing in State 7, so hiding the window also pauses the script.
void TAdvMode::HideClick() {
  if (State != 2) return;
  ShowMessageWindow(false);
  State = 7;
}

void TAdvMode::SkipClick() { CtrlSkip = 1; }

void TAdvMode::ConfigClick() {
  // the options hand back to the running script, so only a running script opens them
  if (State != 2) return;
  if (TMode* options = OpenOptionsScreen()) {
    State = -1;
    ShowUnder(options);
  }
}

// Steps back one entry, eight cursor places: from a size of 24 to 16, 8 and 0, where it stops. The
// stop tests for exactly 0, so BacklogSize must stay a multiple of eight. Leaving the present
// resets ShownScene, which makes RestoreScene reload the whole scene; here the page is only
// requested.
void TAdvMode::BacklogBack() {
  if (CtrlSkip || BacklogCursor == 0) return;
  StopVoice();
  if (MainForm) MainForm->PlaySE(901);
  if (BacklogCursor == BacklogSize) ShownScene = {};
  BacklogCursor -= 8;
  BacklogRequest = 1;
}
