// The pictures the strategy dialogs load: the dimmer, the turn report panels,
// the message box, their OK buttons, the digit strips and the list scroll bar.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmap.h"
#include "framework/ABitmapEtcs.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

// The turn report of one side: a title band and the table of the seven
// report lines; the game writes each value ("%6d") at (232, 72 + 14 i), so the
// labels stand to the left of that column.
bool ReportPicture(const fs::path& out, int side, Rgb tint, const std::string& sjisSide) {
  static const char* const kRows[] = {"資金収入", "開発力", "工業力", "建設完了", "部隊完成", "開発完了", "交戦地域"};
  const Rgb gold{214, 190, 120};
  TABitmap pic(480, 232), mask;
  Panel(pic, mask, Scale(tint, 0.9), Scale(tint, 0.45), gold, 12);
  Fill(pic, 12, 10, 456, 34, Scale(tint, 0.35));
  Bevel(pic, 12, 10, 456, 34, Scale(tint, 0.2), gold);
  Label(pic, 24, 16, Font(22, {255, 236, 170}, fsBold), Utf8ToSjis("戦況報告"), {0, 0, 0});
  TFont sideFont = Font(14, {230, 230, 230});
  Label(pic, 456 - TextWidth(sideFont, sjisSide), 22, sideFont, sjisSide, {0, 0, 0});
  // the table: label column, then the value column the game fills
  // centred, like OK under it
  // tall enough for the seventh row's band (155 to 168) and a margin under it
  Fill(pic, 140, 62, 200, 112, {12, 16, 24});
  Bevel(pic, 140, 62, 200, 112, {0, 0, 0}, gold);
  TFont label = Font(12, {236, 214, 150});
  for (int i = 0; i < 7; ++i) {
    int y = 72 + 14 * i;
    if (i % 2) Fill(pic, 142, y - 1, 196, 14, {26, 32, 46});
    std::string text = Utf8ToSjis(kRows[i]);
    DrawTextAA(pic, 216 - TextWidth(label, text), y, label, text);
  }
  Fill(pic, 225, 64, 1, 108, Scale(gold, 0.6));
  return SaveMasked(out, "dlg_rep0" + std::to_string(side) + ".jpg", pic, mask);
}

// The message box: the text from (8, 6) on a dark plate; OK at (123, 48) is
// 154 wide, so it sits in the middle.
bool ConfirmPicture(const fs::path& out) {
  TABitmap pic(400, 88), mask;
  Panel(pic, mask, {44, 56, 84}, {18, 22, 36}, {190, 196, 214}, 5);
  Fill(pic, 6, 42, 388, 1, {110, 118, 140});
  return SaveMasked(out, "Dlg_Confirm.jpg", pic, mask);
}

}  // namespace

bool MakeDialogPictures(const fs::path& out) {
  TABitmap dimmer(800, 600);
  Fill(dimmer, 0, 0, 800, 600, {0, 0, 0});
  bool ok = Save(out, "pic00000.jpg", dimmer);
  ok = ok && ReportPicture(out, 1, {84, 92, 104}, u8"ドイツ"_sj);
  ok = ok && ReportPicture(out, 2, {54, 78, 132}, u8"イギリス"_sj);
  ok = ok && ReportPicture(out, 3, {132, 48, 44}, u8"ソ連"_sj);
  ok = ok && Save(out, "Btn_DlRep.jpg", ButtonSheet(128, 36, "OK", {60, 96, 150}, 18));
  ok = ok && ConfirmPicture(out);
  ok = ok && Save(out, "Btn_dl000.jpg", ButtonSheet(154, 30, "OK", {60, 96, 150}, 16));
  ok = ok && DigitStrip(out, "Mj14.png", {255, 255, 255}, 14);
  ok = ok && DigitStrip(out, "Mj14r.png", {255, 80, 64}, 14);
  ok = ok && Save(out, "ScBtn_UP.png", ScrollSheet(25, 16, -1));
  ok = ok && Save(out, "ScBtn_DW.png", ScrollSheet(25, 16, 1));
  ok = ok && Save(out, "ScBtn_Slider.png", ScrollSheet(25, 20, 0));
  return ok;
}
