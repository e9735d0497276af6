// The message window: serif messages typed at the player's speed with their
// standing pictures and voices, plain messages from the script line, and the
// commands that move, hide and show the window.
#include "adventure/AdvMessage.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "adventure/AdvMode.h"
#include "adventure/AdvSceneParts.h"
#include "framework/Compositor.h"
#include "framework/ConfigFile.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/MainFormBase.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"

namespace {

constexpr int kMessageFontHeight = 20;
constexpr int kPenStartX = 38;
constexpr int kPenStartY = 18;
// Typing steps run from 1 up to here; the steps after it wait and turn.
constexpr int kLastTypingStep = 995;
// For plain messages 997 is still a typing step, although DISPLAYMSGG uses that number to show the
// backlog. Typing must stop here, because 998 is the waiting step for both commands.
constexpr int kLastPlainStep = 997;
// Standing-picture steps of a page start.
constexpr int kFadeOutStep = 1000;
// Each fade takes two steps, one to start it and the next to wait for its end: 1000 and 1001 out,
// 1002 and 1003 in.
constexpr int kFadeInStep = 1002;
constexpr int kSwapStep = 1006;
constexpr uint32_t kStandingFadeMs = 100;
constexpr uint32_t kFrameFadeMs = 1000;

// Cuts the text before the next TAB off the front of Rest. Without a TAB it takes all that is left
// and empties Rest, so further calls return empty fields with Found false.
std::string_view Field(std::string_view& Rest, bool& Found) {
  const std::size_t tab = Rest.find('\t');
  Found = tab != std::string_view::npos;
  std::string_view f = Rest.substr(0, tab);
  Rest = Found ? Rest.substr(tab + 1) : std::string_view();
  return f;
}

bool Hidden(const TModeSprite* s) { return !s->Visible || s->Opacity <= 0; }

}  // namespace

// A line "120<TAB>*2:3001<TAB>v1<TAB>Name<TAB>Hello" gives Id 120, Slot 2, Picture 3001 and four
// TABs, so Complete is true. The star is optional, and without a colon the whole position field is
// the slot and Picture stays 0.
TSerifFields SplitSerifLine(std::string_view Line) {
  TSerifFields f;
  std::string_view rest = Line;
  bool tab = false;
  f.Id = StrToIntDef(Field(rest, tab), 0);
  int tabs = tab;
  std::string_view position = Field(rest, tab);
  tabs += tab;
  f.Voice = Field(rest, tab);
  tabs += tab;
  f.Speaker = Field(rest, tab);
  tabs += tab;
  f.Text = rest;
  f.Complete = tabs == 4;
  if (!position.empty() && position.front() == '*') position.remove_prefix(1);
  const std::size_t colon = position.find(':');
  f.Slot = StrToIntDef(position.substr(0, colon), 0);
  if (colon != std::string_view::npos) f.Picture = StrToIntDef(position.substr(colon + 1), 0);
  return f;
}

// The ids must be rebuilt with each change of the lines, as one index serves both lists.
void TAdvMode::LoadSerifFile(std::string_view Name) {
  TStgStringList file;
  file.LoadFromStg(Name);
  SerifLines.Strings = std::move(file.Strings);
  FillSerifIds();
}

// Keeps one id per line, in the same order as SerifLines. Only the first short line is logged by
// number, then a total if there are more, so a bad file cannot flood the log; empty lines are not
// counted but still get id 0.
void TAdvMode::FillSerifIds() {
  const int n = SerifLines.Count();
  SerifIds.assign(static_cast<std::size_t>(n), 0);
  int shortLines = 0;
  for (int i = 0; i < n; ++i) {
    const TSerifFields f = SplitSerifLine(SerifLines[i]);
    SerifIds[static_cast<std::size_t>(i)] = f.Id;
    if (f.Complete || SerifLines[i].empty()) continue;
    if (shortLines++ == 0) DebugLog("Err:Serif line " + IntToStr(i + 1) + " has fewer than four TABs");
  }
  if (shortLines > 1) DebugLog("Err:" + IntToStr(shortLines) + " serif lines have fewer than four TABs");
}

// A line with id -1 ends the search, and its index is returned as if found. The caller must
// therefore compare the id at that index with the one it asked for.
int TAdvMode::FindSerifLine(int32_t Id) const {
  for (std::size_t i = 0; i < SerifIds.size(); ++i)
    if (SerifIds[i] == Id || SerifIds[i] == -1) return static_cast<int>(i);
  return -1;
}

std::string_view TAdvMode::SerifLineAt(int64_t Index) const {
  return Index >= 0 && Index < SerifLines.Count() ? std::string_view(SerifLines[static_cast<int>(Index)])
                                                  : std::string_view();
}

int32_t TAdvMode::SerifIdAt(int64_t Index) const {
  return Index >= 0 && static_cast<uint64_t>(Index) < SerifIds.size() ? SerifIds[static_cast<std::size_t>(Index)] : -1;
}

bool TAdvMode::MessageShown() const {
  const TYcriptOperation* op = Engine->CurrentOp;
  return op && op->StepNo != -1 &&
         (op == Engine->FindOperation("DISPLAYMSGG") || op == Engine->FindOperation("DISPLAYMSG"));
}

// Slots count from 1, the array from 0. Any other slot gives null, which the callers must test
// for.
TModeSprite* TAdvMode::StandingSprite(int Slot) const {
  return Slot >= 1 && Slot <= 3 ? StandingSprites[Slot - 1] : nullptr;
}

void TAdvMode::ReloadFrame(bool Transparent) {
  if (!FrameSprite) return;
  ReloadSprite(FrameSprite, "MWFrm.jpg", -1, -1, -1, 255, Transparent, true);
  FrameSprite->KeyColour = clBlack;
}

void TAdvMode::BackToThePresent() {
  // a message always starts in the present, whatever a command finished while
  // looking back left; a look back asked for since is served at the next wait
  BacklogMode = 0;
  // With no look back pending, the cursor goes to the end of the backlog.
  if (!BacklogRequest) BacklogCursor = BacklogSize;
}

// Must follow ReloadFrame, so that the canvas gets the image the frame has now. Clicks made before
// the page are dropped here, or they would complete its text at once.
void TAdvMode::StartMessagePage() {
  MsgCanvas->Bitmap = FrameSprite ? FrameSprite->Image : nullptr;
  MsgCanvas->Font.Height = kMessageFontHeight;
  MsgCanvas->Font.Name.assign(MessageFontName.Chars, std::min<std::size_t>(MessageFontName.Length, 32));
  MsgCursor.CharIndex = 0;
  MsgCursor.X = kPenStartX;
  MsgCursor.Y = kPenStartY;
  ClickCount = 0;
}

// Called again for each step of the message. A page goes from step 0, through the picture steps if
// needed, to typing from step 1, then waits at 998 and turns at 999, which either starts the next
// page at step 0 or finishes.
void TAdvMode::DisplayMsgG(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (DebugHideMessages || SkipScene) {
    Op.Finish();
    return;
  }
  if (!LoadedFromSave) savedPageTaken_ = false;
  const int32_t id = StrToIntDef(Line.Token(1), 0);
  const int first = FindSerifLine(id);
  if (first < 0 || SerifIds[static_cast<std::size_t>(first)] != id) {
    DebugLog("Err:No serif line with id " + IntToStr(id));
    Op.Finish();
    return;
  }
  if (LoadedFromSave && !savedPageTaken_) {
    // the page the game was saved on, once; then the pages turn as usual. A
    // saved index that is no page of this message starts it at its first.
    if (first < GameState.SerifIndex && SerifIdAt(GameState.SerifIndex) == id)
      Op.SubStep = GameState.SerifIndex - first;
    else
      GameState.SerifIndex = first;
    savedPageTaken_ = true;
  } else {
    GameState.SerifIndex = first + Op.SubStep;
  }
  const TSerifFields f = SplitSerifLine(SerifLineAt(GameState.SerifIndex));
  TModeSprite* standing = StandingSprite(f.Slot);
  // the standing-picture fades advance on painted frames
  if (Op.StepNo >= kFadeOutStep) KeepPainting();
  switch (Op.StepNo) {
    case 0:
      StartSerifPage(Op, f);
      break;
    case kFadeOutStep:
      if (standing) standing->FadeTo(255, 0, kStandingFadeMs);
      Op.StepNo = kFadeOutStep + 1;
      break;
    case kFadeOutStep + 1:
      if (!standing || !standing->Fading) Op.StepNo = kFadeInStep;
      break;
    case kFadeInStep:
      if (standing) {
        // Loaded at opacity 0, unlike the swap below, so that the new picture does not appear in
        // full before its fade.
        ReloadSprite(standing, StandingPicture(f.Picture), -1, -1, -1, 0, true, true);
        standing->FadeTo(0, 255, kStandingFadeMs);
      }
      Op.StepNo = kFadeInStep + 1;
      break;
    case kFadeInStep + 1:
      if (!standing || !standing->Fading) Op.StepNo = 1;
      break;
    case kSwapStep:
      if (standing) ReloadSprite(standing, StandingPicture(f.Picture), -1, -1, -1, 255, true, true);
      Op.StepNo = 1;
      break;
    case kMsgShowBacklogStep:
      ShowBacklogEntry(Op);
      break;
    case kMsgWaitStep:
      WaitForPlayer(Op);
      break;
    case kMsgTurnStep:
      // Pages are neighbouring lines with one id, so another id ends the message; past the last
      // line SerifIdAt gives -1. The sum is made in 64 bits so that it cannot overflow.
      if (SerifIdAt(int64_t{GameState.SerifIndex} + 1) != id) {
        Op.Finish();
      } else {
        ++Op.SubStep;
        Op.StepNo = 0;
      }
      break;
    default:
      if (Op.StepNo >= 1 && Op.StepNo <= kLastTypingStep) {
        TypeSerifPage(Op, f.Voice, f.Text);
      } else {
        DebugLog("Err:DISPLAYMSGG at step " + IntToStr(Op.StepNo));
        Op.Finish();
      }
      break;
  }
}

void TAdvMode::StartSerifPage(TYcriptOperation& Op, const TSerifFields& F) {
  BackToThePresent();
  ShowMessageWindow(true);
  if (!MsgCursor.KeepFrame) ReloadFrame(false);
  MsgCanvas->Font.Color = clWhite;
  // Typing is the default; a change of picture below may put its own steps first, and they all
  // lead back to step 1.
  Op.StepNo = 1;
  if (F.ChangesPicture()) {
    if (!StandingSprite(F.Slot)) {
      DebugLog("Err:Serif standing slot " + IntToStr(F.Slot) + " is not 1 to 3");
    } else {
      // The old picture must be compared before it is overwritten. Pictures in the same thousand
      // are swapped at once, others fade: 3001 to 3005 swaps, as both give 3, while 3001 to 4001
      // fades out and in.
      int32_t& shown = AdvScene.Standing[F.Slot - 1];
      if (shown == kNoStanding)
        Op.StepNo = kFadeInStep;
      else if (shown != F.Picture)
        Op.StepNo = shown / 1000 == F.Picture / 1000 ? kSwapStep : kFadeOutStep;
      shown = F.Picture;
    }
  }
  StartMessagePage();
  voiceStarted_ = false;
}

void TAdvMode::TypeSerifPage(TYcriptOperation& Op, std::string_view Voice, std::string_view Text) {
  // The step stays 1 over several calls while the typing delay runs, so the flag is needed to keep
  // the voice from starting again each time.
  if (Op.StepNo == 1 && !voiceStarted_) {
    voiceStarted_ = true;
    if (!Voice.empty() && MainForm) MainForm->PlayVoice(std::string(Voice), false);
  }
  if (!MessageHasMore(Text)) {
    // A slot whose sprite is no longer seen is marked empty, so that its next picture fades in
    // even if it is the same one.
    for (int k = 0; k < 3; ++k)
      if (StandingSprites[k] && Hidden(StandingSprites[k])) AdvScene.Standing[k] = kNoStanding;
    EnterBacklog(SerifLineAt(GameState.SerifIndex));
    // However many clicks hurried the typing, the count restarts at 1, and one more click reaches
    // the 2 that WaitForPlayer asks for.
    ClickCount = 1;
    Op.StepNo = kMsgWaitStep;
    return;
  }
  ++TypeCounter;
  // At speed 0 the limit is 5, so every sixth call types; at speed 1 it is 0 and every call types.
  // Speed 2 also types on every call, and the whole page at once.
  if (TypeCounter <= (int64_t{1} - ConfigData.TextSpeed) * 5) return;
  TypeCounter = 0;
  const bool all = ConfigData.Effects == 0 || CtrlSkip || ConfigData.TextSpeed == 2 || ClickCount >= 1;
  do {
    DrawMessageChar(*MsgCanvas, Text);
    // The step stops at 995 while the text goes on, so a long page cannot run into the waiting
    // steps.
    if (Op.StepNo < kLastTypingStep) ++Op.StepNo;
  } while (all && MessageHasMore(Text));
  if (Screen) Screen->Dirty = 1;
}

void TAdvMode::WaitForPlayer(TYcriptOperation& Op) {
  // A playing voice holds back only the CTRL skip; a click turns the page regardless.
  const bool voiceHolds = ConfigData.VoiceWait == 1 && MainForm && MainForm->VoiceStatus() == 2;
  if (ClickCount >= 2 || (CtrlSkip && !voiceHolds)) {
    if (BacklogMode) {
      PageBacklogForward(Op);
    } else {
      Op.StepNo = kMsgTurnStep;
      BacklogCursor += 8;
    }
  }
  // Tested last, so a look back asked for in the same call wins over the page turn.
  if (BacklogRequest) Op.StepNo = kMsgShowBacklogStep;
}

// Has one page, with no voice, backlog or speed setting: one character is typed per call, or all
// of them on CTRL, SkipEffects or a click. The wait ends only by a click, not by CTRL.
void TAdvMode::DisplayMsg(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (Op.StepNo == 0) {
    BackToThePresent();
    ShowMessageWindow(true);
    ReloadFrame(true);
    StartMessagePage();
    Op.StepNo = 1;
  } else if (Op.StepNo >= 1 && Op.StepNo <= kLastPlainStep) {
    // Built anew on each call, and must come out the same each time, since MsgCursor keeps the
    // typing position between calls.
    plainText_.assign(u8"　　　　　"_sj);
    plainText_.append(Line.Token(1));
    if (!MessageHasMore(plainText_)) {
      ClickCount = 1;
      Op.StepNo = kMsgWaitStep;
      return;
    }
    do {
      DrawMessageChar(*MsgCanvas, plainText_);
      if (Op.StepNo < kLastPlainStep) ++Op.StepNo;
    } while ((CtrlSkip || SkipEffects || ClickCount >= 1) && MessageHasMore(plainText_));
    if (Screen) Screen->Dirty = 1;
  } else if (Op.StepNo == kMsgWaitStep) {
    // clicks that came together within one frame count as the one
    if (ClickCount >= 2) Op.StepNo = kMsgTurnStep;
  } else {
    // The turn step ends up here, as there is no further page.
    Op.Finish();
  }
}

void TAdvMode::LoadSerif(TYcriptOperation& Op, const TYcriptLine& Line) {
  GameState.SerifFile = Line.Token(1);
  LoadSerifFile(GameState.SerifFile.View());
  // The old index belonged to the lines just replaced.
  GameState.SerifIndex = 0;
  Op.Finish();
}

void TAdvMode::EraseMsg(TYcriptOperation& Op, const TYcriptLine&) {
  ShowMessageWindow(false);
  Op.Finish();
}

// Fades all window sprites together but waits on the frame's fade alone, then hides the window.
// When the scene is skipped it finishes without hiding anything.
void TAdvMode::HideFrame(TYcriptOperation& Op, const TYcriptLine&) {
  if (SkipScene || State != 2 || !FrameSprite) {
    Op.Finish();
    return;
  }
  KeepPainting();
  switch (Op.StepNo) {
    case 0:
      for (TModeSprite* s : WindowSprites())
        if (s) s->FadeTo(255, 0, kFrameFadeMs);
      Op.StepNo = 1;
      break;
    case 1:
      if (!FrameSprite->Fading) Op.StepNo = 2;
      break;
    default:
      ShowMessageWindow(false);
      Op.Finish();
      break;
  }
}

// HIDEFRAME leaves the sprites faded to 0, so showing them is not enough and their opacity is set
// back to 255. The argument "2" makes the command do nothing.
void TAdvMode::ShowFrame(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (!SkipScene && Line.Token(1) != "2") {
    ReloadFrame(false);
    ShowMessageWindow(true);
    for (TModeSprite* s : WindowSprites())
      if (s) s->Opacity = 255;
  }
  Op.Finish();
}

void TAdvMode::SetMesFrmXY(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (FrameSprite) {
    FrameSprite->SetX(ScriptCoord(Line, 1, FrameSprite->X));
    FrameSprite->SetY(ScriptCoord(Line, 2, FrameSprite->Y));
    if (Screen) Screen->Dirty = 1;
  }
  Op.Finish();
}
