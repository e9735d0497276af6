// The pictures of the battle dialog: the panel with its title band and
// counter box, the rolling log, the row labels, OK and the two markers.
#include <cmath>
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kFrame{200, 180, 120};

// 576 by 410: a title band (the game writes the battle's name at (8, 4) and
// the counter into the box at (426, 4)), the rows' field on the left and the
// log's frame on the right.
bool CombatPanel(const fs::path& out) {
  TABitmap pic(576, 410), mask;
  Panel(pic, mask, {70, 76, 62}, {34, 38, 30}, kFrame, 10);
  Fill(pic, 4, 2, 568, 26, {196, 188, 160});
  Fill(pic, 4, 28, 568, 2, kFrame);
  Fill(pic, 426, 4, 64, 20, {120, 40, 32});
  Bevel(pic, 425, 3, 66, 22, {60, 20, 16}, {220, 180, 160});
  // the field of the tags
  Fill(pic, 8, 32, 256, 336, {50, 56, 44});
  Bevel(pic, 8, 32, 256, 336, {20, 22, 18}, Scale(kFrame, 0.7));
  // between the two sides of an attack: under the enemy front's label (222 to 231), over the player's
  Fill(pic, 10, 232, 252, 1, Scale(kFrame, 0.8));
  // the log's frame
  Bevel(pic, 303, 33, 266, 326, {20, 22, 18}, Scale(kFrame, 0.7), 2);
  return SaveMasked(out, "Dlg_Combat.jpg", pic, mask);
}

// A pale sheet; its rounded corners are the key colour (1, 1, 1).
bool RollPanel(const fs::path& out) {
  constexpr int w = 262, h = 322;
  TABitmap pic(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      Put(pic, x, y, Inside(x, y, w, h, 0, 6) ? Mix({236, 230, 208}, {214, 206, 180}, double(y) / h) : Rgb{1, 1, 1});
  for (int k = 1; k < 20; ++k) Fill(pic, 4, 16 * k - 1, w - 8, 1, {222, 214, 188});
  return Save(out, "DlPnl_RollMsg.png", pic);
}

// A plain label: a 12-row plate with its word.
bool RowLabel(const fs::path& out, const std::string& name, const char* text, Rgb colour) {
  TFont f = Font(11, {255, 255, 255}, fsBold);
  const std::string s = Utf8ToSjis(text);
  const int w = TextWidth(f, s) + 12;
  TABitmap pic(w, 12), mask(w, 12);
  for (int x = 0; x < w; ++x) Fill(pic, x, 0, 1, 12, Mix(colour, Scale(colour, 0.5), double(x) / w));
  Fill(mask, 0, 0, w, 12, {0, 0, 0});
  Put(mask, 0, 0, {255, 255, 255}), Put(mask, w - 1, 0, {255, 255, 255});
  Put(mask, 0, 11, {255, 255, 255}), Put(mask, w - 1, 11, {255, 255, 255});
  DrawTextAA(pic, 6, 0, f, s);
  return SaveMasked(out, name, pic, mask);
}

// A row's label is drawn in the gap beside the row it names: an enemy row's
// under its row, the player's above it. A wedge at its left points at the
// row. The plate has ten rows: an enemy label's are its rows 0 to 9 (the
// player's front label starts 11 rows under the enemy front's in the battle
// dialog), the player's are rows 2 to 11, clear of the two bottom rows of the
// line-up's front slots above them.
bool PointingLabel(const fs::path& out, const std::string& name, const char* text, Rgb colour, bool up) {
  constexpr int kPlate = 10;
  TFont f = Font(9, {255, 255, 255}, fsBold);
  const std::string s = Utf8ToSjis(text);
  const int w = TextWidth(f, s) + 18, h = up ? kPlate : kPlate + 2, top = up ? 0 : 2;
  TABitmap pic(w, h), mask(w, h);
  Fill(mask, 0, 0, w, h, {255, 255, 255});
  for (int x = 0; x < w; ++x) Fill(pic, x, top, 1, kPlate, Mix(colour, Scale(colour, 0.45), double(x) / w));
  Fill(mask, 0, top, w, kPlate, {0, 0, 0});
  for (int cx : {0, w - 1})
    for (int cy : {top, top + kPlate - 1}) Put(mask, cx, cy, {255, 255, 255});
  // the wedge: seven wide, four high, its point toward the row
  for (int r = 0; r < 4; ++r)
    Fill(pic, 6 - (up ? r : 3 - r), top + 3 + r, 1 + 2 * (up ? r : 3 - r), 1, {255, 255, 255});
  DrawTextAA(pic, 13, top, f, s);
  return SaveMasked(out, name, pic, mask);
}

// The attack marker: a rounded red tab with its word, under the acting tag's icon.
bool AttackMarker(const fs::path& out) {
  TABitmap pic(70, 18), mask(70, 18);
  Fill(pic, 0, 0, 70, 18, {200, 30, 20});
  Bevel(pic, 0, 0, 70, 18, {255, 120, 90}, {90, 10, 6});
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 70; ++x) Put(mask, x, y, Inside(x, y, 70, 18, 0, 6) ? Rgb{0, 0, 0} : Rgb{255, 255, 255});
  TFont f = Font(13, {255, 255, 255}, fsBold);
  const std::string s = Utf8ToSjis("攻撃！");
  Label(pic, (70 - TextWidth(f, s)) / 2, 2, f, s, {60, 0, 0});
  return SaveMasked(out, "Lb_ATK.png", pic, mask);
}

// The hit marker: a burst ring over the whole tag, see-through inside.
bool HitMarker(const fs::path& out) {
  constexpr int w = 80, h = 52;
  TABitmap pic(w, h), mask(w, h);
  Fill(mask, 0, 0, w, h, {255, 255, 255});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2 + 0.5) / (w / 2.0), dy = (y - h / 2 + 0.5) / (h / 2.0);
      const double a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
      const double spike = 0.78 + 0.14 * std::cos(a * 10);
      if (r > spike && r < spike + 0.2) {
        Put(pic, x, y, r < spike + 0.08 ? Rgb{255, 236, 80} : Rgb{230, 60, 20});
        Put(mask, x, y, {0, 0, 0});
      }
    }
  return SaveMasked(out, "lb_Bkdn.png", pic, mask);
}

}  // namespace

bool MakeCombatPictures(const fs::path& out) {
  const Rgb enemy{150, 40, 34}, own{40, 80, 150};
  bool ok = CombatPanel(out) && RollPanel(out);
  ok = ok && PointingLabel(out, "Pnl_cb_En_Rear.png", "敵 後衛", enemy, true);
  ok = ok && PointingLabel(out, "Pnl_cb_En_Van.png", "敵 前衛", enemy, true);
  ok = ok && PointingLabel(out, "Pnl_cb_Pl_Van.png", "自軍 前衛", own, false);
  ok = ok && PointingLabel(out, "Pnl_cb_Pl_Rear.png", "自軍 後衛", own, false);
  ok = ok && RowLabel(out, "Pnl_cb_DefInst.png", "防衛施設", {110, 96, 40});
  ok = ok && Save(out, "Btn_CmbOK.jpg", ButtonSheet(128, 32, "OK", {60, 96, 150}, 18));
  ok = ok && AttackMarker(out) && HitMarker(out);
  return ok;
}
