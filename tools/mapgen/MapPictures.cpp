/*
 * Turns the finished area grids into pictures and saves them. Each drawing function reads a grid
 * pixel by pixel and returns a new canvas, which WriteMapPictures passes to SavePicture. The
 * full-size pictures share one grid, so their borders and areas line up pixel for pixel, while the
 * mini-map has its own grid. The grids must already carry their border marks.
 */
#include "MapPictures.h"

#include <deque>

#include "BlockFont.h"

namespace {

// Land and sea keep a red part, so no camp colour ORed in can make the key colour.
constexpr TRgb kLand{0x40, 0x40, 0x20};
constexpr TRgb kOtherLand{0x6C, 0x66, 0x58};  // land of no area
constexpr TRgb kSeaDeep{0x24, 0x44, 0x7C};
constexpr TRgb kSeaShelf{0x34, 0x5C, 0x96};
constexpr TRgb kCoastLine{0x1C, 0x22, 0x2E};
constexpr TRgb kLandBorder{0x38, 0x24, 0x14};
constexpr TRgb kSeaBorder{0x4C, 0x74, 0xAC};
constexpr TRgb kMiniLand{0xB4, 0xB4, 0xAA};
constexpr TRgb kMiniOther{0x78, 0x70, 0x64};
constexpr TRgb kMiniSea{0x28, 0x3C, 0x64};

// Distance in pixels from every sea pixel to the nearest land, up to limit.
std::vector<int> SeaDistance(const TGrid& g, int limit) {
  // The start value is also the cap: the search stops where a step would not get below limit, and
  // without land every pixel keeps it.
  std::vector<int> d(g.id.size(), limit);
  std::deque<int> q;
  for (std::size_t i = 0; i < g.id.size(); ++i)
    if (g.land[i]) d[i] = 0, q.push_back(static_cast<int>(i));
  while (!q.empty()) {
    const int i = q.front();
    q.pop_front();
    const int x = i % g.w, y = i / g.w;
    const int nb[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& p : nb) {
      if (!g.Inside(p[0], p[1])) continue;
      const int j = p[1] * g.w + p[0];
      if (d[j] > d[i] + 1) d[j] = d[i] + 1, q.push_back(j);
    }
  }
  return d;
}

TRgb BorderColour(const TScenario& sc, const TGrid& g, int x, int y) {
  const int a = g.At(x, y);
  // Looks right first, then down, the same two neighbours MarkBorders compares. A sliver that
  // Finish turned into border may differ from neither; b then equals a and the pixel gets the
  // border colour of its own kind.
  const int b = (x + 1 < g.w && g.At(x + 1, y) != a) ? g.At(x + 1, y) : (y + 1 < g.h ? g.At(x, y + 1) : a);
  const auto isSea = [&](int v) { return v >= 0 && sc.areas[v].IsSea(); };
  // Dashes three pixels long: x + y from 0 to 2 gives kSeaDeep, 3 to 5 kSeaBorder.
  if (isSea(a) && isSea(b)) return ((x + y) / 3) % 2 ? kSeaBorder : kSeaDeep;
  // Pixels of no area count as not sea here, so a sea zone beside them gets a coast line.
  if (isSea(a) != isSea(b)) return kCoastLine;
  return a < 0 || b < 0 ? kCoastLine : kLandBorder;
}

TCanvas DrawMap(const TScenario& sc, const TGrid& g) {
  TCanvas c(g.w, g.h);
  const std::vector<int> sea = SeaDistance(g, 99);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      TRgb v;
      if (g.border[i]) v = BorderColour(sc, g, x, y);
      else if (g.land[i]) v = g.id[i] >= 0 ? kLand : kOtherLand;
      else v = sea[i] <= 6 ? kSeaShelf : kSeaDeep;
      c.Set(x, y, v);
    }
  // The off-board area: a framed box with its name.
  for (const TAreaDef& a : sc.areas) {
    if (!a.inset) continue;
    int x0 = g.w, y0 = g.h;
    // The points are used as pixels without projection, so the first shape of an inset has to be a
    // pixshape.
    for (const TPoint2& p : a.shapes.at(0).pts) x0 = std::min(x0, static_cast<int>(p.x)), y0 = std::min(y0, static_cast<int>(p.y));
    DrawBlockText(c, x0 + 8, y0 + 8, "USA", 3, kCoastLine);
    DrawBlockText(c, x0 + 8, y0 + 36, "OFF MAP", 1, kCoastLine);
  }
  return c;
}

// Border pixels differ from the black rest by 1 per channel, so the picture needs a lossless
// format.
TCanvas DrawAreaPicture(const TGrid& g) {
  TCanvas c(g.w, g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (g.border[static_cast<std::size_t>(y) * g.w + x]) c.Set(x, y, kBorderRgb);
  return c;
}

// Coloured by id alone, so border pixels belong to their area too. Pixels of no area stay black,
// which no area uses: area 0 already has red 24.
TCanvas DrawClickMap(const TGrid& g) {
  TCanvas c(g.w, g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x)
      if (const int a = g.At(x, y); a >= 0) c.Set(x, y, ClickColour(a));
  return c;
}

TCanvas DrawMiniMap(const TGrid& g) {
  TCanvas c(g.w, g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      TRgb v = kMiniSea;
      if (g.border[i]) v = kBorderRgb;
      else if (g.land[i]) v = g.id[i] >= 0 ? kMiniLand : kMiniOther;
      c.Set(x, y, v);
    }
  return c;
}

TCanvas Tile(bool diagonal) {
  TCanvas c(8, 8);
  // Both patterns repeat within 8 pixels, so copies laid side by side join without a seam.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (diagonal ? (x + y) % 8 == 0 : x % 4 == 0) c.Set(x, y, {255, 255, 255});
  return c;
}

// An anchor on a white disc; the mask keeps the disc.
void PortMarker(TCanvas& pic, TCanvas& mask) {
  const int s = kPortMarkerSize, m = s / 2;
  pic.FillRect(0, 0, s, s, {255, 255, 255});
  mask.FillRect(0, 0, s, s, {255, 255, 255});
  // Black in the mask stands for the part to keep: a disc of radius 5 around (6, 6).
  mask.Disc(m, m, m - 1, {0, 0, 0});
  const TRgb ink{0x10, 0x20, 0x60};
  pic.Disc(m, m, m - 1, {255, 255, 255});
  pic.Line(m, 2, m, s - 3, ink);
  pic.Line(3, 4, s - 4, 4, ink);
  pic.Line(2, s - 5, m, s - 3, ink);
  pic.Line(s - 3, s - 5, m, s - 3, ink);
  pic.Disc(m, 2, 1, ink);
}

}  // namespace

TRgb ClickColour(int area) {
  // Area 0 gives 24, so (24, 0, 0); area 15 gives 264, so (8, 1, 0). Dividing by 16 and
  // subtracting 1 leads back to the area.
  const int v = 16 * (area + 1) + 8;
  return {static_cast<uint8_t>(v & 255), static_cast<uint8_t>((v >> 8) & 255), static_cast<uint8_t>(v >> 16)};
}

bool WriteMapPictures(const TScenario& sc, const TGrid& map, const TGrid& mini, const std::string& folder) {
  bool ok = SavePicture(DrawMap(sc, map), folder, "EuropeMap.bmp");
  // The &= does not short-circuit, so the remaining pictures are still written after one fails.
  ok &= SavePicture(DrawAreaPicture(map), folder, "EuropeMap_I.bmp");
  ok &= SavePicture(DrawClickMap(map), folder, "EuropeMap_C.png");
  ok &= SavePicture(DrawMiniMap(mini), folder, "EuropeMapMini_o.bmp");
  ok &= SavePicture(Tile(true), folder, "tile01.png");
  ok &= SavePicture(Tile(false), folder, "tile02.png");
  TCanvas port(kPortMarkerSize, kPortMarkerSize), portMask(kPortMarkerSize, kPortMarkerSize);
  PortMarker(port, portMask);
  ok &= SavePicture(port, folder, "MK_port.png");
  ok &= SavePicture(portMask, folder, MaskName("MK_port.png"));
  return ok;
}
