/*
 * Resolves a face name and style to a font file, opens it with FreeType and lays out Shift-JIS
 * text glyph by glyph. LayoutText asks the one TFontEngine for a sized face, then fetches a cached
 * or newly rasterised glyph for each code point and moves the pen by its advance. The engine keeps
 * the opened faces, the name lookups and the glyph cache between calls. The cache is trimmed only
 * at the start of a layout, because glyph pointers are held while one is under way.
 */
#include "platform/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Sjis.h"

// Works in 64 bits on absolute values, adds half the divisor and puts the sign back last, so
// halves round away from zero. MulDiv(-12, 72, 96) is (864 + 48) / 96 = 9, then -9, so a Height of
// -12 has Size 9.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = (std::abs(p) + std::abs(static_cast<int64_t>(c)) / 2) / std::abs(static_cast<int64_t>(c));
  return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

int TFont::Size() const { return -MulDiv(Height, 72, 96); }
void TFont::SetSize(int points) { Height = -MulDiv(points, 96, 72); }

namespace {

// Sizes beyond this are refused as bad input rather than rasterised.
constexpr int kMaxPixels = 512;
constexpr int kDefaultPixels = 12;
// Far more than the game's texts use at their few sizes; past it the cache starts again.
constexpr std::size_t kMaxCachedGlyphs = 40000;

// currentPpem is the size last set on the FreeType face, 0 before the first; the synth flags mark
// styles the file lacks and Glyph must draw.
struct TFace {
  FT_Face face = nullptr;
  int currentPpem = 0;
  bool synthBold = false, synthItalic = false;
};

struct TGlyph {
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> coverage;
};

struct TSized {
  TFace* face = nullptr;
  int faceId = 0;
  int ppem = 0;
  TTextMetrics metrics;
};

class TFontEngine {
 public:
  static TFontEngine& Get() {
    static TFontEngine engine;
    return engine;
  }

  ~TFontEngine() {
    for (auto& f : faces_)
      if (f->face) FT_Done_Face(f->face);
    if (lib_) FT_Done_FreeType(lib_);
    FcFini();
  }

  // The face for a name and style, or -1 when no font could be opened.
  int FaceFor(const std::string& name, TFontStyles style) {
    // Only bold and italic choose a file; underline and strike-out make no entry of their own. A
    // failed lookup is stored as -1 too, so it is neither searched nor logged again.
    std::string key = name + '\x01' + static_cast<char>('0' + (style & (fsBold | fsItalic)));
    auto it = byName_.find(key);
    if (it != byName_.end()) return it->second;
    int id = OpenMatch(name, style);
    byName_[key] = id;
    return id;
  }

  const std::string& FileOf(int id) const { return files_[id]; }
  std::size_t GlyphCount() const { return glyphs_.size(); }
  // Called between layouts only, when no glyph pointer is held.
  void TrimCache() {
    if (glyphs_.size() > kMaxCachedGlyphs) glyphs_.clear();
  }

  bool Size(const TFont& font, TSized& out) {
    int id = FaceFor(font.Name, font.Style);
    if (id < 0) return false;
    TFace& f = *faces_[id];
    FT_Face face = f.face;
    int upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int asc = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    int desc = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
    if (asc + desc <= 0) asc = upem, desc = 0;
    int ppem = kDefaultPixels;
    if (font.Height < 0) ppem = font.Height < -kMaxPixels ? kMaxPixels : -font.Height;
    if (font.Height > 0) {
      int cell = std::min(font.Height, kMaxPixels);
      // A cell height covers ascent plus descent, so it is scaled to the em. With 2048 units an
      // em, 2400 units of ascent and descent and Height 24, the size is 24 * 2048 / 2400 = 20.48,
      // so 20.
      ppem = std::max(1, static_cast<int>(std::lround(static_cast<double>(cell) * upem / (asc + desc))));
    }
    out.face = &f;
    out.faceId = id;
    out.ppem = ppem;
    TTextMetrics& m = out.metrics;
    auto px = [&](int units) { return static_cast<int>(std::lround(static_cast<double>(units) * ppem / upem)); };
    m.ascent = px(asc);
    // For a cell height the descent takes what the rounded ascent leaves, so the two add up to the
    // height asked for.
    m.descent = font.Height > 0 ? std::min(font.Height, kMaxPixels) - m.ascent : px(desc);
    m.underlinePos = std::max(1, px(-face->underline_position));
    m.lineThickness = std::max(1, px(face->underline_thickness));
    m.strikePos = os2 && os2->yStrikeoutPosition > 0 ? px(os2->yStrikeoutPosition) : m.ascent / 3;
    return true;
  }

  const TGlyph* Glyph(const TSized& s, uint32_t code, bool aa) {
    TFace& f = *s.face;
    FT_UInt index = FT_Get_Char_Index(f.face, code);
    uint64_t key = (static_cast<uint64_t>(s.faceId) << 48) | (static_cast<uint64_t>(s.ppem) << 36) |
                   (static_cast<uint64_t>(aa) << 32) | index;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    // The entry is made before the work, so a glyph that fails at a step below stays cached
    // without a picture and is not tried again. References into an unordered_map survive later
    // inserts.
    TGlyph& g = glyphs_[key];
    // All sizes of a face share one FreeType object, so the size must be set again whenever the
    // last glyph had another.
    if (f.currentPpem != s.ppem) {
      if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(s.ppem)) != 0) return &g;
      f.currentPpem = s.ppem;
    }
    FT_Int32 flags = aa ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    // Emboldening and slanting work on outlines, so embedded bitmaps must not be picked.
    if (f.synthBold || f.synthItalic) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(f.face, index, flags) != 0) return &g;
    FT_GlyphSlot slot = f.face->glyph;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      if (f.synthBold) {
        // Widened by about a pixel at text sizes, as a simulated bold is.
        FT_Pos strength = std::max<FT_Pos>(64, s.ppem * 64 / 16);
        // Strength is in 1/64 pixel: 12 pixels give 48, raised to 64 or one pixel, and 32 pixels
        // give 128 or two. The advance grows by the same amount, or the wider glyphs would crowd.
        FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        g.advance += static_cast<int>((strength + 32) >> 6);
      }
      if (f.synthItalic) {
        // In 16.16 fixed point 0x366A is about 0.21, so a point moves right by about a fifth of
        // its height, a slant of some 12 degrees.
        FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    if (FT_Render_Glyph(slot, aa ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return &g;
    const FT_Bitmap& b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.height = static_cast<int>(b.rows);
    g.coverage.assign(static_cast<std::size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      const uint8_t* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
      uint8_t* out = g.coverage.data() + static_cast<std::size_t>(y) * g.width;
      for (int x = 0; x < g.width; ++x) {
        // Mono rows hold eight pixels a byte, leftmost in the top bit: x = 10 is byte 1, mask
        // 0x20. Gray values with fewer levels are stretched to 0 to 255.
        if (b.pixel_mode == FT_PIXEL_MODE_MONO)
          out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        else if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
          out[x] = static_cast<uint8_t>(b.num_grays == 256 ? row[x] : row[x] * 255 / std::max(1, b.num_grays - 1));
      }
    }
    return &g;
  }

 private:
  TFontEngine() {
    if (FT_Init_FreeType(&lib_) != 0) {
      lib_ = nullptr;
      PlatformLog("Err:FreeType @ Font");
    }
    FcInit();
  }

  // Fontconfig's best file for a family and style; false when none.
  static bool Match(const std::string& family, bool japanese, TFontStyles style, std::string& file, int& index,
                    bool& coversKana) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pat, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!m) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
      file = reinterpret_cast<const char*>(path);
      index = 0;
      FcPatternGetInteger(m, FC_INDEX, 0, &index);
      FcCharSet* cs = nullptr;
      // U+3042 is hiragana A; its presence stands for the font covering kana.
      coversKana = FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, 0x3042);
    }
    FcPatternDestroy(m);
    return ok;
  }

  int OpenMatch(const std::string& sjisName, TFontStyles style) {
    if (!lib_) return -1;
    // The game's two system faces have free stand-ins of the same metrics;
    // any other name gets a Japanese Gothic unless it names one itself.
    std::string family;
    bool mapped = true;
    if (sjisName == u8"ＭＳ ゴシック"_sj)
      family = "IPAGothic";
    else if (sjisName == u8"ＭＳ Ｐゴシック"_sj)
      family = "IPAPGothic";
    else
      family = SjisToUtf8(sjisName), mapped = false;
    std::string file;
    int index = 0;
    bool kana = false;
    bool found = Match(family, !mapped, style, file, index, kana);
    // A match without kana is searched once more, now with Japanese asked for, and an unmapped
    // name gives way to sans-serif. The second match is taken even if it lacks kana.
    if (!found || !kana) found = Match(mapped ? family : "sans-serif", true, style, file, index, kana);
    if (!found) {
      PlatformLog("Err:No Font @ " + sjisName);
      return -1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib_, file.c_str(), index, &face) != 0) {
      PlatformLog("Err:Font File @ " + file);
      return -1;
    }
    // Fontconfig may report a style it would only synthesise; the face's own
    // flags say what the file really holds.
    bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    bool synthBold = (style & fsBold) && !bold, synthItalic = (style & fsItalic) && !italic;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      const TFace& f = *faces_[i];
      if (files_[i] == file && indices_[i] == index && f.synthBold == synthBold && f.synthItalic == synthItalic) {
        // Different names can resolve to one file; sharing its id shares the cached glyphs, and
        // the face just opened is closed. The simulated styles must agree, as they change the
        // shapes.
        FT_Done_Face(face);
        return static_cast<int>(i);
      }
    }
    auto f = std::make_unique<TFace>();
    f->face = face;
    f->synthBold = synthBold;
    f->synthItalic = synthItalic;
    files_.push_back(file);
    indices_.push_back(index);
    faces_.push_back(std::move(f));
    return static_cast<int>(faces_.size() - 1);
  }

  FT_Library lib_ = nullptr;
  std::map<std::string, int> byName_;
  std::vector<std::unique_ptr<TFace>> faces_;
  std::vector<std::string> files_;
  std::vector<int> indices_;
  std::unordered_map<uint64_t, TGlyph> glyphs_;
};

// Next code point of UTF-8 text; a broken sequence gives U+FFFD.
uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. E3 81 82 gives 3, then 0xC1, then 0x3042.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed and starts the next character.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

TSize LayoutText(const TFont& font, std::string_view sjis, bool antialias, const TGlyphSink* glyph,
                 TTextMetrics* metrics) {
  TFontEngine& e = TFontEngine::Get();
  e.TrimCache();
  TSized s;
  if (!e.Size(font, s)) return {};
  if (metrics) *metrics = s.metrics;
  TSize extent{0, s.metrics.ascent + s.metrics.descent};
  if (sjis.empty()) return extent;
  std::string utf8 = SjisToUtf8(sjis);
  for (std::size_t i = 0; i < utf8.size();) {
    const TGlyph* g = e.Glyph(s, NextCodePoint(utf8, i), antialias);
    if (glyph && g->width > 0) {
      // The sink's y counts down from the top of the line: ascent 10 and top 8 give 2. The
      // coverage points into the cache, so the sink must copy what it wants to keep.
      TGlyphImage img{g->left, g->top, g->width, g->height, g->coverage.data()};
      (*glyph)(extent.cx + g->left, s.metrics.ascent - g->top, img);
    }
    extent.cx += g->advance;
  }
  return extent;
}

std::string FontFileFor(const TFont& font) {
  TFontEngine& e = TFontEngine::Get();
  int id = e.FaceFor(font.Name, font.Style);
  return id < 0 ? std::string() : e.FileOf(id);
}

// Counts cache entries, blanks included, so it falls back after a trim.
std::size_t RasterisedGlyphCount() { return TFontEngine::Get().GlyphCount(); }
