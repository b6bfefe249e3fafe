// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colour differences as the eye sees them: Euclidean distance in OKLab, a
// space built so that equal distances look equally different. On sRGB
// colours it runs from 0 to 1 (black to white is the largest), so a
// tolerance of 0 to 255 maps onto it linearly: 255 admits any colour.
#include <cstdint>

#include "raster/couleur.h"

namespace traject {

struct TLab {
  float L = 0, a = 0, b = 0;
};

TLab Lab(TCouleur c);

inline float Distance2(const TLab& u, const TLab& v) {
  const float dl = u.L - v.L, da = u.a - v.a, db = u.b - v.b;
  return dl * dl + da * da + db * db;
}
float Distance(TCouleur c1, TCouleur c2);

// The tolerance of the setting, 0 to 255.
inline constexpr int ToleranceMaximale = 255;

// Whether colours within tolerance of a reference belong with it: at 0 only
// the reference itself, at 255 every colour, in between those whose
// distance is at most tolerance / 255.
class TAdmission {
 public:
  TAdmission(TCouleur reference, int tolerance);
  bool Admet(TCouleur c) const {
    if (tolerance_ <= 0) return c == reference_;
    if (tolerance_ >= ToleranceMaximale) return true;
    return Distance2(Lab(c), lab_) <= seuil2_;
  }

 private:
  TCouleur reference_;
  int tolerance_;
  TLab lab_;
  float seuil2_;
};

}  // namespace traject
