/*
 * Reads the region description from a text file and answers questions about it, such as where a
 * longitude and latitude fall on the map. LoadScenario works line by line, with at most one coast
 * or area block open at a time. Shapes are stored as written and projected only when ToPixels is
 * called, so the projection line may come after them. Names in links and sea entries are stored
 * unchecked, and AreaIndex looks them up later.
 */
#include "Scenario.h"

#include <cmath>
#include <fstream>
#include <sstream>

// Lambert conformal conic projection on a sphere, with lat1 and lat2 as standard parallels. The
// point (lon0, latRef) lands exactly on (x0, y0).
TPoint2 TProjection::Project(double lon, double lat) const {
  const double r = M_PI / 180.0;
  const auto t = [&](double phi) { return std::tan(M_PI / 4 + phi * r / 2); };
  // Equal parallels would give 0 / 0 here, so lat1 and lat2 must differ.
  const double n = std::log(std::cos(lat1 * r) / std::cos(lat2 * r)) / std::log(t(lat2) / t(lat1));
  const double f = std::cos(lat1 * r) * std::pow(t(lat1), n) / n;
  const double rho = f / std::pow(t(lat), n);
  const double rho0 = f / std::pow(t(latRef), n);
  const double a = n * (lon - lon0) * r;
  const double x = rho * std::sin(a);
  const double y = rho0 - rho * std::cos(a);
  // Pixel rows count downwards while north is up, hence the minus for y.
  return {x0 + scale * x, y0 - scale * y};
}

std::vector<TPoint2> TScenario::ToPixels(const TShape& s) const {
  // Pixel shapes are already in map coordinates; projecting them would read pixels as degrees.
  if (s.pixels) return s.pts;
  std::vector<TPoint2> out;
  out.reserve(s.pts.size());
  for (const TPoint2& p : s.pts) out.push_back(proj.Project(p.x, p.y));
  return out;
}

int TScenario::AreaIndex(const std::string& name) const {
  for (const TAreaDef& a : areas)
    if (a.name == name) return a.index;
  return -1;
}

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

bool Numbers(const std::vector<std::string>& w, std::size_t from, std::vector<double>& out) {
  for (std::size_t i = from; i < w.size(); ++i) {
    char* end = nullptr;
    const double v = std::strtod(w[i].c_str(), &end);
    // The whole word has to be a number, so "12x" is refused. Numbers read before the bad word
    // stay in out.
    if (end == w[i].c_str() || *end) return false;
    out.push_back(v);
  }
  return true;
}

}  // namespace

bool LoadScenario(const std::string& path, TScenario& sc, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  int lineNo = 0;
  const auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  // Both pointers aim into vectors. They stay valid because new coasts and areas are added only
  // outside a block, so neither vector can move its elements while a pointer is in use.
  TCoast* coast = nullptr;    // open "coast" block
  TAreaDef* area = nullptr;   // open "area" block
  // Collected apart and moved into sc at the very end, so a failed load leaves sc.areas as it was.
  // Sizes, coasts and codes go straight into sc and stay there after a failure.
  std::vector<TAreaDef> areas;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    const std::string& key = w[0];
    std::vector<double> nums;
    if (coast) {
      if (key == "end") {
        if (coast->shape.pts.size() < 3) return fail("a coast needs three points");
        coast = nullptr;
        continue;
      }
      // Pairs are counted per line, so a longitude and its latitude cannot be split over two
      // lines.
      if (!Numbers(w, 0, nums) || nums.size() % 2) return fail("coast points are longitude latitude pairs");
      for (std::size_t i = 0; i < nums.size(); i += 2) coast->shape.pts.push_back({nums[i], nums[i + 1]});
      continue;
    }
    if (area) {
      // A repeated owner, sea, slots or port replaces the earlier one, while link, seed and shape
      // lines add up.
      if (key == "end") {
        area = nullptr;
      } else if (key == "owner" && w.size() == 2) {
        area->owner = w[1];
      } else if (key == "sea" && w.size() == 2) {
        area->sea = w[1];
      } else if (key == "link" && w.size() >= 2) {
        area->links.insert(area->links.end(), w.begin() + 1, w.end());
      } else if (key == "cold" && w.size() == 1) {
        area->cold = true;
      } else if (key == "inset" && w.size() == 1) {
        area->inset = true;
      } else if (key == "slots" && w.size() == 6) {
        for (int k = 0; k < 5; ++k) area->slots[k] = w[k + 1];
      } else if (key == "port" && Numbers(w, 1, nums) && nums.size() == 2) {
        area->hasPort = true;
        area->port = {nums[0], nums[1]};
      } else if (key == "seed" && w.size() == 4 && (w[1] == "map" || w[1] == "mini") && Numbers(w, 2, nums)) {
        (w[1] == "map" ? area->mapSeeds : area->miniSeeds).push_back({nums[0], nums[1]});
      } else if ((key == "shape" || key == "pixshape" || key == "minishape") && Numbers(w, 1, nums) &&
                 nums.size() >= 6 && nums.size() % 2 == 0) {
        TShape s;
        s.pixels = key == "pixshape";
        s.miniOnly = key == "minishape";
        for (std::size_t i = 0; i < nums.size(); i += 2) s.pts.push_back({nums[i], nums[i + 1]});
        area->shapes.push_back(std::move(s));
      } else {
        return fail("unknown or malformed statement \"" + key + "\" in an area");
      }
      continue;
    }
    if (key == "map" && Numbers(w, 1, nums) && nums.size() == 2) {
      sc.mapW = static_cast<int>(nums[0]);
      sc.mapH = static_cast<int>(nums[1]);
    } else if (key == "projection" && w.size() == 9 && w[1] == "lcc" && Numbers(w, 2, nums)) {
      sc.proj = {nums[0], nums[1], nums[2], nums[3], nums[4], nums[5], nums[6]};
    } else if (key == "mini" && Numbers(w, 1, nums) && nums.size() == 5) {
      sc.miniW = static_cast<int>(nums[0]);
      sc.miniH = static_cast<int>(nums[1]);
      sc.miniScale = nums[2];
      sc.miniDx = nums[3];
      sc.miniDy = nums[4];
    } else if ((key == "coast" || key == "water") && w.size() == 2) {
      sc.coasts.push_back({w[1], key == "water", {}});
      coast = &sc.coasts.back();
    } else if (key == "area" && w.size() == 3) {
      TAreaDef a;
      a.index = std::atoi(w[1].c_str());
      a.name = w[2];
      // Keeps index equal to the position in the vector: the first area must be 0, the next 1.
      // Grid ids are used directly as subscripts into sc.areas, so a gap or swap would mix up
      // areas.
      if (a.index != static_cast<int>(areas.size())) return fail("areas must be given in row order");
      areas.push_back(std::move(a));
      area = &areas.back();
    } else if (key == "text" && w.size() == 3) {
      sc.codes[w[1]] = w[2];
    } else {
      return fail("unknown or malformed statement \"" + key + "\"");
    }
  }
  if (coast || area) return fail("a block is not closed with \"end\"");
  if (sc.mapW <= 0 || sc.mapH <= 0 || sc.miniW <= 0 || sc.miniH <= 0) return fail("map or mini size missing");
  for (const TAreaDef& a : areas) {
    lineNo = 0;
    // The shape check also guarantees the first shape that DrawMap reads for an inset.
    if (a.owner.empty() || a.slots[0].empty() || a.shapes.empty())
      return fail("area " + a.name + " lacks owner, slots or shape");
  }
  sc.areas = std::move(areas);
  return true;
}
