// The background commands: backgrounds shown at once, faded, cross-faded or
// revealed through a rule picture, screenshots as backgrounds, and the copy
// of the background into the bottom layer. Each shown background tells the
// gallery.
#include <algorithm>
#include <optional>
#include <vector>

#include "adventure/AdvMode.h"
#include "adventure/AdvSceneParts.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "platform/Files.h"
#include "platform/ImageDecode.h"
#include "platform/Sjis.h"
#include "platform/Tick.h"

namespace {

// The background a command names: none for -1 or a word (the command does
// nothing); a variable reads as 0.
std::optional<int32_t> BackgroundNumber(std::string_view Token) {
  if (SjisFind(Token, "#") != std::string::npos) return 0;
  if (!IsScriptNumber(Token)) return std::nullopt;
  const int32_t n = ScriptNumber(Token, -1);
  if (n == -1) return std::nullopt;
  return n;
}

TStgBitmap& Loader(TABitmap& Picture) { return static_cast<TStgBitmap&>(Picture); }

// A blend cut short by Escape would go on drawing its old target over the
// background the next command shows.
void StopBlends(TModeSprite* Bg) { Bg->CrossFading = Bg->RuleTransition = 0; }

}  // namespace

bool TAdvMode::SkippedScene(TYcriptOperation& Op) {
  if (!SkipScene) return false;
  Op.Finish();
  return true;
}

void TAdvMode::KeepShownBackground() {
  TModeSprite* bg = BackgroundSprite;
  if (bg->Image != WorkBitmap.get()) return;
  // the picture on show is about to be replaced: a fade into the new one
  // starts from a copy of it in the sprite's own picture
  TABitmap* own = Images.GetImage(bg->ImageIndex);
  own->Assign(*WorkBitmap);
  bg->SetImage(own);
}

void TAdvMode::CrossFadeBackgroundTo(const TABitmap& Picture, int From, int To, uint32_t Ms) {
  TModeSprite* bg = BackgroundSprite;
  KeepShownBackground();
  WorkBitmap->Assign(Picture);
  bg->CrossFadeBitmap = WorkBitmap.get();
  bg->StartCrossFade(From, To, Ms);
}

void TAdvMode::DrawBg(TYcriptOperation& Op, const TYcriptLine& Line) {
  std::optional<int32_t> n = BackgroundNumber(Line.Token(1));
  Op.Finish();
  if (!n) return;
  AdvScene.Background = *n;
  UnlockBackground(*n, 8);
}

void TAdvMode::DrawTransBg(TYcriptOperation& Op, const TYcriptLine& Line) {
  KeepPainting();
  if (SkippedScene(Op)) return;
  TModeSprite* bg = BackgroundSprite;
  switch (Op.StepNo) {
    case 0: {
      std::optional<int32_t> n = BackgroundNumber(Line.Token(1));
      if (!n) {
        Op.Finish();
        return;
      }
      if (Screen) Screen->Dirty = 1;
      bg->SetVisible(true);
      StopBlends(bg);
      AdvScene.Background = *n;
      // the transition starts from exactly what the player sees
      bg->SetImage(Images.GetImage(bg->ImageIndex));
      if (Screen) {
        bg->Image->Assign(Screen->Buffer);
        Loader(*bg->Image).HasAlpha = 0;
      }
      TStgBitmap rule;
      rule.LoadFromStg(std::string(Line.Token(2)) + ".bmp");
      ToGrey8(rule, *RuleBitmap);
      bg->RuleImage = RuleBitmap.get();
      Loader(*backgroundSecond_).LoadFromStg(BackgroundPicture(*n));
      bg->CrossFadeBitmap = backgroundSecond_;
      ShowParent = 0;
      bg->StartRuleTransition(0, 255, static_cast<uint32_t>(std::max(ScriptDuration(Line.Token(3), 1000), 0)));
      UnlockBackground(*n, 10);
      Op.StepNo = 1;
      break;
    }
    case 1:
      if (!bg->RuleTransition) Op.StepNo = 2;
      break;
    default:
      bg->SetImage(backgroundSecond_);
      Op.Finish();
      break;
  }
}

bool TAdvMode::BackgroundFadeLaterStep(TYcriptOperation& Op, const TYcriptLine& Line) {
  KeepPainting();
  if (SkippedScene(Op)) return true;
  if (Op.StepNo == 0) return false;
  TModeSprite* bg = BackgroundSprite;
  if (Op.StepNo == 1) {
    if (!bg->Fading && !bg->CrossFading) Op.StepNo = 2;
    return true;
  }
  if (Line.Token(4) != "0") bg->SetImage(WorkBitmap.get());
  Op.Finish();
  return true;
}

void TAdvMode::DrawFadeBg(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (BackgroundFadeLaterStep(Op, Line)) return;
  const bool plainFade = Line.Token(4) == "0";
  std::optional<int32_t> n = BackgroundNumber(Line.Token(1));
  if (!n) {
    Op.Finish();
    return;
  }
  AdvScene.Background = *n;
  StopBlends(BackgroundSprite);
  const int from = ScriptNumber(Line.Token(2), 0), to = ScriptNumber(Line.Token(3), 0);
  if (plainFade) {
    ReloadSprite(BackgroundSprite, BackgroundPicture(*n), 0, 0, -1, 255, false, true);
    BackgroundSprite->FadeTo(from, to, 500);
  } else {
    TStgBitmap picture;
    picture.LoadFromStg(BackgroundPicture(*n));
    CrossFadeBackgroundTo(picture, from, to, 500);
  }
  UnlockBackground(*n, 8);
  Op.StepNo = 1;
}

void TAdvMode::DrawFadeSs(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (BackgroundFadeLaterStep(Op, Line)) return;
  const bool plainFade = Line.Token(4) == "0";
  const int32_t n = ScriptNumber(Line.Token(1), 0);
  AdvScene.Background = n;
  std::optional<std::filesystem::path> file = ScreenshotFile(Line.Token(1));
  std::vector<uint8_t> bytes;
  TBitmap shot;
  if (!file || !ReadWholeFile(*file, bytes, kScreenshotMaxBytes) || !DecodeJpeg(bytes.data(), bytes.size(), shot)) {
    Op.Finish();
    return;
  }
  const int from = ScriptNumber(Line.Token(2), 0), to = ScriptNumber(Line.Token(3), 0);
  TModeSprite* bg = BackgroundSprite;
  StopBlends(bg);
  if (plainFade) {
    bg->Image->Assign(shot);
    bg->SetImage(bg->Image);
    bg->SetVisible(true);  // a hidden sprite would fade in unseen
    bg->FadeTo(from, to, 500);
  } else {
    TABitmap picture;
    picture.Assign(shot);
    CrossFadeBackgroundTo(picture, from, to, 500);
  }
  if (n >= 1 && n <= 36) GameVars[1009] = n;
  Op.StepNo = 1;
}

void TAdvMode::CrossFadeBg(TYcriptOperation& Op, const TYcriptLine&) {
  KeepPainting();
  if (SkippedScene(Op)) return;
  TModeSprite* bg = BackgroundSprite;
  switch (Op.StepNo) {
    case 0: {
      // the command never names a number: its picture is "rule000.jpg"
      TStgBitmap picture;
      picture.LoadFromStg("rule000.jpg");
      StopBlends(bg);
      KeepShownBackground();
      WorkBitmap->Assign(picture);
      bg->CrossFadeBitmap = WorkBitmap.get();
      if (SkipEffects) bg->SetImage(WorkBitmap.get());
      Op.StepNo = 4;
      break;
    }
    case 4:
      bg->StartCrossFade(0, 255, 1000);
      Op.StepNo = 5;
      break;
    case 5:
      if (bg->CrossFading) break;
      TickStamp = GetTickCount();
      Op.StepNo = 1;
      break;
    case 1:
      if (TicksSince(TickStamp, GetTickCount()) < 1000) break;
      bg->FadeTo(255, 0, 1000);
      Op.StepNo = 2;
      break;
    default:
      if (bg->Fading) break;
      bg->SetVisible(false);
      Op.Finish();
      break;
  }
}

void TAdvMode::Trans2Off(TYcriptOperation& Op, const TYcriptLine&) {
  if (BackgroundSprite->Image) CopyToBottomLayer(*BackgroundSprite->Image);
  Op.Finish();
}
