// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/couleurs.h"

#include <array>
#include <cmath>

namespace traject {

namespace {

// sRGB bytes to linear light.
const std::array<float, 256>& Lineaire() {
  // Filled on the first call only, so later conversions cost three lookups instead of three
  // powers.
  static const std::array<float, 256> t = [] {
    std::array<float, 256> r{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      // Byte 10 (0.0392) takes the straight segment and gives about 0.0030; byte 11 (0.0431) is
      // the first on the power curve.
      r[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return r;
  }();
  return t;
}

}  // namespace

TLab Lab(TCouleur c) {
  const auto& lin = Lineaire();
  const float r = lin[Rouge(c)], v = lin[Vert(c)], b = lin[Bleu(c)];
  // Each row's weights sum to 1, so a grey has l = m = s and its a and b come out near 0.
  const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * v + 0.0514459929f * b);
  const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * v + 0.1073969566f * b);
  const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * v + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Distance(TCouleur c1, TCouleur c2) { return std::sqrt(Distance2(Lab(c1), Lab(c2))); }

TAdmission::TAdmission(TCouleur reference, int tolerance)
    : reference_(reference), tolerance_(tolerance), lab_(Lab(reference)) {
  // The cast keeps the division from truncating to 0: tolerance 51 gives 0.2, squared to 0.04
  // because Admet compares squared distances.
  const float seuil = static_cast<float>(tolerance) / ToleranceMaximale;
  seuil2_ = seuil * seuil;
}

}  // namespace traject
