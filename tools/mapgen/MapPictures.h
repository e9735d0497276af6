#pragma once
// The map pictures: drawn map, area picture, click map, mini-map, hatch tiles, port marker.
#include <string>

#include "AreaTable.h"
#include "Canvas.h"
#include "Raster.h"
#include "Scenario.h"

// Border colour of the area pictures: red 1, green 1, blue 1.
inline constexpr TRgb kBorderRgb{1, 1, 1};
// Click-map colour of area a: R + 256 G + 65536 B = 16 (a + 1) + 8.
TRgb ClickColour(int area);

// Writes every map picture into folder; false when a file cannot be written.
bool WriteMapPictures(const TScenario& sc, const TGrid& map, const TGrid& mini, const std::string& folder);
