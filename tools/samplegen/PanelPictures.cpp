// The marks the side panels lay over the installation buttons: a running
// construction and a port that opens to a sea zone.
#include "Paint.h"
#include "SampleGen.h"
#include "framework/ABitmapEtcs.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {
// A band of text across a 40-pixel cell; the rest of the cell shows through.
bool Band(const fs::path& out, const std::string& name, int h, int y, const char* text, Rgb colour) {
  TABitmap pic(40, h), mask(40, h);
  Fill(mask, 0, 0, 40, h, {255, 255, 255});
  Fill(pic, 0, y, 40, 14, colour);
  Fill(mask, 0, y, 40, 14, {0, 0, 0});
  TFont f = Font(11, {255, 255, 255}, fsBold);
  const std::string s = Utf8ToSjis(text);
  DrawTextAA(pic, (40 - TextWidth(f, s)) / 2, y + 1, f, s);
  return SaveMasked(out, name, pic, mask);
}
}  // namespace

bool MakePanelPictures(const fs::path& out) {
  bool ok = Band(out, "Lb_Built.png", 40, 13, "建設中", {170, 120, 20});
  ok = ok && Band(out, "ss_Mkr.png", 14, 0, "航路", {30, 80, 150});
  return ok;
}
