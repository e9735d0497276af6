#pragma once
// The area table written from the region description and the grids.
#include <string>
#include <vector>

#include "Raster.h"
#include "Scenario.h"

struct TAreaRow {
  TPixel label, mini, port{-1, -1};
  std::vector<int> links;      // neighbours; for a coastal land area its sea zone last
  std::vector<int> landLinks;  // land neighbours (land areas only)
  int randomLinks = 0;         // how many of the first links computer sea moves pick from
};

struct TAreaTable {
  std::vector<TAreaRow> rows;
  std::vector<std::vector<int>> dist;  // links between areas, 0 on the diagonal
};

constexpr int kMaxLinks = 11;
constexpr int kPortMarkerSize = 12;

// Links, distances and the label, mini-map and port points; errors are appended.
TAreaTable BuildAreaTable(const TScenario& sc, const TGrid& map, const TGrid& mini, std::vector<std::string>& errors);
// "AreaData.csv" in UTF-8.
std::string WriteAreaCsv(const TScenario& sc, const TAreaTable& t);
