#pragma once
// The region description of the sample scenario (sample/scenario/*.txt).
#include <array>
#include <map>
#include <string>
#include <vector>

struct TPoint2 {
  double x = 0, y = 0;
};

struct TShape {
  std::vector<TPoint2> pts;  // longitude/latitude, or map pixels when pixels is set
  bool pixels = false;
  bool miniOnly = false;  // a part that only the mini-map shows
};

struct TCoast {
  std::string name;
  bool water = false;  // a lake cut out of the land
  TShape shape;
};

struct TAreaDef {
  int index = -1;
  std::string name, owner, sea;  // UTF-8
  std::vector<std::string> links;
  bool cold = false;
  bool inset = false;
  std::array<std::string, 5> slots;
  bool hasPort = false;
  TPoint2 port;  // longitude/latitude
  std::vector<TShape> shapes;
  std::vector<TPoint2> mapSeeds, miniSeeds;  // fixed fill points of the game (pixels)
  bool IsSea() const { return slots[0] == "海"; }
};

struct TProjection {
  double lon0 = 0, lat1 = 0, lat2 = 0, latRef = 0, scale = 1, x0 = 0, y0 = 0;
  // Map pixel of a longitude/latitude (Lambert conformal conic).
  TPoint2 Project(double lon, double lat) const;
};

struct TScenario {
  int mapW = 0, mapH = 0;
  TProjection proj;
  int miniW = 0, miniH = 0;
  double miniScale = 0.5, miniDx = 0, miniDy = 0;
  std::vector<TCoast> coasts;
  std::vector<TAreaDef> areas;                 // by index
  std::map<std::string, std::string> codes;    // picture lettering for camps and installation types

  // Pixel outline of a shape.
  std::vector<TPoint2> ToPixels(const TShape& s) const;
  int AreaIndex(const std::string& name) const;
};

// Reads the description; on an error returns false with a message "file:line: ...".
bool LoadScenario(const std::string& path, TScenario& out, std::string& error);
