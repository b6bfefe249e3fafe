// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Curves full of crossings and angles for the benchmarks, drawn as on the
// examples page: a chain of right-angle crossings and a zig-zag ending in a
// sharp tip.
#include <cstdlib>
#include <vector>

#include "raster/image.h"

namespace traject::bench {

struct TPointDessin {
  int32_t x, y;
};

// A line covers its start pixel and stops one pixel short of its end.
inline void Ligne(TImage24& img, TPointDessin a, TPointDessin b) {
  const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int32_t e = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    img.Pixel(x, y, clJaune);
    const int32_t e2 = 2 * e;
    if (e2 >= dy) {
      e += dy;
      x += sx;
    }
    if (e2 <= dx) {
      e += dx;
      y += sy;
    }
  }
}

inline void Polyligne(TImage24& img, const std::vector<TPointDessin>& p) {
  for (std::size_t i = 1; i < p.size(); ++i) Ligne(img, p[i - 1], p[i]);
}

// 4 * groupes + 2 points along 45-degree segments: each group runs three
// sides of a diamond and back, and overlaps the next two groups at right
// angles. 24 groups make the examples page's figure G.
inline TImage24 ChaineDeCroisements(int groupes = 24) {
  const int32_t Y = 30, d = 14, e = 8;
  std::vector<TPointDessin> p = {
      {30, Y}, {30 + d, Y - d}, {30 + 2 * d, Y}, {30 + d, Y + d}, {30 + d - e, Y + d - e}};
  const int32_t pas = 2 * (p[4].x - p[0].x);
  for (int j = 5; j <= 4 * groupes + 1; ++j) {
    const int32_t y = j % 4 == 1 ? Y - d : j % 4 == 2 ? Y : j % 4 == 3 ? Y + d : p[j - 4].y;
    p.push_back({p[j - 4].x + pas, y});
  }
  for (auto& q : p) q.x += 10;
  TImage24 img(pas * groupes + 72, 60);  // 360 for 24 groups
  Ligne(img, {10, Y}, {40, Y});
  Polyligne(img, p);
  return img;
}

inline TImage24 ZigZag() {
  TImage24 img(640, 60);
  std::vector<TPointDessin> p = {{0, 305},   {20, 305},  {35, 285},  {50, 285},  {85, 315}, {120, 275},
                                 {140, 305}, {170, 305}, {190, 290}, {610, 320}, {0, 320}};
  for (auto& q : p) q = {q.x + 10, q.y - 270};
  Polyligne(img, p);
  return img;
}

}  // namespace traject::bench
