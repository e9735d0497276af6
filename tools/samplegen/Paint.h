#pragma once
// Drawing helpers the sample picture steps share: plain colours, bevels,
// labels in the game's font, four-cell button sheets and writing the files.
#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/ABitmap.h"
#include "platform/Font.h"

struct Rgb {
  uint8_t r, g, b;
};

inline constexpr Rgb kKey{0, 255, 0};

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
// Writes graph/<name>: PNG or JPEG by the extension.
bool Save(const std::filesystem::path& out, const std::string& name, const TABitmap& pic);
// The picture and its mask ("_m" + the upper-case extension).
bool SaveMasked(const std::filesystem::path& out, const std::string& name, const TABitmap& pic, const TABitmap& mask);
// Four cells side by side: normal, hover, pressed, disabled, each a bevelled
// plate with the label centred.
TABitmap ButtonSheet(int cw, int ch, const std::string& sjisLabel, Rgb base, int fontHeight);
