// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-pixel line the pages are drawn with, for every module that draws
// or reads one: the demonstration canvas and the tests' pictures.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "raster/geometrie.h"

namespace traject {

namespace detail {

// floor(a / b) for b > 0.
constexpr int64_t DivisionEntiere(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace detail

// Bresenham's line from a to b, given pixel by pixel to f(TPoint): one per
// step of the major coordinate, the minor coordinate the nearest to the
// exact line, an exact half going to the smaller value, so that a line has
// the same pixels in both directions. a is the first pixel; b is left out
// (a line from a point to itself is empty).
template <class F>
constexpr void ParcourtLigne(TPoint a, TPoint b, F&& f) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  const bool xMajeur = std::abs(dx) >= std::abs(dy);
  const int64_t pasMajeur = (xMajeur ? dx : dy) > 0 ? 1 : -1;
  const int64_t dMineur = xMajeur ? dy : dx;
  for (int64_t i = 0; i < n; ++i) {
    // The minor offset i * dMineur / n rounded half down, in integers:
    // ceil((2p - n) / 2n) with p = i * dMineur. Absolute rounding, so the
    // pixel does not depend on the direction of drawing.
    const int64_t mineur = detail::DivisionEntiere(2 * i * dMineur + n - 1, 2 * n);
    const int64_t majeur = i * pasMajeur;
    if (xMajeur)
      f(TPoint{static_cast<int32_t>(a.x + majeur), static_cast<int32_t>(a.y + mineur)});
    else
      f(TPoint{static_cast<int32_t>(a.x + mineur), static_cast<int32_t>(a.y + majeur)});
  }
}

inline std::vector<TPoint> PixelsLigne(TPoint a, TPoint b) {
  std::vector<TPoint> r;
  r.reserve(static_cast<std::size_t>(std::max(std::abs(int64_t{b.x} - a.x), std::abs(int64_t{b.y} - a.y))));
  ParcourtLigne(a, b, [&r](TPoint p) { r.push_back(p); });
  return r;
}

}  // namespace traject
