// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/image.h"

#include "raster/pixels.h"

namespace traject {

// Allocates and fills a packed picture, then reaches single pixels through its view's bounds
// tests; a negative size counts as 0, leaving no pixel.
TImage24::TImage24(int32_t largeur, int32_t hauteur, TCouleur fond)
    : Largeur_(largeur < 0 ? 0 : largeur),
      Hauteur_(hauteur < 0 ? 0 : hauteur),
      Octets_(static_cast<std::size_t>(Largeur_) * static_cast<std::size_t>(Hauteur_) * 3) {
  if (fond == clNoir) return;  // the bytes start at zero
  for (std::size_t i = 0; i < Octets_.size(); i += 3) EcritPixel(Octets_.data() + i, fond);
}

void TImage24::Pixel(int32_t x, int32_t y, TCouleur c) {
  if (!Vue().Contient(x, y)) return;
  // With a width of 10, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
  EcritPixel(Octets_.data() + (static_cast<std::size_t>(y) * Largeur_ + x) * 3, c);
}

TCouleur TImage24::Pixel(int32_t x, int32_t y) const { return CouleurPixel(Vue(), x, y); }

}  // namespace traject
