// The sprite and screen commands: standing pictures, fades and moves of any
// numbered sprite, text on a sprite, the screen's shake and flash, and
// screenshots for the gallery.
#include <algorithm>
#include <optional>

#include "adventure/AdvMode.h"
#include "adventure/AdvSceneParts.h"
#include "framework/ABitmapEtcs.h"
#include "framework/Compositor.h"
#include "framework/DebugLog.h"
#include "framework/Globals.h"
#include "framework/ModeSprite.h"
#include "platform/Files.h"
#include "platform/ImageWrite.h"
#include "platform/Tick.h"

namespace {

// Where FadeEraseStdAll puts the three standing sprites back once they are gone; only X has a
// home, Y stays as the last command left it.
constexpr int kStandingHomeX[3] = {0, -200, 200};

// The standing slot 0 to 2 a token names exactly ("1" to "3"), else -1.
int StandingSlot(std::string_view Token) {
  // The match is on the text, so "01" or "12" names no slot even though it is a number; callers
  // then leave the scene record alone.
  if (Token.size() != 1 || Token[0] < '1' || Token[0] > '3') return -1;
  return Token[0] - '1';
}

}  // namespace

// Brings AdvScene in line with the screen: a sprite that is hidden or at opacity 0 or less counts
// as empty. A null sprite leaves its record as it was.
void TAdvMode::RecordEmptySprites() {
  auto empty = [](const TModeSprite* s) { return s && (!s->Visible || s->Opacity <= 0); };
  if (empty(BackgroundSprite)) AdvScene.Background = 0;
  for (int k = 0; k < 3; ++k)
    if (empty(StandingSprites[k])) AdvScene.Standing[k] = kNoStanding;
}

void TAdvMode::KeepPainting() {
  if (Screen) Screen->Dirty = 1;
}

// Undoes what both ScreenShake and ScreenFlash set, so either can end through it; without it the
// last offset or back colour would stay.
void TAdvMode::EndScreenEffects() {
  if (!Screen) return;
  Screen->DrawOffsetX = Screen->DrawOffsetY = 0;
  Screen->Frozen = 0;
  Screen->BackColour = RGB(0, 0, 0);
  Screen->Dirty = 1;
}

// The sprite a command names, logged when there is none of that number.
static TModeSprite* NamedSprite(const TAdvMode& Adv, std::string_view Token) {
  TModeSprite* s = Adv.SpriteByNumber(ScriptNumber(Token, -1));
  if (!s) DebugLog("Err:No sprite " + std::string(Token));
  return s;
}

void TAdvMode::DrawFadeStd(TYcriptOperation& Op, const TYcriptLine& Line) {
  KeepPainting();
  if (SkippedScene(Op)) return;
  if (Op.StepNo > 0) {
    TModeSprite* s = SpriteByNumber(ScriptNumber(Line.Token(1), -1));
    if (Op.StepNo >= 2)
      Op.Finish();
    else if (!s || !s->Fading)
      Op.StepNo = 2;
    return;
  }
  if (!IsScriptNumber(Line.Token(1)) || ScriptNumber(Line.Token(1), -1) == -1) {
    Op.Finish();
    return;
  }
  TModeSprite* s = NamedSprite(*this, Line.Token(1));
  if (!s) {
    Op.Finish();
    return;
  }
  if (Screen) Screen->Dirty = 1;
  const int x = ScriptCoord(Line, 3, 0), y = ScriptCoord(Line, 4, 0);
  const int from = ScriptNumber(Line.Token(5), 0), to = ScriptNumber(Line.Token(6), 0);
  if (int k = StandingSlot(Line.Token(1)); k >= 0) {
    AdvScene.Standing[k] = ScriptNumber(Line.Token(2), 0);
    AdvScene.SetStandingXY(k, x, y);
  }
  ReloadSprite(s, StandingPicture(Line.Token(2)), -1, -1, -1, from, true, true);
  s->SetX(x);
  s->SetY(y);
  Op.StepNo = 1;
  if (Line.Token(5) != Line.Token(6))
    s->FadeTo(from, to, 300);
  else
    Op.Finish();
}

void TAdvMode::EraseSpr(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (TModeSprite* s = NamedSprite(*this, Line.Token(1))) s->SetVisible(false);
  // Must follow the hiding, since it reads Visible; it also clears the record of other sprites
  // that are already hidden or fully transparent.
  RecordEmptySprites();
  Op.Finish();
}

void TAdvMode::EraseSprStdAll(TYcriptOperation& Op, const TYcriptLine&) {
  for (int k = 0; k < 3; ++k) {
    StandingSprites[k]->SetVisible(false);
    AdvScene.Standing[k] = kNoStanding;
  }
  Op.Finish();
}

void TAdvMode::FadeEraseStdAll(TYcriptOperation& Op, const TYcriptLine&) {
  KeepPainting();
  if (SkipScene) {
    for (TModeSprite* s : StandingSprites) s->SetVisible(false);
    Op.Finish();
    return;
  }
  switch (Op.StepNo) {
    case 0:
      // Starting from the current opacity keeps a half-transparent picture from jumping to full
      // before it fades.
      for (TModeSprite* s : StandingSprites) s->FadeTo(s->Opacity, 0, 300);
      Op.StepNo = 1;
      break;
    case 1:
      if (std::none_of(std::begin(StandingSprites), std::end(StandingSprites),
                       [](const TModeSprite* s) { return s->Fading != 0; }))
        Op.StepNo = 2;
      break;
    default:
      for (int k = 0; k < 3; ++k) {
        StandingSprites[k]->SetVisible(false);
        AdvScene.Standing[k] = kNoStanding;
        // Moved only after hiding, so that no picture is seen jumping sideways.
        StandingSprites[k]->SetX(kStandingHomeX[k]);
      }
      Op.Finish();
      break;
  }
}

void TAdvMode::Fade(TYcriptOperation& Op, const TYcriptLine& Line) {
  KeepPainting();
  TModeSprite* first = SpriteByNumber(ScriptNumber(Line.Token(1), -1));
  // The second sprite is optional. Both are looked up again on every call, because only StepNo is
  // carried from one step to the next.
  TModeSprite* second = Line.Token(4).empty() ? nullptr : SpriteByNumber(ScriptNumber(Line.Token(4), -1));
  switch (Op.StepNo) {
    case 0:
      if (Screen) Screen->Dirty = 1;
      if (!first) DebugLog("Err:No sprite " + std::string(Line.Token(1)));
      if (first) first->FadeTo(ScriptNumber(Line.Token(2), 0), ScriptNumber(Line.Token(3), 0), 3000);
      if (second) second->FadeTo(ScriptNumber(Line.Token(5), 0), ScriptNumber(Line.Token(6), 0), 300);
      Op.StepNo = 1;
      break;
    case 1:
      // A sprite that doesn't exist counts as done, so a wrong number can't hold the script here.
      if ((!first || !first->Fading) && (!second || !second->Fading)) Op.StepNo = 2;
      break;
    default:
      // Waits for the fades to end because opacity decides: a sprite faded to 0 is recorded as
      // empty, one faded to 128 keeps its record.
      RecordEmptySprites();
      Op.Finish();
      break;
  }
}

void TAdvMode::MoveSpr(TYcriptOperation& Op, const TYcriptLine& Line) {
  KeepPainting();
  TModeSprite* s = SpriteByNumber(ScriptNumber(Line.Token(1), -1));
  switch (Op.StepNo) {
    case 0: {
      if (!s) {
        DebugLog("Err:No sprite " + std::string(Line.Token(1)));
        Op.Finish();
        return;
      }
      const int x = ScriptCoord(Line, 2, 0), y = ScriptCoord(Line, 3, 0);
      if (int k = StandingSlot(Line.Token(1)); k >= 0) AdvScene.SetStandingXY(k, x, y);
      s->MoveTo(x, y, static_cast<uint32_t>(std::max(ScriptDuration(Line.Token(4), 300), 0)));
      if (Screen) Screen->Dirty = 1;
      Op.StepNo = 1;
      break;
    }
    case 1:
      if (!s || !s->Moving) Op.StepNo = 2;
      break;
    default:
      Op.Finish();
      break;
  }
}

void TAdvMode::SetSpriteXY(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (TModeSprite* s = NamedSprite(*this, Line.Token(1))) {
    s->SetX(ScriptCoord(Line, 2, 0));
    s->SetY(ScriptCoord(Line, 3, 0));
    if (Screen) Screen->Dirty = 1;
  }
  Op.Finish();
}

void TAdvMode::DrawText(TYcriptOperation& Op, const TYcriptLine& Line) {
  TModeSprite* s = NamedSprite(*this, Line.Token(1));
  if (s && s->Image) {
    // a picture has no canvas font of its own here: captions are white in
    // the interface font
    TFont font;
    font.Name = UiFontName;
    font.Height = -20;
    font.Color = clWhite;
    DrawTextSolid(*s->Image, ScriptCoord(Line, 2, 0), ScriptCoord(Line, 3, 0), font, Line.Token(4));
    if (Screen) Screen->Dirty = 1;
  }
  Op.Finish();
}

void TAdvMode::ScreenShake(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (SkippedScene(Op)) return;
  static constexpr int kOffsets[5][2] = {{-1, -1}, {-3, 1}, {1, -3}, {1, 1}, {0, 0}};
  if (Op.StepNo == 0) {
    ScriptDuration(Line.Token(1), 0);  // logged once, when cut
    TickStamp = GetTickCount();
    Op.StepNo = 1;
    return;
  }
  const int32_t ms = ScriptDuration(Line.Token(1), 0, false);
  if (ms < 0 || TicksSince(TickStamp, GetTickCount()) > static_cast<uint32_t>(ms)) {
    EndScreenEffects();
    Op.Finish();
    return;
  }
  if (Screen) {
    Screen->DrawOffsetX = kOffsets[Op.StepNo % 5][0];
    Screen->DrawOffsetY = kOffsets[Op.StepNo % 5][1];
    Screen->Dirty = 1;
  }
  ++Op.StepNo;
}

void TAdvMode::ScreenFlash(TYcriptOperation& Op, const TYcriptLine& Line) {
  if (SkippedScene(Op)) return;
  if (Op.StepNo == 0) {
    ScriptDuration(Line.Token(2), 0);  // logged once, when cut
    TickStamp = GetTickCount();
    if (Screen) {
      Screen->BackColour = static_cast<TColor>(ScriptNumber(Line.Token(1), 0));
      Screen->Frozen = 1;
      Screen->Dirty = 1;
    }
    Op.StepNo = 1;
    return;
  }
  if (Screen) {
    Screen->Frozen = 0;
    Screen->Dirty = 1;
  }
  const int32_t ms = ScriptDuration(Line.Token(2), 0, false);
  if (ms < 0 || TicksSince(TickStamp, GetTickCount()) > static_cast<uint32_t>(ms)) {
    EndScreenEffects();
    if (Screen) {
      std::fill_n(Screen->Buffer.BitsToOverwrite(), Screen->Buffer.Stride() * Screen->Buffer.Height(), uint8_t{0});
      Screen->BufferWritten();
    }
    Op.Finish();
    return;
  }
  ++Op.StepNo;
}

void TAdvMode::SaveScreenshot(TYcriptOperation& Op, const TYcriptLine& Line) {
  std::optional<std::filesystem::path> file = ScreenshotFile(Line.Token(1));
  if (file && Screen) {
    std::vector<uint8_t> jpeg = EncodeJpeg(Screen->Buffer, 75);
    if (!WriteFileAtomic(*file, jpeg.data(), jpeg.size()))
      DebugLog("Err:Cannot write the screenshot " + file->string());
  }
  // Reached on failure too: a refused name or a failed write costs the picture but never stops the
  // script.
  Op.Finish();
}
