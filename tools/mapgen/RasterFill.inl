#pragma once
#include <algorithm>
#include <cmath>

template <typename F>
void FillPolygon(const std::vector<TPoint2>& poly, int w, int h, F&& put) {
  if (poly.size() < 3) return;
  double minY = poly[0].y, maxY = poly[0].y;
  for (const TPoint2& p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<double> xs;
  for (int y = y0; y <= y1; ++y) {
    const double cy = y + 0.5;
    xs.clear();
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const TPoint2& a = poly[i];
      const TPoint2& b = poly[j];
      if ((a.y > cy) != (b.y > cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
      const int xb = std::min(w - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
      for (int x = xa; x <= xb; ++x) put(x, y);
    }
  }
}
