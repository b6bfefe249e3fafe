// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "preparation/preparation.h"
#include "raster/pixels.h"

namespace traject {

namespace {

// OKLab quantized to 64 levels a channel: L over [0, 1], a and b over
// [-0.5, 0.5]. A bin is 1/64 wide, under 4 units of tolerance.
constexpr int Niveaux = 64;
uint32_t Cle(const TLab& l) {
  auto q = [](float v) { return static_cast<uint32_t>(std::clamp(static_cast<int>(v * Niveaux), 0, Niveaux - 1)); };
  return q(l.L) << 12 | q(l.a + 0.5f) << 6 | q(l.b + 0.5f);
}
TLab Centre(uint32_t k) {
  auto c = [](uint32_t q) { return (static_cast<float>(q) + 0.5f) / Niveaux; };
  return {c(k >> 12), c((k >> 6) & 63) - 0.5f, c(k & 63) - 0.5f};
}

// The distance from x to the segment from a to b.
float DistanceSegment(const TLab& x, const TLab& a, const TLab& b) {
  const float u[3] = {b.L - a.L, b.a - a.a, b.b - a.b};
  const float w[3] = {x.L - a.L, x.a - a.a, x.b - a.b};
  const float uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const float t = uu > 0 ? std::clamp((w[0] * u[0] + w[1] * u[1] + w[2] * u[2]) / uu, 0.0f, 1.0f) : 0.0f;
  const float d[3] = {w[0] - t * u[0], w[1] - t * u[1], w[2] - t * u[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Of the distance to the background, what the tolerance takes: a line one
// pixel wide that falls between two rows shows at about half its contrast
// in each, and must hold together.
constexpr float PartDuFond = 0.55f;
// Of the distance to the nearest other ink: room for JPEG's scatter.
constexpr float PartDesAutres = 0.75f;

}  // namespace

void TPalette::Lit(const TVueImage& image, TCouleur fond) {
  fond_ = fond;
  labFond_ = Lab(fond);
  cases_.clear();
  echantillons_ = 0;
  bruitFond_ = 0;
  if (image.Largeur <= 0 || image.Hauteur <= 0 || image.Octets == nullptr) return;
  const int64_t n = int64_t{image.Largeur} * image.Hauteur;
  const int32_t pas = static_cast<int32_t>(std::max<int64_t>(4, (2 * n + MaxEchantillons - 1) / MaxEchantillons));

  // Lab of the colours met, remembered: a picture holds few of them, or
  // many close ones (JPEG) that a small table still mostly serves.
  struct TMemoire {
    std::array<TCouleur, 4096> Cles;
    std::array<TLab, 4096> Valeurs;
  };
  thread_local TMemoire memoire;
  memoire.Cles.fill(PasDeCouleur);
  thread_local std::vector<int32_t> comptes;
  comptes.assign(static_cast<std::size_t>(1) << 18, 0);
  std::vector<uint32_t> touchees;
  double bruit2 = 0;
  int64_t nFond = 0;
  auto ajoute = [&](const uint8_t* p) {
    const TCouleur c = LitPixel(p);
    const std::size_t h = (static_cast<uint32_t>(c) * 2654435761u) >> 20;
    if (memoire.Cles[h] != c) {
      memoire.Cles[h] = c;
      memoire.Valeurs[h] = Lab(c);
    }
    const TLab& l = memoire.Valeurs[h];
    ++echantillons_;
    const float d2 = Distance2(l, labFond_);
    if (d2 <= SeuilFond * SeuilFond) {
      bruit2 += d2;
      ++nFond;
    }
    const uint32_t k = Cle(l);
    if (comptes[k]++ == 0) touchees.push_back(k);
  };
  for (int32_t y = pas / 2; y < image.Hauteur; y += pas) {
    const uint8_t* ligne = image.Ligne(y);
    for (int32_t x = 0; x < image.Largeur; ++x) ajoute(ligne + 3 * static_cast<std::ptrdiff_t>(x));
  }
  for (int32_t y = 0; y < image.Hauteur; ++y) {
    if (y % pas == pas / 2) continue;  // that row is read whole already
    const uint8_t* ligne = image.Ligne(y);
    for (int32_t x = pas / 2; x < image.Largeur; x += pas) ajoute(ligne + 3 * static_cast<std::ptrdiff_t>(x));
  }
  bruitFond_ = nFond > 0 ? static_cast<float>(std::sqrt(bruit2 / static_cast<double>(nFond))) : 0.0f;
  const uint32_t cleFond = Cle(labFond_);
  for (const uint32_t k : touchees) {
    if (k == cleFond) continue;
    cases_.push_back({Centre(k), comptes[k]});
  }
}

int TPalette::Tolerance(TCouleur couleur) const {
  const TLab c = Lab(couleur);
  const float d = std::sqrt(Distance2(c, labFond_));
  float tolerance = PartDuFond * d;
  // The colours off the line from the background to the ink, nearest to
  // the ink first; the first that enough samples reach bounds the
  // tolerance.
  const float hors = std::max({0.04f, 0.15f * d, 3 * bruitFond_});
  thread_local std::vector<std::pair<float, int32_t>> autres;
  autres.clear();
  int64_t total = 0;
  for (const TCase& k : cases_) {
    if (DistanceSegment(k.Lab, labFond_, c) <= hors) continue;
    autres.push_back({std::sqrt(Distance2(k.Lab, c)), k.Compte});
    total += k.Compte;
  }
  std::sort(autres.begin(), autres.end());
  const int64_t assez = std::max<int64_t>(12, echantillons_ / 2000);
  int64_t cumul = 0;
  for (const auto& [distance, compte] : autres) {
    if (PartDesAutres * distance >= tolerance) break;
    cumul += compte;
    if (cumul >= assez) {
      tolerance = PartDesAutres * distance;
      break;
    }
  }
  return std::clamp(static_cast<int>(std::lround(tolerance * ToleranceMaximale)), 1, ToleranceMaximale - 1);
}

}  // namespace traject
