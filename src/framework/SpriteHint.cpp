#include "framework/SpriteHint.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Sjis.h"

std::pair<std::string, std::string> SplitHintLines(std::string_view text) {
  // 20 bytes a line; a double-byte character is never cut in two
  std::size_t cut1 = SjisCutPoint(text, 20);
  std::string_view rest = text.substr(cut1);
  // Text beyond the second cut is dropped: of 50 single-byte characters the first 40 remain.
  std::size_t cut2 = SjisCutPoint(rest, 20);
  return {std::string(text.substr(0, cut1)), std::string(rest.substr(0, cut2))};
}

namespace {
// Blanks at the end of a line pad it to the next; they need no room in the box.
std::string_view Inked(std::string_view line) {
  for (;;) {
    if (!line.empty() && line.back() == ' ')
      line.remove_suffix(1);
    else if (line.size() >= 2 && line.substr(line.size() - 2) == "\x81\x40" && SjisCutPoint(line, line.size() - 2) == line.size() - 2)
      line.remove_suffix(2);
    else
      return line;
  }
}
}  // namespace

void RenderHintBox(TABitmap& box, std::string_view text) {
  int w = box.Width(), h = box.Height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = box.Row32(y);
    for (int x = 0; x < w; ++x) row[x] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0x000000u : 0xFFFFFFu;
  }
  auto [line1, line2] = SplitHintLines(text);
  TCanvas canvas(box);
  canvas.Font.Name = u8"ＭＳ Ｐゴシック"_sj;  // the form's font
  // Height 10 of the form's font is ten pixels to the em; the stand-in face is
  // taller for its em, so it is sized by the em. Smoothed, kanji keep their
  // strokes; lines too wide for the box (a troop's three-digit values) are drawn
  // a pixel smaller at a time, down to the narrow face's own size, rather than
  // lose their ends.
  canvas.Font.Color = clBlack;
  canvas.Font.Quality = TFontQuality::fqAntialiased;
  canvas.Brush.Style = TBrushStyle::bsClear;
  for (int em = 10; em >= 7; --em) {
    canvas.Font.Height = -em;
    if (std::max(canvas.TextWidth(Inked(line1)), canvas.TextWidth(Inked(line2))) <= w - 4) break;
  }
  canvas.TextOut(2, 2, line1);
  canvas.TextOut(2, 12, line2);
}
