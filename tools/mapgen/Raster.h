#pragma once
// The area grid: every map pixel belongs to one area or to none, and the area
// picture separates the areas by one-pixel border lines.
#include <cstdint>
#include <vector>

#include "Scenario.h"

struct TGrid {
  int w = 0, h = 0;
  std::vector<int16_t> id;      // area index, -1 none
  std::vector<uint8_t> land;    // 1 land, 0 sea
  std::vector<uint8_t> border;  // 1 border line pixel
  int16_t& At(int x, int y) { return id[static_cast<std::size_t>(y) * w + x]; }
  int16_t At(int x, int y) const { return id[static_cast<std::size_t>(y) * w + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

struct TPixel {
  int x = -1, y = -1;
};

// Even-odd fill of a pixel polygon; calls put(x, y) for every pixel whose centre is inside.
template <typename F>
void FillPolygon(const std::vector<TPoint2>& poly, int w, int h, F&& put);

// Builds the map grid: land from the coasts, areas from their shapes, gaps
// grown from their neighbours, stray pieces handed to their neighbours.
TGrid BuildMapGrid(const TScenario& sc);
// Samples the map grid onto the mini-map grid (mini = map * scale + offset).
TGrid BuildMiniGrid(const TScenario& sc, const TGrid& map);
// Marks the border pixels: a pixel whose right or lower neighbour has another area.
void MarkBorders(TGrid& g);
// For every area 0 to areas - 1, the interior pixel farthest from any other
// pixel within the largest piece of the area; (-1, -1) when it has no interior.
std::vector<TPixel> InnermostPoints(const TGrid& g, int areas);

#include "RasterFill.inl"
