/*
 * Decides which area owns each pixel of the map and mini-map, and finds a central point for each
 * area's label. BuildMapGrid fixes land and sea first, then lets shapes claim pixels, grows them
 * into gaps and cleans up in Finish. BuildMiniGrid samples that finished grid and runs the same
 * clean-up at its own scale. Borders are derived from the ids, so they have to be marked again
 * whenever ids change, and InnermostPoints needs them in place.
 */
#include "Raster.h"

#include <deque>
#include <functional>
#include <map>

namespace {

// Marks a pixel still open to Grow, unlike -1, which means settled as no area and is never filled.
// It must be replaced by -1 before a grid is returned.
constexpr int16_t kUnset = -2;
constexpr int kLandGrowth = 8;  // how far an area may grow into land that no shape covers
const int kDx[4] = {1, -1, 0, 0};
const int kDy[4] = {0, 0, 1, -1};

using TTransform = std::function<TPoint2(TPoint2)>;

// Grows assigned pixels into unset pixels of the same kind (land or sea).
void Grow(TGrid& g, int landLimit) {
  // All assigned pixels start in the queue at distance 0, so the search spreads evenly and an open
  // pixel goes to the area that reaches it in the fewest steps. On a tie the pixel queued earlier
  // wins.
  std::vector<int> dist(g.id.size(), 0);
  std::deque<int> q;
  for (int i = 0; i < static_cast<int>(g.id.size()); ++i)
    if (g.id[i] >= 0) q.push_back(i);
  while (!q.empty()) {
    const int i = q.front();
    q.pop_front();
    const int x = i % g.w, y = i / g.w;
    for (int k = 0; k < 4; ++k) {
      const int nx = x + kDx[k], ny = y + kDy[k];
      if (!g.Inside(nx, ny)) continue;
      const int j = ny * g.w + nx;
      // Growth never crosses a coast, because both pixels must be of the same kind.
      if (g.id[j] != kUnset || g.land[j] != g.land[i]) continue;
      // Only land is limited. With a limit of 8 the eighth pixel from the shape is filled and the
      // ninth is not; sea zones spread until nothing open is left within reach.
      if (g.land[j] && dist[i] + 1 > landLimit) continue;
      g.id[j] = g.id[i];
      dist[j] = dist[i] + 1;
      q.push_back(j);
    }
  }
}

// 4-connected pieces of pixels for which same(i, j) holds between neighbours
// and member(i) holds; returns the piece number of every pixel (-1 outside).
template <typename Member, typename Same>
std::vector<int> LabelPieces(const TGrid& g, Member member, Same same, int& count) {
  // Flood fill with its own stack, since recursion could run too deep on a large piece. Pieces are
  // numbered from 0 in scan order, and count ends as their number.
  std::vector<int> label(g.id.size(), -1);
  count = 0;
  std::vector<int> stack;
  for (int s = 0; s < static_cast<int>(g.id.size()); ++s) {
    if (label[s] >= 0 || !member(s)) continue;
    // Labelled when pushed, not when popped, so a pixel goes on the stack once.
    label[s] = count;
    stack.push_back(s);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % g.w, y = i / g.w;
      for (int k = 0; k < 4; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        if (!g.Inside(nx, ny)) continue;
        const int j = ny * g.w + nx;
        if (label[j] >= 0 || !member(j) || !same(i, j)) continue;
        label[j] = count;
        stack.push_back(j);
      }
    }
    ++count;
  }
  return label;
}

// For every area, the pieces to keep: per shape, the piece that covers most of it.
std::vector<uint8_t> KeptPieces(const TGrid& g, const TScenario& sc, const TTransform& tf,
                                const std::vector<int>& label, int count, bool mini) {
  std::vector<uint8_t> keep(count, 0);
  for (const TAreaDef& a : sc.areas) {
    // A fixed point keeps the piece under it in addition to those the shapes choose. Points off
    // the grid, in another area or on an unlabelled pixel have no effect here.
    for (const TPoint2& p : mini ? a.miniSeeds : a.mapSeeds) {
      const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
      if (g.Inside(x, y) && g.At(x, y) == a.index && label[y * g.w + x] >= 0) keep[label[y * g.w + x]] = 1;
    }
    for (const TShape& s : a.shapes) {
      if (s.miniOnly && !mini) continue;
      std::vector<TPoint2> poly = sc.ToPixels(s);
      // Shapes come in map pixels; tf moves them to the grid being cleaned, so the hits are
      // counted in its own pixels.
      for (TPoint2& p : poly) p = tf(p);
      std::map<int, int> hits;
      FillPolygon(poly, g.w, g.h, [&](int x, int y) {
        const int i = y * g.w + x;
        // Counts just the pixels the area really holds, as part of its shape may have gone to
        // another area or to the other kind.
        if (g.id[i] == a.index && label[i] >= 0) ++hits[label[i]];
      });
      int best = -1, bestHits = 0;
      // The map runs through piece numbers in rising order and the test is strict, so on a tie the
      // lower number wins. A shape that hits nothing keeps nothing.
      for (const auto& [piece, n] : hits)
        if (n > bestHits) best = piece, bestHits = n;
      if (best >= 0) keep[best] = 1;
    }
  }
  return keep;
}

// Stray pieces of an area (cut off from the part its shape meant) go to the
// neighbouring areas of the same kind, or to none when there is no such neighbour.
void HandOverStrays(TGrid& g, const TScenario& sc, const TTransform& tf, bool mini) {
  int count = 0;
  const std::vector<int> label = LabelPieces(
      g, [&](int i) { return g.id[i] >= 0; }, [&](int i, int j) { return g.id[i] == g.id[j]; }, count);
  const std::vector<uint8_t> keep = KeptPieces(g, sc, tf, label, count, mini);
  bool any = false;
  for (std::size_t i = 0; i < g.id.size(); ++i)
    if (label[i] >= 0 && !keep[label[i]]) g.id[i] = kUnset, any = true;
  if (!any) return;
  // The limit is far above any path length here, so strays on land are refilled whole, however
  // wide they are.
  Grow(g, 1 << 30);
  for (int16_t& v : g.id)
    if (v == kUnset) v = -1;
}

void Finish(TGrid& g, const TScenario& sc, const TTransform& tf, bool mini) {
  HandOverStrays(g, sc, tf, mini);
  // Has to follow the hand-over, which changes ids. The pieces are then labelled again without
  // border pixels, because a narrow neck can be all border and split an area that was in one
  // piece.
  MarkBorders(g);
  // Slivers of interior that the border lines cut off from their area become border.
  int count = 0;
  const std::vector<int> label = LabelPieces(
      g, [&](int i) { return g.id[i] >= 0 && !g.border[i]; }, [&](int i, int j) { return g.id[i] == g.id[j]; },
      count);
  const std::vector<uint8_t> keep = KeptPieces(g, sc, tf, label, count, mini);
  for (std::size_t i = 0; i < g.id.size(); ++i)
    if (label[i] >= 0 && !keep[label[i]]) g.border[i] = 1;
}

}  // namespace

TGrid BuildMapGrid(const TScenario& sc) {
  TGrid g;
  g.w = sc.mapW;
  g.h = sc.mapH;
  const std::size_t n = static_cast<std::size_t>(g.w) * g.h;
  g.id.assign(n, kUnset);
  g.land.assign(n, 0);
  // Coasts apply in file order and the last one wins: a water shape after a coast cuts a lake, and
  // a later coast inside it puts an island back.
  for (const TCoast& c : sc.coasts)
    FillPolygon(sc.ToPixels(c.shape), g.w, g.h, [&](int x, int y) { g.land[y * g.w + x] = c.water ? 0 : 1; });
  // The pixel shapes (the inset) take everything they cover, land or sea.
  for (const TAreaDef& a : sc.areas)
    for (const TShape& s : a.shapes)
      if (s.pixels)
        FillPolygon(s.pts, g.w, g.h, [&](int x, int y) {
          // Runs before the projected shapes, which take only unset pixels and so cannot claim
          // these.
          g.At(x, y) = static_cast<int16_t>(a.index);
          g.land[y * g.w + x] = 1;
        });
  for (const TAreaDef& a : sc.areas) {
    const uint8_t kind = a.IsSea() ? 0 : 1;
    for (const TShape& s : a.shapes)
      if (!s.pixels && !s.miniOnly)
        FillPolygon(sc.ToPixels(s), g.w, g.h, [&](int x, int y) {
          const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
          // Where shapes overlap, the area listed first wins. The kind test lets a land shape
          // reach loosely over the sea, since the coast trims it.
          if (g.id[i] == kUnset && g.land[i] == kind) g.id[i] = static_cast<int16_t>(a.index);
        });
  }
  Grow(g, kLandGrowth);
  for (int16_t& v : g.id)
    if (v == kUnset) v = -1;
  Finish(g, sc, [](TPoint2 p) { return p; }, false);
  return g;
}

TGrid BuildMiniGrid(const TScenario& sc, const TGrid& map) {
  TGrid g;
  g.w = sc.miniW;
  g.h = sc.miniH;
  const std::size_t n = static_cast<std::size_t>(g.w) * g.h;
  g.id.assign(n, -1);
  g.land.assign(n, 0);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      // Inverts mini = map * scale + offset at the pixel centre: with scale 0.25 and offset 0,
      // column 2 reads map column 10. A plain cast would turn -0.3 into 0 and repeat the map's
      // edge outside it; floor gives -1.
      const int mx = static_cast<int>(std::floor((x + 0.5 - sc.miniDx) / sc.miniScale));
      const int my = static_cast<int>(std::floor((y + 0.5 - sc.miniDy) / sc.miniScale));
      if (!map.Inside(mx, my)) continue;
      g.At(x, y) = map.At(mx, my);
      g.land[static_cast<std::size_t>(y) * g.w + x] = map.land[static_cast<std::size_t>(my) * map.w + mx];
    }
  const double s = sc.miniScale, dx = sc.miniDx, dy = sc.miniDy;
  // Parts that only the mini-map shows take the land they cover.
  for (const TAreaDef& a : sc.areas)
    for (const TShape& shape : a.shapes) {
      if (!shape.miniOnly) continue;
      std::vector<TPoint2> poly = sc.ToPixels(shape);
      for (TPoint2& p : poly) p = {p.x * s + dx, p.y * s + dy};
      FillPolygon(poly, g.w, g.h, [&](int x, int y) {
        // Overwrites ids sampled from the map, but leaves sea pixels alone.
        if (g.land[static_cast<std::size_t>(y) * g.w + x]) g.At(x, y) = static_cast<int16_t>(a.index);
      });
    }
  Finish(g, sc, [=](TPoint2 p) { return TPoint2{p.x * s + dx, p.y * s + dy}; }, true);
  return g;
}

void MarkBorders(TGrid& g) {
  g.border.assign(g.id.size(), 0);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const int16_t v = g.At(x, y);
      // Comparing only right and down puts the line on one side: in a row with areas 0 0 1 1, just
      // the second pixel is marked.
      if ((x + 1 < g.w && g.At(x + 1, y) != v) || (y + 1 < g.h && g.At(x, y + 1) != v))
        g.border[static_cast<std::size_t>(y) * g.w + x] = 1;
    }
}

std::vector<TPixel> InnermostPoints(const TGrid& g, int areas) {
  int count = 0;
  const std::vector<int> label = LabelPieces(
      g, [&](int i) { return g.id[i] >= 0 && !g.border[i]; }, [&](int i, int j) { return g.id[i] == g.id[j]; },
      count);
  // The largest piece of every area.
  std::vector<int> size(count, 0), pieceArea(count, -1), largest(areas, -1);
  for (std::size_t i = 0; i < label.size(); ++i)
    if (label[i] >= 0) ++size[label[i]], pieceArea[label[i]] = g.id[i];
  for (int k = 0; k < count; ++k) {
    const int a = pieceArea[k];
    // The first piece wins when two are equally large.
    if (a >= 0 && a < areas && (largest[a] < 0 || size[k] > size[largest[a]])) largest[a] = k;
  }
  // Chamfer distance to the nearest pixel of another piece (the picture edge counts as one).
  const int big = 1 << 28;
  std::vector<int> d(g.id.size());
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = label[i] >= 0 ? big : 0;
  const auto relax = [&](int& v, int piece, int x, int y, int step) {
    // Pixels outside the picture or the piece count as distance 0, so a pixel at the rim gets 3.
    const int n = g.Inside(x, y) && label[static_cast<std::size_t>(y) * g.w + x] == piece
                      ? d[static_cast<std::size_t>(y) * g.w + x]
                      : 0;
    v = std::min(v, n + step);
  };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      if (!d[i]) continue;
      // Steps cost 3 straight and 4 diagonally, close to 1 : 1.41 in whole numbers. This sweep
      // uses the neighbours already visited, the next one the opposite four; only both together
      // see every side. In a 3 by 3 piece the centre gets 6 and the rest 3.
      relax(d[i], label[i], x - 1, y, 3), relax(d[i], label[i], x, y - 1, 3);
      relax(d[i], label[i], x - 1, y - 1, 4), relax(d[i], label[i], x + 1, y - 1, 4);
    }
  for (int y = g.h - 1; y >= 0; --y)
    for (int x = g.w - 1; x >= 0; --x) {
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      if (!d[i]) continue;
      relax(d[i], label[i], x + 1, y, 3), relax(d[i], label[i], x, y + 1, 3);
      relax(d[i], label[i], x + 1, y + 1, 4), relax(d[i], label[i], x - 1, y + 1, 4);
    }
  std::vector<TPixel> best(areas);
  std::vector<int> bestD(areas, -1);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      const int a = g.id[i];
      // The strict comparison keeps the first of several equally deep pixels in scan order.
      if (a < 0 || a >= areas || label[i] != largest[a] || d[i] <= bestD[a]) continue;
      bestD[a] = d[i];
      best[a] = {x, y};
    }
  return best;
}
