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
    if (melange_) return AdmetMelange(c);
    if (tolerance_ <= 0) return c == reference_;
    if (tolerance_ >= ToleranceMaximale) return true;
    return Distance2(Lab(c), lab_) <= seuil2_;
  }
  // The blend of background and reference that an antialiased picture
  // shows where the reference covers part t of a pixel.
  static TCouleur Melange(TCouleur fond, TCouleur reference, float t);

  static constexpr int MaxRivales = 16;

 protected:
  bool AdmetMelange(TCouleur c) const;
  // Part t of the pixel the ink covers, by projection on its blends, and
  // how far (OKLab) the colour lies from that blend.
  struct TProjection {
    float Part, Ecart;
  };
  TProjection Projette(TCouleur c, TCouleur encre, const TLab& lab) const;

  TCouleur reference_;
  int tolerance_;
  TLab lab_;
  float seuil2_;
  bool melange_ = false;
  TCouleur fond_ = 0;
  float partMin_ = 0, ecartMax_ = 0;
  int nbRivales_ = 0;
  TCouleur rivales_[MaxRivales] = {};
};

// The admission of an antialiased ink on a background: a colour belongs
// with it when it is a blend of the two (a straight line in the picture's
// sRGB values) where the ink covers at least partMin of the pixel, give or
// take ecartMax in OKLab (JPEG's scatter), and no other ink of the picture
// (rivales, each blended with the background the same way) explains it
// better. Another ink as near to the reference as its fringe, a grey grid
// beside a pale blue, then stays out.
class TAdmissionMelange : public TAdmission {
 public:
  TAdmissionMelange(TCouleur reference, TCouleur fond, float partMin, float ecartMax,
                    const TCouleur* rivales = nullptr, int nbRivales = 0);
  // The plain tolerance, 0 to 255, as far as the admitted blends reach.
  int Tolerance() const { return tolerance_; }
};

}  // namespace traject
