// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture inside a frame of trajectory-coloured pixels and with longer
// rows: any read outside the picture sees marked pixels there (and, in a
// sanitizer build, memory that is not the picture's beyond the frame).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"

namespace traject::test {

struct TImageEncadree {
  static constexpr int32_t Marge = 2;
  std::vector<uint8_t> Octets;
  TVueImage Vue;
  explicit TImageEncadree(const TImage24& img) {
    const int32_t l = img.Largeur() + 2 * Marge + 3, h = img.Hauteur() + 2 * Marge;
    const std::ptrdiff_t ligne = static_cast<std::ptrdiff_t>(l) * 3;
    Octets.assign(static_cast<std::size_t>(ligne * h), 0);
    for (std::size_t i = 0; i + 2 < Octets.size(); i += 3) EcritPixel(Octets.data() + i, clJaune);
    for (int32_t y = 0; y < img.Hauteur(); ++y)
      for (int32_t x = 0; x < img.Largeur(); ++x)
        EcritPixel(Octets.data() + (y + Marge) * ligne + (x + Marge) * 3, img.Pixel(x, y));
    Vue = {Octets.data() + Marge * ligne + Marge * 3, img.Largeur(), img.Hauteur(), ligne};
  }
};

}  // namespace traject::test
