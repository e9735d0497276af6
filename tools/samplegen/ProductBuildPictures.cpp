// The pictures of the production and construction dialogs: their panels, the
// troop and installation sheets, the list rows and track, the empty slot, the
// start buttons and the option labels.
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmap.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kPlate{52, 60, 74}, kPlateDark{24, 28, 36}, kBrass{196, 172, 112}, kPale{222, 214, 190}, kInk{236, 226, 196};

// A recessed field: dark under the white digits, pale under black text.
void Well(TABitmap& pic, int x, int y, int w, int h, bool pale = false) {
  Fill(pic, x, y, w, h, pale ? kPale : Rgb{12, 14, 20});
  Bevel(pic, x, y, w, h, {0, 0, 0}, Scale(kBrass, 0.6));
}

void Caption(TABitmap& pic, int x, int y, const char* utf8, int height = 12) {
  Label(pic, x, y, Font(height, kInk, fsBold), Utf8ToSjis(utf8), {0, 0, 0});
}

// An opaque steel plate with a brass frame.
TABitmap Plate(int w, int h) {
  TABitmap pic(w, h);
  for (int y = 0; y < h; ++y) Fill(pic, 0, y, w, 1, Mix(Scale(kPlate, 1.2), kPlateDark, double(y) / (h - 1)));
  Bevel(pic, 0, 0, w, h, kBrass, Scale(kBrass, 0.45), 2);
  return pic;
}

// The factory: the installation's header (icon at (4, 8), names from x 52 in
// black), the sheet's place at (8, 64), the list from (314, 80) with its
// scroll bar at x 504, the start button at (79, 289).
bool ProductPicture(const fs::path& out) {
  TABitmap pic = Plate(540, 330);
  Well(pic, 2, 4, 44, 48);
  Well(pic, 48, 4, 250, 48, true);
  Caption(pic, 440, 14, "生産", 20);
  Caption(pic, 314, 62, "生産可能な兵器");
  Well(pic, 312, 78, 194, 220);
  return Save(out, "Dlg_Product.jpg", pic);
}

// The troop sheet: the slot row (0 to 44) under the slot icons, the
// illustration at (0, 45), name and class at (136, 45/67), the values at
// x 168/244, y 92-168, prices at (56, 180/200) and the turns at (200, 200).
bool TroopSheet(const fs::path& out) {
  TABitmap pic(280, 220);
  Fill(pic, 0, 0, 280, 220, {200, 192, 168});
  Fill(pic, 0, 0, 280, 44, kPlateDark);
  Fill(pic, 0, 44, 280, 1, kBrass);
  Bevel(pic, 0, 0, 280, 220, kBrass, Scale(kBrass, 0.45));
  Fill(pic, 134, 44, 144, 44, kPale);
  const TFont f = Font(12, {30, 30, 30}, fsBold);
  auto row = [&](int x, int y, const char* caption, int wellX, int wellW) {
    DrawTextAA(pic, x, y + 1, f, Utf8ToSjis(caption));
    Well(pic, wellX - 2, y - 1, wellW + 4, 16);
  };
  row(136, 92, "対空", 168, 30);
  row(212, 92, "対地", 244, 30);
  row(136, 111, "対施", 168, 30);
  row(212, 111, "対艦", 244, 30);
  row(136, 130, "対潜", 168, 30);
  row(136, 149, "防御", 168, 30);
  row(212, 149, "回避", 244, 30);
  row(136, 168, "移動", 168, 30);
  row(8, 180, "資金", 56, 60);
  row(8, 200, "工業", 56, 60);
  row(150, 200, "期間", 200, 30);
  return Save(out, "DlPnl_Butai.png", pic);
}

// Four cells of one list row: normal, hover, pressed, disabled.
bool ListRow(const fs::path& out) {
  constexpr int cw = 190, ch = 18;
  TABitmap sheet(4 * cw, ch);
  const Rgb faces[4] = {{226, 220, 198}, {250, 236, 170}, {190, 180, 150}, {150, 150, 150}};
  for (int cell = 0; cell < 4; ++cell) {
    Fill(sheet, cell * cw, 0, cw, ch, faces[cell]);
    Fill(sheet, cell * cw, ch - 1, cw, 1, Scale(faces[cell], 0.7));
  }
  return Save(out, "DlPnl_ArmsItem.png", sheet);
}

bool Track(const fs::path& out) {
  TABitmap track(5, 196);
  Fill(track, 0, 0, 5, 196, {20, 24, 36});
  Fill(track, 1, 0, 3, 196, {70, 80, 110});
  return Save(out, "ScBtn_LinePrd.png", track);
}

// An empty production slot: a recess with a dashed frame, in four cells.
bool EmptySlot(const fs::path& out) {
  TABitmap sheet(160, 40);
  for (int cell = 0; cell < 4; ++cell) {
    const int x0 = cell * 40;
    Fill(sheet, x0, 0, 40, 40, cell == 1 ? Rgb{44, 52, 66} : Rgb{30, 34, 44});
    for (int i = 2; i < 38; i += 4) {
      Fill(sheet, x0 + i, 2, 2, 1, Scale(kBrass, 0.7));
      Fill(sheet, x0 + i, 37, 2, 1, Scale(kBrass, 0.7));
      Fill(sheet, x0 + 2, i, 1, 2, Scale(kBrass, 0.7));
      Fill(sheet, x0 + 37, i, 1, 2, Scale(kBrass, 0.7));
    }
  }
  return Save(out, "Ic_ANull.png", sheet);
}

// The construction panel: icon at (10, 10), the type name at (62, 20), the
// options below from y 68.
bool BuildPicture(const fs::path& out) {
  TABitmap pic(320, 360), mask;
  Panel(pic, mask, Scale(kPlate, 1.2), kPlateDark, kBrass, 10);
  Well(pic, 8, 8, 44, 44);
  Caption(pic, 250, 22, "建設", 20);
  Fill(pic, 8, 56, 304, 1, Scale(kBrass, 0.7));
  return SaveMasked(out, "Dlg_Built.jpg", pic, mask);
}

// The comparison sheet: the name at (16, 10), five lines "old ⇒ new (diff)"
// from x 84, the costs and turns at x 168, the start button at (42, 210).
bool InstSheet(const fs::path& out) {
  TABitmap pic(300, 250), mask;
  Panel(pic, mask, Scale(kPlate, 1.2), kPlateDark, kBrass, 10);
  Fill(pic, 8, 34, 284, 1, Scale(kBrass, 0.7));
  const char* lines[] = {"資金", "工業", "開発", "防御", "定員"};
  for (int i = 0; i < 5; ++i) {
    Caption(pic, 16, 41 + 18 * i, lines[i]);
    Well(pic, 80, 39 + 18 * i, 144, 17);
  }
  const char* costs[] = {"建設費（資金）", "建設費（工業）", "建設期間"};
  for (int i = 0; i < 3; ++i) {
    Caption(pic, 16, 155 + 18 * i, costs[i]);
    Well(pic, 164, 153 + 18 * i, 68, 17);
  }
  return SaveMasked(out, "Dlg_InstDetail.jpg", pic, mask);
}

}  // namespace

bool MakeProductBuildPictures(const fs::path& out) {
  bool ok = ProductPicture(out) && TroopSheet(out) && ListRow(out) && Track(out) && EmptySlot(out);
  ok = ok && Save(out, "Btn_PrdStart.jpg", ButtonSheet(140, 30, Utf8ToSjis("生産開始"), {60, 120, 80}, 16));
  ok = ok && BuildPicture(out) && InstSheet(out);
  return ok && Save(out, "Btn_BldStart.jpg", ButtonSheet(140, 30, Utf8ToSjis("建設開始"), {60, 120, 80}, 16));
}
