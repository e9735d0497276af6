// The sample scenario as the build generates it: the map pictures on one grid,
// closed areas, the click map, the area table and the names and pictures that
// the game fixes. Writes sample-map.png into the build folder to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/DebugLog.h"
#include "framework/SysMes.h"
#include "framework/YStorage.h"
#include "platform/ImageWrite.h"
#include "platform/Sjis.h"
#include "rules/objects/SLGState.h"
#include "rules/records/ScriptRecords.h"
#include "rules/tables/Tables.h"

namespace fs = std::filesystem;

namespace {

const fs::path kOut = fs::path(TAVRIN_BINARY_DIR) / "sample-out" / "mapgen";
const fs::path kGraph = kOut / "graph";
const fs::path kTables = fs::path(TAVRIN_FIXTURES).parent_path().parent_path().parent_path() / "sample" / "text";
constexpr int kAreaCount = 69;

struct TRgbPic {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // r, g, b
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
  bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const {
    const uint8_t* p = At(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
  }
};

// Uncompressed 24-bit Windows bitmaps, as the generator writes them.
TRgbPic ReadBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), {});
  TRgbPic pic;
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return pic;
  const auto u32 = [&](std::size_t o) { return static_cast<int32_t>(f[o] | f[o + 1] << 8 | f[o + 2] << 16 | f[o + 3] << 24); };
  const int off = u32(10), w = u32(18), hRaw = u32(22), bpp = f[28] | f[29] << 8;
  if (bpp != 24 || w <= 0) return pic;
  const int h = std::abs(hRaw);
  const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
  if (f.size() < off + stride * h) return pic;
  pic.w = w;
  pic.h = h;
  pic.rgb.resize(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = &f[off + stride * (hRaw > 0 ? h - 1 - y : y)];
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pic.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = row[3 * x + 2], p[1] = row[3 * x + 1], p[2] = row[3 * x];
    }
  }
  return pic;
}

TRgbPic ReadPng(const fs::path& path) {
  TRgbPic pic;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return pic;
  img.format = PNG_FORMAT_RGB;
  pic.rgb.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pic.rgb.data(), 0, nullptr)) return {};
  pic.w = static_cast<int>(img.width);
  pic.h = static_cast<int>(img.height);
  return pic;
}

// Width and height from a baseline JPEG's frame header; 0 when it is no JPEG.
std::pair<int, int> JpegSize(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), {});
  if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8) return {0, 0};
  for (std::size_t i = 2; i + 9 < f.size();) {
    if (f[i] != 0xFF) return {0, 0};
    const int marker = f[i + 1];
    const int len = f[i + 2] << 8 | f[i + 3];
    if (marker == 0xC0 || marker == 0xC2) return {f[i + 7] << 8 | f[i + 8], f[i + 5] << 8 | f[i + 6]};
    i += 2 + len;
  }
  return {0, 0};
}

using TRows = std::vector<std::vector<std::string>>;

// A section of a table, cut into cells by the game's own rule.
TRows Section(const fs::path& file, const std::string& tag) {
  std::ifstream in(file);
  TRows rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      inside = line.find(tag) != std::string::npos;
      continue;
    }
    if (line.find("#END") != std::string::npos) return rows;
    // The rule walks Shift-JIS characters, as the game's files hold them.
    TStringList cells;
    SplitToList(Utf8ToSjis(line), ',', cells);
    std::vector<std::string> row;
    for (const std::string& c : cells.Strings) row.push_back(SjisToUtf8(c));
    rows.push_back(row);
  }
  ADD_FAILURE() << file << ": section " << tag << " missing or not closed";
  return {};
}

struct TPoint {
  int x, y;
};

struct TSample {
  TRows areas, connect, dist, land, camps, nego, product, insts, arms, troops;
  TRgbPic map, mask, click, mini;
  std::map<std::string, int> areaIndex, campIndex, instIndex, armsIndex;

  TSample() {
    const fs::path areaFile = kOut / "text" / "AreaData.csv";
    areas = Section(areaFile, "#AREAINFO");
    connect = Section(areaFile, "#AREACONNECT");
    dist = Section(areaFile, "#AREADIST");
    land = Section(areaFile, "#LANDCONNECT");
    camps = Section(kTables / "CampData.csv", "#CAMPINFO");
    nego = Section(kTables / "CampData.csv", "#CAMPNEGO");
    product = Section(kTables / "CampData.csv", "#CAMPPRODUCT");
    insts = Section(kTables / "InstData.csv", "#INSTINFO");
    arms = Section(kTables / "ArmsData.csv", "#ARMINFO");
    troops = Section(kTables / "ButaiData.csv", "#BUTAIINFO");
    // The first of equal names wins, as in the game's lookups.
    for (std::size_t i = 0; i < areas.size(); ++i) areaIndex.emplace(areas[i].at(0), static_cast<int>(i));
    for (std::size_t i = 0; i < camps.size(); ++i) campIndex.emplace(camps[i].at(0), static_cast<int>(i));
    for (std::size_t i = 0; i < insts.size(); ++i) instIndex.emplace(insts[i].at(0), static_cast<int>(i));
    for (std::size_t i = 0; i < arms.size(); ++i) armsIndex.emplace(arms[i].at(3), static_cast<int>(i));
    map = ReadBmp(kGraph / "EuropeMap.bmp");
    mask = ReadBmp(kGraph / "EuropeMap_I.bmp");
    click = ReadPng(kGraph / "EuropeMap_C.png");
    mini = ReadBmp(kGraph / "EuropeMapMini_o.bmp");
  }
  int Num(const std::vector<std::string>& row, std::size_t col) const { return std::atoi(row.at(col).c_str()); }
  bool IsSea(int a) const { return areas.at(a).at(11) == "海"; }
  TPoint Label(int a) const { return {Num(areas[a], 2), Num(areas[a], 3)}; }
  TPoint MiniPoint(int a) const { return {Num(areas[a], 4), Num(areas[a], 5)}; }
  int ClickArea(int x, int y) const {
    const uint8_t* p = click.At(x, y);
    return (p[0] + 256 * p[1] + 65536 * p[2]) / 16 - 1;
  }
  // The game's fixed second fill points.
  std::vector<TPoint> MapSeeds(int a) const {
    std::vector<TPoint> s{Label(a)};
    if (a == 53) s.push_back({648, 832});
    if (a == 68) s.push_back({1088, 896});
    return s;
  }
  std::vector<TPoint> MiniSeeds(int a) const {
    std::vector<TPoint> s{MiniPoint(a)};
    if (a == 53) s.push_back({232, 302}), s.push_back({392, 324});
    return s;
  }
  std::vector<std::string> Links(int a) const {
    std::vector<std::string> l;
    const int n = Num(connect.at(a), 1);
    for (int k = 0; k < n; ++k) l.push_back(connect[a].at(4 + 2 * k));
    return l;
  }
};

const TSample& Sample() {
  static const TSample s;
  return s;
}

// The canvas flood fill with a border colour: 4-connected, stops at (1, 1, 1).
std::vector<uint8_t> FloodToBorder(const TRgbPic& pic, const std::vector<TPoint>& seeds) {
  std::vector<uint8_t> seen(static_cast<std::size_t>(pic.w) * pic.h, 0);
  std::vector<TPoint> stack;
  for (const TPoint& s : seeds)
    if (s.x >= 0 && s.y >= 0 && s.x < pic.w && s.y < pic.h && !pic.Is(s.x, s.y, 1, 1, 1)) stack.push_back(s);
  for (const TPoint& s : stack) seen[static_cast<std::size_t>(s.y) * pic.w + s.x] = 1;
  while (!stack.empty()) {
    const TPoint p = stack.back();
    stack.pop_back();
    const TPoint nb[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
    for (const TPoint& q : nb) {
      if (q.x < 0 || q.y < 0 || q.x >= pic.w || q.y >= pic.h) continue;
      uint8_t& v = seen[static_cast<std::size_t>(q.y) * pic.w + q.x];
      if (v || pic.Is(q.x, q.y, 1, 1, 1)) continue;
      v = 1;
      stack.push_back(q);
    }
  }
  return seen;
}

TEST(SampleData, GeneratedFilesArePresent) {
  const TSample& s = Sample();
  ASSERT_EQ(s.areas.size(), static_cast<std::size_t>(kAreaCount)) << "run the build first (target sample_map)";
  ASSERT_GT(s.map.w, 0);
  ASSERT_GT(s.mask.w, 0);
  ASSERT_GT(s.click.w, 0);
  ASSERT_GT(s.mini.w, 0);
}

TEST(SampleData, MapPicturesShareOneGrid) {
  const TSample& s = Sample();
  EXPECT_GE(s.map.w, 1089);
  EXPECT_GE(s.map.h, 897);
  EXPECT_EQ(s.mask.w, s.map.w);
  EXPECT_EQ(s.mask.h, s.map.h);
  EXPECT_EQ(s.click.w, s.map.w);
  EXPECT_EQ(s.click.h, s.map.h);
  EXPECT_GE(s.mini.w, 393);
  EXPECT_GE(s.mini.h, 448);
  // The area picture holds only interiors (black) and border lines (1, 1, 1).
  std::size_t strays = 0;
  for (int y = 0; y < s.mask.h; ++y)
    for (int x = 0; x < s.mask.w; ++x) strays += !s.mask.Is(x, y, 0, 0, 0) && !s.mask.Is(x, y, 1, 1, 1);
  EXPECT_EQ(strays, 0u);
}

TEST(SampleData, ClickMapNamesAreasZeroTo68) {
  const TSample& s = Sample();
  std::vector<int> pixels(kAreaCount, 0);
  for (int y = 0; y < s.click.h; ++y)
    for (int x = 0; x < s.click.w; ++x) {
      const uint8_t* p = s.click.At(x, y);
      const int v = p[0] + 256 * p[1] + 65536 * p[2];
      if (v < 16) continue;  // no area
      const int a = v / 16 - 1;
      ASSERT_LT(a, kAreaCount) << "at " << x << "," << y;
      ++pixels[a];
    }
  for (int a = 0; a < kAreaCount; ++a) EXPECT_GT(pixels[a], 0) << "area " << a;
  EXPECT_EQ(s.ClickArea(1088, 896), 68);
  EXPECT_EQ(s.ClickArea(648, 832), 53);
}

// Each area's fill from its points covers exactly its own pixels: the regions
// are closed (no fill leaks into another area) and 4-connected (the fill reaches
// all of the area's interior).
TEST(SampleData, AreasAreClosedAndHoldTheirPoints) {
  const TSample& s = Sample();
  std::vector<int> owner(static_cast<std::size_t>(s.mask.w) * s.mask.h, -1);
  for (int a = 0; a < kAreaCount; ++a) {
    for (const TPoint& p : s.MapSeeds(a)) {
      ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < s.mask.w && p.y < s.mask.h) << "area " << a;
      EXPECT_EQ(s.ClickArea(p.x, p.y), a) << "point " << p.x << "," << p.y << " of area " << a;
      EXPECT_FALSE(s.mask.Is(p.x, p.y, 1, 1, 1)) << "point of area " << a << " lies on a border";
    }
    const std::vector<uint8_t> fill = FloodToBorder(s.mask, s.MapSeeds(a));
    std::size_t leaks = 0, missed = 0;
    for (int y = 0; y < s.mask.h; ++y)
      for (int x = 0; x < s.mask.w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * s.mask.w + x;
        const bool mine = s.ClickArea(x, y) == a;
        if (fill[i]) {
          leaks += !mine;
          EXPECT_EQ(owner[i], -1) << "areas " << owner[i] << " and " << a << " share pixel " << x << "," << y;
          owner[i] = a;
        } else if (mine && !s.mask.Is(x, y, 1, 1, 1)) {
          ++missed;
        }
      }
    EXPECT_EQ(leaks, 0u) << "area " << a << " is not closed";
    EXPECT_EQ(missed, 0u) << "area " << a << " is not 4-connected";
  }
}

// Also writes sample-minimap.png: the thinking display with every area filled in
// its owner's colour.
TEST(SampleData, MiniMapAreasAreClosedAndHoldTheirPoints) {
  const TSample& s = Sample();
  std::vector<int> owner(static_cast<std::size_t>(s.mini.w) * s.mini.h, -1);
  for (int a = 0; a < kAreaCount; ++a) {
    for (const TPoint& p : s.MiniSeeds(a)) {
      ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < s.mini.w && p.y < s.mini.h) << "area " << a;
      EXPECT_FALSE(s.mini.Is(p.x, p.y, 1, 1, 1)) << "mini point of area " << a << " lies on a border";
    }
    const std::vector<uint8_t> fill = FloodToBorder(s.mini, s.MiniSeeds(a));
    for (std::size_t i = 0; i < fill.size(); ++i)
      if (fill[i]) {
        ASSERT_EQ(owner[i], -1) << "mini-map areas " << owner[i] << " and " << a << " run into each other";
        owner[i] = a;
      }
  }
  TBitmap out;
  out.Resize(s.mini.w, s.mini.h);
  for (int y = 0; y < s.mini.h; ++y)
    for (int x = 0; x < s.mini.w; ++x) {
      const int a = owner[static_cast<std::size_t>(y) * s.mini.w + x];
      const uint8_t* c = s.mini.At(x, y);
      unsigned long v = c[0] | c[1] << 8 | c[2] << 16;
      if (a >= 20) v = std::strtoul(s.camps[s.campIndex.at(s.areas[a][1])].at(9).c_str(), nullptr, 16);
      uint8_t* p = out.ScanLine(y) + 3 * x;
      p[0] = (v >> 16) & 255, p[1] = (v >> 8) & 255, p[2] = v & 255;
    }
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "sample-minimap.png", out));
}

// The game ORs the owners' colours into the map through the area picture; the
// result must never be the key colour. The picture written here shows the map
// as the first turn draws it.
TEST(SampleData, OwnerColoursNeverMakeTheKeyColour) {
  const TSample& s = Sample();
  ASSERT_EQ(s.map.w, s.mask.w);
  std::vector<uint8_t> colour(s.mask.rgb);
  for (int a = 20; a < kAreaCount; ++a) {
    const auto camp = s.campIndex.find(s.areas[a].at(1));
    ASSERT_NE(camp, s.campIndex.end()) << "owner of area " << a;
    const unsigned long c = std::strtoul(s.camps[camp->second].at(9).c_str(), nullptr, 16);
    const std::vector<uint8_t> fill = FloodToBorder(s.mask, s.MapSeeds(a));
    for (std::size_t i = 0; i < fill.size(); ++i)
      if (fill[i]) colour[3 * i] = c & 255, colour[3 * i + 1] = (c >> 8) & 255, colour[3 * i + 2] = (c >> 16) & 255;
  }
  TBitmap out;
  out.Resize(s.map.w, s.map.h);
  std::size_t keyed = 0;
  for (int y = 0; y < s.map.h; ++y)
    for (int x = 0; x < s.map.w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * s.map.w + x) * 3;
      const uint8_t r = s.map.rgb[i] | colour[i], g = s.map.rgb[i + 1] | colour[i + 1], b = s.map.rgb[i + 2] | colour[i + 2];
      keyed += r == 0 && g == 255 && b == 0;
      keyed += s.map.Is(x, y, 0, 255, 0);
      uint8_t* p = out.ScanLine(y) + 3 * x;
      p[0] = b, p[1] = g, p[2] = r;
    }
  EXPECT_EQ(keyed, 0u);
  // The port markers, drawn through their mask as the map repaint draws them.
  const TRgbPic port = ReadPng(kGraph / "MK_port.png"), portMask = ReadPng(kGraph / "MK_port_m.PNG");
  ASSERT_TRUE(port.w > 0 && port.w == portMask.w && port.h == portMask.h);
  for (int a = 20; a < kAreaCount; ++a) {
    const int px = s.Num(s.areas[a], 6), py = s.Num(s.areas[a], 7);
    if (px == -1) continue;
    for (int y = 0; y < port.h; ++y)
      for (int x = 0; x < port.w; ++x)
        if (px + x >= 0 && py + y >= 0 && px + x < s.map.w && py + y < s.map.h && portMask.Is(x, y, 0, 0, 0)) {
          uint8_t* p = out.ScanLine(py + y) + 3 * (px + x);
          const uint8_t* c = port.At(x, y);
          p[0] = c[2], p[1] = c[1], p[2] = c[0];
        }
  }
  EXPECT_TRUE(WritePng(fs::path(TAVRIN_BINARY_DIR) / "sample-map.png", out));
}

TEST(SampleData, AreaTableFollowsTheMapRules) {
  const TSample& s = Sample();
  ASSERT_EQ(s.dist.size(), static_cast<std::size_t>(kAreaCount));
  ASSERT_EQ(s.connect.size(), static_cast<std::size_t>(kAreaCount));
  ASSERT_EQ(s.land.size(), static_cast<std::size_t>(kAreaCount));
  EXPECT_EQ(s.areas[68].at(0), "アメリカ");
  for (int a = 0; a < kAreaCount; ++a) EXPECT_EQ(s.IsSea(a), a < 20) << "area " << a;
  std::map<std::string, int> coastalPerSea;
  for (int a = 0; a < kAreaCount; ++a) {
    ASSERT_EQ(s.dist[a].size(), static_cast<std::size_t>(kAreaCount) + 1);
    EXPECT_EQ(s.dist[a][0], s.areas[a][0]);
    EXPECT_EQ(s.Num(s.dist[a], a + 1), 0) << "diagonal of " << a;
    for (int b = 0; b < kAreaCount; ++b) {
      EXPECT_EQ(s.Num(s.dist[a], b + 1), s.Num(s.dist[b], a + 1)) << a << " and " << b;
      EXPECT_GE(s.Num(s.dist[a], b + 1), a == b ? 0 : 1);
      EXPECT_LT(s.Num(s.dist[a], b + 1), 9999) << s.areas[b][0] << " cannot be reached from " << s.areas[a][0];
    }
    const std::vector<std::string> links = s.Links(a);
    EXPECT_LE(links.size(), 11u);
    for (const std::string& l : links) {
      ASSERT_TRUE(s.areaIndex.count(l)) << l;
      EXPECT_EQ(s.Num(s.dist[a], s.areaIndex.at(l) + 1), 1) << s.areas[a][0] << " - " << l;
    }
    if (!s.IsSea(a) && !links.empty() && s.IsSea(s.areaIndex.at(links.back()))) {
      ++coastalPerSea[links.back()];
      // A coastal area opens its port to its sea zone: a slot of flags exactly 3 among slots 1 to 4.
      bool port = false;
      for (int k = 1; k < 5; ++k) {
        const std::string type = s.areas[a].at(11 + k).substr(0, s.areas[a].at(11 + k).find(':'));
        port |= s.instIndex.count(type) && s.insts[s.instIndex.at(type)].at(7) == "3";
      }
      EXPECT_TRUE(port) << s.areas[a][0] << " has no port for its sea zone";
      if (a != 68) {
        EXPECT_NE(s.Num(s.areas[a], 6), -1) << s.areas[a][0] << " has no port marker";
      }
    }
    for (int k = 0; k < 5; ++k) {
      const std::string slot = s.areas[a].at(11 + k);
      EXPECT_TRUE(s.instIndex.count(slot.substr(0, slot.find(':')))) << s.areas[a][0] << " slot " << k << " " << slot;
    }
  }
  // Distance 1 means neighbours: every such pair is linked one way or the other.
  for (int a = 0; a < kAreaCount; ++a)
    for (int b = 0; b < kAreaCount; ++b)
      if (s.Num(s.dist[a], b + 1) == 1) {
        const auto la = s.Links(a), lb = s.Links(b);
        EXPECT_TRUE(std::count(la.begin(), la.end(), s.areas[b][0]) || std::count(lb.begin(), lb.end(), s.areas[a][0]))
            << a << " and " << b;
      }
  for (const auto& [sea, n] : coastalPerSea) EXPECT_LE(n, 4) << sea;
}

TEST(SampleData, TablesHoldTheNamesTheGameFixes) {
  const TSample& s = Sample();
  ASSERT_GE(s.camps.size(), 6u);
  EXPECT_EQ(s.camps[3][0], "ドイツ");
  EXPECT_EQ(s.camps[4][0], "イギリス");
  EXPECT_EQ(s.camps[5][0], "ソ連");
  ASSERT_TRUE(s.campIndex.count("独立勢力"));
  ASSERT_TRUE(s.campIndex.count("無所属"));
  EXPECT_LT(s.campIndex.at("独立勢力"), 3);
  EXPECT_LT(s.campIndex.at("無所属"), 3);
  EXPECT_LE(s.camps.size(), 30u);
  // Every major camp and camp 0 own their capital.
  for (std::size_t c = 0; c < s.camps.size(); ++c) {
    const std::string capital = s.camps[c].at(10);
    if (c >= 3 || c == 0) {
      ASSERT_TRUE(s.areaIndex.count(capital)) << s.camps[c][0];
      EXPECT_EQ(s.areas[s.areaIndex.at(capital)].at(1), s.camps[c][0]) << capital;
    }
  }
  for (const auto& row : s.areas) EXPECT_TRUE(s.campIndex.count(row.at(1))) << row[0];
  EXPECT_EQ(s.nego.size(), s.camps.size());
  ASSERT_FALSE(s.insts.empty());
  EXPECT_EQ(s.insts[0][0], "空き地");
  EXPECT_TRUE(s.instIndex.count("-1"));
  ASSERT_TRUE(s.instIndex.count("海"));
  // fleets route across the open sea and defend their zones only where the sea is a port to them
  EXPECT_EQ(s.Num(s.insts[s.instIndex.at("海")], 7) & 2, 2);
  EXPECT_LE(s.insts.size(), 30u);
  bool port = false, airfield = false, lab = false, upgrade = false;
  for (const auto& t : s.insts) {
    ASSERT_GE(t.size(), 17u) << t[0];
    port |= t[7] == "3";
    airfield |= t[7] == "4";
    lab |= t[1] == "2";
    upgrade |= t[12] != "-1" && s.instIndex.count(t[12]);
  }
  EXPECT_TRUE(port && airfield && lab && upgrade);
  ASSERT_GE(s.arms.size(), 206u);
  EXPECT_LE(s.arms.size(), 250u);
  // The loader cuts longer texts, and a cut name no longer finds its row.
  const auto fits = [](const std::string& utf8, std::size_t bytes) { return Utf8ToSjis(utf8).size() <= bytes; };
  for (const auto& c : s.camps) EXPECT_TRUE(fits(c[0], 32)) << c[0];
  for (const auto& t : s.insts) EXPECT_TRUE(fits(t[0], 32) && fits(t[12], 32) && fits(t[16], 40)) << t[0];
  for (const auto& a : s.arms) {
    EXPECT_TRUE(fits(a[3], 32) && fits(a[5], 32) && fits(a[20], 32) && fits(a[21], 32)) << a[3];
    EXPECT_TRUE(fits(a[4], 15)) << a[4];
  }
  for (const auto& t : s.troops) EXPECT_TRUE(fits(t[17], 32)) << t[17];
  EXPECT_EQ(s.arms[205].at(1), "海");
  EXPECT_EQ(s.arms[205].at(2), "輸");
}

TEST(SampleData, ArmsOfferDevelopmentAndRefit) {
  const TSample& s = Sample();
  for (int c = 3; c < static_cast<int>(s.camps.size()); ++c) {
    const std::string camp = s.camps[c][0];
    int developed = 0, developable = 0, refits = 0;
    std::set<std::string> domains;
    for (const auto& a : s.arms) {
      ASSERT_GE(a.size(), 28u) << a[3];
      EXPECT_GT(s.Num(a, 17), 0) << a[3];
      if (a[0] != camp) continue;
      if (a[6] == "0") ++developed, domains.insert(a[1]);
      const bool prereqOk = a[21] == "-1" || (s.armsIndex.count(a[21]) && s.arms[s.armsIndex.at(a[21])][0] == camp);
      EXPECT_TRUE(prereqOk) << a[3] << " needs " << a[21];
      developable += a[6] != "0" && prereqOk;
      for (int k = 22; k <= 26; ++k)
        if (a[k] != "-1") {
          EXPECT_TRUE(s.armsIndex.count(a[k])) << a[3] << " refits to " << a[k];
          ++refits;
        }
      if (a[2] == "母") {
        EXPECT_TRUE(s.armsIndex.count(a[20]) && s.arms[s.armsIndex.at(a[20])][2] == "載") << a[3];
      }
    }
    EXPECT_GT(developed, 0) << camp;
    EXPECT_EQ(domains.size(), 3u) << camp << " lacks land, sea or air arms";
    EXPECT_GT(developable, 0) << camp;
    EXPECT_GT(refits, 0) << camp;
  }
  // Production lists name arms of their own camp and end with -1.
  for (const auto& row : s.product) {
    ASSERT_GE(row.size(), 2u);
    EXPECT_EQ(row.back(), "-1") << row[0];
    EXPECT_LE(row.size(), 53u) << row[0];
    for (std::size_t k = 1; k + 1 < row.size(); ++k) {
      ASSERT_TRUE(s.armsIndex.count(row[k])) << row[0] << ": " << row[k];
      EXPECT_EQ(s.arms[s.armsIndex.at(row[k])][0], row[0]) << row[k];
    }
  }
}

TEST(SampleData, InitialTroopsStandWhereTheyMay) {
  const TSample& s = Sample();
  ASSERT_FALSE(s.troops.empty());
  std::set<std::string> campsWithTroops;
  for (const auto& t : s.troops) {
    ASSERT_EQ(t.size(), 22u);
    ASSERT_TRUE(s.armsIndex.count(t[3])) << t[3];
    ASSERT_TRUE(s.campIndex.count(t[18])) << t[18];
    ASSERT_TRUE(s.areaIndex.count(t[19])) << t[19];
    const auto& arm = s.arms[s.armsIndex.at(t[3])];
    const int a = s.areaIndex.at(t[19]), slot = s.Num(t, 20);
    ASSERT_TRUE(slot >= 0 && slot < 5);
    const std::string type = s.areas[a].at(11 + slot).substr(0, s.areas[a].at(11 + slot).find(':'));
    EXPECT_NE(type, "-1") << t[17];
    EXPECT_FALSE(s.IsSea(a) && arm[1] != "海") << t[3] << " at sea in " << t[19];
    if (!s.IsSea(a)) {
      if (arm[1] != "海") {
        EXPECT_EQ(t[18], s.areas[a][1]) << t[3] << " stands in a foreign area";
      } else {
        EXPECT_TRUE(slot > 0 && s.insts[s.instIndex.at(type)][7] == "3") << t[3] << " not in port";
      }
    }
    campsWithTroops.insert(t[18]);
  }
  for (int c = 3; c < static_cast<int>(s.camps.size()); ++c) EXPECT_TRUE(campsWithTroops.count(s.camps[c][0]));
}

TEST(SampleData, PicturesNamedByTheTablesExist) {
  const TSample& s = Sample();
  const auto strip = [&](const std::string& name, int w, int h) {
    const TRgbPic p = ReadPng(kGraph / name);
    EXPECT_EQ(p.w, w) << name;
    EXPECT_EQ(p.h, h) << name;
    const std::string mask = name.substr(0, name.size() - 4) + "_m.PNG";
    EXPECT_EQ(ReadPng(kGraph / mask).w, w) << mask;
  };
  std::set<std::string> keys;
  for (const auto& a : s.arms) keys.insert(a.at(5));
  for (const auto& t : s.troops)
    if (t.at(4) != "-1") keys.insert(t[4]);
  for (const std::string& k : keys) {
    strip("Ic_A" + k + ".png", 160, 40);
    const auto [w, h] = JpegSize(kGraph / ("Il_A" + k + ".jpg"));
    EXPECT_TRUE(w > 0 && w <= 128 && h > 0 && h <= 128) << "Il_A" << k << ".jpg";
  }
  for (const auto& t : s.insts)
    if (t[0] != "-1") strip("Ic_B" + t[0] + ".png", 160, 40);
  for (const auto& c : s.camps) {
    const TRgbPic p = ReadPng(kGraph / ("IC_N" + c[0] + ".png"));
    EXPECT_TRUE(p.w % 4 == 0 && p.w / 4 <= 70 && p.h > 0 && p.h <= 53) << c[0];
  }
  const auto [pw, ph] = JpegSize(kGraph / "Campname_s.jpg");
  EXPECT_TRUE(pw > 0 && ph >= 30 && ph % 30 == 0) << "Campname_s.jpg";
  EXPECT_GT(ReadPng(kGraph / "MK_port.png").w, 0);
  EXPECT_GT(ReadPng(kGraph / "MK_port_m.PNG").w, 0);
  EXPECT_GT(ReadPng(kGraph / "tile01.png").w, 0);
  EXPECT_GT(ReadPng(kGraph / "tile02.png").w, 0);
}

// A strategy game started on the archives of the game folder, run from that folder.
class TSampleGame {
 public:
  TSampleGame() : old_(fs::current_path()) {
    fs::current_path(fs::path(TAVRIN_BINARY_DIR) / "game");
    OpenArchives();
    ClearDebugLog();
    LoadedFromSave = 0;
    St = std::make_unique<TSLGState>();
    St->ResetGameVars();
    Started = GraphStorage && TextStorage && St->StartGame();
  }
  ~TSampleGame() {
    St.reset();  // the game's pictures go before the archives close
    CloseArchives();
    fs::current_path(old_);
  }
  TSampleGame(const TSampleGame&) = delete;
  TSampleGame& operator=(const TSampleGame&) = delete;
  TCamp* Camp(const char* utf8) const { return St->CampByName(Utf8ToSjis(utf8)); }

  std::unique_ptr<TSLGState> St;
  bool Started = false;

 private:
  fs::path old_;
};

// The game folder as the build leaves it: the archives hold every file the
// tables name, and the strategy game starts on them without a data error.
TEST(SampleData, GameStartsOnTheBuiltArchives) {
  const TSample& s = Sample();
  TSampleGame game;
  ASSERT_TRUE(GraphStorage && TextStorage);
  for (const char* t : {"AreaData.csv", "CampData.csv", "InstData.csv", "ArmsData.csv", "ButaiData.csv"})
    EXPECT_TRUE(TextStorage->EntryExists(t)) << t;
  std::vector<std::string> pictures{"EuropeMap.bmp", "EuropeMap_I.bmp", "EuropeMap_C.png", "EuropeMapMini_o.bmp",
                                    "tile01.png", "tile02.png", "MK_port.png", "MK_port_m.PNG", "Campname_s.jpg"};
  for (const auto& a : s.arms) pictures.push_back("Ic_A" + a[5] + ".png"), pictures.push_back("Il_A" + a[5] + ".jpg");
  for (const auto& t : s.insts)
    if (t[0] != "-1") pictures.push_back("Ic_B" + t[0] + ".png"), pictures.push_back("Ic_B" + t[0] + "_m.PNG");
  for (const auto& c : s.camps) pictures.push_back("IC_N" + c[0] + ".png");
  for (const std::string& p : pictures) EXPECT_TRUE(GraphStorage->EntryExists(Utf8ToSjis(p))) << p;

  {
    TSLGState& st = *game.St;
    const bool started = game.Started;
    EXPECT_TRUE(started) << SjisToUtf8(st.LoadErrorText);
    EXPECT_TRUE(DebugLogContains("time[Start]"));  // the log was kept
    for (const std::string& line : DebugLogLines()) EXPECT_EQ(line.find("Err:"), std::string::npos) << SjisToUtf8(line);
    if (started) {
      EXPECT_EQ(AreaCount, kAreaCount);
      EXPECT_EQ(CampCount, static_cast<int>(s.camps.size()));
      EXPECT_EQ(ArmsCount, static_cast<int>(s.arms.size()));
      std::size_t carriers = 0;
      for (const auto& t : s.troops) carriers += s.arms[s.armsIndex.at(t[3])][2] == "母";
      EXPECT_EQ(static_cast<std::size_t>(st.ButaiList.Count()), s.troops.size() + carriers);
      // September 1939: Germany at war with Poland, at peace with the Soviet Union; Britain and France allied.
      const auto camp = [&](const char* n) { return st.CampByName(Utf8ToSjis(n)); };
      EXPECT_EQ(st.GetRelation(camp("ドイツ"), camp("ポーランド")), 0);
      EXPECT_EQ(st.GetRelation(camp("ドイツ"), camp("ソ連")), 2);
      EXPECT_EQ(st.GetRelation(camp("イギリス"), camp("フランス")), 1);
      EXPECT_EQ(st.GetRelation(camp("イギリス"), camp("ドイツ")), 0);
      // Every coastal area's port berths ships of its sea zone.
      int linked = 0;
      for (int a = 0; a < 20; ++a)
        for (uint8_t m : st.Areas[static_cast<std::size_t>(a)]->LinkedPort) linked += m;
      int coastal = 0;
      for (int a = 20; a < 68; ++a) {
        const auto l = s.Links(a);
        coastal += !l.empty() && s.IsSea(s.areaIndex.at(l.back()));
      }
      EXPECT_EQ(linked, coastal);
      // The initial troops fit their areas: aircraft on the airfields, ships in the ports.
      for (int a = 20; a < kAreaCount; ++a) {
        TArea* area = st.Areas[static_cast<std::size_t>(a)].get();
        area->UpdateSummary();
        EXPECT_LE(area->TroopCount[2], area->AirCapacity) << s.areas[a][0];
        EXPECT_LE(area->TroopCount[1], area->PortCapacity) << s.areas[a][0];
        const auto l = s.Links(a);
        if (a < 68 && !l.empty() && s.IsSea(s.areaIndex.at(l.back()))) {
          const TArea* sea = st.AreaByName(Utf8ToSjis(l.back()));
          EXPECT_TRUE(area->IsConnected(sea) && sea->IsConnected(area)) << s.areas[a][0];
        }
      }
      // Capitals carry the capital mark.
      for (int c = 3; c < CampCount; ++c) {
        const TArea* capital = st.AreaByName(CampData[c].Capital.View());
        ASSERT_NE(capital, nullptr);
        EXPECT_EQ(capital->Slots[0]->Info.Flags, 1) << SjisToUtf8(capital->Name());
      }
    }
  }
}

// The neutrality pacts that the sample's main script changes, in turn order (turn 1 is
// the first half of September 1939, two turns a month): SETANTIWAR camp, value.
struct TScriptPact {
  int turn;
  const char* camp;
  int value;  // a pact bit to conclude, its negative to break it
};
// June 1941: Germany breaks its pact with the Soviet Union.
constexpr TScriptPact kScriptPacts[] = {{44, "ドイツ", -4}};

void ApplyScriptPacts(const TSampleGame& game) {
  for (const TScriptPact& p : kScriptPacts) {
    int32_t& fusen = game.Camp(p.camp)->Row->Fusen;
    fusen = p.value < 0 ? fusen & ~-p.value : fusen | p.value;
  }
}

// The areas that a camp's land troops can reach from its own areas as the move rules let
// them: over a land border or a strait, from a coast onto its sea zone, from sea zone to
// sea zone and ashore from a sea zone, never into an area pact-protected against the
// camp. A cold wave only delays a move and is left out.
std::vector<bool> Reach(const TSLGState& st, const TCamp* camp) {
  std::vector<bool> seen(static_cast<std::size_t>(AreaCount), false);
  std::vector<int> todo;
  for (int a = 0; a < AreaCount; ++a)
    if (st.AreaAt(a)->Owner == camp) seen[static_cast<std::size_t>(a)] = true, todo.push_back(a);
  while (!todo.empty()) {
    const int a = todo.back();
    todo.pop_back();
    const TArea* from = st.AreaAt(a);
    for (int b = 0; b < AreaCount; ++b) {
      const TArea* to = st.AreaAt(b);
      if (seen[static_cast<std::size_t>(b)] || to->IsPactProtected(camp)) continue;
      if (from->IsLand() && to->IsLand() ? AreaDistance[a][b] == 1 : from->IsConnected(to))
        seen[static_cast<std::size_t>(b)] = true, todo.push_back(b);
    }
  }
  return seen;
}

// September 1939: Germany and the Soviet Union have their pact, Italy stands at war with
// Britain and France; the script's pact changes bring the war between Germany and the
// Soviet Union.
TEST(SampleData, DiplomacyOf1939AndTheScriptsPactChanges) {
  TSampleGame game;
  ASSERT_TRUE(game.Started) << SjisToUtf8(game.St->LoadErrorText);
  const auto rel = [&](const char* a, const char* b) { return game.St->GetRelation(game.Camp(a), game.Camp(b)); };
  EXPECT_EQ(rel("ドイツ", "ソ連"), 2);
  EXPECT_EQ(rel("ドイツ", "イタリア"), 1);
  EXPECT_EQ(rel("イタリア", "イギリス"), 0);
  EXPECT_EQ(rel("イタリア", "フランス"), 0);
  EXPECT_EQ(rel("ソ連", "ポーランド"), 0);
  int last = 0;
  for (const TScriptPact& p : kScriptPacts) {
    EXPECT_GT(p.turn, last);
    last = p.turn;
    ASSERT_NE(game.Camp(p.camp), nullptr) << p.camp;
    // SETANTIWAR knows the values 1, 2 and 4 only.
    EXPECT_TRUE(p.value == 1 || p.value == 2 || p.value == 4 || p.value == -1 || p.value == -2 || p.value == -4);
  }
  ApplyScriptPacts(game);
  EXPECT_EQ(rel("ドイツ", "ソ連"), 0);
  EXPECT_EQ(rel("ドイツ", "イタリア"), 1);
}

// With the script's pact changes made, each playable side can bring its troops into every
// area that the end check needs it or its allies to hold: the rows it counts, less those of
// camps at peace with everyone.
TEST(SampleData, EachPlayableSideCanReachWhatVictoryNeeds) {
  TSampleGame game;
  ASSERT_TRUE(game.Started) << SjisToUtf8(game.St->LoadErrorText);
  const TSLGState& st = *game.St;
  // The end check counts a fixed 68 rows, every row but the last.
  ASSERT_EQ(AreaCount - 1, 68);
  ApplyScriptPacts(game);
  for (const char* side : {"ドイツ", "イギリス", "ソ連"}) {
    const TCamp* camp = game.Camp(side);
    const std::vector<bool> reach = Reach(st, camp);
    for (int a = 0; a < AreaCount - 1; ++a) {
      const TArea* area = st.AreaAt(a);
      const bool needed = !(st.GetRelation(camp, area->Owner) & 1) && !(area->Owner->Row->Fusen & 8);
      EXPECT_TRUE(!needed || reach[static_cast<std::size_t>(a)])
          << side << " cannot reach " << SjisToUtf8(area->Name()) << " (" << SjisToUtf8(area->Owner->Name()) << ")";
    }
  }
}

// With the script's pact changes made, every camp with troops can reach a camp it fights:
// a major camp one at war with it, a minor camp a major camp. A camp at peace with everyone
// stays out of the war by design.
TEST(SampleData, EveryCampWithTroopsHasAnEnemyInReach) {
  TSampleGame game;
  ASSERT_TRUE(game.Started) << SjisToUtf8(game.St->LoadErrorText);
  const TSLGState& st = *game.St;
  ApplyScriptPacts(game);
  std::set<const TCamp*> camps;
  for (int i = 0; i < st.ButaiList.Count(); ++i) camps.insert(st.ButaiList[i]->Camp);
  for (const TCamp* camp : camps) {
    ASSERT_NE(camp, nullptr);
    if (camp->Row->Fusen & 8) continue;
    const std::vector<bool> reach = Reach(st, camp);
    bool enemy = false;
    for (int a = 0; a < AreaCount && !enemy; ++a) {
      const TCamp* owner = st.AreaAt(a)->Owner;
      const int r = st.GetRelation(camp, owner);
      enemy = reach[static_cast<std::size_t>(a)] && (camp->IsMajor() ? r == 0 : owner->IsMajor() && r == 4);
    }
    EXPECT_TRUE(enemy) << SjisToUtf8(camp->Name()) << " has no enemy in reach";
  }
}

// A computer side picks a land target only among neighbours it rates below 66 and sends its
// bombers only at camps it rates below 33. Once the script's pacts are changed, a side rates
// every major camp it is at war with and meets within two moves below 66; and every area of
// the independent camp lies within two moves of a side that rates that camp below 33.
TEST(SampleData, RatingsLetComputerSidesAttackTheirEnemies) {
  constexpr int kInvadeBelow = 66, kBombBelow = 33;
  TSampleGame game;
  ASSERT_TRUE(game.Started) << SjisToUtf8(game.St->LoadErrorText);
  const TSLGState& st = *game.St;
  ApplyScriptPacts(game);
  const auto near = [&](const TCamp* a, const TCamp* b) {
    for (int i = 0; i < AreaCount; ++i)
      for (int j = 0; j < AreaCount; ++j)
        if (st.AreaAt(i)->Owner == a && st.AreaAt(j)->Owner == b && AreaDistance[i][j] <= 2) return true;
    return false;
  };
  for (int a = kFirstMajorCamp; a < CampCount; ++a)
    for (int b = kFirstMajorCamp; b < CampCount; ++b) {
      const TCamp* ca = st.Camps[static_cast<std::size_t>(a)].get();
      const TCamp* cb = st.Camps[static_cast<std::size_t>(b)].get();
      if (st.GetRelation(ca, cb) == 0 && near(ca, cb)) {
        EXPECT_LT(ca->Row->Relation[b], kInvadeBelow) << SjisToUtf8(ca->Name()) << " toward " << SjisToUtf8(cb->Name());
      }
    }
  const TCamp* independent = game.Camp("独立勢力");
  ASSERT_NE(independent, nullptr);
  for (int i = 0; i < AreaCount; ++i) {
    if (st.AreaAt(i)->Owner != independent) continue;
    bool attacked = false;
    for (int j = 0; j < AreaCount; ++j) {
      const TCamp* side = st.AreaAt(j)->Owner;
      attacked |= side->IsMajor() && AreaDistance[i][j] <= 2 && side->Row->Relation[independent->Index] < kBombBelow;
    }
    EXPECT_TRUE(attacked) << "no side bombs " << SjisToUtf8(st.AreaAt(i)->Name());
  }
}

}  // namespace
