#include "preparation/fond.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "raster/pixels.h"

namespace traject {

namespace {

constexpr int Cote = 256;  // samples along each side at most
constexpr int Rayon = 12;  // per channel, of the samples averaged around the peak
int Case(int r, int v, int b) { return (r >> 4) << 8 | (v >> 4) << 4 | (b >> 4); }

}  // namespace

TCouleur CouleurDeFond(const TVueImage& image) {
  if (image.Largeur <= 0 || image.Hauteur <= 0 || image.Octets == nullptr) return clNoir;
  const int32_t nx = std::min(image.Largeur, Cote), ny = std::min(image.Hauteur, Cote);
  std::vector<TCouleur> echantillons;
  echantillons.reserve(static_cast<std::size_t>(nx) * ny);
  std::array<int32_t, 4096> histogramme{};
  for (int32_t j = 0; j < ny; ++j) {
    // The middle of each cell of the grid.
    const int32_t y = static_cast<int32_t>((2 * int64_t{j} + 1) * image.Hauteur / (2 * int64_t{ny}));
    for (int32_t i = 0; i < nx; ++i) {
      const int32_t x = static_cast<int32_t>((2 * int64_t{i} + 1) * image.Largeur / (2 * int64_t{nx}));
      const TCouleur c = CouleurPixel(image, x, y);
      echantillons.push_back(c);
      ++histogramme[Case(Rouge(c), Vert(c), Bleu(c))];
    }
  }
  int meilleure = 0;
  int64_t meilleurCompte = -1;
  for (int k = 0; k < 4096; ++k) {
    if (histogramme[k] == 0) continue;
    const int r = k >> 8, v = (k >> 4) & 15, b = k & 15;
    int64_t compte = 0;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dv = -1; dv <= 1; ++dv)
        for (int db = -1; db <= 1; ++db) {
          const int rr = r + dr, vv = v + dv, bb = b + db;
          if (rr >= 0 && rr < 16 && vv >= 0 && vv < 16 && bb >= 0 && bb < 16)
            compte += histogramme[rr << 8 | vv << 4 | bb];
        }
    // Ties go to the fuller bin itself.
    if (compte > meilleurCompte || (compte == meilleurCompte && histogramme[k] > histogramme[meilleure])) {
      meilleurCompte = compte;
      meilleure = k;
    }
  }
  double centre[3] = {((meilleure >> 8) << 4) + 7.5, (((meilleure >> 4) & 15) << 4) + 7.5,
                      ((meilleure & 15) << 4) + 7.5};
  for (int tour = 0; tour < 3; ++tour) {
    double somme[3] = {0, 0, 0};
    int64_t n = 0;
    const double rayon = tour == 0 ? 24 : Rayon;  // the first round from the bin's middle
    for (const TCouleur c : echantillons) {
      const double canaux[3] = {double(Rouge(c)), double(Vert(c)), double(Bleu(c))};
      if (std::abs(canaux[0] - centre[0]) > rayon || std::abs(canaux[1] - centre[1]) > rayon ||
          std::abs(canaux[2] - centre[2]) > rayon)
        continue;
      for (int k = 0; k < 3; ++k) somme[k] += canaux[k];
      ++n;
    }
    if (n == 0) break;
    for (int k = 0; k < 3; ++k) centre[k] = somme[k] / static_cast<double>(n);
  }
  auto octet = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return RVB(octet(centre[0]), octet(centre[1]), octet(centre[2]));
}

}  // namespace traject
