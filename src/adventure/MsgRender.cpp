#include "adventure/MsgRender.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>

#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

namespace {

constexpr int kLineStartX = 38;
constexpr int kLineStartHeight = 24;
constexpr int kLineGap = 8;
// An &N with the pen exactly here starts no new line.
constexpr int kNoBreakX = 100;
constexpr int kIconAdvance = 22;

// A double-byte character as its two bytes.
struct TPair {
  unsigned char lead = 0, trail = 0;
  bool operator==(const TPair&) const = default;
};

template <std::size_t N>
std::array<TPair, N> PairsOf(const std::string& sjis) {
  std::array<TPair, N> out{};
  for (std::size_t k = 0; k < N && 2 * k + 1 < sjis.size(); ++k)
    out[k] = {static_cast<unsigned char>(sjis[2 * k]), static_cast<unsigned char>(sjis[2 * k + 1])};
  return out;
}

// Signs that may end a line alone or doubled.
const std::array<TPair, 5>& EndSigns() {
  static const auto signs = PairsOf<5>(u8"―…！？☆"_sj);
  return signs;
}

// Characters that never begin a line.
const std::array<TPair, 34>& NoLineStart() {
  static const auto chars = PairsOf<34>(u8"、。，．ー－）」・』ぁぃぅぇぉっゃゅょゎヵんァィゥェォッャュョヮヶン"_sj);
  return chars;
}

// The two bytes at Pos, when Text has them.
bool PairAt(std::string_view Text, std::size_t Pos, TPair& Out) {
  if (Pos + 1 >= Text.size()) return false;
  Out = {static_cast<unsigned char>(Text[Pos]), static_cast<unsigned char>(Text[Pos + 1])};
  return true;
}

std::string_view PairText(std::string_view Text, std::size_t Pos) { return Text.substr(Pos, 2); }

bool IsEndSign(TPair p) { return std::find(EndSigns().begin(), EndSigns().end(), p) != EndSigns().end(); }

// Whole characters compared: a trail byte that reads as an ASCII letter is no letter.
bool IsNoLineStart(TPair p) { return std::find(NoLineStart().begin(), NoLineStart().end(), p) != NoLineStart().end(); }

// A fixed-width number field of an escape at Pos; false when its bytes are
// not all digits of the base.
bool ReadField(std::string_view Text, std::size_t Pos, std::size_t Width, int Base, int& Value) {
  if (Pos + Width > Text.size()) return false;
  Value = 0;
  for (std::size_t k = Pos; k < Pos + Width; ++k) {
    const char c = Text[k];
    int d = c >= '0' && c <= '9' ? c - '0' : -1;
    if (Base == 16 && d < 0) d = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    Value = Value * Base + d;
  }
  return true;
}

// Past a malformed escape's field: Width bytes or the end of the text, never
// inside a double-byte character.
int32_t SkipField(std::string_view Text, std::size_t Pos, std::size_t Width) {
  std::size_t end = Pos;
  while (end < Text.size() && end < Pos + Width) end += SjisCharLen(Text, end);
  return static_cast<int32_t>(end);
}

void NewLine() {
  MsgCursor.X = kLineStartX;
  MsgCursor.Y += MsgCursor.LineHeight + kLineGap;
  MsgCursor.LineHeight = kLineStartHeight;
}

// One more glyph at the end of a line that is being broken.
void DrawAtLineEnd(TMsgCanvas& C, std::string_view Text, std::size_t Pos, int Y, int Height) {
  std::string_view g = PairText(Text, Pos);
  DrawMessageText(C, MsgCursor.X, Y, g, Height);
  MsgCursor.X += C.TextWidth(g);
  MsgCursor.CharIndex += 2;
}

// The pen has passed the right margin after glyph G: what may not begin a
// line is pulled onto this one, then the line ends.
void AutoBreak(TMsgCanvas& C, std::string_view Text, std::string_view G, int Y, int Height) {
  TPair next;
  auto at = [&] { return static_cast<std::size_t>(MsgCursor.CharIndex); };
  if (PairAt(Text, at(), next) && IsEndSign(next)) {
    DrawAtLineEnd(C, Text, at(), Y, Height);
    TPair after;
    // the second half of a doubled sign stays with the first
    if (PairText(Text, at() - 2) != G && PairAt(Text, at(), after) && after == next)
      DrawAtLineEnd(C, Text, at(), Y, Height);
  } else if (PairAt(Text, at(), next) && IsNoLineStart(next)) {
    DrawAtLineEnd(C, Text, at(), Y, Height);
  }
  // an explicit break right here is the same break
  if (Text.substr(at(), 2) == "&N") MsgCursor.CharIndex += 2;
  NewLine();
}

void DrawRuby(TMsgCanvas& C) {
  TMsgCursor& m = MsgCursor;
  const int h0 = C.Font.Height;
  C.Font.SetSize(m.LineHeight / 3);
  const int rh = C.Font.Height;
  int ry = m.Y - h0 - rh + 4;
  const int w = C.TextWidth(m.RubyText.View());
  int rx;
  if (m.RubyX < m.X) {
    rx = (m.RubyX + m.X) / 2 - w / 2;
  } else {
    // the base text began on the line above
    rx = m.RubyX - w / 2;
    ry = ry - m.LineHeight - kLineGap;
  }
  DrawMessageText(C, std::max(rx, 0), ry, m.RubyText.View(), rh);
  C.Font.Height = h0;
  m.RubyPending = 0;
}

void DrawGlyph(TMsgCanvas& C, std::string_view Text, std::string_view G) {
  TMsgCursor& m = MsgCursor;
  const int h = C.Font.Height;
  m.LineHeight = std::max(m.LineHeight, h);
  const int y = m.Y + (m.LineHeight - h) / 2;
  DrawMessageText(C, m.X, y, G, h);
  if (m.RubyPending) DrawRuby(C);
  m.X += C.TextWidth(G);
  if (m.X > C.Width() - 3 * C.Font.Height - 40) AutoBreak(C, Text, G, y, h);
}

}  // namespace

int TMsgCanvas::TextWidth(std::string_view Text) const { return LayoutText(Font, Text, false, nullptr).cx; }

namespace {

// Unsmoothed text painted straight into the picture at each offset: every
// covered pixel in the full colour, transparency byte 0 (as DrawTextFx kind 1
// paints it, but with one layout for all offsets and no scratch picture).
struct TSolidPaint {
  TABitmap* dst;
  int x, y;
  TColorBytes c;
  const int (*offsets)[2];
  int count;

  void Put(int64_t px, int64_t py) const {
    if (px < 0 || py < 0 || px >= dst->Width() || py >= dst->Height()) return;
    uint8_t* d = dst->ScanLine(static_cast<int>(py)) + 4 * px;
    d[0] = c.b, d[1] = c.g, d[2] = c.r, d[3] = 0;
  }
  void Glyph(int gx, int gy, const TGlyphImage& g) const {
    for (int k = 0; k < count; ++k) {
      const int64_t ox = int64_t{x} + gx + offsets[k][0], oy = int64_t{y} + gy + offsets[k][1];
      for (int r = 0; r < g.height; ++r) {
        const uint8_t* cov = g.coverage + static_cast<std::ptrdiff_t>(r) * g.width;
        for (int col = 0; col < g.width; ++col)
          if (cov[col]) Put(ox + col, oy + r);
      }
    }
  }
  void Rule(int64_t top, int thickness, int width) const {
    for (int k = 0; k < count; ++k)
      for (int r = 0; r < thickness; ++r)
        for (int col = 0; col < width; ++col) Put(int64_t{x} + offsets[k][0] + col, top + offsets[k][1] + r);
  }
};

void PaintSolid(TABitmap& Dst, int X, int Y, const TFont& Font, std::string_view Text, TColor Color,
                const int (*Offsets)[2], int Count) {
  const TSolidPaint p{&Dst, X, Y, SplitColor(Color), Offsets, Count};
  const TGlyphSink sink = [q = &p](int gx, int gy, const TGlyphImage& g) { q->Glyph(gx, gy, g); };
  TTextMetrics m;
  const TSize ext = LayoutText(Font, Text, false, &sink, &m);
  if (Font.Style & fsUnderline)
    p.Rule(int64_t{Y} + m.ascent + m.underlinePos - m.lineThickness / 2, m.lineThickness, ext.cx);
  if (Font.Style & fsStrikeOut)
    p.Rule(int64_t{Y} + m.ascent - m.strikePos - m.lineThickness / 2, m.lineThickness, ext.cx);
}

constexpr int kRing[8][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 1}, {-1, 0}, {-1, -1}};
constexpr int kCentre[1][2] = {{0, 0}};

}  // namespace

void TMsgCanvas::DrawOutlined(int X, int Y, std::string_view Text) {
  if (!Bitmap || Text.empty() || !HasPixels(*Bitmap) || Bitmap->PixelFormat() != TPixelFormat::pf32bit) return;
  PaintSolid(*Bitmap, X, Y, Font, Text, clBlack, kRing, 8);
  PaintSolid(*Bitmap, X, Y, Font, Text, Font.Color, kCentre, 1);
}

void DrawMessageText(TMsgCanvas& Canvas, int X, int Y, std::string_view Text, int Height) {
  Canvas.Font.Height = Height;
  if (BacklogMode) Canvas.Font.Color = kBacklogTextColor;
  Canvas.DrawOutlined(X, Y, Text);
}

void DrawMessageIcon(int, int, int) {}

bool MessageHasMore(std::string_view Text) {
  return MsgCursor.CharIndex >= 0 && static_cast<std::size_t>(MsgCursor.CharIndex) < Text.size();
}

void DrawMessageChar(TMsgCanvas& C, std::string_view Text) {
  TMsgCursor& m = MsgCursor;
  if (!MessageHasMore(Text)) return;
  const auto i = static_cast<std::size_t>(m.CharIndex);
  if (Text[i] != '&') {
    const std::size_t n = SjisCharLen(Text, i);
    m.CharIndex += static_cast<int32_t>(n);
    DrawGlyph(C, Text, Text.substr(i, n));
    return;
  }
  m.CharIndex += 1;
  if (i + 1 >= Text.size()) return;
  int value = 0;
  switch (Text[i + 1]) {
    case '+':
      C.Font.Height += 2;
      m.CharIndex += 1;
      return;
    case '-':
      C.Font.Height -= 6;
      m.CharIndex += 1;
      return;
    case 'B':
    case 'F':
    case 'U':
      C.Font.Style = Text[i + 1] == 'B' ? fsBold : Text[i + 1] == 'U' ? fsUnderline : 0;
      m.CharIndex += 1;
      return;
    case '#':
      // blue, green, red as the digits stand: &#0000FF is red
      if (ReadField(Text, i + 2, 6, 16, value)) {
        C.Font.Color = static_cast<TColor>(value);
        m.CharIndex += 7;
      } else {
        m.CharIndex = SkipField(Text, i + 2, 6);
      }
      return;
    case '$':
      if (ReadField(Text, i + 2, 2, 10, value)) {
        DrawMessageIcon(value, m.X, m.Y);
        m.X += kIconAdvance;
        m.CharIndex += 3;
      } else {
        m.CharIndex = SkipField(Text, i + 2, 2);
      }
      return;
    case 'N':
      m.CharIndex += 1;
      if (m.X != kNoBreakX) NewLine();
      return;
    case 'V': {
      if (!ReadField(Text, i + 2, 2, 10, value)) {
        m.CharIndex = SkipField(Text, i + 2, 2);
        return;
      }
      m.CharIndex += 3;
      char digits[16];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, GameVars[1100 + value]);
      DrawGlyph(C, Text, std::string_view(digits, static_cast<std::size_t>(end - digits)));
      return;
    }
    case '(':
      if (!BacklogMode) m.KeepFrame = 1;
      m.CharIndex += 1;
      return;
    case ')':
      m.KeepFrame = 0;
      m.CharIndex += 1;
      return;
    case '{': {
      // ruby is double-byte text: the brace is looked for at the first byte of each pair
      std::size_t j = i + 2;
      while (j < Text.size() && Text[j] != '}') j += 2;
      const std::size_t start = std::min(i + 2, Text.size());
      if (j >= Text.size()) {
        m.RubyText = Text.substr(start);
        m.CharIndex = static_cast<int32_t>(Text.size());
      } else {
        m.RubyText = Text.substr(start, j - start);
        m.CharIndex = static_cast<int32_t>(j + 1);
      }
      m.RubyX = m.X;
      return;
    }
    case ']':
      m.RubyPending = 1;
      m.CharIndex += 1;
      return;
    default:
      return;  // the letter is an ordinary character
  }
}
