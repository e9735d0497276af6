// The lines around the map: the bar with the player camp's resources and the
// date in the top panel.
#include <cstdio>

#include "framework/DrawHelpers.h"
#include "framework/ModeSprite.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"
#include "rules/records/StrategyVars.h"
#include "strategy/SLGMode.h"

namespace {
const char* const kBarPicture = "Pnl_Bar.jpg";
const char* const kDatePicture = "Pnl_Top.jpg";
}  // namespace

void TSLGMode::DrawStatusBar() {
  if (!BarPanel) return;
  const CampRow* c = PlayerCamp ? PlayerCamp->Row : nullptr;
  const int64_t camp = c ? PlayerCamp->Index : -1;
  // Packs the camp and the digit strip into one number: camp 2 with strip 7 gives 3 * 2^32 + 7.
  // The unsigned cast keeps a strip of -1 inside the low half, so it cannot alter the camp's part.
  const int64_t strip = (camp + 1) * (int64_t{1} << 32) + static_cast<uint32_t>(DigitStrip14);
  RedrawSprite(*BarPanel, barDrawn_, {c ? c->Money : 0, c ? c->Devel : 0, c ? c->Indus : 0, strip},
               [this] { DrawBarValues(); }, kBarPicture);
  DrawDate();
}

void TSLGMode::DrawBarValues() {
  ReloadSprite(BarPanel, kBarPicture, -1, -1, -1, 255, false, true);
  // A negative number means there is no digit strip; the bar is then shown without values.
  const TABitmap* strip = DigitStrip14 >= 0 ? Images.GetImage(DigitStrip14) : nullptr;
  if (PlayerCamp && strip && BarPanel->Image) {
    const CampRow& c = *PlayerCamp->Row;
    char field[16];
    const int32_t values[3] = {c.Money, c.Devel, c.Indus};
    for (int k = 0; k < 3; ++k) {
      // Padding to eight characters aligns the last digits, so each value ends at the same place
      // whatever its length.
      std::snprintf(field, sizeof field, "%8d", values[k]);
      DrawDigits(*BarPanel->Image, 266 + 126 * k, 39, *strip, field);
    }
  }
}

void TSLGMode::DrawDate() {
  // The turn is the one value the date depends on; the other three places stay 0.
  if (TopPanel)
    RedrawSprite(*TopPanel, dateDrawn_, {GameVars[gv::kTurn], 0, 0, 0}, [this] { DrawDateText(); }, kDatePicture);
}

void TSLGMode::DrawDateText() {
  // The fresh picture removes the old date before the new one is drawn over it.
  ReloadSprite(TopPanel, kDatePicture, -1, -1, -1, 255, false, true);
  if (!TopPanel->Image) return;
  const TTurnDate d = TurnDate(GameVars[gv::kTurn]);
  TFont font;
  font.Height = 16;
  font.Style = fsItalic;
  char text[64];
  std::snprintf(text, sizeof text, "%2d%s", d.Year, u8"年"_sj.c_str());
  DrawEffectText(1, clWhite, *TopPanel->Image, 102, 5, font, text);
  std::snprintf(text, sizeof text, "%2d%s%s%s", d.Month, u8"月"_sj.c_str(),
                d.FirstHalf ? u8"上旬　"_sj.c_str() : u8"下旬　"_sj.c_str(), u8"　"_sj.c_str());
  DrawEffectText(1, clWhite, *TopPanel->Image, 94, 28, font, text);
}
