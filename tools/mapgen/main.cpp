// mapgen: draws the sample scenario's map pictures and writes its area table.
//   mapgen OUT SCENARIO TABLES
// SCENARIO is the region description, TABLES the folder of the hand-written
// tables (UTF-8 CSV), whose names pick the pictures to draw. Pictures go to
// OUT/graph, "AreaData.csv" (UTF-8) to OUT/text.
#include <cstdio>
#include <filesystem>
#include <string>

#include "AreaTable.h"
#include "MapPictures.h"
#include "Raster.h"
#include "Scenario.h"
#include "TablePictures.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mapgen OUT SCENARIO TABLES\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string graph = (out / "graph").string(), text = (out / "text").string(), tables = argv[3];
  TScenario sc;
  std::string error;
  if (!LoadScenario(argv[2], sc, error)) {
    std::fprintf(stderr, "mapgen: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(graph);
  std::filesystem::create_directories(text);
  const TGrid map = BuildMapGrid(sc);
  const TGrid mini = BuildMiniGrid(sc, map);
  std::vector<std::string> errors;
  const TAreaTable table = BuildAreaTable(sc, map, mini, errors);
  const std::string csv = WriteAreaCsv(sc, table);
  const std::filesystem::path csvPath = std::filesystem::path(text) / "AreaData.csv";
  if (!WriteFileAtomic(csvPath, csv.data(), csv.size())) errors.push_back("cannot write " + csvPath.string());
  if (!WriteMapPictures(sc, map, mini, graph)) errors.push_back("cannot write the map pictures");
  if (!WriteTablePictures(sc, tables, graph, errors)) errors.push_back("cannot write the table pictures");
  for (const std::string& e : errors) std::fprintf(stderr, "mapgen: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}
