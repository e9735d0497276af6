// The front end's pictures: the logo sequence and the title with its menu,
// the side selection, the in-game menu, the options dialog and the save and
// load dialog with their buttons, slots, arrows and knobs.
#include <string>

#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"
#include "platform/Sjis.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

// The trim colour of the plates' frames and of one line of text in the logo sequence.
const Rgb kGold{214, 190, 120};
// The base colour of the ordinary buttons; confirming and refusing ones mostly pass a green or a
// red of their own.
const Rgb kSteel{60, 96, 150};

// A full-screen picture shading from one colour down to another.
TABitmap Screenful(Rgb top, Rgb bottom) {
  TABitmap pic(800, 600);
  // Dividing by 599.0 puts the pure top colour in row 0 and the pure bottom colour in row 599, and
  // keeps the division in floating point.
  for (int y = 0; y < 600; ++y) Fill(pic, 0, y, 800, 1, Mix(top, bottom, y / 599.0));
  return pic;
}

// Takes UTF-8 and converts it once, so the string that is measured is the very one drawn. cx is
// the column the text is centred on: 400 is the middle of a screenful, and other pictures must
// pass their own.
void Centred(TABitmap& pic, int y, int height, const std::string& utf8, Rgb colour, int cx = 400) {
  TFont f = Font(height, colour, fsBold);
  std::string text = Utf8ToSjis(utf8);
  Label(pic, cx - TextWidth(f, text) / 2, y, f, text, {0, 0, 0});
}

// A dialog plate: a shaded panel with a gold double frame and a title band.
TABitmap Plate(int w, int h, const std::string& utf8Title) {
  TABitmap pic(w, h);
  // The divisor h - 1 lets the last row reach the dark end exactly, so a plate must be at least
  // two rows high.
  for (int y = 0; y < h; ++y) Fill(pic, 0, y, w, 1, Mix({44, 56, 84}, {16, 20, 34}, y / double(h - 1)));
  Bevel(pic, 0, 0, w, h, kGold, Scale(kGold, 0.4), 2);
  // The inner frame swaps the light and the dark gold, so the rim between the two frames looks
  // raised.
  Bevel(pic, 4, 4, w - 8, h - 8, Scale(kGold, 0.4), kGold);
  // An empty title leaves out the band, so the caller can put something else at the top, as the
  // yes/no question does with its pale strip.
  if (!utf8Title.empty()) {
    Fill(pic, 8, 8, w - 16, 22, {24, 30, 50});
    Label(pic, 16, 11, Font(16, {255, 236, 170}, fsBold), Utf8ToSjis(utf8Title), {0, 0, 0});
  }
  return pic;
}

// Rows of four-cell buttons, one row a label.
TABitmap ButtonRows(int cw, int ch, std::initializer_list<const char*> labels, Rgb base, int fontHeight) {
  TABitmap sheet(4 * cw, ch * static_cast<int>(labels.size()));
  int row = 0;
  for (const char* label : labels) {
    // Labels come in as UTF-8 and are converted here, so callers must not convert them first.
    TABitmap one = ButtonSheet(cw, ch, Utf8ToSjis(label), base, fontHeight);
    // The target position comes before the size and the source position after it. The row counter
    // moves on in the same call, so the order of the labels is the order of the rows on the sheet.
    CopyRect(one, 0, ch * row++, 4 * cw, ch, 0, 0, sheet);
  }
  return sheet;
}

// Arrows pointing left (-1) or right (1), or a knob (0): four cells in a key-green surround.
TABitmap ArrowSheet(int cw, int ch, int dir) {
  TABitmap sheet(4 * cw, ch);
  // The key colour goes down first; each face is then drawn one pixel smaller on every side, which
  // leaves the rim in key-green.
  Fill(sheet, 0, 0, 4 * cw, ch, kKey);
  for (int cell = 0; cell < 4; ++cell) {
    const int x0 = cell * cw;
    // The cells run normal, hover, pressed, disabled, as on the other button sheets; the disabled
    // one also gets a grey mark.
    Rgb c = cell == 1   ? Rgb{120, 150, 200}
            : cell == 2 ? Rgb{60, 76, 110}
            : cell == 3 ? Rgb{90, 90, 90}
                        : Rgb{86, 108, 150};
    Fill(sheet, x0 + 1, 1, cw - 2, ch - 2, c);
    Bevel(sheet, x0 + 1, 1, cw - 2, ch - 2, Scale(c, 1.6), Scale(c, 0.4));
    const Rgb mark = cell == 3 ? Rgb{150, 150, 150} : Rgb{255, 255, 255};
    const int mx = x0 + cw / 2, my = ch / 2;
    if (dir == 0) {
      // A knob carries only an upright grip line, three pixels short of the top and bottom: in a
      // cell 10 high it covers rows 3 to 6.
      Fill(sheet, mx - 1, 3, 2, ch - 6, mark);
      continue;
    }
    for (int r = 0; r < 5; ++r) {
      // Column r is 2r + 1 pixels high, so r = 0 is the tip and r = 4 the base of nine. In the
      // first 20 by 20 cell a left arrow has its tip at x 8 and its base at x 12, rows 6 to 14.
      const int x = dir < 0 ? mx - 2 + r : mx + 2 - r;
      Fill(sheet, x, my - r, 1, 2 * r + 1, mark);
    }
  }
  return sheet;
}

bool TitlePictures(const fs::path& out) {
  TABitmap logo = Screenful({250, 250, 250}, {220, 224, 232});
  Fill(logo, 300, 220, 200, 120, {40, 60, 110});
  Centred(logo, 248, 56, "QZ", {255, 255, 255});
  Centred(logo, 360, 18, "Q Z   S O F T W A R E", {40, 60, 110});
  TABitmap presents = Screenful({0, 0, 0}, {20, 24, 40});
  Centred(presents, 270, 28, "presents", kGold);
  TABitmap notice = Screenful({0, 0, 0}, {0, 0, 0});
  Centred(notice, 250, 20, "この物語はフィクションです。", {230, 230, 230});
  Centred(notice, 290, 16, "実在の人物・団体とは関係ありません。", {180, 180, 180});
  TABitmap title = Screenful({70, 84, 110}, {18, 22, 34});
  // a band of sky over a dark horizon; the menu column (600..799, 354..553) stays plain
  for (int y = 380; y < 600; ++y) Fill(title, 0, y, 590, 1, Mix({36, 40, 36}, {12, 14, 12}, (y - 380) / 219.0));
  Centred(title, 120, 72, "T A V R I N", {255, 236, 170}, 300);
  Centred(title, 214, 26, "欧州戦線 一九三九", {230, 230, 230}, 300);
  bool ok = Save(out, "qzlogo.jpg", logo) && Save(out, "pic00099.jpg", presents) && Save(out, "pic99998.jpg", notice) &&
            Save(out, "title.jpg", title);
  // the menu: five rows on a key-green sheet (a PNG keeps the key exactly)
  TABitmap menu = ButtonRows(180, 36, {"新しく始める", "続きから", "ギャラリー", "設定", "終了"}, kSteel, 18);
  // Each 180 by 36 button sits in a 200 by 40 cell with margins of 10 and 2, hence 4 x 200 by 5 x
  // 40. The hover cell of row 2, for example, moves from (180, 72) to (210, 82).
  TABitmap sheet(800, 200);
  Fill(sheet, 0, 0, 800, 200, kKey);
  for (int row = 0; row < 5; ++row)
    for (int cell = 0; cell < 4; ++cell)
      CopyRect(menu, 200 * cell + 10, 40 * row + 2, 180, 36, 180 * cell, 36 * row, sheet);
  return ok && Save(out, "ttlbtn.png", sheet);
}

bool SidePictures(const fs::path& out) {
  const struct {
    const char* name;
    const char* line;
    Rgb tint;
  } sides[] = {{"ドイツ", "大陸の覇権を握れ", {84, 92, 104}},
               {"イギリス", "海と空から欧州を守れ", {54, 78, 132}},
               {"ソ連", "祖国を守り西へ進め", {132, 48, 44}}};
  bool ok = true;
  // k is the side's number in the file names and on the button, so the table is read at k - 1.
  for (int k = 1; k <= 3; ++k) {
    const auto& s = sides[k - 1];
    TABitmap bg = Screenful(Scale(s.tint, 1.2), Scale(s.tint, 0.3));
    Centred(bg, 40, 30, "陣営を選んでください", {255, 255, 255});
    Centred(bg, 220, 64, s.name, {255, 236, 170});
    Centred(bg, 310, 22, s.line, {230, 230, 230});
    Fill(bg, 24, 533, 190, 77, {10, 12, 18});
    // Once a save fails, ok stays false and the remaining saves are skipped, though the pictures
    // are still drawn.
    ok = ok && Save(out, "PlSelBG0" + std::to_string(k) + ".jpg", bg);
    ok = ok && Save(out, "PlSelBtn0" + std::to_string(k) + ".jpg",
                    ButtonSheet(57, 57, Utf8ToSjis(std::to_string(k)), s.tint, 28));
  }
  return ok;
}

bool MenuPictures(const fs::path& out) {
  TABitmap panel = Plate(330, 240, "メニュー");
  bool ok = Save(out, "Dlg_Menu.jpg", panel);
  return ok && Save(out, "Btn_MenuItem.jpg",
                    ButtonRows(176, 30, {"セーブ", "ロード", "設定", "ゲームに戻る", "タイトルへ"}, kSteel, 16));
}

bool ConfigPictures(const fs::path& out) {
  TABitmap dlg = Plate(330, 344, "設定");
  const struct {
    const char* caption;
    int y;
  } rows[] = {{"音声", 30},        {"音楽", 60},      {"効果音", 90},  {"音量", 121},        {"文字の速さ", 151},
              {"音声を待つ", 180}, {"画面効果", 210}, {"全画面", 240}, {"既読を飛ばす", 270}};
  TFont f = Font(14, {236, 214, 150});
  // The captions start six pixels below each row's y.
  for (const auto& r : rows) Label(dlg, 24, r.y + 6, f, Utf8ToSjis(r.caption), {0, 0, 0});
  // the knobs' tracks between the arrows
  Fill(dlg, 196, 130, 100, 2, {10, 12, 20});
  // Each track lies nine pixels below its row's y: the volume row at 121 gives 130, the text speed
  // row at 151 gives 160.
  Fill(dlg, 196, 160, 100, 2, {10, 12, 20});
  bool ok = Save(out, "Dlg_Config.jpg", dlg);
  ok = ok && Save(out, "Btn_Cfg01.jpg", ButtonSheet(72, 26, "ON", {60, 130, 80}, 14));
  ok = ok && Save(out, "Btn_Cfg00.jpg", ButtonSheet(72, 26, "OFF", {96, 70, 70}, 14));
  ok = ok && Save(out, "Btn_Cfg_Ok.jpg", ButtonSheet(160, 28, "OK", kSteel, 16));
  // The arrows and the knob are PNGs because JPEG compression would shift the key-green of their
  // rims.
  ok = ok && Save(out, "ScBtn_Lf.png", ArrowSheet(20, 20, -1));
  ok = ok && Save(out, "ScBtn_Rt.png", ArrowSheet(20, 20, 1));
  return ok && Save(out, "ScBtn_HSlider.png", ArrowSheet(12, 10, 0));
}

bool SaveLoadPictures(const fs::path& out) {
  bool ok = true;
  // The captions stay in UTF-8 here because Plate converts them; ButtonSheet below needs its text
  // converted by the caller.
  for (const auto& [name, caption] : {std::pair{"Dlg_Save.jpg", "セーブ"}, std::pair{"Dlg_Load.jpg", "ロード"}}) {
    TABitmap dlg = Plate(694, 310, caption);
    ok = ok && Save(out, name, dlg);
  }
  ok = ok && Save(out, "Btn_SVSave.jpg", ButtonSheet(180, 30, Utf8ToSjis("新しく保存"), kSteel, 16));
  ok = ok && Save(out, "Btn_SVDel.jpg", ButtonSheet(180, 30, Utf8ToSjis("削除"), {128, 58, 58}, 16));
  ok = ok && Save(out, "Btn_SVClose.jpg", ButtonSheet(180, 30, Utf8ToSjis("閉じる"), kSteel, 16));
  ok = ok && Save(out, "Btn_SVOK.jpg", ButtonSheet(180, 30, "OK", {60, 130, 80}, 16));
  // a slot: the thumbnail's frame at (3, 3) and room for the texts from x 134
  TABitmap slot(560, 106);
  for (int cell = 0; cell < 2; ++cell) {
    const int x0 = 280 * cell;
    // The second cell differs by its warmer, yellow face; the layout is the same in both.
    const Rgb face = cell == 0 ? Rgb{226, 222, 210} : Rgb{250, 232, 170};
    Fill(slot, x0, 0, 280, 106, face);
    Bevel(slot, x0, 0, 280, 106, {255, 255, 255}, {90, 84, 70}, 2);
    // This covers columns 2 to 133 of the cell, which is why the texts can begin at 134.
    Fill(slot, x0 + 2, 2, 132, 102, {60, 60, 60});
  }
  ok = ok && Save(out, "Pnl_SVSlot.jpg", slot);
  TABitmap track(5, 168);
  Fill(track, 0, 0, 5, 168, {20, 24, 36});
  Fill(track, 1, 0, 3, 168, {70, 80, 110});
  ok = ok && Save(out, "ScBtn_LineDvl.png", track);
  TABitmap question = Plate(320, 90, "");
  Fill(question, 4, 8, 312, 28, {236, 232, 220});
  ok = ok && Save(out, "Dlg_ConfirmYN.jpg", question);
  ok = ok && Save(out, "Btn_Yes.jpg", ButtonSheet(80, 30, Utf8ToSjis("はい"), kSteel, 16));
  return ok && Save(out, "Btn_No.jpg", ButtonSheet(80, 30, Utf8ToSjis("いいえ"), {96, 70, 70}, 16));
}

}  // namespace

bool MakeFrontPictures(const fs::path& out) {
  // The groups run in this order and the first failure stops the rest; pictures already written
  // stay on disk.
  return TitlePictures(out) && SidePictures(out) && MenuPictures(out) && ConfigPictures(out) && SaveLoadPictures(out);
}
