// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of pixels as one bit per pixel of a box: the picture, or only the
// box of what is being worked on, so that a picture costs what is worked
// on in it, not its area.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/geometrie.h"

namespace traject {

class TEnsemblePixels {
 public:
  // Empties the set and makes it the box (x0, y0) to (x0 + largeur - 1,
  // y0 + hauteur - 1); a box of no width or height holds nothing.
  void Prepare(int32_t x0, int32_t y0, int32_t largeur, int32_t hauteur) {
    x0_ = x0, y0_ = y0, Largeur_ = largeur, Hauteur_ = hauteur;
    Mots_.assign((static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur) + 63) / 64, 0);
  }
  bool Contient(TPoint p) const {
    return p.x >= x0_ && p.y >= y0_ && int64_t{p.x} - x0_ < Largeur_ && int64_t{p.y} - y0_ < Hauteur_;
  }
  // Teste, Pose and Ote take p in the box.
  bool Teste(TPoint p) const { return (Mots_[Indice(p) >> 6] >> (Indice(p) & 63)) & 1u; }
  void Pose(TPoint p) { Mots_[Indice(p) >> 6] |= uint64_t{1} << (Indice(p) & 63); }
  void Ote(TPoint p) { Mots_[Indice(p) >> 6] &= ~(uint64_t{1} << (Indice(p) & 63)); }

 private:
  std::size_t Indice(TPoint p) const {
    return static_cast<std::size_t>(p.y - y0_) * static_cast<std::size_t>(Largeur_) +
           static_cast<std::size_t>(p.x - x0_);
  }
  int32_t x0_ = 0, y0_ = 0, Largeur_ = 0, Hauteur_ = 0;
  std::vector<uint64_t> Mots_;
};

}  // namespace traject
