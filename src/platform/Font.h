#pragma once
// Fonts as the game's canvas knows them, and the glyph source behind them
// (FreeType faces found through fontconfig, glyphs cached once rasterised).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Color.h"

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
// Default and non-antialiased render plain (threshold) glyphs.
enum class TFontQuality : uint8_t { fqDefault, fqNonAntialiased, fqAntialiased };

struct TFont {
  std::string Name;  // Shift-JIS face name, e.g. "ＭＳ ゴシック"
  // At 96 DPI: below 0 the em height in pixels, above 0 the cell height
  // (ascent + descent).
  int Height = -12;
  TFontStyles Style = 0;
  TColor Color = clBlack;
  TFontQuality Quality = TFontQuality::fqDefault;

  // Points, derived from Height as the VCL does (a cell height gives a negative size).
  int Size() const;
  void SetSize(int points);
};

// Windows MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

struct TSize {
  int cx = 0, cy = 0;
};

// One rasterised glyph: coverage bytes 0 (none) to 255 (full), `width` a row.
struct TGlyphImage {
  int left = 0, top = 0;  // from the pen position on the baseline; top is upwards
  int width = 0, height = 0;
  const uint8_t* coverage = nullptr;
};

struct TTextMetrics {
  int ascent = 0, descent = 0;
  int underlinePos = 0, lineThickness = 1;  // below the baseline, in pixels
  int strikePos = 0;                        // above the baseline
};

// Lays out Shift-JIS text (undecodable bytes show a substitute character)
// and returns its extent: the sum of the advances by ascent + descent. When
// `glyph` is given it is called for every glyph with the glyph's top-left
// relative to the text's top-left corner.
using TGlyphSink = std::function<void(int x, int y, const TGlyphImage&)>;
TSize LayoutText(const TFont& font, std::string_view sjis, bool antialias, const TGlyphSink* glyph,
                 TTextMetrics* metrics = nullptr);

// The font file a face name and style resolve to (empty when none); for tests
// and the debug window.
std::string FontFileFor(const TFont& font);
// Glyphs rasterised so far; a repeated draw finds its glyphs cached.
std::size_t RasterisedGlyphCount();
