// mapgen: draws the sample scenario's map pictures and writes its area table.
//   mapgen --scenario FILE --tables DIR --graph OUTDIR --text OUTDIR
// FILE is the region description, DIR the folder of the hand-written tables
// (UTF-8 CSV), whose names pick the pictures to draw.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "AreaTable.h"
#include "MapPictures.h"
#include "Raster.h"
#include "Scenario.h"
#include "TablePictures.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* k : {"--scenario", "--tables", "--graph", "--text"})
    if (!opt.count(k)) {
      std::fprintf(stderr, "usage: mapgen --scenario FILE --tables DIR --graph OUTDIR --text OUTDIR\n");
      return 2;
    }
  TScenario sc;
  std::string error;
  if (!LoadScenario(opt["--scenario"], sc, error)) {
    std::fprintf(stderr, "mapgen: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(opt["--graph"]);
  std::filesystem::create_directories(opt["--text"]);
  const TGrid map = BuildMapGrid(sc);
  const TGrid mini = BuildMiniGrid(sc, map);
  std::vector<std::string> errors;
  const TAreaTable table = BuildAreaTable(sc, map, mini, errors);
  const std::string csv = WriteAreaCsv(sc, table);
  const std::filesystem::path csvPath = std::filesystem::path(opt["--text"]) / "AreaData.csv";
  if (!WriteFileAtomic(csvPath, csv.data(), csv.size())) errors.push_back("cannot write " + csvPath.string());
  if (!WriteMapPictures(sc, map, mini, opt["--graph"])) errors.push_back("cannot write the map pictures");
  if (!WriteTablePictures(sc, opt["--tables"], opt["--graph"], errors)) errors.push_back("cannot write the table pictures");
  for (const std::string& e : errors) std::fprintf(stderr, "mapgen: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}
