// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for looking at drawn pictures.
#include <QImage>
#include <QPoint>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "raster/couleur.h"

namespace traject::test {

inline TCouleur CouleurEn(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return PasDeCouleur;
  return LitPixel(image.constScanLine(y) + 3 * x);
}

using TEnsemble = std::set<std::pair<int, int>>;

inline TEnsemble Ensemble(const std::vector<QPoint>& points) {
  TEnsemble r;
  for (const QPoint& p : points) r.insert({p.x(), p.y()});
  return r;
}

// The pixels of colour c inside [x1, x2) x [y1, y2).
inline TEnsemble PixelsDeCouleur(const QImage& image, TCouleur c, int x1, int y1, int x2, int y2) {
  TEnsemble r;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (CouleurEn(image, x, y) == c) r.insert({x, y});
  return r;
}

inline TEnsemble Decale(const TEnsemble& e, int dx, int dy) {
  TEnsemble r;
  for (auto [x, y] : e) r.insert({x + dx, y + dy});
  return r;
}

// Number of 8-neighbours of (x, y) in e.
inline int Voisins(const TEnsemble& e, int x, int y) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx || dy) && e.count({x + dx, y + dy})) ++n;
  return n;
}

}  // namespace traject::test
