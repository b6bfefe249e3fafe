// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A non-owning view of a 24-bit picture: rows from the top, three bytes per
// pixel in the order blue, green, red. The window builds it from a QImage in
// Format_BGR888, tests from a plain buffer; the engine never owns pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/couleur.h"

namespace traject {

struct TVueImage {
  const uint8_t* Octets = nullptr;  // first byte of row 0
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  std::ptrdiff_t OctetsParLigne = 0;

  const uint8_t* Ligne(int32_t y) const { return Octets + OctetsParLigne * y; }
  bool Contient(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < Largeur && y < Hauteur; }
};

// A small owning picture for tests, benchmarks and the command line's own
// buffers. Rows are packed (no padding).
class TImage24 {
 public:
  TImage24() = default;
  TImage24(int32_t largeur, int32_t hauteur, TCouleur fond = clNoir);

  int32_t Largeur() const { return Largeur_; }
  int32_t Hauteur() const { return Hauteur_; }
  void Pixel(int32_t x, int32_t y, TCouleur c);  // ignored outside
  TCouleur Pixel(int32_t x, int32_t y) const;    // -1 outside
  TVueImage Vue() const {
    return {Octets_.data(), Largeur_, Hauteur_, static_cast<std::ptrdiff_t>(Largeur_) * 3};
  }
  uint8_t* Octets() { return Octets_.data(); }

 private:
  int32_t Largeur_ = 0;
  int32_t Hauteur_ = 0;
  std::vector<uint8_t> Octets_;
};

}  // namespace traject
