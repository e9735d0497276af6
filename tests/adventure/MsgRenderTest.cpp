// The message-text renderer with a font of fixed advance (a byte is half the
// font height wide, so a double-byte character is a square): where lines
// break, what may not begin a line, the escapes and where ruby goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "adventure/MsgRender.h"
#include "framework/ABitmapEtcs.h"
#include "platform/Sjis.h"
#include "rules/records/ScriptRecords.h"

namespace {

struct FixedCanvas : TMsgCanvas {
  struct Draw {
    int x, y;
    std::string text;  // UTF-8
    int height;
    TColor color;
    TFontStyles style;
  };
  std::vector<Draw> draws;
  TABitmap picture;

  explicit FixedCanvas(int width = 800) : picture(width, 128) {
    Bitmap = &picture;
    Font.Height = 20;
    Font.Color = clWhite;
  }
  int TextWidth(std::string_view t) const override { return static_cast<int>(t.size()) * std::abs(Font.Height) / 2; }
  void DrawOutlined(int x, int y, std::string_view t) override {
    draws.push_back({x, y, SjisToUtf8(t), Font.Height, Font.Color, Font.Style});
  }
};

std::string Sj(const std::string& utf8) { return Utf8ToSjis(utf8); }

std::string Repeat(const std::string& utf8, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += utf8;
  return s;
}

struct MsgRenderTest : ::testing::Test {
  void SetUp() override {
    MsgCursor = {};
    MsgCursor.X = 38;
    MsgCursor.Y = 18;
    MsgCursor.LineHeight = 24;
    BacklogMode = 0;
    std::memset(GameVars, 0, sizeof GameVars);
  }
  void TearDown() override { BacklogMode = 0; }
  // The whole text, one call per character or escape; the number of calls.
  static int DrawAll(FixedCanvas& c, const std::string& sjis) {
    int calls = 0;
    while (MessageHasMore(sjis) && calls < 10000) {
      DrawMessageChar(c, sjis);
      ++calls;
    }
    return calls;
  }
  // The glyphs drawn on the line whose top is y, in order.
  static std::string Line(const FixedCanvas& c, int y) {
    std::string s;
    for (const auto& d : c.draws)
      if (d.y == y + 2) s += d.text;  // height 20 on a line of 24 sits 2 lower
    return s;
  }
};

}  // namespace

// 34 squares of 20 end past x = 700 (800 - 3 * 20 - 40); the next starts the
// second line, 24 + 8 lower. A narrower picture breaks sooner.
TEST_F(MsgRenderTest, LinesBreakOnceThePenPassesTheMargin) {
  struct Case {
    int width, perLine;
  } cases[] = {{800, 34}, {400, 14}};
  for (const Case& k : cases) {
    SetUp();
    FixedCanvas c(k.width);
    const std::string text = Sj(Repeat("あ", 40));
    EXPECT_EQ(DrawAll(c, text), 40);
    ASSERT_EQ(c.draws.size(), 40u);
    EXPECT_EQ(c.draws[k.perLine - 1].y, 20) << k.width;
    EXPECT_EQ(c.draws[k.perLine].x, 38) << k.width;
    EXPECT_EQ(c.draws[k.perLine].y, 52) << k.width;
    EXPECT_EQ(MsgCursor.LineHeight, 24);
  }
}

// What follows the 34th square at the break: closing signs and small kana are
// pulled onto the line (one of them at most), a doubled end sign stays whole,
// and an "&N" right at the break is the same break.
TEST_F(MsgRenderTest, KinsokuPullsOneCharacterOntoTheLine) {
  const std::string full = Repeat("あ", 34);
  struct Case {
    std::string tail;
    std::string lineEnd;    // what line 1 holds after the 34 squares
    std::string nextLine;   // line 2
    std::string thirdLine;  // line 3 (none expected when empty)
  } cases[] = {
      {"。い", "。", "い", ""},   {"。」い", "。", "」い", ""}, {"っい", "っ", "い", ""}, {"ンい", "ン", "い", ""},
      {"……い", "……", "い", ""},   {"！？い", "！", "？い", ""}, {"いう", "", "いう", ""}, {"&Nい", "", "い", ""},
      {"。&Nい", "。", "い", ""}, {"&N&Nい", "", "", "い"},
  };
  for (const Case& k : cases) {
    SetUp();
    FixedCanvas c;
    DrawAll(c, Sj(full + k.tail));
    EXPECT_EQ(Line(c, 18), full + k.lineEnd) << k.tail;
    EXPECT_EQ(Line(c, 50), k.nextLine) << k.tail;
    EXPECT_EQ(Line(c, 82), k.thirdLine) << k.tail;
  }
  // the 34th square is itself a sign that its twin follows
  SetUp();
  FixedCanvas c;
  DrawAll(c, Sj(Repeat("あ", 33) + "……い"));
  EXPECT_EQ(Line(c, 18), Repeat("あ", 33) + "……");
  EXPECT_EQ(Line(c, 50), "い");
}

TEST_F(MsgRenderTest, EscapesChangeTheFontThePenAndTheFrame) {
  GameVars[1105] = -12;
  struct Case {
    std::string text;
    std::vector<std::string> glyphs;  // drawn, in order
  } cases[] = {
      {"&#FF0000" + Sj("あ"), {"あ"}},
      {"&B" + Sj("あ") + "&U" + Sj("い") + "&F" + Sj("う"), {"あ", "い", "う"}},
      {"&b" + Sj("あ"), {"b", "あ"}},  // letters are compared exactly
      {"&V05", {"-12"}},
      {"&$07" + Sj("あ"), {"あ"}},
      {"&" + Sj("あ"), {"あ"}},
      {"&", {}},
      // malformed: the escape's field is consumed and nothing is drawn
      {"&#12zz99" + Sj("い"), {"い"}},
      {"&$x", {}},
      {"&V1", {}},
      {"&V" + Sj("あい"), {"い"}},
      // ruby without its closing brace runs to the end of the text
      {Sj("あ") + "&{" + Sj("ふりがな"), {"あ"}},
      {"&{a}" + Sj("あ"), {}},  // the brace on a pair's second byte is no brace
  };
  for (const Case& k : cases) {
    SetUp();
    GameVars[1105] = -12;
    FixedCanvas c;
    DrawAll(c, k.text);
    std::vector<std::string> got;
    for (const auto& d : c.draws) got.push_back(d.text);
    EXPECT_EQ(got, k.glyphs) << SjisToUtf8(k.text);
    EXPECT_EQ(MsgCursor.CharIndex, static_cast<int>(k.text.size())) << SjisToUtf8(k.text);
  }
  // colour (blue, green, red as written), styles, the icon's advance
  FixedCanvas c;
  SetUp();
  DrawAll(c, "&#FF0000" + Sj("あ") + "&#0000FF" + Sj("い"));
  EXPECT_EQ(c.draws[0].color, static_cast<TColor>(0xFF0000));  // blue
  EXPECT_EQ(c.draws[1].color, RGB(255, 0, 0));
  FixedCanvas s;
  SetUp();
  DrawAll(s, "&B" + Sj("あ") + "&U" + Sj("い") + "&F" + Sj("う"));
  EXPECT_EQ(s.draws[0].style, fsBold);
  EXPECT_EQ(s.draws[1].style, fsUnderline);
  EXPECT_EQ(s.draws[2].style, 0);
  FixedCanvas icon;
  SetUp();
  DrawAll(icon, "&$07" + Sj("あ"));
  EXPECT_EQ(icon.draws[0].x, 38 + 22);
}

// Two &+ make the text 4 taller and the line grows to it; the next line
// starts at 24 again. &N at x = 100 starts no line.
TEST_F(MsgRenderTest, HeightsGrowTheLineAndNewLinesReset) {
  FixedCanvas c;
  DrawAll(c, Sj("あ") + "&+&+&+" + Sj("い") + "&N&-" + Sj("う"));
  ASSERT_EQ(c.draws.size(), 3u);
  EXPECT_EQ(c.draws[0].y, 18 + 2);  // height 20 centred on 24
  EXPECT_EQ(c.draws[1].height, 26);
  EXPECT_EQ(c.draws[1].y, 18);
  EXPECT_EQ(c.draws[2].y, 18 + 26 + 8 + 2);
  EXPECT_EQ(c.draws[2].height, 20);
  SetUp();
  FixedCanvas n;
  DrawAll(n, Sj("ああ") + "&$00&N" + Sj("い"));
  EXPECT_EQ(n.draws[2].y, 20);  // 38 + 20 + 20 + 22 = 100
}

TEST_F(MsgRenderTest, RubyIsCentredOverItsBaseText) {
  // 漢字 from 38 to 78; ruby of 8 bytes at 8 points (-11): 44 wide, 13 high up
  FixedCanvas c;
  DrawAll(c, Sj("&{ふりがな}漢字&]。"));
  ASSERT_EQ(c.draws.size(), 4u);
  EXPECT_EQ(c.draws[2].text, "。");
  EXPECT_EQ(c.draws[3].text, "ふりがな");
  EXPECT_EQ(c.draws[3].height, -11);
  EXPECT_EQ(c.draws[3].x, (38 + 78) / 2 - 22);
  EXPECT_EQ(c.draws[3].y, 18 - 20 + 11 + 4);
  EXPECT_EQ(MsgCursor.RubyPending, 0);
  EXPECT_EQ(c.Font.Height, 20);
  // a wide ruby near the left edge stops at 0
  SetUp();
  FixedCanvas wide;
  DrawAll(wide, Sj("&{ながいながいよみがな}あ&]い"));
  EXPECT_EQ(wide.draws[2].x, 0);
  // base text that began on the line above: the ruby goes up a line from where it began
  SetUp();
  FixedCanvas broken;
  DrawAll(broken, Sj(Repeat("あ", 33) + "&{かんじ}漢字&]い"));
  const auto& ruby = broken.draws.back();
  EXPECT_EQ(ruby.text, "かんじ");
  const int rubyX = 38 + 33 * 20;
  EXPECT_EQ(ruby.x, rubyX - 33 / 2);
  EXPECT_EQ(ruby.y, 50 - 20 + 11 + 4 - 24 - 8);
}

// In the backlog the text is in the backlog's red and &( keeps no frame.
TEST_F(MsgRenderTest, BacklogTextIsDarkRedAndKeepsNoFrame) {
  FixedCanvas c;
  DrawAll(c, "&(" + Sj("あ"));
  EXPECT_EQ(MsgCursor.KeepFrame, 1);
  EXPECT_EQ(c.draws[0].color, clWhite);
  MsgCursor.CharIndex = 0;
  DrawAll(c, std::string("&)"));
  EXPECT_EQ(MsgCursor.KeepFrame, 0);
  SetUp();
  BacklogMode = 1;
  FixedCanvas b;
  DrawAll(b, "&(" + Sj("あ"));
  EXPECT_EQ(MsgCursor.KeepFrame, 0);
  EXPECT_EQ(b.draws[0].color, kBacklogTextColor);
}

// The real font: outlined white text lands in the picture, black around it.
TEST_F(MsgRenderTest, TheFontDrawsOutlinedText) {
  TABitmap pic(800, 128);
  TMsgCanvas c;
  c.Bitmap = &pic;
  c.Font.Name = u8"ＭＳ ゴシック"_sj;
  c.Font.Height = 20;
  c.Font.Color = clWhite;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 800; ++x) pic.Row32(y)[x] = 0x00406080;
  const std::string text = Sj("漢字");
  while (MessageHasMore(text)) DrawMessageChar(c, text);
  int white = 0, black = 0;
  for (int y = 18; y < 42; ++y)
    for (int x = 36; x < 80; ++x) {
      const uint32_t p = pic.Row32(y)[x] & 0xFFFFFF;
      white += p == 0xFFFFFF;
      black += p == 0;
    }
  EXPECT_GT(white, 40);
  EXPECT_GT(black, 40);
  EXPECT_EQ(MsgCursor.X, 38 + c.TextWidth(text));
}

// The outlined text is pixel for pixel what the shared outlined-text routine
// draws, underlined and bold included, clipped at the picture's edges.
TEST_F(MsgRenderTest, OutlinedTextMatchesTheSharedRoutine) {
  struct Case {
    int x, y;
    TFontStyles style;
    int height;
  } cases[] = {{40, 20, 0, 20}, {10, 5, fsUnderline, 22}, {-6, -4, fsBold, 20}, {770, 110, 0, -11}};
  const std::string text = Sj("ソ連……Ab");
  for (const Case& k : cases) {
    TABitmap a(800, 128), b(800, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 800; ++x) a.Row32(y)[x] = b.Row32(y)[x] = 0x55406080u;
    TMsgCanvas c;
    c.Bitmap = &a;
    c.Font.Name = u8"ＭＳ ゴシック"_sj;
    c.Font.Height = k.height;
    c.Font.Style = k.style;
    c.Font.Color = RGB(250, 240, 10);
    c.DrawOutlined(k.x, k.y, text);
    DrawTextFx(1, k.x, k.y, text, c.Font, clBlack, b);
    EXPECT_EQ(std::memcmp(a.Bits(), b.Bits(), a.Stride() * 128), 0) << k.x << "," << k.y;
  }
}
