#pragma once
// Drawing helpers shared by the sample picture steps: colours, plates with
// bevels and frames, outlined labels, four-cell button sheets, digit strips,
// and saving a picture with its mask.
#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/ABitmap.h"
#include "platform/Font.h"
#include "platform/Sjis.h"

namespace paint {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kKey{0, 255, 0};

void Put(TABitmap& b, int x, int y, Rgb c);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double f);
void Fill(TABitmap& b, int x, int y, int w, int h, Rgb c);
// A bevelled box: light top and left edges, dark bottom and right ones.
void Bevel(TABitmap& b, int x, int y, int w, int h, Rgb light, Rgb dark, int width = 1);
// Inside the picture's rounded outline, moved in by `inset` pixels.
bool Inside(int x, int y, int w, int h, int inset, int r);
TFont Font(int height, Rgb c, TFontStyles style = 0);
int TextWidth(const TFont& f, const std::string& sjis);
// Text with a one-pixel dark edge, so it reads on any panel colour.
void Label(TABitmap& b, int x, int y, const TFont& f, const std::string& sjis, Rgb edge);
// A panel of the whole picture with rounded corners and a double frame; the
// corners are key green, and the mask makes them see-through.
void Panel(TABitmap& pic, TABitmap& mask, Rgb top, Rgb bottom, Rgb frame, int r);
bool Save(const std::filesystem::path& out, const std::string& name, const TABitmap& pic);
// The picture and its mask ("_m" + the upper-case extension).
bool SaveMasked(const std::filesystem::path& out, const std::string& name, const TABitmap& pic, const TABitmap& mask);
// Four cells side by side: normal, hover, pressed, disabled, each a bevelled
// plate with the label centred.
TABitmap ButtonSheet(int cw, int ch, const std::string& sjisLabel, Rgb base, int fontHeight);
// A strip of 16 cells " 0123456789+-x/:" 10 wide and `ch` high, with a dark edge.
bool DigitStrip(const std::filesystem::path& out, const std::string& name, Rgb colour, int ch);
// A scroll button (arrow -1 up, 1 down) or knob (0): four cells with a key-green surround.
TABitmap ScrollSheet(int cw, int ch, int arrow);

}  // namespace paint
