// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/encre.h"

#include <algorithm>
#include <cstring>

namespace traject {

TEncre::TEncre(int32_t largeur, int32_t hauteur)
    : Largeur_(std::max(largeur, 0)),
      Hauteur_(std::max(hauteur, 0)),
      MotsParLigne_((static_cast<std::size_t>(Largeur_) + 64 * PixelsParBloc - 1) / (64 * PixelsParBloc)),
      Mots_(MotsParLigne_ * static_cast<std::size_t>(Hauteur_)) {}

TEncre TEncre::De(const TVueImage& image) {
  TEncre e(image.Largeur, image.Hauteur);
  for (int32_t y = 0; y < e.Hauteur_; ++y) e.NoteLigne(y, image.Ligne(y));
  return e;
}

void TEncre::NoteLigne(int32_t y, const uint8_t* ligne) {
  if (y < 0 || y >= Hauteur_) return;
  uint64_t* mots = Mots_.data() + static_cast<std::size_t>(y) * MotsParLigne_;
  constexpr std::size_t Octets = 3 * PixelsParBloc;
  const std::size_t n = 3 * static_cast<std::size_t>(Largeur_);
  const std::size_t blocs = n / Octets;
  // Three words a block, a word of bits made in a register; the last,
  // short block byte by byte.
  std::size_t b = 0;
  for (std::size_t w = 0; w < MotsParLigne_; ++w) {
    uint64_t bits = 0;
    const std::size_t fin = std::min(blocs, (w + 1) * 64);
    for (; b < fin; ++b) {
      uint64_t m[3];
      std::memcpy(m, ligne + b * Octets, Octets);
      bits |= uint64_t{(m[0] | m[1] | m[2]) != 0} << (b % 64);
    }
    mots[w] = bits;
  }
  bool encre = false;
  for (std::size_t o = blocs * Octets; o < n; ++o) encre |= ligne[o] != 0;
  if (encre) mots[blocs / 64] |= uint64_t{1} << (blocs % 64);
}

}  // namespace traject
