// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/fond.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "raster/pixels.h"

namespace traject {

namespace {

constexpr int Cote = 64;   // samples along each side at most
constexpr int Rayon = 12;  // per channel, of the samples averaged around the peak
int Case(int r, int v, int b) { return (r >> 4) << 8 | (v >> 4) << 4 | (b >> 4); }

}  // namespace

TCouleur CouleurDeFond(const TVueImage& image) {
  if (image.Largeur <= 0 || image.Hauteur <= 0 || image.Octets == nullptr) return clNoir;
  const int32_t nx = std::min(image.Largeur, Cote), ny = std::min(image.Hauteur, Cote);
  // The middle of each cell of the grid.
  std::vector<int32_t> colonnes(static_cast<std::size_t>(nx));
  for (int32_t i = 0; i < nx; ++i)
    colonnes[i] = static_cast<int32_t>((2 * int64_t{i} + 1) * image.Largeur / (2 * int64_t{nx}));
  std::vector<std::array<int16_t, 3>> echantillons;
  echantillons.reserve(static_cast<std::size_t>(nx) * ny);
  std::array<int32_t, 4096> histogramme{};
  std::vector<int> pleines;  // the bins with a sample
  pleines.reserve(std::min<std::size_t>(echantillons.capacity(), 4096));
  for (int32_t j = 0; j < ny; ++j) {
    const uint8_t* ligne =
        image.Ligne(static_cast<int32_t>((2 * int64_t{j} + 1) * image.Hauteur / (2 * int64_t{ny})));
    for (const int32_t x : colonnes) {
      const uint8_t* p = ligne + 3 * static_cast<std::ptrdiff_t>(x);  // blue, green, red
      echantillons.push_back({p[2], p[1], p[0]});
      if (histogramme[Case(p[2], p[1], p[0])]++ == 0) pleines.push_back(Case(p[2], p[1], p[0]));
    }
  }
  // Only the bins samples fell in, in the order of the bins: a small
  // picture (trace-all's rest of a curve) has a few.
  std::sort(pleines.begin(), pleines.end());
  int meilleure = 0;
  int64_t meilleurCompte = -1;
  for (const int k : pleines) {
    const int r = k >> 8, v = (k >> 4) & 15, b = k & 15;
    int64_t compte = 0;
    for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, 15); ++rr)
      for (int vv = std::max(v - 1, 0); vv <= std::min(v + 1, 15); ++vv)
        for (int bb = std::max(b - 1, 0); bb <= std::min(b + 1, 15); ++bb)
          compte += histogramme[rr << 8 | vv << 4 | bb];
    // Ties go to the fuller bin itself.
    if (compte > meilleurCompte || (compte == meilleurCompte && histogramme[k] > histogramme[meilleure])) {
      meilleurCompte = compte;
      meilleure = k;
    }
  }
  // In sixteenths of a level, from the middle of the bin.
  int64_t centre[3] = {(((meilleure >> 8) << 4) + 8) * 16, ((((meilleure >> 4) & 15) << 4) + 8) * 16,
                       (((meilleure & 15) << 4) + 8) * 16};
  for (int tour = 0; tour < 3; ++tour) {
    int64_t somme[3] = {0, 0, 0}, n = 0;
    const int64_t rayon = (tour == 0 ? 24 : Rayon) * 16;  // the first round from the bin's middle
    for (const auto& e : echantillons) {
      if (std::abs(e[0] * 16 - centre[0]) > rayon || std::abs(e[1] * 16 - centre[1]) > rayon ||
          std::abs(e[2] * 16 - centre[2]) > rayon)
        continue;
      for (int k = 0; k < 3; ++k) somme[k] += e[k];
      ++n;
    }
    if (n == 0) break;
    for (int k = 0; k < 3; ++k) centre[k] = (somme[k] * 16 + n / 2) / n;
  }
  auto octet = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>((v + 8) / 16, 0, 255)); };
  return RVB(octet(centre[0]), octet(centre[1]), octet(centre[2]));
}

bool SurFondNoir(const TVueImage& image) {
  if (CouleurDeFond(image) == clNoir) return true;
  if (image.Largeur <= 0 || image.Hauteur <= 0 || image.Octets == nullptr) return true;
  constexpr std::size_t PeuDeCouleurs = 4;
  const int32_t nx = std::min(image.Largeur, Cote), ny = std::min(image.Hauteur, Cote);
  std::vector<TCouleur> vues;
  for (int32_t j = 0; j < ny; ++j) {
    const uint8_t* ligne =
        image.Ligne(static_cast<int32_t>((2 * int64_t{j} + 1) * image.Hauteur / (2 * int64_t{ny})));
    for (int32_t i = 0; i < nx; ++i) {
      const int32_t x = static_cast<int32_t>((2 * int64_t{i} + 1) * image.Largeur / (2 * int64_t{nx}));
      const TCouleur c = LitPixel(ligne + 3 * static_cast<std::ptrdiff_t>(x));
      if (std::find(vues.begin(), vues.end(), c) != vues.end()) continue;
      if (vues.size() == PeuDeCouleurs) return false;
      vues.push_back(c);
    }
  }
  // A page's white is no drawing on black, even of two colours.
  return std::find(vues.begin(), vues.end(), RVB(255, 255, 255)) == vues.end();
}

}  // namespace traject
