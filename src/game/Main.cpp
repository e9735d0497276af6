/*
 * Starts the game, steps it and takes it down again. FormCreate prepares archives, sound, settings
 * and the root mode; Run then repeats ProcessOne, which serves one posted message, one input event
 * or one frame per call. While RootMode is current, a frame also advances StepRootFlow, a state
 * machine leading from the title to the tutor choice and the strategy game. Modes freed during a
 * pass are deleted at its end. FormDestroy releases things in dependency order, so its sequence
 * matters.
 */
#include "game/Main.h"

#include <chrono>
#include <thread>

#include "framework/CGList.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/Mode.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/YStorage.h"
#include "frontend/DebugWin.h"
#include "frontend/SelHeadTutor.h"
#include "frontend/Title.h"
#include "game/FrontScreens.h"
#include "platform/Files.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"
#include "rules/records/ScriptRecords.h"
#include "sound/OVPlayer.h"
#include "sound/OggWuvorbisLib.h"
#include "sound/ddsd.h"
#include "strategy/SLGMode.h"

void ParseCommandLine(const std::vector<std::string>& Args) {
  // With "-auto -debug" the size is 2, so neither flag is set.
  if (Args.size() != 1) return;
  if (Args[0] == "-auto") AutoPlay = 1;
  else if (Args[0] == "-debug") DebugMode = 1;
  // "-nomovie" is accepted and changes nothing
}

TMainForm::TMainForm(TPlatformWindow* AWindow) : TMainFormBase(AWindow) { ConnectFrontScreens(); }

TMainForm::~TMainForm() = default;

bool TMainForm::FormCreate(const std::vector<std::string>& Args) {
  CaptionHeight = Window ? Window->CaptionHeight() : 0;
  // A failure here leaves created_ false, so the FormDestroy that follows in TavrinMain does
  // nothing.
  if (std::string err = InitVorbisFileDLL("libwuvorbis.so"); !err.empty()) {
    ShowMessageBox("Tavrin", SjisToUtf8(err));
    return false;
  }
  ParseCommandLine(Args);
  ExeDir = ProgramDir().string() + "/";
  OpenArchives();
  RootMode->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  LastTick = GetTickCount();
  WindowRects.clear();
  DDSD1 = std::make_unique<TDDSD>(8);
  // a device that will not start counts as none: the game is then silent throughout
  if (ProbeWaveOutDevice() && DDSD1->Initialize(MakeSoundOutput())) {
    // These two objects exist only with a working device; the sound methods test NoSound and
    // SoundPlayer before using them.
    SeStream = std::make_unique<TStgMemoryStream>();
    SeStream->Storage = SoundStorage;
    SeStream->Folder = "sound\\";
    auto player = std::make_unique<TOVPlayer>(DDSD1.get(), 0);
    player->Storage = SoundStorage;
    player->Folder = "sound\\";
    SoundPlayer = std::move(player);
    LoadCGList();
  } else {
    NoSound = 1;
  }
  ResetInput();
  {
    TStgBitmap cursor;
    cursor.LoadFromStg("ULY_01.png");
    if (Window && HasPixels(cursor)) Window->SetCursorPicture(cursor, 0, 0);
  }
  SaveThumbnail = std::make_unique<TStgBitmap>();
  SaveThumbnail->SetSize(130, 100);

  // the hint box: a blank key-coloured picture until the first hint is drawn
  auto hintBmp = std::make_unique<TABitmap>(96, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 96; ++x) hintBmp->Row32(y)[x] = 0x0000FF00u;
  // The plain pointer is taken before the move empties hintBmp; the sprite needs it after Images
  // has become the owner.
  TABitmap* hint = hintBmp.get();
  RootMode->Images.Append(std::move(hintBmp));
  HintSprite = RootMode->AddSpriteBmp(new TModeSprite, hint, 0, 0, 1000, 255, true, true);

  VisitedLabels.Clear();
  AdvScene.Bgm = 0;
  // State 1 lets the first root step go to 3 and the second open the title.
  RootMode->State = 1;
  TitleShown = 0;
  LoadedFromSave = 0;
  ClearAddedScripts();
  LoadConfig();
  // Has to follow LoadConfig, which could set the switches again, and precede ApplyConfig, which
  // acts on them.
  if (NoSound) ConfigData.VoiceOn = ConfigData.BgmOn = ConfigData.SeOn = 0;
  UiFontName = u8"ＭＳ ゴシック"_sj;
  ApplyConfig();
  if (DebugMode) {
    // at the screen's top-left corner; a click on it docks it beside the game
    DebugWin = std::make_unique<TDebugWin>(this);
    // The factory is set by main before TavrinMain runs; without one DebugView stays null and
    // DrawDebugWin draws nothing.
    if (DebugWinViewFactory) DebugView = DebugWinViewFactory(*DebugWin);
  }
  created_ = true;
  return true;
}

void TMainForm::DrawDebugWin() {
  if (DebugView) DebugView->Draw();
}

// Called from FormCreate and not from the constructor, so an override in a derived form takes
// effect.
std::unique_ptr<TSoundOutput> TMainForm::MakeSoundOutput() { return std::make_unique<TSdlSoundOutput>(); }

// The size arguments are ignored: FullScreenActive alone decides the direction, and it changes
// only once the switch has been made.
bool TMainForm::ToggleDisplayMode(int, int) {
  if (FullScreenActive) {
    if (Window) Window->SetFullScreen(false);
    FullScreenActive = 0;
    Screen.Repaint();
    return true;
  }
  // a refused mode leaves the window as it was: a normal window with its border
  if (!Window || !Window->SetFullScreen(true)) return false;
  FullScreenActive = 1;
  // a display switched to a mode of the window's own size may send no expose
  Screen.Repaint();
  return true;
}

void TMainForm::ApplyConfig() {
  FormShow();
  // The wanted state is compared with the actual one, so applying the same settings twice does not
  // toggle back. Any value other than 1 means windowed.
  if (ConfigData.FullScreen == 1 && !FullScreenActive) {
    WindowRects.clear();
    ToggleDisplayMode(800, 600);
  } else if (ConfigData.FullScreen != 1 && FullScreenActive) {
    ToggleDisplayMode(800, 600);
  }
  Screen.Dirty = 1;
  if (BgmSettingChanged) {
    // PlayBGMEx ignores a number that is already current, so the music is stopped first to let the
    // same track start again. The stop clears CurBgm but not AdvScene.Bgm, which still names the
    // track.
    PlayBGM(0);
    PlayBGM(AdvScene.Bgm);
  }
  if (ConfigData.VoiceOn == 0) StopVoice();
  if (ConfigData.BgmOn == 0) PlayBGM(0);
  if (ConfigData.SeOn == 0) PlaySE(0, false);
  // The same level goes to both channels: 0x8000 becomes 0x80008000. The mask keeps a larger value
  // from spilling into the right channel.
  auto v = uint32_t(ConfigData.Volume) & 0xFFFF;
  SetMasterVolume(v | v << 16);
  SkipEffects = ConfigData.Effects == 0 ? 1 : 0;
}

void TMainForm::FormShow() {
  // the client area is fixed at 800 by 600 by the platform window
}

void TMainForm::FormPaint() {
  Screen.Repaint();
  PaintScreen();
}

void TMainForm::AppActivate() { Screen.Repaint(); }

void TMainForm::FormDestroy() {
  // Makes a second call, or one after a failed FormCreate, harmless.
  if (!created_) return;
  created_ = false;
  // The view was built on a reference to *DebugWin, so it goes first.
  DebugView.reset();
  DebugWin.reset();
  SaveConfig();
  SaveThumbnail.reset();
  VisitedLabels.Clear();
  // Sounds are stopped while SoundPlayer still exists; after its reset these calls would return at
  // once.
  PlayBGM(0);
  PlaySE(0, false);
  // every mode goes now, while the archives its pictures came from are still open
  DeleteFreedModes();
  delete RootMode;
  // These plain pointers led to the root mode or things it held, so they are cleared together with
  // it.
  RootMode = nullptr;
  Current = nullptr;
  Screen.Mode = nullptr;
  HintSprite = nullptr;
  ResetInput();
  if (Window) Window->DropPostedMessages([](const TPostedMessage&) { return true; });
  SeStream.reset();
  // The player was given DDSD1's address, so it must go before the device.
  SoundPlayer.reset();
  DDSD1.reset();
  CloseArchives();
  if (FullScreenActive) ToggleDisplayMode(800, 600);
  WindowRects.clear();
}

// Only the mode now registered is forgotten. Its queued messages go too: they are served by
// whatever SlgMode is set at that time, so a leftover one would step the next strategy game.
void TMainForm::ForgetSlgMode(TMode* Mode) {
  if (SlgMode != Mode) return;
  SlgMode = nullptr;
  if (Window)
    Window->DropPostedMessages(
        [](const TPostedMessage& m) { return m.msg == WM_SLGPHASE || m.msg == WM_SLGSTEP; });
}

void TMainForm::WMSlgPhase() {
  if (SlgMode) SlgMode->RunPhase();
}

void TMainForm::WMSlgStep() {
  if (SlgMode) SlgMode->CombatStep();
}

void TMainForm::FrameTick(TObject* Sender, int LagCount) {
  TModeForm::FrameTick(Sender, LagCount);
  if (Current) SetDebugLabel("Label9", Format("%s:%d", {Current->Name, int64_t(Current->State)}));
  uint32_t now = GetTickCount();
  uint32_t ms = TicksSince(LastTick, now);
  // no millisecond passed: the label shows the rate of one millisecond
  SetDebugLabel("Label17", Format("%fFPS", {1000.0 / (ms == 0 ? 1 : ms)}));
  LastTick = now;
  GameVars[1010] = EffectRandom().Below(256);
  // The flow stands still while another mode is current.
  if (Current == RootMode) StepRootFlow();
  DeleteFreedModes();
}

void TMainForm::StartStrategyGame() {
  // State 99 has no case in StepRootFlow, so the root rests until its state is changed.
  RootMode->State = 99;
  ScriptFile = "mainscr.txt";
  SerifFile = "mainsrf.txt";
  SlgMode = new TSLGMode(RootMode);
}

void TMainForm::StepRootFlow() {
  TMode* root = RootMode;
  switch (root->State) {
    // Result picks the next step: 0 the tutor choice, 1 the strategy game, 4 closing, 10 or 21 the
    // title again. With another value State stays -1 and is looked at again next frame.
    case -1:
      switch (root->Result) {
        case 0: root->State = 4; break;
        case 1: root->State = 5; break;
        case 4: root->State = 8; break;
        case 10:
        case 21: root->State = 3; break;
        default: break;
      }
      break;
    case 1:
      root->State = 3;
      break;
    case 3:
      root->State = 99;
      new TTitleMode(root);
      break;
    case 4:
      new TSelHeadTutorMode(root);
      root->State = 9;
      break;
    case 5:
      StartStrategyGame();
      break;
    case 8:
      Close();
      break;
    case 9:
      // Reached when the root is current again after the tutor choice; -1 means no choice, which
      // leads back to the title.
      if (PlayerChoice != -1) StartStrategyGame();
      else root->State = 3;
      break;
    default:
      break;
  }
}

void TMainForm::FormKeyDown(TObject*, uint16_t&, TShiftState) {
  // The name is the only guard of this unchecked cast, so no other mode type may carry it.
  if (Current && Current->Name == "SlgMode") static_cast<TSLGMode*>(Current)->ResetHoveredButtons();
}

void TMainForm::Close() {
  if (Window) Window->Close();
}

// A form without a window counts as closed, so Run and RunFrames return without a pass.
bool TMainForm::Closed() const { return !Window || !Window->IsOpen(); }

void TMainForm::HandlePosted(const TPostedMessage& m) {
  TStep step(*this);
  if (m.msg == WM_SLGPHASE) WMSlgPhase();
  else if (m.msg == WM_SLGSTEP) WMSlgStep();
  // Deleting waits until the handler has returned, so a mode freed during its own phase is not
  // destroyed while its code still runs.
  DeleteFreedModes();
}

void TMainForm::Dispatch(const TInputEvent& e) {
  // another window's events (the debug window's) are not the game's
  if (e.window != 0 && Window && e.window != Window->Id()) return;
  bool handled = false;
  // The key handlers take the key by reference and may change it, so they get a copy of the
  // constant event's value.
  uint16_t key = e.key;
  switch (e.kind) {
    case TInputEvent::MouseMove: HandleMouseMove(this, e.shift, e.x, e.y); break;
    case TInputEvent::MouseDown: HandleMouseDown(this, e.button, e.shift, e.x, e.y); break;
    case TInputEvent::MouseUp: HandleMouseUp(this, e.button, e.shift, e.x, e.y); break;
    case TInputEvent::WheelUp: HandleMouseWheelUp(this, e.shift, {e.x, e.y}, handled); break;
    case TInputEvent::WheelDown: HandleMouseWheelDown(this, e.shift, {e.x, e.y}, handled); break;
    case TInputEvent::KeyDown: HandleKeyDown(this, key, e.shift); break;
    case TInputEvent::KeyUp: HandleKeyUp(this, key, e.shift); break;
    case TInputEvent::Expose: FormPaint(); break;
    case TInputEvent::Activate: AppActivate(); break;
    case TInputEvent::Deactivate: break;
    case TInputEvent::Quit: Close(); break;
  }
  DeleteFreedModes();
}

TMainForm::TPass TMainForm::ProcessOne() {
  if (!Window) return TPass::Idle;
  Window->PumpSystemEvents();
  TPostedMessage m;
  if (Window->TakePostedMessage(m)) {
    HandlePosted(m);
    return TPass::Message;
  }
  TInputEvent e;
  if (Window->TakeInput(e)) {
    Dispatch(e);
    return TPass::Input;
  }
  // With the window inactive or the timer off no frame runs, though messages and input above are
  // still served.
  if (!Window->IsActive() || !FrameTimerEnabled) return TPass::Idle;
  uint32_t now = GetTickCount();
  FrameTick(this, static_cast<int>(TicksSince(frameStart_, now)));
  // Uses the time from before FrameTick, so the frame's own work counts towards the next lag.
  frameStart_ = now;
  return TPass::Frame;
}

void TMainForm::RunFrames(int frames) {
  while (frames > 0 && !Closed()) {
    TPass p = ProcessOne();
    if (p == TPass::Frame) --frames;
    else if (p == TPass::Idle) break;
  }
}

// Empties both queues without running a frame. Messages posted by a handler are served in the same
// call, ahead of waiting input.
void TMainForm::ProcessMessages() {
  if (!Window) return;
  while (true) {
    Window->PumpSystemEvents();
    TPostedMessage m;
    TInputEvent e;
    if (Window->TakePostedMessage(m)) HandlePosted(m);
    else if (Window->TakeInput(e)) Dispatch(e);
    else break;
  }
}

void TMainForm::Run() {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (!Closed()) {
    TPass p = ProcessOne();
    // Messages and input are worked off without a pause; only a frame or an idle pass draws the
    // developer window and sleeps.
    if (p == TPass::Frame || p == TPass::Idle) {
      DrawDebugWin();
      // about 60 frames a second where the display does not pace us
      next += std::chrono::microseconds(16667);
      auto now = clock::now();
      if (next > now) std::this_thread::sleep_until(next);
      else next = now;
    }
  }
}
