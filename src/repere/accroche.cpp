// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/accroche.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace traject {

TPointReel AccrocheGraduation(const TVueImage& bmp, TPointReel clic, bool axeX) {
  const int32_t cx = static_cast<int32_t>(std::lround(clic.x)),
                cy = static_cast<int32_t>(std::lround(clic.y));
  constexpr int32_t R = 5, P = 6;  // across the mark, along it
  auto lum = [&](int32_t x, int32_t y) {
    if (!bmp.Contient(x, y)) return 255;
    const uint8_t* p = bmp.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x);
    return (p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8;
  };
  // Ink across the mark, summed along it: the axis line adds the same to
  // every place, the mark stands out of it.
  int fond = 0;
  for (int32_t a = -R; a <= R; ++a)
    for (int32_t b = -P; b <= P; ++b) fond = std::max(fond, axeX ? lum(cx + a, cy + b) : lum(cx + b, cy + a));
  std::vector<double> encre;
  for (int32_t a = -R; a <= R; ++a) {
    double v = 0;
    for (int32_t b = -P; b <= P; ++b) v += fond - (axeX ? lum(cx + a, cy + b) : lum(cx + b, cy + a));
    encre.push_back(v);
  }
  std::vector<double> tri = encre;
  std::nth_element(tri.begin(), tri.begin() + static_cast<std::ptrdiff_t>(tri.size() / 2), tri.end());
  const double base = tri[tri.size() / 2];
  const auto pic = std::max_element(encre.begin(), encre.end());
  // A mark 3 px long of mid-grey, at least.
  if (*pic - base < 3 * 60) return clic;
  // Its middle: the centroid of the run around the peak.
  const double seuil = base + 0.25 * (*pic - base);
  std::ptrdiff_t i0 = pic - encre.begin(), i1 = i0;
  while (i0 > 0 && encre[static_cast<std::size_t>(i0 - 1)] > seuil) --i0;
  while (i1 + 1 < static_cast<std::ptrdiff_t>(encre.size()) &&
         encre[static_cast<std::size_t>(i1 + 1)] > seuil)
    ++i1;
  double somme = 0, moment = 0;
  for (std::ptrdiff_t i = i0; i <= i1; ++i) {
    const double w = encre[static_cast<std::size_t>(i)] - base;
    somme += w, moment += w * static_cast<double>(i - R);
  }
  const double d = moment / somme;
  return axeX ? TPointReel{cx + d, clic.y} : TPointReel{clic.x, cy + d};
}

std::vector<TPointRepere> AccrochePoints(const TVueImage& bmp, std::span<const TPointRepere> points) {
  std::vector<TPointRepere> v(points.begin(), points.end());
  for (TPointRepere& p : v)
    if (p.Graduation && (p.X.has_value() != p.Y.has_value()))
      p.Image = AccrocheGraduation(bmp, p.Image, p.X.has_value());
  return v;
}

}  // namespace traject
