// The pictures the sample main script's scenes show: the fourteen backgrounds,
// the standing pictures of its three speakers in three expressions (with
// masks), the rule pictures of its transitions and the gallery thumbnails.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Paint.h"
#include "SampleGen.h"
#include "platform/ImageWrite.h"

namespace fs = std::filesystem;
using namespace paint;

namespace {

// Draws backgrounds, speakers, thumbnails and transition pictures from plain shapes and saves
// them. Tint blends single pixels; Poly, Ellipse, Rect, Line and Glow build on it, and the props,
// such as planes, ships and flags, build on those. Picture composes a background from back to
// front, so the order of its calls decides what hides what. A speaker is drawn into a Figure,
// which keeps picture and mask in step, and Finish adds the face. MakeScenePictures runs it all
// and stops saving at the first failure. Many coordinates are literals meant for this 800 by 600
// size and do not follow W and H.
constexpr int W = 800, H = 600;

// A repeatable pseudo-random sequence, so the pictures come out the same on
// every build.
struct Dice {
  uint32_t s;
  // The multiplication wraps, which is well defined for unsigned values. The added 1 gives seed 0
  // a usable state: a state of 0 would make Next return 0 for ever.
  explicit Dice(uint32_t seed) : s(seed * 2654435761u + 1) {}
  // A 32-bit xorshift step. Each call advances the state, so an added or removed draw changes the
  // values of the draws after it with the same Dice.
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Both ends are included and hi must not be below lo. In(-4, 6) takes the remainder by 11, 0 to
  // 10, and so yields -4 to 6.
  int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

struct Pt {
  double x, y;
};

// Makes no bounds check of its own: Tint tests the position first, and the loops of Shrink and
// SepiaMemory stay within the picture.
Rgb Get(const TABitmap& b, int x, int y) {
  uint8_t r, g, bl;
  b.GetPixelRGB(x, y, r, g, bl);
  return {r, g, bl};
}

// Blends c over the pixel with weight t (0 keeps it, 1 replaces it).
void Tint(TABitmap& b, int x, int y, Rgb c, double t) {
  // Put would clip the write, but the pixel is read first, so the position has to be tested here.
  if (x < 0 || y < 0 || x >= b.Width() || y >= b.Height()) return;
  // The clamp keeps the weight in the range that Mix needs.
  Put(b, x, y, Mix(Get(b, x, y), c, std::clamp(t, 0.0, 1.0)));
}

// Fills rows y0 to y1 - 1, and the last one gets exactly the bottom colour: for 0 to 420 the
// divisor is 419, so row 419 has weight 1. The lower bound of 1 avoids dividing by zero on a
// one-row band, which takes the top colour.
void VGradient(TABitmap& b, int y0, int y1, Rgb top, Rgb bottom) {
  for (int y = y0; y < y1; ++y)
    Fill(b, 0, y, b.Width(), 1, Mix(top, bottom, double(y - y0) / std::max(1, y1 - y0 - 1)));
}

// Visits the bounding box and keeps the pixels whose offset, scaled by the radii, lies in the unit
// circle. Both radii must be non-zero. Each pixel is tinted once, so a partial alpha stays even
// within one ellipse.
void Ellipse(TABitmap& b, double cx, double cy, double rx, double ry, Rgb c, double alpha = 1) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy <= 1) Tint(b, x, y, c, alpha);
    }
}

// Even-odd scanline fill of a closed outline.
void Poly(TABitmap& b, const std::vector<Pt>& p, Rgb c, double alpha = 1) {
  // The starting values are reversed, so an empty outline gives an empty row range and draws
  // nothing.
  double top = 1e9, bottom = -1e9;
  for (const Pt& q : p) top = std::min(top, q.y), bottom = std::max(bottom, q.y);
  std::vector<double> xs;
  for (int y = std::max(0, static_cast<int>(top)); y <= std::min(b.Height() - 1, static_cast<int>(bottom)); ++y) {
    xs.clear();
    // Rows are sampled at the pixel centres.
    double sy = y + 0.5;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Pt& a = p[i];
      // The index wraps round, joining the last point to the first, so callers need not repeat it.
      const Pt& d = p[(i + 1) % p.size()];
      // Comparing with <= on both ends counts a vertex lying on the sample line for one side only,
      // which keeps the number of crossings even. A horizontal edge never passes the test, so the
      // division cannot be by zero.
      if ((a.y <= sy) != (d.y <= sy)) xs.push_back(a.x + (sy - a.y) * (d.x - a.x) / (d.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Each pair of crossings bounds a filled run, holding the pixels whose centres are at or right
    // of the first and left of the second. Crossings at 2.3 and 5.5 fill pixels 2, 3 and 4.
    // Outlines that share an edge therefore do not tint the same pixel twice along it.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5)); ++x)
        Tint(b, x, y, c, alpha);
  }
}

// Goes through Tint, unlike Fill, so it can be translucent. A width or height of 0 or less draws
// nothing.
void Rect(TABitmap& b, int x, int y, int w, int h, Rgb c, double alpha = 1) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Tint(b, i, j, c, alpha);
}

// A thick line as a quadrilateral.
void Line(TABitmap& b, Pt a, Pt d, double width, Rgb c, double alpha = 1) {
  double dx = d.x - a.x, dy = d.y - a.y, len = std::hypot(dx, dy);
  // The normal below divides by the length, so a line without length draws nothing.
  if (len == 0) return;
  // Half the width along the line's normal. From (0, 0) to (10, 0) with width 4 the offset is 2 up
  // and down; the ends are cut square at the two points.
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  Poly(b, {{a.x + nx, a.y + ny}, {d.x + nx, d.y + ny}, {d.x - nx, d.y - ny}, {a.x - nx, a.y - ny}}, c, alpha);
}

// An arc of the ellipse (cx, cy, rx, ry) from angle a0 to a1 (radians, y down).
void Arc(TABitmap& b, double cx, double cy, double rx, double ry, double a0, double a1, double width, Rgb c) {
  // The curve is approximated by 24 straight pieces. With y pointing down, angles between pi and 2
  // pi lie above the centre, so a span such as 3.5 to 5.9 draws an arch.
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    double t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
    Line(b, {cx + rx * std::cos(t0), cy + ry * std::sin(t0)}, {cx + rx * std::cos(t1), cy + ry * std::sin(t1)}, width,
         c);
  }
}

// The weight falls off with the square of the remaining distance: halfway out it is a quarter of
// the strength, so 0.8 becomes 0.2, and it reaches 0 at r without a visible rim.
void Glow(TABitmap& b, double cx, double cy, double r, Rgb c, double strength) {
  for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      double d = std::hypot(x - cx, y - cy) / r;
      if (d < 1) Tint(b, x, y, c, strength * (1 - d) * (1 - d));
    }
}

void Stars(TABitmap& b, int count, int maxY, uint32_t seed) {
  Dice d(seed);
  for (int i = 0; i < count; ++i) {
    int x = d.In(0, W - 1), y = d.In(0, maxY);
    // Weights run from 0.4 to 1.0, giving faint and bright stars.
    Tint(b, x, y, {255, 255, 235}, 0.4 + d.In(0, 60) / 100.0);
  }
}

// Nine overlapping flat ellipses whose offsets and radii are percentages of size. Where they
// overlap a partial alpha adds up, which makes the middle denser than the fringe.
void Cloud(TABitmap& b, double cx, double cy, double size, Rgb c, double alpha, uint32_t seed) {
  Dice d(seed);
  for (int i = 0; i < 9; ++i)
    Ellipse(b, cx + d.In(-100, 100) * size / 100, cy + d.In(-20, 15) * size / 100, size * d.In(35, 60) / 100,
            size * d.In(18, 30) / 100, c, alpha);
}

// Buildings along a baseline, with lit windows when `lit`.
void Skyline(TABitmap& b, int base, int minH, int maxH, Rgb c, Rgb window, double lit, uint32_t seed) {
  Dice d(seed);
  // Starts left of the picture so that the first building is cut by the edge. The step is at least
  // 36 - 4 = 32 pixels, so the loop always moves on, and neighbours may overlap by 4 or stand 6
  // apart.
  for (int x = -10; x < W;) {
    int w = d.In(36, 90), h = d.In(minH, maxH);
    Rect(b, x, base - h, w, h + 2, c);
    // One roll in four adds a pointed roof 24 pixels high.
    if (d.In(0, 3) == 0)
      Poly(b, {{double(x), double(base - h)}, {x + w / 2.0, base - h - 24.0}, {double(x + w), double(base - h)}}, c);
    // lit is the share of lit windows: 0.25 accepts rolls 0 to 24 out of 100, and 0 accepts none.
    // The roll is made for each window either way, so changing lit leaves the buildings where they
    // are.
    for (int wy = base - h + 10; wy < base - 12; wy += 16)
      for (int wx = x + 6; wx < x + w - 8; wx += 12)
        if (d.In(0, 99) < lit * 100) Rect(b, wx, wy, 5, 7, window);
    x += w + d.In(-4, 6);
  }
}

// A plane seen from below and ahead: fuselage, wings and tail.
void Plane(TABitmap& b, double cx, double cy, double span, Rgb c, bool bomber) {
  // The shapes are laid out for a span of 100, with the wing tips at -50 and 50, and scaled from
  // there.
  double s = span / 100;
  Poly(b,
       {{cx - 50 * s, cy},
        {cx - 8 * s, cy - 6 * s},
        {cx + 8 * s, cy - 6 * s},
        {cx + 50 * s, cy},
        {cx + 8 * s, cy + 6 * s},
        {cx - 8 * s, cy + 6 * s}},
       c);
  Ellipse(b, cx, cy, 7 * s, (bomber ? 36 : 28) * s, c);
  Poly(b,
       {{cx - 18 * s, cy + 30 * s}, {cx + 18 * s, cy + 30 * s}, {cx + 4 * s, cy + 24 * s}, {cx - 4 * s, cy + 24 * s}},
       c);
  // A bomber gets four darker engines, drawn after the wings so that they show on them.
  if (bomber)
    for (double e : {-30.0, -16.0, 16.0, 30.0}) Ellipse(b, cx + e * s, cy - 4 * s, 3.5 * s, 7 * s, Scale(c, 0.7));
}

// x is the left end and base the ground line. At scale 1 the tracks are 120 wide and the gun
// reaches to 150, so the tank faces right and needs room beyond its hull.
void Tank(TABitmap& b, double x, double base, double s, Rgb c) {
  Poly(b, {{x, base}, {x + 10 * s, base - 14 * s}, {x + 110 * s, base - 14 * s}, {x + 120 * s, base}}, Scale(c, 0.7));
  Rect(b, static_cast<int>(x + 6 * s), static_cast<int>(base - 30 * s), static_cast<int>(108 * s),
       static_cast<int>(17 * s), c);
  Poly(b,
       {{x + 34 * s, base - 30 * s},
        {x + 42 * s, base - 48 * s},
        {x + 82 * s, base - 48 * s},
        {x + 88 * s, base - 30 * s}},
       c);
  Line(b, {x + 84 * s, base - 40 * s}, {x + 150 * s, base - 44 * s}, 5 * s, c);
  // Drawn after the tracks, which would otherwise cover the wheels. Six wheels 17.5 apart run from
  // 16 to 103.5 at scale 1.
  for (int i = 0; i < 6; ++i) Ellipse(b, x + 16 * s + i * 17.5 * s, base - 6 * s, 7 * s, 7 * s, Scale(c, 0.45));
}

// base is the bottom of the hull and the shapes are laid out for a length of 200. The parts stack:
// the hull's top is at 14, the deckhouse goes from there to 34 and the block on it from 34 to 52,
// all measured up from base.
void Ship(TABitmap& b, double x, double base, double len, Rgb c) {
  double s = len / 200;
  Poly(b, {{x, base - 14 * s}, {x + 200 * s, base - 14 * s}, {x + 184 * s, base}, {x + 12 * s, base}}, c);
  Rect(b, static_cast<int>(x + 60 * s), static_cast<int>(base - 34 * s), static_cast<int>(70 * s),
       static_cast<int>(20 * s), c);
  Rect(b, static_cast<int>(x + 80 * s), static_cast<int>(base - 52 * s), static_cast<int>(14 * s),
       static_cast<int>(18 * s), c);
  Line(b, {x + 40 * s, base - 14 * s}, {x + 40 * s, base - 60 * s}, 2.5 * s, c);
  Line(b, {x + 150 * s, base - 14 * s}, {x + 150 * s, base - 54 * s}, 2.5 * s, c);
}

void Waves(TABitmap& b, int y0, Rgb deep, Rgb crest, uint32_t seed) {
  Dice d(seed);
  VGradient(b, y0, H, Scale(deep, 1.2), Scale(deep, 0.6));
  for (int i = 0; i < 420; ++i) {
    int y = d.In(y0 + 4, H);
    // t is 0 at the horizon and 1 at the lower edge, and crests grow longer, thicker and stronger
    // with it, which gives the sea its depth. Halfway down a crest is 33 long, 2 thick and has
    // weight 0.5.
    double t = double(y - y0) / (H - y0);
    int len = static_cast<int>(8 + 50 * t);
    // The start may lie up to one length left of the picture, so crests also cross the left edge.
    int x = d.In(-len, W);
    Line(b, {double(x), double(y)}, {double(x + len), y - 1.5 * t}, 1 + 2 * t, crest, 0.35 + 0.3 * t);
  }
}

// A wall map of Europe: sea, a few land masses and the front lines drawn on it.
void WallMap(TABitmap& b, int x, int y, int w, int h, Rgb sea, Rgb land, bool marked) {
  Rect(b, x - 8, y - 8, w + 16, h + 16, {70, 46, 26});
  Rect(b, x, y, w, h, sea);
  // Turns fractions of the map into pixels, so that the outlines and front lines follow the map's
  // place and size. The fixed frame of 8 pixels lies outside that area.
  auto P = [&](double u, double v) { return Pt{x + u * w, y + v * h}; };
  Poly(b,
       {P(.30, .05), P(.62, .02), P(1, .08), P(1, .95), P(.70, .98), P(.56, .80), P(.48, .92), P(.40, .75), P(.28, .70),
        P(.20, .50), P(.32, .38), P(.26, .20)},
       land);
  Poly(b, {P(.08, .22), P(.16, .18), P(.18, .40), P(.10, .46), P(.05, .34)}, land);  // the islands
  Poly(b, {P(.10, .62), P(.27, .60), P(.28, .88), P(.08, .86)}, land);               // the peninsula
  Poly(b, {P(.50, .80), P(.54, .98), P(.47, .99)}, land);
  for (int i = 1; i < 6; ++i) {
    Rect(b, x, y + i * h / 6, w, 1, Scale(sea, 0.8), 0.5);
    Rect(b, x + i * w / 6, y, 1, h, Scale(sea, 0.8), 0.5);
  }
  // An unmarked map ends here, with its land and grid but without front lines and arrows.
  if (!marked) return;
  Line(b, P(.48, .20), P(.52, .45), 4, {200, 30, 30});
  Line(b, P(.52, .45), P(.47, .70), 4, {200, 30, 30});
  for (double v : {.28, .40, .55}) Poly(b, {P(.44, v - .03), P(.40, v), P(.44, v + .03)}, {30, 50, 170});
  for (double v : {.25, .38, .60}) Poly(b, {P(.56, v - .03), P(.60, v), P(.56, v + .03)}, {30, 30, 30});
}

// The cord hangs from the picture's upper edge. The cone of light is a faint tint reaching 330
// pixels below the lamp, so a lamp should be drawn after the things it shines on.
void Lamp(TABitmap& b, double x, double y) {
  Line(b, {x, 0}, {x, y - 12}, 2, {30, 30, 30});
  Poly(b, {{x - 26, y}, {x - 10, y - 14}, {x + 10, y - 14}, {x + 26, y}}, {40, 60, 40});
  Poly(b, {{x - 26, y}, {x + 26, y}, {x + 140, y + 330}, {x - 140, y + 330}}, {255, 236, 170}, 0.12);
  Glow(b, x, y + 4, 40, {255, 240, 190}, 0.8);
}

// The outer edge hangs 6 pixels lower than the one at the staff, so the mark sits 3 lower than
// half the height: for 50 by 30 its centre is at (x + 25, y + 18).
void Flag(TABitmap& b, double x, double y, double w, double h, Rgb c, Rgb mark) {
  Line(b, {x, y - 10}, {x, y + h * 3}, 3, {60, 50, 40});
  Poly(b, {{x, y}, {x + w, y + 6}, {x + w, y + h + 6}, {x, y + h}}, c);
  Ellipse(b, x + w / 2, y + h / 2 + 3, h / 4, h / 4, mark);
}

// Any number without a case of its own, 14 included, gives the burnt-out city.
TABitmap Picture(int n) {
  TABitmap b(W, H);
  switch (n) {
    case 1: {  // Berlin operations room
      VGradient(b, 0, 420, {84, 92, 80}, {56, 62, 54});
      VGradient(b, 420, H, {70, 52, 36}, {40, 28, 20});
      for (int x = 0; x < W; x += 100) Rect(b, x, 0, 6, 420, {66, 72, 62});
      WallMap(b, 160, 60, 480, 300, {150, 170, 176}, {206, 192, 150}, true);
      Poly(b, {{60, 600}, {150, 470}, {650, 470}, {740, 600}}, {92, 64, 40});
      Poly(b, {{180, 520}, {240, 480}, {560, 480}, {620, 520}}, {200, 188, 150});
      for (double x : {270.0, 530.0}) Lamp(b, x, 110);
      break;
    }
    case 2: {  // London war rooms
      VGradient(b, 0, 440, {196, 186, 150}, {160, 150, 118});
      VGradient(b, 440, H, {92, 70, 48}, {50, 38, 26});
      Rect(b, 0, 0, W, 46, {120, 110, 90});
      for (int y : {14, 30}) Rect(b, 0, y, W, 7, {150, 40, 32});
      for (int x = 0; x < W; x += 160) Rect(b, x, 46, 18, 394, {130, 120, 96});
      WallMap(b, 250, 90, 420, 280, {120, 150, 180}, {232, 222, 190}, true);
      Ellipse(b, 130, 150, 44, 44, {40, 36, 30});
      Ellipse(b, 130, 150, 38, 38, {240, 236, 220});
      Line(b, {130, 150}, {130, 122}, 4, {20, 20, 20});
      Line(b, {130, 150}, {150, 160}, 3, {20, 20, 20});
      Poly(b, {{40, 600}, {140, 480}, {700, 480}, {780, 600}}, {70, 80, 60});
      for (double x : {220.0, 400.0, 580.0}) {
        Ellipse(b, x, 520, 22, 10, {20, 20, 20});
        Rect(b, static_cast<int>(x) - 14, 508, 28, 8, {20, 20, 20});
      }
      Lamp(b, 460, 80);
      break;
    }
    case 3: {  // a bomber formation
      VGradient(b, 0, H, {70, 120, 190}, {200, 215, 230});
      for (int i = 0; i < 6; ++i) Cloud(b, 60 + i * 150, 470 + (i % 2) * 40, 130, {250, 250, 252}, 0.85, 30 + i);
      const Pt v[] = {{400, 200}, {290, 150}, {510, 150}, {180, 100}, {620, 100}, {400, 330}};
      // The first five shrink from 150 to 118 in steps of 8; the sixth, at 200, is drawn last as
      // the nearest.
      for (int i = 0; i < 6; ++i) Plane(b, v[i].x, v[i].y, i == 5 ? 200 : 150 - i * 8, {50, 58, 52}, true);
      break;
    }
    case 4: {  // a city under a night raid
      VGradient(b, 0, H, {6, 8, 26}, {60, 24, 20});
      Stars(b, 160, 300, 4);
      // Searchlight beams. The second value slants each one: 0.45 moves its top 640 * 0.45 = 288
      // pixels to the right. They come before the skyline, whose buildings hide their feet.
      for (const auto& [x, a] : {std::pair{150.0, -0.35}, {420.0, 0.15}, {680.0, 0.45}})
        Poly(b, {{x - 6, 600}, {x + 6, 600}, {x + 6 + 640 * a + 40, 0}, {x + 640 * a - 40, 0}}, {220, 220, 200}, 0.18);
      Skyline(b, 560, 90, 260, {14, 14, 20}, {240, 200, 110}, 0.25, 44);
      // The fires come after the buildings so that their glow colours the walls. Each x doubles as
      // the seed of its smoke, giving the four clouds different shapes.
      for (double x : {120.0, 330.0, 600.0, 720.0}) {
        Glow(b, x, 560, 120, {255, 120, 30}, 0.7);
        Cloud(b, x, 300, 90, {40, 30, 30}, 0.5, static_cast<uint32_t>(x));
      }
      // The ground is laid over the lower half of the glows, so the fires seem to burn behind it.
      Rect(b, 0, 560, W, 40, {20, 12, 10});
      Plane(b, 560, 110, 60, {10, 10, 14}, true);
      break;
    }
    case 5: {  // fighters above the clouds
      VGradient(b, 0, H, {30, 90, 200}, {150, 200, 240});
      Glow(b, 660, 90, 160, {255, 250, 220}, 0.9);
      for (int i = 0; i < 8; ++i) Cloud(b, i * 110, 420 + (i % 3) * 30, 120, {255, 255, 255}, 0.9, 50 + i);
      Plane(b, 260, 250, 150, {90, 100, 96}, false);
      Plane(b, 430, 180, 110, {90, 100, 96}, false);
      Plane(b, 560, 290, 90, {90, 100, 96}, false);
      break;
    }
    case 6: {  // the Kremlin
      VGradient(b, 0, 450, {40, 50, 110}, {230, 140, 110});
      VGradient(b, 450, H, {120, 120, 130}, {70, 70, 80});
      Rect(b, 0, 330, W, 130, {150, 40, 34});
      for (int x = 0; x < W; x += 40)
        Poly(b, {{x + 6.0, 330}, {x + 6.0, 310}, {x + 14.0, 318}, {x + 22.0, 310}, {x + 22.0, 330}}, {150, 40, 34});
      for (double x : {120.0, 420.0, 690.0}) {
        Rect(b, static_cast<int>(x) - 36, 210, 72, 250, {160, 44, 36});
        Poly(b, {{x - 40, 212}, {x, 60}, {x + 40, 212}}, {40, 110, 70});
        // The star follows the spire, whose tip at y 60 it has to cover.
        Poly(b,
             {{x, 34},
              {x + 8, 54},
              {x + 28, 54},
              {x + 12, 66},
              {x + 18, 86},
              {x, 74},
              {x - 18, 86},
              {x - 12, 66},
              {x - 28, 54},
              {x - 8, 54}},
             {230, 30, 30});
        Rect(b, static_cast<int>(x) - 12, 260, 24, 30, {240, 220, 160});
      }
      for (const auto& [x, c] : {std::pair{260.0, Rgb{40, 140, 90}}, {560.0, Rgb{220, 170, 40}}}) {
        Rect(b, static_cast<int>(x) - 22, 250, 44, 100, {220, 200, 170});
        Ellipse(b, x, 236, 34, 30, c);
        Poly(b, {{x - 14, 220}, {x, 180}, {x + 14, 220}}, c);
      }
      break;
    }
    case 7: {  // armour advancing
      VGradient(b, 0, 330, {160, 170, 180}, {220, 200, 160});
      VGradient(b, 330, H, {170, 150, 80}, {110, 90, 40});
      for (int i = 0; i < 5; ++i) Cloud(b, 100 + i * 160, 330, 110, {200, 180, 140}, 0.5, 70 + i);
      Tank(b, 60, 430, 0.8, {70, 74, 60});
      Tank(b, 300, 470, 1.1, {60, 64, 52});
      Tank(b, 560, 420, 0.7, {76, 80, 66});
      for (int i = 0; i < 60; ++i) Line(b, {i * 14.0, 600}, {i * 14.0 + 6, 560}, 2, {190, 160, 80}, 0.6);
      break;
    }
    case 8: {  // an Atlantic convoy
      VGradient(b, 0, 300, {110, 120, 130}, {170, 176, 180});
      for (int i = 0; i < 6; ++i) Cloud(b, i * 150, 80 + (i % 2) * 40, 140, {90, 96, 104}, 0.6, 80 + i);
      Waves(b, 300, {40, 60, 80}, {200, 210, 220}, 8);
      // The distant ships come after the water, so that no wave crest runs across their hulls; the
      // large near ship follows them.
      for (int i = 0; i < 6; ++i) Ship(b, 40 + i * 130, 300 + (i % 2) * 6, 70 + (i % 3) * 14, {60, 64, 70});
      Ship(b, 200, 470, 420, {80, 84, 92});
      break;
    }
    case 9: {  // Paris
      VGradient(b, 0, H, {60, 40, 100}, {240, 160, 140});
      Glow(b, 600, 420, 200, {255, 200, 150}, 0.6);
      Poly(b,
           {{280, 600},
            {345, 470},
            {378, 330},
            {393, 200},
            {400, 60},
            {407, 200},
            {422, 330},
            {455, 470},
            {520, 600},
            {478, 600},
            {440, 520},
            {400, 500},
            {360, 520},
            {322, 600}},
           {30, 24, 40});
      Rect(b, 338, 466, 124, 10, {30, 24, 40});
      Rect(b, 372, 326, 56, 8, {30, 24, 40});
      Rect(b, 380, 250, 40, 6, {30, 24, 40});
      // Drawn after the tower so that the buildings stand in front of its feet.
      Skyline(b, 600, 60, 120, {44, 34, 56}, {255, 220, 150}, 0.35, 9);
      break;
    }
    case 10: {  // a square in Rome
      VGradient(b, 0, 420, {120, 160, 210}, {250, 210, 160});
      VGradient(b, 420, H, {200, 180, 150}, {150, 130, 100});
      Ellipse(b, 400, 250, 130, 110, {210, 190, 160});
      Rect(b, 270, 250, 260, 170, {210, 190, 160});
      Rect(b, 392, 110, 16, 40, {210, 190, 160});
      for (int x = 0; x < W; x += 56) {
        Rect(b, x + 8, 300, 22, 130, {236, 222, 196});
        Rect(b, x + 2, 292, 34, 10, {220, 206, 180});
      }
      Rect(b, 0, 282, W, 12, {220, 206, 180});
      Poly(b, {{390, 520}, {396, 300}, {400, 284}, {404, 300}, {410, 520}}, {190, 170, 140});
      for (int y = 440; y < H; y += 26) Rect(b, 0, y, W, 2, {140, 120, 90});
      break;
    }
    case 11: {  // the eastern border at dawn
      VGradient(b, 0, 380, {40, 40, 90}, {250, 170, 100});
      Glow(b, 560, 380, 260, {255, 210, 140}, 0.8);
      Ellipse(b, 560, 384, 40, 40, {255, 230, 180});
      // The ground is painted after the sun, whose centre is at y 384, and hides the part from y
      // 380 down, leaving it half risen.
      VGradient(b, 380, H, {50, 50, 40}, {20, 22, 18});
      for (int i = 0; i < 9; ++i) {
        double x = 30 + i * 95;
        Line(b, {x, 380}, {x + 2, 250 - (i % 3) * 30}, 5, {230, 230, 220});
        for (int k = 0; k < 5; ++k) Line(b, {x, 280.0 + k * 18}, {x + 20, 270.0 + k * 18}, 2, {20, 30, 20});
      }
      // Posts stand 110 apart and the wires are just as long, so each wire reaches the next post.
      for (int i = 0; i < 8; ++i) {
        double x = 20 + i * 110;
        Line(b, {x, 560}, {x, 470}, 5, {30, 26, 20});
        Line(b, {x, 490}, {x + 110, 490}, 1.5, {30, 26, 20});
        Line(b, {x, 510}, {x + 110, 512}, 1.5, {30, 26, 20});
      }
      break;
    }
    case 12: {  // a peace conference hall
      VGradient(b, 0, 430, {150, 40, 40}, {100, 24, 24});
      VGradient(b, 430, H, {110, 80, 40}, {60, 40, 20});
      for (double x : {90.0, 300.0, 500.0, 710.0}) {
        Rect(b, static_cast<int>(x) - 40, 60, 80, 260, {220, 220, 200});
        Ellipse(b, x, 60, 40, 30, {220, 220, 200});
        Rect(b, static_cast<int>(x) - 34, 64, 68, 250, {150, 170, 190});
      }
      for (double x : {200.0, 600.0}) {
        Glow(b, x, 60, 90, {255, 230, 160}, 0.7);
        Ellipse(b, x, 56, 40, 16, {220, 190, 90});
      }
      Poly(b, {{60, 600}, {250, 440}, {550, 440}, {740, 600}}, {40, 90, 50});
      // The staff is three flag heights long below y: 350 + 3 * 30 = 440 puts the foot of this one
      // on the table's far edge.
      Flag(b, 330, 350, 50, 30, {200, 30, 30}, {240, 240, 240});
      Flag(b, 400, 340, 50, 30, {30, 40, 130}, {240, 240, 240});
      Flag(b, 470, 350, 50, 30, {240, 240, 240}, {200, 30, 30});
      break;
    }
    case 13: {  // victory morning
      VGradient(b, 0, H, {120, 170, 230}, {255, 220, 170});
      Glow(b, 400, 470, 320, {255, 240, 200}, 0.9);
      // With a lit share of 0 no window is drawn, so the window colour has no effect here.
      Skyline(b, 600, 80, 220, {70, 70, 90}, {255, 255, 220}, 0.0, 13);
      for (int i = 0; i < 5; ++i) {
        double x = 90 + i * 150;
        const Rgb c[] = {{200, 30, 30}, {30, 50, 150}, {240, 240, 240}, {200, 30, 30}, {30, 50, 150}};
        Flag(b, x, 250 + (i % 2) * 40, 70, 40, c[i], {240, 220, 60});
      }
      // Each bird is two arches side by side, one for each wing.
      for (int i = 0; i < 7; ++i) {
        double x = 200 + i * 60, y = 120 + (i % 3) * 20;
        Arc(b, x - 8, y, 8, 5, 3.3, 6.0, 2, {50, 50, 60});
        Arc(b, x + 8, y, 8, 5, 3.4, 6.1, 2, {50, 50, 60});
      }
      break;
    }
    default: {  // 14: a burnt-out city
      VGradient(b, 0, H, {90, 80, 70}, {160, 110, 70});
      for (int i = 0; i < 7; ++i) Cloud(b, i * 130, 120 + (i % 3) * 60, 150, {60, 56, 54}, 0.6, 140 + i);
      // The ruins and the rubble share this sequence, so a change to the draws for the ruins also
      // moves the rubble.
      Dice d(14);
      for (int x = 0; x < W;) {
        int w = d.In(60, 120), h = d.In(120, 320);
        // The points must go round the outline in order: up the left side, along the broken top,
        // then down the right side to the ground. The top dips by up to 70 pixels at each fifth of
        // the width.
        std::vector<Pt> ruin = {{double(x), 600}, {double(x), double(600 - h)}};
        for (int k = 1; k < 5; ++k) ruin.push_back({x + w * k / 5.0, 600.0 - h + d.In(-10, 70)});
        ruin.push_back({double(x + w), 600.0 - h + d.In(20, 90)});
        ruin.push_back({double(x + w), 600});
        Poly(b, ruin, {50, 46, 44});
        for (int wy = 600 - h + 30; wy < 560; wy += 30)
          for (int wx = x + 10; wx < x + w - 14; wx += 22) Rect(b, wx, wy, 9, 14, {24, 20, 20});
        x += w + d.In(0, 20);
      }
      for (int i = 0; i < 40; ++i) Ellipse(b, d.In(0, W), d.In(560, 600), d.In(20, 60), d.In(6, 16), {80, 70, 60});
      for (double x : {180.0, 520.0}) Glow(b, x, 580, 90, {255, 120, 40}, 0.5);
      break;
    }
  }
  return b;
}

// --- standing pictures ---------------------------------------------------

enum class Face { Normal, Smiling, Grave };

// The speakers fill this by position, so the order of the colours matters: swapping two fields
// would still compile and exchange their colours.
struct Speaker {
  Rgb uniform, trim, skin, hair, eyes;
  int shoulder;  // half the shoulder width
};

// Drawing into a standing picture and its mask at once: the mask is black
// (shown) wherever the figure is drawn.
struct Figure {
  TABitmap pic{W, H}, mask{W, H};
  // Starts with the whole mask white, so nothing shows until a shape is drawn through the members
  // below.
  Figure() {
    Fill(pic, 0, 0, W, H, {0, 0, 0});
    Fill(mask, 0, 0, W, H, {255, 255, 255});
  }
  // The member has the same name as the free function and hides it, hence the leading colons.
  // Details that lie within the figure may be drawn into pic alone, since the mask is already
  // black there.
  void Poly(const std::vector<Pt>& p, Rgb c) {
    ::Poly(pic, p, c);
    ::Poly(mask, p, {0, 0, 0});
  }
  void Ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    ::Ellipse(pic, cx, cy, rx, ry, c);
    ::Ellipse(mask, cx, cy, rx, ry, {0, 0, 0});
  }
};

// The middle of the figure and the centre of the head. Faces, hair and headgear follow kHeadY, but
// the neck and tunic use fixed heights, so moving the head means adjusting those too.
constexpr double kCx = 400, kHeadY = 230;

void Torso(Figure& f, const Speaker& s) {
  const double sw = s.shoulder;
  // The neck comes before the tunic, whose neckline then covers its lower end.
  f.Poly({{kCx - 24, 290}, {kCx + 24, 290}, {kCx + 26, 345}, {kCx - 26, 345}}, s.skin);  // the neck
  f.Poly({{kCx - sw, 600},
          {kCx - sw, 380},
          {kCx - sw + 30, 340},
          {kCx - 40, 322},
          {kCx, 350},
          {kCx + 40, 322},
          {kCx + sw - 30, 340},
          {kCx + sw, 380},
          {kCx + sw, 600}},
         s.uniform);
  ::Line(f.pic, {kCx - sw + 44, 420}, {kCx - sw + 54, 600}, 3, Scale(s.uniform, 0.7));  // the arms' folds
  ::Line(f.pic, {kCx + sw - 44, 420}, {kCx + sw - 54, 600}, 3, Scale(s.uniform, 0.7));
}

void Eyes(Figure& f, const Speaker& s, Face face) {
  // Both eyes are placed 24 pixels from the middle. For the grave face the white is 5.5 high
  // instead of 7, which narrows the look; the smile replaces the whole eye with an arch.
  for (double dx : {-24.0, 24.0}) {
    const double x = kCx + dx, y = kHeadY + 6;
    if (face == Face::Smiling) {
      Arc(f.pic, x, y + 4, 11, 7, 3.5, 5.9, 3, {40, 30, 30});  // closed, laughing
    } else {
      ::Ellipse(f.pic, x, y, 11, face == Face::Grave ? 5.5 : 7, {250, 250, 250});
      ::Ellipse(f.pic, x, y, 5.5, face == Face::Grave ? 5.5 : 6.5, s.eyes);
      ::Ellipse(f.pic, x, y, 2.5, 2.5, {10, 10, 10});
    }
    // brows: raised when smiling, drawn together and down when grave
    const double inner = face == Face::Grave ? 6 : face == Face::Smiling ? -4 : 0;
    const double side = dx < 0 ? -1 : 1;
    ::Line(f.pic, {x - side * 12, y - 16}, {x + side * 10, y - 16 + inner * (dx < 0 ? 1 : 1)}, 4, Scale(s.hair, 0.6));
  }
}

void Mouth(Figure& f, Face face) {
  const double y = kHeadY + 44;
  switch (face) {
    case Face::Smiling:
      ::Poly(f.pic, {{kCx - 16, y - 2}, {kCx + 16, y - 2}, {kCx + 8, y + 9}, {kCx - 8, y + 9}}, {170, 50, 60});
      ::Ellipse(f.pic, kCx - 36, y - 14, 10, 6, {240, 150, 150}, 0.6);
      ::Ellipse(f.pic, kCx + 36, y - 14, 10, 6, {240, 150, 150}, 0.6);
      break;
    case Face::Grave:
      // An arch, so the corners of the mouth turn down.
      Arc(f.pic, kCx, y + 8, 13, 7, 3.5, 5.9, 3, {130, 60, 60});
      break;
    default:
      ::Line(f.pic, {kCx - 11, y}, {kCx + 11, y}, 3, {160, 70, 70});
      break;
  }
  ::Line(f.pic, {kCx, kHeadY + 14}, {kCx - 4, kHeadY + 28}, 2, {200, 150, 120});  // the nose
}

// The face drawn last, over hair and headgear; the mask handed out.
TABitmap Finish(Figure& f, const Speaker& s, Face face, TABitmap& mask) {
  // Eyes and Mouth draw into the picture and leave the mask alone, so the head has to be drawn
  // through the Figure before this.
  Eyes(f, s, face);
  Mouth(f, face);
  mask = f.mask;
  return f.pic;
}

// Elsa Heiden: field-grey tunic, blonde hair in a bun, a peaked cap.
TABitmap Elsa(Face face, TABitmap& mask) {
  const Speaker s{{92, 100, 84}, {40, 60, 40}, {246, 214, 190}, {232, 200, 110}, {70, 120, 200}, 120};
  Figure f;
  // Drawn first, so that the torso and the face cover all but the outer part of the hair.
  f.Ellipse(kCx, kHeadY + 40, 64, 54, s.hair);  // the bun behind the neck
  Torso(f, s);
  f.Poly({{kCx - 40, 322}, {kCx, 350}, {kCx - 12, 372}, {kCx - 46, 340}}, s.trim);  // collar
  f.Poly({{kCx + 40, 322}, {kCx, 350}, {kCx + 12, 372}, {kCx + 46, 340}}, s.trim);
  for (int i = 0; i < 4; ++i) f.Ellipse(kCx, 390 + i * 44, 6, 6, {200, 200, 190});
  f.Ellipse(kCx, kHeadY, 56, 68, s.skin);
  f.Poly({{kCx - 58, kHeadY - 10}, {kCx - 60, kHeadY + 40}, {kCx - 48, kHeadY + 30}, {kCx - 44, kHeadY - 20}}, s.hair);
  f.Poly({{kCx + 58, kHeadY - 10}, {kCx + 60, kHeadY + 40}, {kCx + 48, kHeadY + 30}, {kCx + 44, kHeadY - 20}}, s.hair);
  // the peaked cap: a high crown, the band and the black visor
  f.Poly({{kCx - 84, kHeadY - 78},
          {kCx - 20, kHeadY - 118},
          {kCx + 60, kHeadY - 112},
          {kCx + 88, kHeadY - 74},
          {kCx + 60, kHeadY - 40},
          {kCx - 60, kHeadY - 40}},
         s.uniform);
  // The band overlaps the lower part of the crown and ends where the visor begins, at 36 above the
  // head's centre, so the three parts leave no gap.
  f.Poly({{kCx - 60, kHeadY - 52}, {kCx + 60, kHeadY - 52}, {kCx + 60, kHeadY - 36}, {kCx - 60, kHeadY - 36}}, s.trim);
  f.Poly({{kCx - 60, kHeadY - 36}, {kCx + 60, kHeadY - 36}, {kCx + 44, kHeadY - 20}, {kCx - 44, kHeadY - 20}},
         {20, 20, 20});
  f.Ellipse(kCx, kHeadY - 66, 9, 7, {210, 210, 200});
  return Finish(f, s, face, mask);
}

// Charlotte Grey: navy jacket over a white shirt and black tie, a dark red bob.
TABitmap Charlotte(Face face, TABitmap& mask) {
  const Speaker s{{34, 44, 80}, {230, 230, 236}, {250, 222, 204}, {130, 50, 30}, {60, 140, 90}, 104};
  Figure f;
  f.Poly({{kCx - 74, kHeadY - 40},
          {kCx - 84, kHeadY + 64},
          {kCx - 40, kHeadY + 70},
          {kCx + 40, kHeadY + 70},
          {kCx + 84, kHeadY + 64},
          {kCx + 74, kHeadY - 40}},
         s.hair);  // the bob, wide at the jaw
  Torso(f, s);
  // Shirt, tie and lapels follow in this order: each lies over the one before, and the lapels trim
  // the shirt to a narrow opening. Their outer points, 104 from the middle, match this speaker's
  // shoulder value.
  f.Poly({{kCx - 30, 326}, {kCx + 30, 326}, {kCx + 16, 440}, {kCx - 16, 440}}, s.trim);
  f.Poly({{kCx - 8, 340}, {kCx + 8, 340}, {kCx + 12, 430}, {kCx, 446}, {kCx - 12, 430}}, {20, 20, 24});
  f.Poly({{kCx - 104, 380}, {kCx - 30, 326}, {kCx - 10, 470}}, Scale(s.uniform, 1.3));  // the lapels
  f.Poly({{kCx + 104, 380}, {kCx + 30, 326}, {kCx + 10, 470}}, Scale(s.uniform, 1.3));
  f.Ellipse(kCx, kHeadY, 52, 64, s.skin);
  // The hair comes after the face and covers its top down to 10 above the head's centre, which
  // leaves the eyes free.
  f.Ellipse(kCx, kHeadY - 52, 76, 42, s.hair);
  f.Poly({{kCx - 70, kHeadY - 50}, {kCx + 10, kHeadY - 40}, {kCx - 60, kHeadY - 10}}, s.hair);  // the parting
  f.Poly({{kCx + 10, kHeadY - 40}, {kCx + 72, kHeadY - 44}, {kCx + 64, kHeadY - 14}}, s.hair);
  return Finish(f, s, face, mask);
}

// Lyudmila Orlova: olive tunic with red collar tabs and a belt strap, a side
// cap with the red star, a black braid over the shoulder.
TABitmap Lyudmila(Face face, TABitmap& mask) {
  const Speaker s{{104, 104, 60}, {190, 30, 30}, {240, 206, 180}, {30, 24, 24}, {110, 70, 40}, 132};
  Figure f;
  Torso(f, s);
  f.Poly({{kCx - 44, 324}, {kCx - 14, 336}, {kCx - 20, 352}, {kCx - 50, 340}}, s.trim);
  f.Poly({{kCx + 44, 324}, {kCx + 14, 336}, {kCx + 20, 352}, {kCx + 50, 340}}, s.trim);
  // The belt's half width repeats the shoulder value 132 as a literal, so the two have to be
  // changed together.
  f.Poly({{kCx - 132, 540}, {kCx + 132, 540}, {kCx + 132, 566}, {kCx - 132, 566}}, {70, 44, 24});  // the belt
  f.Poly({{kCx + 90, 340}, {kCx + 110, 346}, {kCx - 90, 546}, {kCx - 110, 540}}, {80, 52, 30});    // its strap
  f.Ellipse(kCx, kHeadY, 58, 66, s.skin);
  f.Ellipse(kCx, kHeadY - 40, 64, 40, s.hair);
  f.Poly({{kCx - 62, kHeadY - 30}, {kCx - 66, kHeadY + 30}, {kCx - 52, kHeadY + 10}}, s.hair);
  f.Poly({{kCx + 62, kHeadY - 30}, {kCx + 66, kHeadY + 30}, {kCx + 52, kHeadY + 10}}, s.hair);
  // The links are 36 high and 30 apart, so they overlap into one braid while the half width
  // narrows from 16 to 10.
  for (int i = 0; i < 7; ++i) f.Ellipse(kCx + 70 + i * 3, kHeadY + 40 + i * 30, 16 - i, 18, s.hair);  // the braid
  f.Poly({{kCx - 70, kHeadY - 56}, {kCx - 40, kHeadY - 96}, {kCx + 70, kHeadY - 84}, {kCx + 66, kHeadY - 50}},
         s.uniform);  // the side cap, tilted
  const double sx = kCx - 6, sy = kHeadY - 70;
  std::vector<Pt> star;
  // Ten points 36 degrees apart, alternating between the radii 12 and 5, make the five-pointed
  // star. The start at minus a quarter turn puts the first tip straight up.
  for (int k = 0; k < 10; ++k) {
    double a = -1.5708 + k * 3.14159 / 5, r = k % 2 ? 5 : 12;
    star.push_back({sx + r * std::cos(a), sy + r * std::sin(a)});
  }
  f.Poly(star, {220, 30, 30});
  return Finish(f, s, face, mask);
}

// The picture shrunk by box filtering.
TABitmap Shrink(const TABitmap& src, int w, int h) {
  TABitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each target pixel averages its own block of the source. From 800 to 194 columns, pixel 0
      // takes columns 0 to 3 and pixel 1 takes 4 to 7. The blocks meet without gaps, and the
      // minimum of one column and row keeps n above 0 for the division.
      int x0 = x * src.Width() / w, x1 = std::max(x0 + 1, (x + 1) * src.Width() / w);
      int y0 = y * src.Height() / h, y1 = std::max(y0 + 1, (y + 1) * src.Height() / h);
      int r = 0, g = 0, bl = 0, n = 0;
      for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i, ++n) {
          Rgb c = Get(src, i, j);
          r += c.r, g += c.g, bl += c.b;
        }
      Put(out, x, y, {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(bl / n)});
    }
  return out;
}

// The rule of the scripts' transitions: slanted blinds that open from the left.
TBitmap RuleBlinds() {
  TBitmap rule;
  // The loop below writes one byte per pixel, which needs the 8-bit format.
  rule.SetPixelFormat(TPixelFormat::pf8bit);
  rule.Resize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Half of y shifts the pattern, so the blinds slant by one pixel for every two rows; each is
      // 50 wide.
      int band = (x + y / 2) % 50;
      double sweep = (x + y / 2) / double(W + H / 2);
      // The sweep across the picture gives up to 150 and the place within a blind up to 105,
      // together at most 255. In row 0, x 0 gives 0, x 49 gives 111 and x 50 falls back to 6,
      // where the next blind starts.
      rule.ScanLine(y)[x] = static_cast<uint8_t>(std::clamp(sweep * 150 + band * 105 / 49.0, 0.0, 255.0));
    }
  return rule;
}

// The picture CROSSFADEBG fades through: an old sepia photograph of the front.
TABitmap SepiaMemory() {
  TABitmap b = Picture(11);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Rgb c = Get(b, x, y);
      // The weighted brightness of the pixel, from 0 to 1.
      double l = (0.3 * c.r + 0.59 * c.g + 0.11 * c.b) / 255;
      double edge = std::hypot((x - W / 2.0) / (W / 2.0), (y - H / 2.0) / (H / 2.0));
      // Darkens towards the rim. The distance is 0 in the centre, 1 at the middle of a side and
      // about 1.41 in a corner; up to about 0.56 nothing changes, a side keeps 0.8 and a corner
      // about 0.61.
      l *= std::clamp(1.25 - 0.45 * edge, 0.0, 1.0);
      Put(b, x, y, Mix({30, 20, 10}, {250, 226, 180}, l));
    }
  return b;
}

}  // namespace

bool MakeScenePictures(const fs::path& out) {
  bool ok = true;
  // The ok in the condition ends the loop at the first file that cannot be written; the later
  // steps test it too and save nothing more.
  for (int n = 1; n <= 14 && ok; ++n) {
    TABitmap pic = Picture(n);
    char name[32];
    std::snprintf(name, sizeof name, "pic%05d.jpg", n);
    ok = Save(out, name, pic);
    // the gallery's rows name every background; their thumbnails
    std::snprintf(name, sizeof name, "Thm%05d.jpg", n);
    // Made from the bitmap in memory, not from the JPEG just written, so the thumbnail does not
    // carry its compression losses.
    if (ok) ok = Save(out, name, Shrink(pic, 194, 144));
  }
  using TDraw = TABitmap (*)(Face, TABitmap&);
  const struct {
    // The number of the speaker's first picture; the expression is added to it.
    int first;
    TDraw draw;
  } speakers[] = {{1000, Elsa}, {2000, Charlotte}, {3000, Lyudmila}};
  for (const auto& sp : speakers)
    for (int e = 0; e < 3 && ok; ++e) {
      TABitmap mask;
      // Relies on the order of Face: 0 is Normal, 1 Smiling and 2 Grave. Elsa's grave picture
      // becomes std01002.jpg with the mask std01002_m.JPG.
      TABitmap pic = sp.draw(static_cast<Face>(e), mask);
      char name[32];
      std::snprintf(name, sizeof name, "std%05d.jpg", sp.first + e);
      ok = SaveMasked(out, name, pic, mask);
    }
  // Written directly, because Save would encode a .bmp name as JPEG.
  ok = ok && WriteBytes(out / "graph" / "rule01.bmp", EncodeBmp(RuleBlinds()));
  ok = ok && Save(out, "rule000.jpg", SepiaMemory());
  return ok;
}
