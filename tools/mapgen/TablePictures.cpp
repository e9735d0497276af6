/*
 * Turns three data tables into picture files with masks: camp emblems and a sheet of name plates,
 * installation button strips, and an icon strip and illustration for each arms picture key.
 * WriteTablePictures drives it all and must handle the camps first, because the arms pictures take
 * their ground from the camp colours gathered there. The glyphs are drawn in a 40-unit square
 * through TPen, so the same drawing serves a 30-pixel button and a 100-pixel illustration.
 * Problems in the tables are appended to the error list and the run goes on with what is usable.
 */
#include "TablePictures.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "BlockFont.h"
#include "Canvas.h"
#include "TableFile.h"

namespace {

constexpr int kCell = 40;             // icon cells: normal, hover, pressed, disabled side by side
constexpr int kIllustration = 128;
constexpr int kEmblemW = 64, kEmblemH = 48;
// The plate sheet has a fixed size of 36 by 360 pixels, one 12-pixel row for each of the first 30
// camp rows.
constexpr int kPlateW = 36, kPlateH = 12, kPlateRows = 30;
constexpr TRgb kInk{0x18, 0x18, 0x20};

// The class letters in the order of the class numbers.
const char* const kClassLetters[] = {"戦", "攻", "爆", "装", "突", "対", "砲", "兵", "駆", "艦", "母", "潜", "輸", "載"};

// The index returned is the case number in ArmsGlyph, so the letter order and the switch must
// change together.
int ClassIndex(const std::string& letter) {
  for (int i = 0; i < 14; ++i)
    if (letter == kClassLetters[i]) return i;
  // An unknown letter is drawn as infantry.
  return 7;
}

// The lowest byte is red: "FF8000" gives red 0, green 128, blue 255. Text that is not hexadecimal
// yields black, since strtoul then returns 0.
TRgb HexColour(const std::string& bbggrr) {
  const unsigned long v = std::strtoul(bbggrr.c_str(), nullptr, 16);
  return {static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255), static_cast<uint8_t>((v >> 16) & 255)};
}

// percentB must stay within 0 to 100, or the result wraps in the byte cast. Division truncates:
// 200 mixed with 35 percent of 255 is 21925 / 100 = 219.
TRgb Mix(TRgb a, TRgb b, int percentB) {
  const auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * (100 - percentB) + y * percentB) / 100); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Drawing in a 40-unit square placed at (x0, y0) with side size.
struct TPen {
  // Held by reference, so the canvas must outlive the pen.
  TCanvas& c;
  int x0, y0, size;
  TRgb ink;
  int X(double v) const { return x0 + static_cast<int>(v * size / 40.0); }
  int Y(double v) const { return y0 + static_cast<int>(v * size / 40.0); }
  // Thicknesses and radii are rounded and never fall below one pixel, so thin strokes survive at
  // button size: at size 30, 1 unit is 0.75 pixel and becomes 1.
  int S(double v) const { return std::max(1, static_cast<int>(v * size / 40.0 + 0.5)); }
  // The width is the difference of two scaled edges rather than a scaled width, so boxes sharing
  // an edge in units meet without a gap or overlap at any size.
  void Box(double l, double t, double r, double b) const { c.FillRect(X(l), Y(t), X(r) - X(l), Y(b) - Y(t), ink); }
  void Bar(double xa, double ya, double xb, double yb, double thick) const { c.Line(X(xa), Y(ya), X(xb), Y(yb), ink, S(thick)); }
  void Dot(double x, double y, double r) const { c.Disc(X(x), Y(y), S(r), ink); }
};

// Seen from above with the nose to the right. span is the half-width of the wings, measured from
// the centre line at y = 20; body is the fuselage thickness.
void Plane(const TPen& p, double span, double body) {
  p.Bar(5, 20, 35, 20, body);
  p.Bar(19, 20 - span, 19, 20 + span, body + 1);
  p.Bar(6, 14, 6, 26, 2);
  p.Dot(35, 20, body / 2 + 0.5);
}

// Tapers downwards, the left end by 0.6 unit per unit of depth and the right end by half of that.
// With l 3, r 37, top 24 and bottom 30, the lowest strip runs from 6.6 to 35.2.
void Hull(const TPen& p, double l, double r, double top, double bottom) {
  // Strips are 0.6 high but only 0.5 apart. At size 30 a strip covers 0.45 pixel and many scale to
  // zero height; the overlap makes sure no pixel row is left out between them.
  for (double y = top; y <= bottom; y += 0.5) {
    const double inset = (y - top) * 0.6;
    p.Box(l + inset, y, r - inset * 0.5, y + 0.6);
  }
}

void ArmsGlyph(const TPen& p, int cls) {
  switch (cls) {
    case 0: Plane(p, 11, 3); break;
    case 1: Plane(p, 10, 3); p.Dot(24, 28, 3); break;
    case 2: Plane(p, 16, 4); p.Dot(19, 11, 2); p.Dot(19, 29, 2); break;
    // Class 13 is the last class number but belongs with the aircraft, so it stands here and not
    // in the default branch, which takes class 12.
    case 13: Plane(p, 8, 2); p.Bar(5, 20, 2, 27, 1.5); break;
    case 3:  // tank
      p.Box(6, 22, 34, 29); p.Box(14, 15, 26, 22); p.Bar(26, 18, 38, 17, 2); p.Box(5, 29, 35, 34); break;
    case 4:  // assault gun
      p.Box(5, 23, 35, 30); p.Box(9, 17, 27, 23); p.Bar(27, 20, 38, 20, 2.5); p.Box(4, 30, 36, 34); break;
    case 5:  // anti-air gun
      p.Box(11, 28, 29, 32); p.Bar(20, 28, 31, 7, 3); p.Dot(13, 34, 3); p.Dot(27, 34, 3); break;
    case 6:  // artillery
      p.Dot(15, 28, 6); p.Bar(15, 28, 3, 34, 2); p.Bar(14, 26, 37, 13, 3); break;
    case 7:  // infantry
      p.Dot(20, 8, 4); p.Bar(20, 12, 20, 25, 4); p.Bar(20, 25, 13, 36, 3); p.Bar(20, 25, 27, 36, 3);
      p.Bar(20, 16, 29, 20, 2); p.Bar(11, 10, 31, 26, 1.5); break;
    case 8:  // destroyer
      Hull(p, 3, 37, 24, 30); p.Box(17, 17, 21, 24); p.Bar(27, 14, 27, 24, 1); break;
    case 9:  // battleship
      Hull(p, 2, 38, 23, 31); p.Box(8, 18, 13, 23); p.Box(27, 18, 32, 23); p.Box(16, 12, 23, 23); p.Bar(13, 20, 3, 19, 1.5);
      p.Bar(32, 20, 38, 19, 1.5); break;
    case 10:  // carrier
      p.Box(2, 20, 38, 23); Hull(p, 6, 34, 23, 30); p.Box(26, 12, 30, 20); break;
    case 11:  // submarine
      p.Bar(8, 25, 32, 25, 6); p.Dot(8, 25, 3); p.Dot(32, 25, 3); p.Box(16, 17, 22, 22); p.Bar(19, 17, 19, 12, 1); break;
    default:  // transport
      Hull(p, 4, 36, 24, 31); p.Box(10, 14, 28, 24); p.Box(20, 9, 24, 14); break;
  }
}

// Codes that come in pairs share one drawing, and the second of the pair adds a mark to it. A code
// not listed, including the "?" of CodeOf, ends in the vacant plot.
void InstGlyph(const TPen& p, const std::string& code) {
  if (code == "SEA") {
    for (int k = 0; k < 3; ++k)
      for (int x = 4; x < 36; x += 8) p.Bar(x, 14 + 7 * k, x + 4, 11 + 7 * k, 1.5), p.Bar(x + 4, 11 + 7 * k, x + 8, 14 + 7 * k, 1.5);
  } else if (code == "CAP" || code == "CITY") {
    p.Box(6, 16, 14, 32); p.Box(16, 10, 24, 32); p.Box(26, 20, 34, 32);
    if (code == "CAP") p.Dot(20, 5, 3);
  } else if (code == "FARM") {
    for (int k = 0; k < 4; ++k) p.Bar(4, 14 + 5 * k, 36, 12 + 5 * k, 1.5);
  } else if (code == "FACT" || code == "AIRF") {
    p.Box(5, 20, 35, 32); p.Bar(5, 20, 12, 14, 2); p.Bar(12, 20, 19, 14, 2); p.Bar(19, 20, 26, 14, 2); p.Box(29, 7, 33, 20);
    if (code == "AIRF") p.Bar(8, 26, 24, 26, 2), p.Bar(15, 22, 15, 30, 2);
  } else if (code == "PORT" || code == "NAVY") {
    p.Bar(20, 6, 20, 30, 3); p.Bar(12, 11, 28, 11, 2); p.Bar(8, 24, 20, 31, 2.5); p.Bar(32, 24, 20, 31, 2.5);
    if (code == "NAVY") p.Dot(20, 5, 3);
  } else if (code == "AIR" || code == "BASE") {
    p.Box(4, 27, 36, 31);
    // A nested pen shrinks the plane to 28 of 40 units. Its centre line lands at -2 + 14 = 12
    // units and the wings end near 20, above the strip that starts at 27.
    Plane(TPen{p.c, p.X(6), p.Y(-2), p.S(28), p.ink}, 11, 3);
    if (code == "BASE") p.Box(30, 16, 35, 27);
  } else if (code == "LAB" || code == "R+D") {
    p.Bar(16, 6, 16, 16, 2); p.Bar(24, 6, 24, 16, 2); p.Bar(16, 16, 8, 32, 2.5); p.Bar(24, 16, 32, 32, 2.5); p.Box(8, 30, 32, 33);
    if (code == "R+D") p.Dot(20, 26, 3);
  } else if (code == "FORT" || code == "CITA") {
    p.Box(5, 18, 35, 32);
    for (int x = 5; x < 35; x += 8) p.Box(x, 12, x + 4, 18);
    if (code == "CITA") p.Box(16, 6, 24, 18);
  } else if (code == "OIL") {
    p.Bar(20, 5, 10, 32, 2); p.Bar(20, 5, 30, 32, 2); p.Bar(13, 22, 27, 22, 1.5); p.Box(6, 31, 34, 34);
  } else if (code == "MINE") {
    p.Bar(8, 32, 30, 10, 3); p.Bar(20, 8, 34, 18, 3);
  } else if (code == "CLR") {
    p.Bar(8, 8, 32, 32, 3); p.Bar(32, 8, 8, 32, 3);
  } else {  // a vacant plot: a dotted outline
    for (int x = 6; x < 34; x += 4) p.Box(x, 8, x + 2, 10), p.Box(x, 30, x + 2, 32);
    for (int y = 8; y < 32; y += 4) p.Box(6, y, 8, y + 2), p.Box(32, y, 34, y + 2);
  }
}

// A strip of four 40 by 40 cells (normal, hover, pressed, disabled) and its mask.
void ButtonStrip(const std::function<void(const TPen&)>& glyph, TRgb ground, const std::string& letters,
                 TCanvas& pic, TCanvas& mask) {
  // The disabled cell is grey whatever the ground, so it looks alike for all callers.
  const TRgb grounds[4] = {ground, Mix(ground, {255, 255, 255}, 35), Mix(ground, {0, 0, 0}, 30), {0x90, 0x90, 0x90}};
  for (int k = 0; k < 4; ++k) {
    // The pressed cell moves glyph and letters one pixel right and down, while its frames stay in
    // place.
    const int x = k * kCell, shift = k == 2 ? 1 : 0;
    const TRgb ink = k == 3 ? TRgb{0x60, 0x60, 0x60} : kInk;
    pic.FillRect(x, 0, kCell, kCell, grounds[k]);
    pic.FrameRect(x, 0, kCell, kCell, Mix(grounds[k], {0, 0, 0}, 50));
    // a dark ring inside the edge: the game's white frame over the edge (a
    // selected troop, a chosen target) then shows against dark on both sides
    pic.FrameRect(x + 1, 1, kCell - 2, kCell - 2, Mix(grounds[k], kInk, 70));
    // The 30-pixel square leaves the bottom of the cell to the letters, which start at row 31; a
    // glyph reaching 36 units ends at row 29.
    glyph(TPen{pic, x + 4 + shift, 2 + shift, 30, ink});
    DrawBlockText(pic, x + 3 + shift, kCell - 9 + shift, letters, 1, ink);
    // Rounded corners show the ground through.
    mask.FillRect(x, 0, kCell, kCell, {0, 0, 0});
    for (const auto& [cx, cy] : {std::pair{0, 0}, {kCell - 1, 0}, {0, kCell - 1}, {kCell - 1, kCell - 1}}) mask.Set(x + cx, cy, {255, 255, 255});
  }
}

std::string Upper(std::string s) {
  // The unsigned char parameter matters: keys may hold UTF-8 bytes, and toupper is undefined for
  // negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return s;
}

// "?" marks a missing entry; callers test for it to report the gap or to leave the letters out.
std::string CodeOf(const TScenario& sc, const std::string& name) {
  const auto it = sc.codes.find(name);
  return it == sc.codes.end() ? std::string("?") : it->second;
}

}  // namespace

// The result turns false only when a picture cannot be written. Missing or short table rows are
// reported through errors alone, so a caller has to look at both.
bool WriteTablePictures(const TScenario& sc, const std::string& tablesDir, const std::string& folder,
                        std::vector<std::string>& errors) {
  bool ok = true;
  const auto save = [&](const TCanvas& c, const std::string& name) {
    // A failed write does not stop the run, so one pass reports every picture that failed.
    if (!SavePicture(c, folder, name)) ok = false, errors.push_back("cannot write " + name);
  };
  // Camps: colours, emblems, name plates.
  const TTableRows camps = ReadSection(tablesDir + "/CampData.csv", "#CAMPINFO");
  if (camps.empty()) errors.push_back("CampData.csv has no camps");
  std::map<std::string, TRgb> campColour;
  TCanvas plates(kPlateW, kPlateH * kPlateRows, {0x30, 0x30, 0x30});
  for (std::size_t i = 0; i < camps.size(); ++i) {
    const auto& row = camps[i];
    if (row.size() < 11) {
      errors.push_back("CampData.csv: short camp row");
      // The row counter still advances, so a short row leaves its plate blank and later camps keep
      // their places on the sheet.
      continue;
    }
    // As the map shows it: the camp colour ORed over the land.
    const TRgb raw = HexColour(row[9]);
    // The OR also sets a lower limit of 64, 64, 32, which keeps dark camp colours apart from the
    // ink: "0000C0" becomes 192, 64, 32.
    const TRgb colour{static_cast<uint8_t>(raw.r | 0x40), static_cast<uint8_t>(raw.g | 0x40), static_cast<uint8_t>(raw.b | 0x20)};
    campColour[row[0]] = colour;
    const std::string code = CodeOf(sc, row[0]);
    if (code == "?") errors.push_back("no lettering for camp " + row[0]);
    // The mask keeps the canvas's default black, so emblems have no cut corners, unlike the button
    // strips.
    TCanvas emblem(4 * kEmblemW, kEmblemH), mask(4 * kEmblemW, kEmblemH);
    for (int k = 0; k < 4; ++k) {
      const int x = k * kEmblemW;
      const TRgb ground = k == 1 ? Mix(colour, {255, 255, 255}, 30) : k == 2 ? Mix(colour, {0, 0, 0}, 30) : k == 3 ? TRgb{0x90, 0x90, 0x90} : colour;
      emblem.FillRect(x, 0, kEmblemW, kEmblemH, ground);
      emblem.FrameRect(x, 0, kEmblemW, kEmblemH, kInk);
      emblem.FrameRect(x + 3, 3, kEmblemW - 6, kEmblemH - 6, Mix(ground, kInk, 40));
      // Double size is used only if it leaves 5 pixels free on each side, that is up to 54 of 64
      // pixels.
      const int scale = BlockTextWidth(code, 2) <= kEmblemW - 10 ? 2 : 1;
      DrawBlockText(emblem, x + (kEmblemW - BlockTextWidth(code, scale)) / 2, (kEmblemH - 7 * scale) / 2, code, scale, kInk);
    }
    save(emblem, "IC_N" + row[0] + ".png");
    save(mask, MaskName("IC_N" + row[0] + ".png"));
    // Camps past the thirtieth still get an emblem and a colour, but no plate.
    if (i < kPlateRows) {
      const int y = static_cast<int>(i) * kPlateH;
      plates.FillRect(0, y, kPlateW, kPlateH, colour);
      plates.FrameRect(0, y, kPlateW, kPlateH, kInk);
      DrawBlockText(plates, (kPlateW - BlockTextWidth(code, 1)) / 2, y + 3, code, 1, kInk);
    }
  }
  save(plates, "Campname_s.jpg");
  // Installation types: every type that can stand in a slot or be built.
  for (const auto& row : ReadSection(tablesDir + "/InstData.csv", "#INSTINFO")) {
    if (row.empty() || row[0] == "-1") continue;
    const std::string code = CodeOf(sc, row[0]);
    if (code == "?") errors.push_back("no lettering for installation type " + row[0]);
    TCanvas pic(4 * kCell, kCell), mask(4 * kCell, kCell);
    const TRgb ground = code == "SEA" ? TRgb{0x60, 0x90, 0xD0} : TRgb{0xD8, 0xCC, 0xA8};
    ButtonStrip([&](const TPen& p) { InstGlyph(p, code); }, ground, code, pic, mask);
    save(pic, "Ic_B" + row[0] + ".png");
    save(mask, MaskName("Ic_B" + row[0] + ".png"));
  }
  // Arms: one icon strip and one illustration per picture key.
  const TTableRows arms = ReadSection(tablesDir + "/ArmsData.csv", "#ARMINFO");
  // emplace keeps the first entry for a key, so when several rows share a picture, the earliest
  // one decides class and camp, and ArmsData.csv wins over ButaiData.csv.
  std::map<std::string, std::pair<int, std::string>> keys;  // key -> class, camp
  std::map<std::string, std::size_t> armsByName;
  for (std::size_t i = 0; i < arms.size(); ++i) {
    if (arms[i].size() < 28) {
      errors.push_back("ArmsData.csv: short arms row " + std::to_string(i));
      continue;
    }
    armsByName.emplace(arms[i][3], i);
    keys.emplace(arms[i][5], std::pair{ClassIndex(arms[i][2]), arms[i][0]});
  }
  for (const auto& row : ReadSection(tablesDir + "/ButaiData.csv", "#BUTAIINFO"))
    if (row.size() > 4 && row[4] != "-1" && armsByName.count(row[3])) {
      // The row carries only its own picture key in cell 4; class and camp come from the arms row
      // named in cell 3. The count test above keeps operator[] from inserting an unknown name as
      // row 0.
      const auto& a = arms[armsByName[row[3]]];
      keys.emplace(row[4], std::pair{ClassIndex(a[2]), a[0]});
    }
  for (const auto& [key, info] : keys) {
    const auto [cls, camp] = info;
    // Grey stands in for a camp that is not in the table or whose row was too short.
    const TRgb colour = campColour.count(camp) ? campColour[camp] : TRgb{0xA0, 0xA0, 0xA0};
    const TRgb ground = Mix(colour, {255, 255, 255}, 45);
    TCanvas pic(4 * kCell, kCell), mask(4 * kCell, kCell);
    // At most three letters fit the strip's use here, and a camp without lettering gets none
    // instead of a question mark.
    ButtonStrip([&](const TPen& p) { ArmsGlyph(p, cls); }, ground, CodeOf(sc, camp).substr(0, 3) == "?" ? "" : CodeOf(sc, camp).substr(0, 3), pic, mask);
    save(pic, "Ic_A" + key + ".png");
    save(mask, MaskName("Ic_A" + key + ".png"));
    TCanvas ill(kIllustration, kIllustration, ground);
    // Shades from the pale ground at the top towards the camp colour, one row at a time: 0 percent
    // at y = 0, 127 * 60 / 128 = 59 percent at the bottom.
    for (int y = 0; y < kIllustration; ++y)
      ill.FillRect(0, y, kIllustration, 1, Mix(ground, colour, y * 60 / kIllustration));
    ill.FrameRect(0, 0, kIllustration, kIllustration, kInk);
    // Centred across the picture, 14 pixels free on each side. A glyph reaching 36 units ends at
    // row 96, above the label, which starts at row 106 in double size.
    ArmsGlyph(TPen{ill, 14, 6, 100, kInk}, cls);
    // The font has capitals only; the file names keep the key as written.
    const std::string label = Upper(key);
    const int scale = BlockTextWidth(label, 2) <= kIllustration - 8 ? 2 : 1;
    DrawBlockText(ill, (kIllustration - BlockTextWidth(label, scale)) / 2, kIllustration - 8 - 7 * scale, label, scale, kInk);
    save(ill, "Il_A" + key + ".jpg");
  }
  return ok;
}
