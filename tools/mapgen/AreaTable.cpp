#include "AreaTable.h"

#include "platform/Sjis.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr int kMinSharedBorder = 3;  // pixels of common border below which areas only touch
constexpr int kUnreachable = 9999;

// Pairs of areas that share a border of the same kind (land with land, sea with sea).
std::map<std::pair<int, int>, int> SharedBorders(const TScenario& sc, const TGrid& g) {
  std::map<std::pair<int, int>, int> shared;
  const auto add = [&](int a, int b) {
    if (a < 0 || b < 0 || a == b) return;
    if (sc.areas[a].IsSea() != sc.areas[b].IsSea()) return;
    ++shared[{std::min(a, b), std::max(a, b)}];
  };
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      if (x + 1 < g.w) add(g.At(x, y), g.At(x + 1, y));
      if (y + 1 < g.h) add(g.At(x, y), g.At(x, y + 1));
    }
  return shared;
}

// The pixel of area a nearest to p, not on a border line.
TPixel NearestPixel(const TGrid& g, int a, TPoint2 p) {
  TPixel best;
  double bestD = 1e300;
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      if (std::abs(x - p.x) + std::abs(y - p.y) > bestD) continue;
      const std::size_t i = static_cast<std::size_t>(y) * g.w + x;
      if (g.id[i] != a || g.border[i]) continue;
      const double d = (x + 0.5 - p.x) * (x + 0.5 - p.x) + (y + 0.5 - p.y) * (y + 0.5 - p.y);
      if (d < bestD) bestD = d, best = {x, y};
    }
  return best;
}

}  // namespace

TAreaTable BuildAreaTable(const TScenario& sc, const TGrid& map, const TGrid& mini, std::vector<std::string>& errors) {
  const int n = static_cast<int>(sc.areas.size());
  TAreaTable t;
  t.rows.resize(n);
  std::vector<std::set<int>> adj(n);
  for (const auto& [pair, len] : SharedBorders(sc, map))
    if (len >= kMinSharedBorder) adj[pair.first].insert(pair.second), adj[pair.second].insert(pair.first);
  for (const TAreaDef& a : sc.areas)
    for (const std::string& name : a.links) {
      const int b = sc.AreaIndex(name);
      if (b < 0) {
        errors.push_back(a.name + ": link to unknown area " + name);
        continue;
      }
      adj[a.index].insert(b);
      adj[b].insert(a.index);
    }
  // The game keeps names and slot texts in 32 Shift-JIS bytes and cuts longer ones.
  for (const TAreaDef& a : sc.areas) {
    std::vector<std::string> texts{a.name, a.owner};
    texts.insert(texts.end(), a.slots.begin(), a.slots.end());
    for (const std::string& t : texts)
      if (Utf8ToSjis(t).size() > 32) errors.push_back(a.name + ": \"" + t + "\" is longer than 32 bytes");
  }
  std::vector<int> seaOf(n, -1);
  for (const TAreaDef& a : sc.areas) {
    if (a.sea.empty()) continue;
    seaOf[a.index] = sc.AreaIndex(a.sea);
    if (seaOf[a.index] < 0 || !sc.areas[seaOf[a.index]].IsSea())
      errors.push_back(a.name + ": sea zone " + a.sea + " is no sea zone");
  }
  for (const TAreaDef& a : sc.areas) {
    TAreaRow& r = t.rows[a.index];
    if (a.IsSea()) {
      for (int b : adj[a.index]) r.links.push_back(b);
      r.randomLinks = static_cast<int>(r.links.size());
      for (int b = 0; b < n; ++b)
        if (seaOf[b] == a.index) r.links.push_back(b);
    } else {
      for (int b : adj[a.index]) r.links.push_back(b), r.landLinks.push_back(b);
      r.randomLinks = static_cast<int>(r.links.size());
      if (seaOf[a.index] >= 0) r.links.push_back(seaOf[a.index]);
    }
    if (r.links.size() > kMaxLinks) errors.push_back(a.name + ": more than 11 links");
    int coastal = 0;
    for (int b = 0; b < n; ++b) coastal += seaOf[b] == a.index;
    if (coastal > 4) errors.push_back(a.name + ": more than four coastal areas open to this sea zone");
  }
  // Distances: links crossed on the shortest way.
  t.dist.assign(n, std::vector<int>(n, kUnreachable));
  for (int s = 0; s < n; ++s) {
    std::deque<int> q{s};
    t.dist[s][s] = 0;
    while (!q.empty()) {
      const int a = q.front();
      q.pop_front();
      for (int b : t.rows[a].links)
        if (t.dist[s][b] == kUnreachable) t.dist[s][b] = t.dist[s][a] + 1, q.push_back(b);
    }
  }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (t.dist[a][b] != t.dist[b][a]) errors.push_back(sc.areas[a].name + ": one-way link to " + sc.areas[b].name);
  // Points.
  const std::vector<TPixel> labels = InnermostPoints(map, n), minis = InnermostPoints(mini, n);
  for (const TAreaDef& a : sc.areas) {
    TAreaRow& r = t.rows[a.index];
    r.label = labels[a.index];
    r.mini = minis[a.index];
    if (r.label.x < 0) errors.push_back(a.name + ": no pixel on the map");
    const auto checkSeeds = [&](const TGrid& g, const std::vector<TPoint2>& seeds, const char* which) {
      for (const TPoint2& p : seeds) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!g.Inside(x, y) || g.At(x, y) != a.index || g.border[static_cast<std::size_t>(y) * g.w + x])
          errors.push_back(a.name + ": fixed " + which + " point " + std::to_string(x) + "," + std::to_string(y) +
                           " lies outside the area (" + std::to_string(g.Inside(x, y) ? g.At(x, y) : -1) + ")");
      }
    };
    checkSeeds(map, a.mapSeeds, "map");
    checkSeeds(mini, a.miniSeeds, "mini-map");
    if (r.mini.x < 0) errors.push_back(a.name + ": no pixel on the mini-map");
    if (!a.IsSea() && a.hasPort) {
      const TPixel p = NearestPixel(map, a.index, sc.proj.Project(a.port.x, a.port.y));
      r.port = {p.x - kPortMarkerSize / 2, p.y - kPortMarkerSize / 2};
    } else if (seaOf[a.index] >= 0 && !a.inset) {
      errors.push_back(a.name + ": coastal area without a port point");
    }
  }
  return t;
}

std::string WriteAreaCsv(const TScenario& sc, const TAreaTable& t) {
  std::ostringstream o;
  const int n = static_cast<int>(sc.areas.size());
  const auto name = [&](int i) { return i < 0 ? std::string("-1") : sc.areas[i].name; };
  o << "; Generated from sample/scenario by tools/mapgen. Do not edit.\n";
  o << "#AREAINFO\n";
  for (const TAreaDef& a : sc.areas) {
    const TAreaRow& r = t.rows[a.index];
    o << a.name << "," << a.owner << "," << r.label.x << "," << r.label.y << "," << r.mini.x << "," << r.mini.y << ","
      << r.port.x << "," << r.port.y << ",0,0," << (a.cold ? 1 : 0);
    for (const std::string& s : a.slots) o << "," << s;
    o << "\n";
  }
  o << "#END\n\n#AREACONNECT\n";
  for (const TAreaDef& a : sc.areas) {
    const TAreaRow& r = t.rows[a.index];
    o << a.name << "," << r.links.size() << ",0," << r.randomLinks;
    for (int k = 0; k < kMaxLinks; ++k) o << "," << name(k < static_cast<int>(r.links.size()) ? r.links[k] : -1) << ",0";
    o << "\n";
  }
  o << "#END\n\n#AREADIST\n";
  for (int a = 0; a < n; ++a) {
    o << sc.areas[a].name;
    for (int b = 0; b < n; ++b) o << "," << t.dist[a][b];
    o << "\n";
  }
  o << "#END\n\n#LANDCONNECT\n";
  for (const TAreaDef& a : sc.areas) {
    const TAreaRow& r = t.rows[a.index];
    o << a.name;
    for (int k = 0; k < kMaxLinks; ++k)
      o << "," << name(k < static_cast<int>(r.landLinks.size()) ? r.landLinks[k] : -1);
    o << "\n";
  }
  o << "#END\n";
  return o.str();
}
