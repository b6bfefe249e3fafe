// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many one-pixel curves on one picture, for benchmarks: ellipses and arcs
// of ellipses of random sizes and angles, one per cell of a grid, each kept
// only if every pixel has two neighbours of the curve (an arc's two ends,
// one), so the curves hold no junction and never touch.
#include <cmath>
#include <random>
#include <vector>

#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject::bench {

struct TCourbes {
  TImage24 Image;
  int32_t Fermees = 0, Ouvertes = 0;
  int64_t Pixels = 0;
};

namespace detail {

// The chain of pixels along the ellipse from angle t0 to t1, each one a
// neighbour of the one before, with no 4-connected corner left.
inline std::vector<TPoint> Ellipse(double cx, double cy, double a, double b, double phi, double t0, double t1,
                                   bool fermee) {
  std::vector<TPoint> v;
  const double pas = 0.25 / std::max(a, b);
  for (double t = t0; t <= t1; t += pas) {
    const double x = a * std::cos(t), y = b * std::sin(t);
    const TPoint p{static_cast<int32_t>(std::lround(cx + x * std::cos(phi) - y * std::sin(phi))),
                   static_cast<int32_t>(std::lround(cy + x * std::sin(phi) + y * std::cos(phi)))};
    if (v.empty() || !(p == v.back())) v.push_back(p);
  }
  if (fermee)
    while (v.size() > 1 && v.front() == v.back()) v.pop_back();
  // A pixel whose two sides of the chain touch each other is a corner.
  auto voisins = [](TPoint p, TPoint q) { return std::abs(p.x - q.x) <= 1 && std::abs(p.y - q.y) <= 1; };
  for (bool change = true; change && v.size() > 3;) {
    change = false;
    for (std::size_t i = fermee ? 0 : 1; i + (fermee ? 0 : 1) < v.size() && v.size() > 3; ++i) {
      const std::size_t n = v.size();
      if (voisins(v[(i + n - 1) % n], v[(i + 1) % n])) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        change = true;
      }
    }
  }
  return v;
}

}  // namespace detail

inline TCourbes Courbes(int32_t cote, int32_t nombre, uint32_t graine = 1) {
  TCourbes c{TImage24(cote, cote), 0, 0, 0};
  std::mt19937 alea(graine);
  const auto colonnes = static_cast<int32_t>(std::ceil(std::sqrt(nombre)));
  const int32_t lignes = (nombre + colonnes - 1) / colonnes;
  const int32_t l = cote / colonnes - 2, h = cote / lignes - 2;
  auto uniforme = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(alea); };
  for (int32_t k = 0; k < nombre;) {
    const bool fermee = alea() % 2 == 0;
    const double a = uniforme(8, l / 2.0 - 3), b = uniforme(8, h / 2.0 - 3), phi = uniforme(0, M_PI);
    const double t0 = uniforme(0, 2 * M_PI), t1 = fermee ? t0 + 2 * M_PI : t0 + uniforme(1, 5.2);
    const std::vector<TPoint> v = detail::Ellipse(l / 2.0, h / 2.0, a, b, phi, t0, t1, fermee);
    // Drawn alone, every pixel must have its two neighbours in the chain.
    TImage24 seule(l, h);
    for (const TPoint p : v) seule.Pixel(p.x, p.y, clJaune);
    bool propre = v.size() > 4;
    for (std::size_t i = 0; i < v.size() && propre; ++i) {
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && seule.Pixel(v[i].x + dx, v[i].y + dy) == clJaune;
      const bool bout = !fermee && (i == 0 || i + 1 == v.size());
      propre = n == (bout ? 1 : 2) && v[i].x >= 0 && v[i].y >= 0 && v[i].x < l && v[i].y < h;
    }
    if (!propre) continue;
    const int32_t ox = (k % colonnes) * (l + 2) + 1, oy = (k / colonnes) * (h + 2) + 1;
    for (const TPoint p : v) c.Image.Pixel(ox + p.x, oy + p.y, clJaune);
    ++(fermee ? c.Fermees : c.Ouvertes);
    c.Pixels += static_cast<int64_t>(v.size());
    ++k;
  }
  return c;
}

}  // namespace traject::bench
