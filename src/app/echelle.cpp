// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/echelle.h"

#include <algorithm>
#include <numeric>

namespace traject::app {

namespace {

constexpr TEchelle Paliers[] = {{1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2},  {2, 3},  {1, 1},  {3, 2}, {2, 1},
                                {3, 1}, {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}, {24, 1}, {32, 1}};

}  // namespace

TEchelle EchelleVoisine(TEchelle e, int sens) {
  if (sens > 0) {
    for (const TEchelle& p : Paliers)
      if (e < p) return p;
    return EchelleMax;
  }
  for (auto it = std::rbegin(Paliers); it != std::rend(Paliers); ++it)
    if (*it < e) return *it;
  return EchelleMin;
}

TEchelle EchelleAjustee(QSize image, QSize vue) {
  if (image.isEmpty() || vue.isEmpty()) return {1, 1};
  // The narrower of the two fractions: vue / image along each side.
  TEchelle e{vue.width(), image.width()};
  const TEchelle h{vue.height(), image.height()};
  if (h < e) e = h;
  if (e < EchelleMin) e = EchelleMin;
  if (EchelleMax < e) e = EchelleMax;
  const int64_t d = std::gcd(e.Num, e.Den);
  return {e.Num / d, e.Den / d};
}

}  // namespace traject::app
