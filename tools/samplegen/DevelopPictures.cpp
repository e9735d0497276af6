// The pictures of the development dialog and the arms sheet: the dialog with
// its evolution field, the detail sheet, the list row, the start button, the
// empty evolution icon, the chart's arrows, and the arms chart's sheet.
#include <cstdlib>
#include <string>
#include <vector>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kGold{214, 190, 120};
const Rgb kInk{24, 28, 36};
const Rgb kArrow{236, 210, 120};

// A label right-aligned to end at x.
void LabelTo(TABitmap& pic, int x, int y, const char* utf8) {
  const TFont f = Font(12, {236, 214, 150});
  const std::string s = Utf8ToSjis(utf8);
  DrawTextAA(pic, x - TextWidth(f, s), y, f, s);
}

// 320 by 404 at (0, 80): the evolution chart's field above (the icons stand at
// y 4 to 156, their names' second lines reach y 172; the caption is written at
// (4, 4), so the field's edge stays clear of it), the list of nine rows from
// y 180 with its scroll bar at x 295.
bool DevelopPicture(const fs::path& out) {
  TABitmap pic(320, 404), mask;
  Panel(pic, mask, {58, 66, 54}, {30, 34, 28}, kGold, 10);
  Fill(pic, 0, 0, 320, 175, {206, 200, 176});
  Bevel(pic, 0, 0, 320, 175, {120, 110, 80}, {250, 246, 230});
  Fill(pic, 6, 176, 310, 222, {22, 26, 22});
  Bevel(pic, 6, 176, 310, 222, {10, 12, 10}, Scale(kGold, 0.7));
  return SaveMasked(out, "Dlg_Develop.jpg", pic, mask);
}

// 480 by 410 at (320, 80): the name band, the illustration's frame at
// (50, 37), the value labels left of x 88 (rows 171 to 297) and the cost
// labels left of x 134 (rows 320 to 356); the start button sits at (40, 376).
bool DetailSheet(const fs::path& out) {
  TABitmap pic(480, 412), mask;
  Panel(pic, mask, {52, 60, 80}, {24, 28, 40}, kGold, 10);
  Fill(pic, 8, 6, 464, 26, {30, 36, 54});
  Bevel(pic, 8, 6, 464, 26, {14, 16, 24}, Scale(kGold, 0.7));
  Fill(pic, 48, 35, 132, 132, {14, 16, 24});
  static const char* const kValues[] = {"対空攻撃", "対地攻撃", "対施設", "対艦攻撃",
                                        "対潜攻撃", "防御",     "回避",   "移動"};
  for (int i = 0; i < 8; ++i) {
    const int y = 171 + 18 * i;
    if (i % 2) Fill(pic, 12, y - 2, 300, 18, {40, 46, 64});
    LabelTo(pic, 80, y, kValues[i]);
  }
  static const char* const kCosts[] = {"資金", "開発費", "開発期間"};
  for (int i = 0; i < 3; ++i) LabelTo(pic, 126, 320 + 18 * i, kCosts[i]);
  Fill(pic, 10, 316, 260, 1, Scale(kGold, 0.6));
  return SaveMasked(out, "Dlg_ArmsDetail.jpg", pic, mask);
}

// Four cells of 287 by 24: the class at x 24, the name at x 84, the cost at x 254.
TABitmap ListRow() {
  TABitmap pic(4 * 287, 24);
  const Rgb faces[4] = {{228, 222, 200}, {250, 236, 180}, {210, 196, 150}, {170, 170, 170}};
  for (int c = 0; c < 4; ++c) {
    const int x0 = 287 * c;
    Fill(pic, x0, 0, 287, 24, kKey);
    Fill(pic, x0 + 2, 1, 283, 22, faces[c]);
    Bevel(pic, x0 + 2, 1, 283, 22, {255, 255, 255}, {110, 100, 80});
    Fill(pic, x0 + 80, 4, 1, 16, {150, 140, 110});
    Fill(pic, x0 + 250, 4, 1, 16, {150, 140, 110});
  }
  return pic;
}

// Four empty 20 by 20 cells, the key colour round a grey frame.
TABitmap EmptyMiniIcon() {
  TABitmap pic(80, 20);
  for (int c = 0; c < 4; ++c) {
    Fill(pic, 20 * c, 0, 20, 20, kKey);
    Fill(pic, 20 * c + 1, 1, 18, 18, {120, 120, 120});
    Bevel(pic, 20 * c + 1, 1, 18, 18, {200, 200, 200}, {60, 60, 60});
  }
  return pic;
}

// A polyline of arrow strokes (three pixels wide) ending in a head pointing
// along its last segment; the mask is white except under the strokes.
bool Arrow(const fs::path& out, const std::string& name, int w, int h, std::vector<std::pair<int, int>> points) {
  TABitmap pic(w, h), mask(w, h);
  Fill(pic, 0, 0, w, h, kInk);
  Fill(mask, 0, 0, w, h, {255, 255, 255});
  auto stroke = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        Put(pic, px, py, kArrow);
        Put(mask, px, py, {0, 0, 0});
      }
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    auto [x0, y0] = points[i - 1];
    auto [x1, y1] = points[i];
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= n; ++s) stroke(x0 + (x1 - x0) * s / std::max(n, 1), y0 + (y1 - y0) * s / std::max(n, 1));
  }
  // the head: a wedge back from the tip
  auto [tx, ty] = points.back();
  auto [bx, by] = points[points.size() - 2];
  const int ux = tx > bx ? 1 : tx < bx ? -1 : 0, uy = ty > by ? 1 : ty < by ? -1 : 0;
  for (int k = 1; k <= 6; ++k)
    for (int j = -k; j <= k; ++j) stroke(tx - ux * k + uy * j, ty - uy * k + ux * j);
  return SaveMasked(out, name, pic, mask);
}

// 300 by 330 at (158, 0), opaque: name and class at the top, the
// illustration at (6, 64), the values at x 172 and 252 (rows 66 to 138), the
// costs at x 50 and the turns at x 190; OK stands at (78, 292).
bool ArmsSheet(const fs::path& out) {
  TABitmap pic(300, 330);
  for (int y = 0; y < 330; ++y) Fill(pic, 0, y, 300, 1, Mix({56, 66, 90}, {26, 30, 44}, y / 330.0));
  Bevel(pic, 0, 0, 300, 330, kGold, Scale(kGold, 0.4), 2);
  Fill(pic, 4, 4, 292, 48, {30, 36, 54});
  Fill(pic, 4, 62, 132, 132, {14, 16, 24});
  struct Lbl {
    int x, y;
    const char* text;
  } labels[] = {{168, 66, "対空"},     {248, 66, "対地"},  {168, 84, "対施"},  {248, 84, "対艦"},
                {168, 102, "対潜"},    {168, 120, "防御"}, {248, 120, "回避"}, {168, 138, "移動"},
                {46, 198, "資金"},     {46, 216, "開発"},  {46, 234, "工業"},  {186, 214, "開発期間"},
                {186, 232, "生産期間"}};
  for (const Lbl& l : labels) LabelTo(pic, l.x, l.y, l.text);
  Fill(pic, 8, 190, 284, 1, Scale(kGold, 0.6));
  return Save(out, "Dlg_Detail.jpg", pic);
}

}  // namespace

bool MakeDevelopPictures(const fs::path& out) {
  bool ok = DevelopPicture(out) && DetailSheet(out) && ArmsSheet(out);
  ok = ok && Save(out, "DlPnl_ArmsItem2.png", ListRow());
  ok = ok && Save(out, "IC_ANullmini.png", EmptyMiniIcon());
  ok = ok && Save(out, "Btn_DevStart.jpg", ButtonSheet(160, 28, Utf8ToSjis("開発開始"), {60, 110, 70}, 16));
  // the predecessor's elbow up into the arms' icon
  ok = ok && Arrow(out, "Dlg_Arr0.png", 64, 30, {{6, 27}, {6, 12}, {62, 12}});
  // successors: straight on to the first, then down the trunk to the others
  ok = ok && Arrow(out, "Dlg_Arr1.png", 154, 20, {{0, 10}, {152, 10}});
  ok = ok && Arrow(out, "Dlg_Arr2.png", 36, 30, {{2, 0}, {2, 25}, {34, 25}});
  ok = ok && Arrow(out, "Dlg_Arr3.png", 92, 30, {{2, 0}, {2, 25}, {90, 25}});
  // refit targets: down to the first, along and down to the others
  ok = ok && Arrow(out, "Dlg_Arr4.png", 20, 88, {{10, 0}, {10, 86}});
  ok = ok && Arrow(out, "Dlg_Arr5.png", 42, 44, {{0, 1}, {38, 1}, {38, 42}});
  return ok;
}
