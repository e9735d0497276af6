#pragma once
// Where the map picture stands in its viewport. Scroll values are at most 0: the
// picture's top-left corner never comes into view.
#include <algorithm>
#include <cstdint>

#include "rules/tables/Tables.h"

// The scroll that brings an area's label to the viewport's centring point.
inline void AreaCentreScroll(const AreaRow& row, int32_t& x, int32_t& y) {
  x = 280 - row.LabelX;
  y = 204 - row.LabelY;
}

// Keeps the picture over the viewport; the chart panel covers the bottom 192 rows.
inline void ClampMapScroll(int32_t& x, int32_t& y, int32_t mapWidth, int32_t mapHeight, bool chartShown) {
  x = std::min(x, 0);
  y = std::min(y, 0);
  x = std::max(x, 544 - mapWidth);
  y = std::max(y, 563 - mapHeight - (chartShown ? 192 : 0));
}
