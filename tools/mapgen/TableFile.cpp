/*
 * Scans the file once for the tagged section and cuts its rows into cells, so an unopened file
 * simply gives no rows.
 */
#include "TableFile.h"

#include <fstream>

TTableRows ReadSection(const std::string& path, const std::string& tag) {
  std::ifstream in(path);
  TTableRows rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      inside = line.find(tag) != std::string::npos;
      continue;
    }
    if (line.find("#END") != std::string::npos) break;
    std::vector<std::string> cells;
    std::string cell;
    for (char ch : line + ",") {
      if (ch == ',' || static_cast<unsigned char>(ch) <= ' ') {
        // A comma always pushes, a blank only after text: "a, b,,c" gives a, b, empty, c.
        if (!cell.empty() || ch == ',') cells.push_back(cell);
        cell.clear();
      } else {
        cell += ch;
      }
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}
