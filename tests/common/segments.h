// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Curves written as straight runs, for the tests' pictures.
#include <initializer_list>
#include <vector>

#include "raster/trajectoire.h"

namespace traject::test {

// The pixels from de to a on a row, a column or a diagonal, both included.
inline std::vector<TPoint> Segment(TPoint de, TPoint a) {
  std::vector<TPoint> v;
  const int dx = (a.x > de.x) - (a.x < de.x), dy = (a.y > de.y) - (a.y < de.y);
  for (TPoint p = de;; p = {p.x + dx, p.y + dy}) {
    v.push_back(p);
    if (p == a) break;
  }
  return v;
}

// Joins runs of points, each given as a list.
inline std::vector<TPoint> Chaine(std::initializer_list<std::vector<TPoint>> morceaux) {
  std::vector<TPoint> v;
  for (const auto& m : morceaux) v.insert(v.end(), m.begin(), m.end());
  return v;
}

}  // namespace traject::test
