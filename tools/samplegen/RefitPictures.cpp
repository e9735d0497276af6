// The pictures the refit dialog loads: the option column, the option labels,
// the comparison sheet with its row titles, the start button and the "not
// developed" mark laid over a target's icon.
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmap.h"
#include "framework/ABitmapEtcs.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

constexpr Rgb kGround{26, 32, 46};  // the option column behind the labels
constexpr Rgb kGold{214, 190, 120};
constexpr Rgb kLine{120, 130, 150};

// The option column at (0, 80): the troop's icon at (10, 10), the options
// from y 68 down in steps of 59.
bool ColumnPicture(const fs::path& out) {
  TABitmap pic(320, 420), mask;
  Panel(pic, mask, {40, 48, 66}, {22, 26, 38}, kGold, 10);
  Fill(pic, 6, 6, 308, 48, {16, 20, 30});
  Bevel(pic, 6, 6, 308, 48, {0, 0, 0}, kGold);
  Fill(pic, 9, 9, 42, 42, {8, 10, 14});
  Label(pic, 62, 18, Font(20, {255, 236, 170}, fsBold), Utf8ToSjis("部隊改造"), {0, 0, 0});
  Fill(pic, 8, 62, 304, 350, kGround);
  return SaveMasked(out, "Dlg_Custom00.jpg", pic, mask);
}

// One option's plate: the icon's well at (35, 5) and the text from x 87.
void OptionPlate(TABitmap& pic, int y) {
  Fill(pic, 0, y, pic.Width(), 48, {52, 62, 84});
  Bevel(pic, 0, y, pic.Width(), 48, {96, 108, 136}, {14, 16, 22});
  Fill(pic, 34, y + 3, 42, 42, {10, 12, 18});
}

// The first option's label, and the later ones': their top 32 rows lie over
// the option above and show the column with the line from it.
bool LabelPictures(const fs::path& out) {
  TABitmap first(290, 50);
  Fill(first, 0, 0, 290, 50, kGround);
  OptionPlate(first, 0);
  TABitmap later(290, 80);
  Fill(later, 0, 0, 290, 80, kGround);
  Fill(later, 55, 0, 2, 34, kLine);
  OptionPlate(later, 32);
  return Save(out, "Dlg_Custom01.jpg", first) && Save(out, "Dlg_Custom02.jpg", later);
}

// The comparison sheet at (320, 80): the name band, the illustration's well
// at (51, 38), the eight stat rows from y 171 and the three cost rows from 320.
bool SheetPicture(const fs::path& out) {
  static const char* const kStats[] = {"対空", "対地", "対施設", "対艦", "対潜", "防御", "回避", "移動"};
  static const char* const kCosts[] = {"資金", "工業力", "期間"};
  TABitmap pic(300, 420), mask;
  Panel(pic, mask, {44, 52, 70}, {20, 24, 34}, kGold, 10);
  Fill(pic, 6, 6, 288, 28, {16, 20, 30});
  Bevel(pic, 6, 6, 288, 28, {0, 0, 0}, kGold);
  Fill(pic, 48, 35, 134, 134, {8, 10, 14});
  Bevel(pic, 48, 35, 134, 134, {0, 0, 0}, kLine);
  const TFont f = Font(12, {236, 214, 150});
  for (int i = 0; i < 8; ++i) {
    const int y = 171 + 18 * i;
    if (i % 2) Fill(pic, 10, y - 2, 280, 18, {32, 38, 54});
    std::string t = Utf8ToSjis(kStats[i]);
    DrawTextAA(pic, 80 - TextWidth(f, t), y + 1, f, t);
  }
  Fill(pic, 10, 315, 280, 1, kGold);
  for (int i = 0; i < 3; ++i) {
    std::string t = Utf8ToSjis(kCosts[i]);
    DrawTextAA(pic, 126 - TextWidth(f, t), 321 + 18 * i, f, t);
  }
  return SaveMasked(out, "Dlg_ArmsDetailC.jpg", pic, mask);
}

// A red band across the icon: the target is not developed yet.
bool UndevelopedMark(const fs::path& out) {
  TABitmap pic(40, 40), mask(40, 40);
  Fill(mask, 0, 0, 40, 40, {255, 255, 255});
  Fill(pic, 0, 0, 40, 40, {0, 0, 0});
  Fill(pic, 0, 13, 40, 14, {170, 30, 30});
  Fill(mask, 0, 13, 40, 14, {0, 0, 0});
  Label(pic, 3, 14, Font(10, {255, 255, 255}, fsBold), Utf8ToSjis("未開発"), {60, 0, 0});
  return SaveMasked(out, "Lb_unDevelop.png", pic, mask);
}

}  // namespace

bool MakeRefitPictures(const fs::path& out) {
  return ColumnPicture(out) && LabelPictures(out) && SheetPicture(out) && UndevelopedMark(out) &&
         Save(out, "Btn_CusStart.jpg", ButtonSheet(150, 30, u8"改造開始"_sj, {150, 96, 40}, 16));
}
