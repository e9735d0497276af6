// The pictures of the map screen: the panel column, the bar with its buttons,
// the troop tags, the tool buttons, the chart panel and the small digits.
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

const Rgb kSteel{58, 66, 78}, kSteelDark{28, 32, 40}, kBrass{196, 172, 112}, kInk{236, 226, 196};

// An opaque panel of the column: a dark steel plate with a brass double
// frame, optionally a title band with its caption.
TABitmap ColumnPanel(int w, int h, Rgb tint, const char* title = nullptr, int band = 0) {
  TABitmap pic(w, h);
  for (int y = 0; y < h; ++y) Fill(pic, 0, y, w, 1, Mix(Scale(tint, 1.15), Scale(tint, 0.6), double(y) / (h - 1)));
  Bevel(pic, 0, 0, w, h, kBrass, Scale(kBrass, 0.45));
  Bevel(pic, 2, 2, w - 4, h - 4, Scale(tint, 0.45), Scale(tint, 1.5));
  if (title) {
    Fill(pic, 3, 3, w - 6, band, Scale(tint, 0.5));
    Fill(pic, 3, 3 + band, w - 6, 1, Scale(kBrass, 0.7));
    Label(pic, 8, 3 + (band - 12) / 2, Font(12, kInk, fsBold), Utf8ToSjis(title), {0, 0, 0});
  }
  return pic;
}

// A recessed field where the game writes a value: dark for the white digits,
// or pale for black text.
void Well(TABitmap& pic, int x, int y, int w, int h, bool pale = false) {
  Fill(pic, x, y, w, h, pale ? Rgb{178, 168, 136} : Rgb{14, 16, 22});
  Bevel(pic, x, y, w, h, {0, 0, 0}, Scale(kBrass, 0.6));
}

// Four cells in one column (the phase button's cut).
TABitmap Column(const TABitmap& row, int cells) {
  const int cw = row.Width() / cells, ch = row.Height();
  TABitmap col(cw, ch * cells);
  for (int c = 0; c < cells; ++c)
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) col.Row32(c * ch + y)[x] = row.Row32(y)[c * cw + x];
  return col;
}

// The troop tag's ground: four cells of 80 by 52 with a key-green rim at the
// corners, a pale card where the icon, the plate and the labels go.
TABitmap TagSheet() {
  constexpr int cw = 80, ch = 52;
  TABitmap sheet(4 * cw, ch);
  const Rgb card[4] = {{214, 206, 182}, {238, 230, 200}, {188, 178, 150}, {150, 150, 150}};
  for (int c = 0; c < 4; ++c)
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        Rgb v = !Inside(x, y, cw, ch, 0, 4)   ? Rgb{60, 52, 36}
                : !Inside(x, y, cw, ch, 1, 4) ? Rgb{60, 52, 36}
                : y >= 39                     ? Scale(card[c], 0.85)
                                              : Mix(card[c], Scale(card[c], 0.9), double(y) / ch);
        Put(sheet, c * cw + x, y, v);
      }
  for (int c = 0; c < 4; ++c) {
    Fill(sheet, c * cw + 2, 0 + 39, cw - 4, 1, {120, 108, 80});
    // a dark surround of the icon (40 by 40 at (3, 1)), so a selected troop's
    // white frame on the icon's edge stands out from the pale card
    const Rgb surround{60, 52, 36};
    Fill(sheet, c * cw + 2, 0, 42, 1, surround), Fill(sheet, c * cw + 2, 41, 42, 1, surround);
    Fill(sheet, c * cw + 2, 0, 1, 42, surround), Fill(sheet, c * cw + 43, 0, 1, 42, surround);
    if (c == 1) Bevel(sheet, c * cw + 1, 1, cw - 2, ch - 2, {255, 250, 220}, {140, 128, 96});
    if (c == 2) Bevel(sheet, c * cw + 1, 1, cw - 2, ch - 2, {110, 100, 76}, {240, 232, 204});
  }
  return sheet;
}

bool ChartPanel(const fs::path& out, const std::string& name, const char* title,
                const std::initializer_list<std::pair<int, const char*>>& columns) {
  TABitmap pic = ColumnPanel(800, 192, kSteel);
  Fill(pic, 3, 3, 794, 24, kSteelDark);
  Fill(pic, 3, 26, 794, 1, kBrass);
  TFont f = Font(11, kInk);
  for (auto [x, label] : columns) DrawTextAA(pic, x + 4, 9, f, Utf8ToSjis(label));
  // the arms chart's columns fill the header: its title stays off
  if (columns.size() < 10) Label(pic, 700, 7, Font(12, kBrass, fsBold), Utf8ToSjis(title), {0, 0, 0});
  return Save(out, name, pic);
}

// A chart row: a dark band the mouse finds (black, the key, would pass a click
// to the panel's header below) with a faint rule at the bottom; the black end
// shows the panel through.
bool ChartRow(const fs::path& out, const std::string& name, int w) {
  TABitmap row(w, 18);
  Fill(row, 0, 0, w, 18, {0, 0, 0});
  Fill(row, 0, 0, w - 2, 17, {18, 22, 30});
  Fill(row, 0, 17, w - 2, 1, {70, 78, 92});
  return Save(out, name, row);
}

// The row highlight: a frame, see-through inside.
bool ChartFrame(const fs::path& out, const std::string& name, int w) {
  TABitmap pic(w, 18), mask(w, 18);
  Fill(pic, 0, 0, w, 18, {255, 220, 120});
  Fill(mask, 0, 0, w, 18, {255, 255, 255});
  Bevel(mask, 0, 0, w, 18, {0, 0, 0}, {0, 0, 0}, 2);
  return SaveMasked(out, name, pic, mask);
}

// A small status label over a tag's icon.
bool IconLabel(const fs::path& out, const std::string& name, const char* text, Rgb colour) {
  TABitmap pic(40, 40), mask(40, 40);
  Fill(mask, 0, 0, 40, 40, {255, 255, 255});
  Fill(pic, 0, 26, 40, 14, colour);
  Fill(mask, 0, 26, 40, 14, {0, 0, 0});
  TFont f = Font(11, {255, 255, 255}, fsBold);
  std::string s = Utf8ToSjis(text);
  DrawTextAA(pic, (40 - TextWidth(f, s)) / 2, 27, f, s);
  return SaveMasked(out, name, pic, mask);
}

// The destroyed mark: a red cross through the icon.
bool BreakMark(const fs::path& out) {
  TABitmap pic(40, 40), mask(40, 40);
  Fill(pic, 0, 0, 40, 40, {200, 24, 16});
  Fill(mask, 0, 0, 40, 40, {255, 255, 255});
  for (int i = 3; i < 37; ++i)
    for (int t = -2; t <= 2; ++t) {
      Put(mask, i + t, i, {0, 0, 0});
      Put(mask, 39 - i + t, i, {0, 0, 0});
    }
  return SaveMasked(out, "Ic_Break.png", pic, mask);
}

bool BarPicture(const fs::path& out) {
  TABitmap pic = ColumnPanel(800, 65, kSteel), mask(800, 65);
  // the detail panel's last row shows through the bar's top right corner
  Fill(mask, 0, 0, 800, 65, {0, 0, 0});
  Fill(mask, 544, 0, 256, 17, {255, 255, 255});
  Fill(pic, 544, 0, 256, 17, {0, 0, 0});
  const char* labels[3] = {"資金", "開発", "工業"};
  for (int k = 0; k < 3; ++k) {
    const int x = 266 + 126 * k;
    Well(pic, x - 4, 36, 88, 20);
    Label(pic, x - 38, 39, Font(13, kInk, fsBold), Utf8ToSjis(labels[k]), {0, 0, 0});
  }
  return SaveMasked(out, "Pnl_Bar.jpg", pic, mask);
}

}  // namespace

bool MakeMapScreenPictures(const fs::path& out) {
  const Rgb blue{52, 70, 104}, red{104, 52, 48};
  TABitmap top = ColumnPanel(256, 49, kSteel);
  Well(top, 92, 3, 110, 22, true);
  Well(top, 86, 26, 160, 21, true);
  Label(top, 10, 8, Font(14, kBrass, fsBold), Utf8ToSjis("戦況"), {0, 0, 0});
  bool ok = Save(out, "Pnl_Top.jpg", top);
  TABitmap area = ColumnPanel(256, 65, kSteel);
  Well(area, 8, 8, 70, 53);
  Well(area, 79, 2, 173, 61, true);  // the owner, the name and the numbers in black
  ok = ok && Save(out, "Pnl_Area.jpg", area);
  TABitmap inst = ColumnPanel(256, 66, kSteel);
  for (int k = 0; k < 5; ++k) Well(inst, 18 + 44 * k, 2, 42, 42);
  ok = ok && Save(out, "Pnl_Inst.jpg", inst);
  // the troop counts go in black on a pale strip
  TABitmap prepare = ColumnPanel(256, 310, blue, "部隊  準備フェイズ", 16);
  TABitmap command = ColumnPanel(256, 310, red, "部隊  指揮フェイズ", 16);
  for (TABitmap* b : {&prepare, &command}) Well(*b, 8, 294, 184, 15, true);
  ok = ok && Save(out, "Pnl_Bti_pp.jpg", prepare) && Save(out, "Pnl_Bti_cm.jpg", command);
  // the arms name and eight labels in black, each value in white digits beside its label
  TABitmap detail = ColumnPanel(256, 62, kSteel);
  Well(detail, 3, 2, 250, 18, true);
  for (int k = 0; k < 8; ++k) {
    const int x = k % 4 == 3 ? 176 : 6 + 57 * (k % 4), y = k < 4 ? 25 : 43;
    // the label's two characters reach x + 22; the digits start at x + 23
    Well(detail, x - 2, y - 1, 25, 15, true);
    Well(detail, x + 23, y - 1, 32, 15);
  }
  ok = ok && Save(out, "Pnl_Detail.jpg", detail);
  ok = ok && BarPicture(out);

  const Rgb olive{92, 98, 60}, slate{70, 86, 118};
  ok = ok && Save(out, "Btn_Menu.jpg", ButtonSheet(78, 50, "MENU", slate, 16));
  ok = ok && Save(out, "Btn_Bar01.jpg", ButtonSheet(54, 50, Utf8ToSjis("兵器"), olive, 15));
  ok = ok && Save(out, "Btn_Bar02.jpg", ButtonSheet(54, 50, Utf8ToSjis("部隊"), olive, 15));
  ok = ok && Save(out, "Btn_Phase_pp.jpg", Column(ButtonSheet(170, 44, Utf8ToSjis("準備終了"), blue, 18), 4));
  ok = ok && Save(out, "Btn_Phase_cm.jpg", Column(ButtonSheet(170, 44, Utf8ToSjis("指揮終了"), red, 18), 4));
  ok = ok && Save(out, "Btn_tl000.jpg", ButtonSheet(36, 20, "", kSteel, 11));
  const std::pair<const char*, const char*> tools[] = {{"Btn_tl_Blt.jpg", "建設"},  {"Btn_tl_Prod.jpg", "生産"},
                                                       {"Btn_tl_Devl.jpg", "開発"}, {"Btn_tl_Cust.jpg", "改装"},
                                                       {"Btn_tl_Sel.jpg", "全選"},  {"Btn_tl_Sply.jpg", "補給"}};
  for (auto [name, label] : tools) ok = ok && Save(out, name, ButtonSheet(36, 20, Utf8ToSjis(label), slate, 11));
  ok = ok && Save(out, "Pnl_ButaiTag.jpg", TagSheet());
  ok = ok && BreakMark(out);
  ok = ok && IconLabel(out, "Lb_Custom.png", "改装", {40, 90, 170});
  ok = ok && IconLabel(out, "Lb_Product.png", "生産中", {150, 100, 20});
  ok = ok && IconLabel(out, "Lb_end.png", "済", {60, 120, 50});

  ok = ok && ChartPanel(out, "Chrt_Arms.jpg", "兵器一覧",
                        {{4, "番号"},
                         {48, "分類"},
                         {100, "名称"},
                         {288, "開発"},
                         {353, "資金"},
                         {425, "工業"},
                         {472, "移動"},
                         {510, "防御"},
                         {536, "回避"},
                         {568, "対空"},
                         {600, "対地"},
                         {632, "施設"},
                         {664, "対艦"},
                         {696, "対潜"},
                         {728, "戦力"}});
  ok = ok && ChartPanel(out, "Chrt_Butai.jpg", "部隊一覧",
                        {{1, "陣営"}, {81, "分類"}, {133, "状態"}, {189, "兵器"}, {345, "地域"}, {469, "戦力"}});
  ok = ok && ChartRow(out, "Chrt_Pnl01.png", 770) && ChartRow(out, "Chrt_Pnl02.png", 512);
  ok = ok && ChartFrame(out, "Chrt_Frm.png", 770) && ChartFrame(out, "Chrt_Frm2.png", 512);
  TABitmap line(5, 127);
  Fill(line, 0, 0, 5, 127, {30, 36, 46});
  Fill(line, 2, 0, 1, 127, {110, 120, 140});
  ok = ok && Save(out, "ScBtn_Line.png", line);
  ok = ok && Save(out, "Btn_Close.png", ButtonSheet(25, 26, "x", red, 14));
  ok = ok && DigitStrip(out, "Mj12.png", {255, 255, 255}, 12);
  return ok;
}
