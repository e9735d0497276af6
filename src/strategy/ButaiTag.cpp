/*
 * Draws a troop's icon, camp plate and labels onto the pictures of a tag sprite, and picks the
 * words that stand for a ship's condition. DrawButaiTags prepares the icon and plate once and
 * passes them to DrawOnto for each distinct picture; DrawOnto marks a copy of the icon, so the
 * shared one stays clean for the next picture. StrengthLabel decides between a ship's word and a
 * plain number.
 */
#include "strategy/ButaiTag.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "framework/ABitmap.h"
#include "framework/ABitmapEtcs.h"
#include "framework/ABitmapFilters32.h"
#include "framework/DrawHelpers.h"
#include "framework/Globals.h"
#include "framework/ImageList.h"
#include "framework/ModeSprite.h"
#include "framework/StgLoaders.h"
#include "framework/SysMes.h"
#include "platform/NumRules.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"

namespace {
const std::array<std::string, 5>& DamageWords() {
  static const std::array<std::string, 5> words = {u8"撃沈"_sj, u8"大破"_sj, u8"中破"_sj, u8"小破"_sj, " "};
  return words;
}
}  // namespace

std::string_view SeaDamageWord(int32_t strength, int32_t maxStrength) {
  if (maxStrength <= 0) return DamageWords()[4];
  // The fraction is kept, and a new word begins a whole point past each step: 30.5 per cent gives
  // 29.5 / 30, cut to 0, hence word 1, while 31 gives word 2.
  const double p = static_cast<double>(strength) * 100 / maxStrength;
  // past the maximum the index would run off the table, below 1 per cent onto the sunk word
  const int64_t word = std::clamp<int64_t>(Trunc((p - 1) / 30) + 1, 1, 4);
  return DamageWords()[static_cast<std::size_t>(word)];
}

std::string_view SeaTagWord(int32_t strength, int32_t maxStrength) {
  return strength <= 0 ? DamageWords()[0] : SeaDamageWord(strength, maxStrength);
}

// A ship's word comes from the static table and leaves `out` untouched, so callers must use the
// returned view and not the buffer.
std::string_view StrengthLabel(const TButai& troop, char* out, int size, bool sunkWord) {
  if (troop.Arms && troop.Domain() == kDomainSea)
    return sunkWord ? SeaTagWord(troop.Rec.Strength, troop.Rec.MaxStrength)
                    : SeaDamageWord(troop.Rec.Strength, troop.Rec.MaxStrength);
  int n = std::snprintf(out, static_cast<std::size_t>(size), "x%d", troop.Rec.Strength);
  // snprintf returns the length it needed, or a negative value on failure; the clamp keeps the
  // view within what `out` holds.
  return {out, static_cast<std::size_t>(std::clamp(n, 0, size - 1))};
}

namespace {
void DrawOnto(TABitmap& pic, const TButai& t, int flags, const TABitmap& icon, const TABitmap& plate) {
  TABitmap ic;
  ic.Assign(icon);
  // Greyed before the status label is drawn, so that the label keeps its own colours.
  if (t.Camp != PlayerCamp) Duotone(ic, 128, 128, 128);
  if (flags & tagflag::kStatus) {
    if (t.Selected && t.Camp == PlayerCamp) DrawFrameRect(ic, 0, 0, 39, 39, clWhite);
    const char* label = t.Rec.Status == 1   ? "Lb_Custom.png"
                        : t.Rec.Status == 3 ? "Lb_Product.png"
                        : t.Rec.Status == 4 ? "Lb_end.png"
                                            : nullptr;
    if (label) DrawImageFile(ic, 0, 0, label);
  }
  DrawBitmapAt(pic, 3, 1, ic);
  DrawBitmapAt(pic, 44, 2, plate);
  TFont font;
  font.Name = UiFontName;
  font.Height = 11;
  char text[48];
  // Asked without the sunk word, so a ship at 0 shows the heaviest damage word here.
  if (flags & tagflag::kStrength) DrawTextAA(pic, 56, 14, font, StrengthLabel(t, text, sizeof text, false));
  if (t.Plane) {
    std::snprintf(text, sizeof text, "%sx%d", u8"載"_sj.c_str(), t.Plane->Rec.Strength);
    DrawTextAA(pic, 44, 26, font, text);
  }
  // Arms is not tested here because DrawButaiTags turns away a troop without it.
  DrawTextAA(pic, 4, 41, font, UnescapeCsvText(t.Arms->ShortName.View()));
}
}  // namespace

void DrawButaiTags(TModeSprite* tag, const TButai* troop, int flags) {
  if (!tag || !troop || !troop->Arms) return;
  // the icon is the picture's top-left 40 by 40, whatever cells it holds
  TStgBitmap sheet, plate;
  sheet.LoadFromStg("Ic_A" + std::string(troop->Arms->PictureKey.View()) + ".png");
  TABitmap icon(std::min(sheet.Width(), 40), std::min(sheet.Height(), 40));
  CopyRect(sheet, 0, 0, icon.Width(), icon.Height(), 0, 0, icon);
  LoadCellInto("Campname_s.jpg", plate, 1, 30, troop->Camp ? troop->Camp->Index : 0);
  TABitmap* pictures[4] = {tag->NormalImage ? tag->NormalImage : tag->Image, tag->HoverImage, tag->PressedImage,
                           tag->DisabledImage};
  for (int k = 0; k < 4; ++k) {
    TABitmap* p = pictures[k];
    // Skips a picture already met earlier in the array: when hover and normal share one, k = 1
    // finds it at place 0 and moves on, so nothing is drawn over itself.
    if (!p || std::find(pictures, pictures + k, p) != pictures + k) continue;
    DrawOnto(*p, *troop, flags, icon, plate);
  }
}
