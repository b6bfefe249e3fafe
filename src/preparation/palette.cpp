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
  auto q = [](float v) {
    return static_cast<uint32_t>(std::clamp(static_cast<int>(v * Niveaux), 0, Niveaux - 1));
  };
  return q(l.L) << 12 | q(l.a + 0.5f) << 6 | q(l.b + 0.5f);
}

}  // namespace

void TPalette::Lit(const TVueImage& image, TCouleur fond) {
  fond_ = fond;
  labFond_ = Lab(fond);
  cases_.clear();
  echantillons_ = 0;
  bruitFond_ = 0;
  if (image.Largeur <= 0 || image.Hauteur <= 0 || image.Octets == nullptr) return;
  const int64_t n = int64_t{image.Largeur} * image.Hauteur;
  const int32_t pas =
      static_cast<int32_t>(std::max<int64_t>(4, (2 * n + MaxEchantillons - 1) / MaxEchantillons));

  // Lab of the colours met, remembered: a picture holds few of them, or
  // many close ones (JPEG) that a small table still mostly serves.
  struct TMemoire {
    std::array<TCouleur, 4096> Cles;
    std::array<TLab, 4096> Valeurs;
  };
  thread_local TMemoire memoire;
  memoire.Cles.fill(PasDeCouleur);
  thread_local std::vector<int32_t> comptes;
  thread_local std::vector<TCouleur> couleurs;
  comptes.assign(static_cast<std::size_t>(1) << 18, 0);
  couleurs.resize(static_cast<std::size_t>(1) << 18);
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
    if (comptes[k]++ == 0) {
      touchees.push_back(k);
      couleurs[k] = c;
    }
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
    cases_.push_back({Lab(couleurs[k]), couleurs[k], comptes[k]});
  }
  TrouveEncres();
}

namespace {

// Part t of the pixel ink covers, by projection on its blends with fond in
// sRGB, and how far (OKLab) c lies from that blend.
std::pair<float, float> Projection(TCouleur c, const TLab& lab, TCouleur encre, TCouleur fond) {
  const float d[3] = {static_cast<float>(Rouge(encre)) - Rouge(fond),
                      static_cast<float>(Vert(encre)) - Vert(fond),
                      static_cast<float>(Bleu(encre)) - Bleu(fond)};
  const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (dd <= 0) return {0.0f, 1e9f};
  const float w[3] = {static_cast<float>(Rouge(c)) - Rouge(fond), static_cast<float>(Vert(c)) - Vert(fond),
                      static_cast<float>(Bleu(c)) - Bleu(fond)};
  const float t = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd;
  return {t, std::sqrt(Distance2(lab, Lab(TAdmission::Melange(fond, encre, std::clamp(t, 0.0f, 1.0f)))))};
}

// A colour is a blend of an ink when it lies this near (OKLab) to one of
// its blends with the background, a bit more than JPEG scatters a flat
// colour.
constexpr float EcartEncre = 0.06f;
// Samples an ink needs, with its blends, to be one: a line one pixel wide
// and a few dozen long.
constexpr int64_t EchantillonsEncre = 24;
// Two inks this near (OKLab) are one: the nearest two of a plot's usual
// colours (a cyan and a light grey) are 0.125 apart, the colours JPEG gives
// one thin line up to about 0.1.
constexpr float MemeEncre = 0.1f;

}  // namespace

void TPalette::TrouveEncres() {
  encres_.clear();
  std::vector<std::size_t> ordre(cases_.size());
  for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  // Furthest from the background first: an ink comes before its blends.
  std::sort(ordre.begin(), ordre.end(), [&](std::size_t a, std::size_t b) {
    return Distance2(cases_[a].Lab, labFond_) > Distance2(cases_[b].Lab, labFond_);
  });
  const int32_t minimum = static_cast<int32_t>(std::max<int64_t>(2, echantillons_ / 50000));
  const float seuil = std::max(EcartEncre, 3 * bruitFond_);
  std::vector<int64_t> comptes;
  for (const std::size_t i : ordre) {
    const TCase& k = cases_[i];
    if (Distance2(k.Lab, labFond_) <= 4 * seuil * seuil) break;  // the background's own scatter
    bool explique = false;
    for (std::size_t e = 0; e < encres_.size() && !explique; ++e) {
      const auto [t, ecart] = Projection(k.Couleur, k.Lab, encres_[e], fond_);
      if (t >= 0.1f && t <= 1.15f && ecart <= seuil) {
        comptes[e] += k.Compte;
        explique = true;
      }
    }
    if (explique || k.Compte < minimum) continue;
    encres_.push_back(k.Couleur);
    comptes.push_back(k.Compte);
  }
  // Inks of a few samples are the blends where two inks cross, or noise;
  // inks nearer to one another than two of a plot's ever are are one that
  // JPEG split.
  std::size_t n = 0;
  for (std::size_t e = 0; e < encres_.size(); ++e) {
    if (comptes[e] < EchantillonsEncre) continue;
    bool double_ = false;
    for (std::size_t f = 0; f < n && !double_; ++f) double_ = Distance(encres_[e], encres_[f]) <= MemeEncre;
    if (!double_) encres_[n++] = encres_[e];
  }
  encres_.resize(n);
}

TAdmissionMelange TPalette::Admission(TCouleur couleur, float part) const {
  const float d = Distance(couleur, fond_);
  const float seuil = std::max(EcartEncre, 3 * bruitFond_);
  // This colour's ink is the one whose blends explain it best; the inks
  // whose blends pass near that one are the same (JPEG splits a thin
  // line's colours); every other is a rival.
  const TLab lab = Lab(couleur);
  int propre = -1;
  float meilleur = 2 * seuil;
  for (std::size_t i = 0; i < encres_.size(); ++i) {
    const auto [t, e] = Projection(couleur, lab, encres_[i], fond_);
    if (t >= 0.2f && e < meilleur) meilleur = e, propre = static_cast<int>(i);
  }
  TCouleur rivales[TAdmission::MaxRivales];
  int n = 0;
  for (std::size_t i = 0; i < encres_.size() && n < TAdmission::MaxRivales; ++i) {
    if (static_cast<int>(i) == propre) continue;
    const TCouleur e = encres_[i];
    if (propre >= 0) {
      const TCouleur p = encres_[static_cast<std::size_t>(propre)];
      const auto [t, ecart] = Projection(e, Lab(e), p, fond_);
      if ((t >= 0.2f && ecart <= 0.5f * seuil) || Distance(e, p) <= MemeEncre) continue;
    }
    rivales[n++] = e;
  }
  // Around the blends, as far as JPEG scatters a thin line's colours, but
  // never as far as the background.
  const float ecart = std::min(std::max(2 * seuil, 0.3f * d), 0.5f * d);
  return TAdmissionMelange(couleur, fond_, part, ecart, rivales, n);
}

}  // namespace traject
