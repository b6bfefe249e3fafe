// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long one-pixel curve for benchmarks: a square spiral whose arms lie two
// pixels apart and whose corners are cut by one diagonal step, so every pixel
// but the two ends has exactly two marked neighbours.
#include <vector>

#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject::bench {

struct TSpirale {
  TImage24 Image;
  std::vector<TPoint> Points;  // in drawing order, from the outer end
};

inline TSpirale Spirale(int32_t cote, int32_t marge) {
  TSpirale s{TImage24(cote, cote), {}};
  int32_t gauche = marge, haut = marge, droite = cote - 1 - marge, bas = cote - 1 - marge;
  auto pose = [&](int32_t x, int32_t y) {
    s.Image.Pixel(x, y, clJaune);
    s.Points.push_back({x, y});
  };
  int32_t x = gauche, y = haut;
  while (droite - gauche >= 4 && bas - haut >= 4) {
    for (; x < droite; ++x) pose(x, y);  // east, stops before the corner
    ++y;
    for (; y < bas; ++y) pose(x, y);  // south (corner cut: diagonal step)
    --x;
    for (; x > gauche; --x) pose(x, y);  // west
    --y;
    gauche += 2;
    for (; y > haut + 2; --y) pose(x, y);  // north, up to the next turn
    ++x;
    haut += 2;
    droite -= 2;
    bas -= 2;
  }
  return s;
}

}  // namespace traject::bench
