// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/couleurs.h"

#include <algorithm>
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

TCouleur TAdmission::Melange(TCouleur fond, TCouleur reference, float t) {
  auto canal = [t](uint8_t f, uint8_t r) {
    return static_cast<uint8_t>(std::clamp(std::lround(f + t * (static_cast<float>(r) - f)), 0L, 255L));
  };
  return RVB(canal(Rouge(fond), Rouge(reference)), canal(Vert(fond), Vert(reference)),
             canal(Bleu(fond), Bleu(reference)));
}

TAdmissionMelange::TAdmissionMelange(TCouleur reference, TCouleur fond, float partMin, float ecartMax,
                                     const TCouleur* rivales, int nbRivales)
    : TAdmission(reference, 0) {
  melange_ = true;
  fond_ = fond;
  partMin_ = partMin;
  ecartMax_ = ecartMax;
  nbRivales_ = std::min(nbRivales, MaxRivales);
  for (int i = 0; i < nbRivales_; ++i) rivales_[i] = rivales[i];
  tolerance_ = static_cast<int>(
      std::lround(Distance(reference, Melange(fond, reference, partMin)) * ToleranceMaximale));
}

TAdmission::TProjection TAdmission::Projette(TCouleur c, TCouleur encre, const TLab& lab) const {
  const float d[3] = {static_cast<float>(Rouge(encre)) - Rouge(fond_),
                      static_cast<float>(Vert(encre)) - Vert(fond_),
                      static_cast<float>(Bleu(encre)) - Bleu(fond_)};
  const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (dd <= 0) return {0, 1e9f};
  const float w[3] = {static_cast<float>(Rouge(c)) - Rouge(fond_), static_cast<float>(Vert(c)) - Vert(fond_),
                      static_cast<float>(Bleu(c)) - Bleu(fond_)};
  const float t = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd;
  return {t, std::sqrt(Distance2(lab, Lab(Melange(fond_, encre, std::clamp(t, 0.0f, 1.0f)))))};
}

bool TAdmission::AdmetMelange(TCouleur c) const {
  const TLab lab = Lab(c);
  const TProjection p = Projette(c, reference_, lab);
  if (p.Part < partMin_ || p.Ecart > ecartMax_) return false;
  for (int i = 0; i < nbRivales_; ++i) {
    const TProjection q = Projette(c, rivales_[i], lab);
    if (q.Ecart < p.Ecart) return false;
  }
  return true;
}

}  // namespace traject
