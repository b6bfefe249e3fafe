// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixels a run has walked: one bit per pixel of the picture, kept from run
// to run and cleared by the run that set it (from its own lists), so a
// click costs what its curve costs, whatever the picture's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/trajectoire.h"

namespace traject::suivi {

class TMarques {
 public:
  // Every mark must be cleared before the picture's width changes.
  void Dimensionne(int32_t largeur, int32_t hauteur) {
    const std::size_t bits = static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur);
    Largeur_ = largeur;
    if (Mots_.size() < (bits + 63) / 64) Mots_.resize((bits + 63) / 64, 0);
  }
  // p must lie in the picture.
  bool Lit(TPoint p) const {
    const std::size_t i = Indice(p);
    return (Mots_[i >> 6] >> (i & 63)) & 1;
  }
  // Sets the mark; true when it was already set.
  bool Pose(TPoint p) { return PoseIndice(Indice(p)); }
  bool PoseIndice(std::size_t i) {
    const uint64_t bit = uint64_t{1} << (i & 63);
    const bool avant = Mots_[i >> 6] & bit;
    Mots_[i >> 6] |= bit;
    return avant;
  }
  void Enleve(TPoint p) {
    const std::size_t i = Indice(p);
    Mots_[i >> 6] &= ~(uint64_t{1} << (i & 63));
  }
  // The words themselves, for a walk that keeps a pixel's place in a
  // register: bit i & 63 of word i >> 6.
  uint64_t* Mots() { return Mots_.data(); }
  // A pixel's place; a neighbour's is this one's plus the step's offset.
  std::size_t Indice(TPoint p) const {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(Largeur_) + static_cast<std::size_t>(p.x);
  }

 private:
  std::vector<uint64_t> Mots_;
  int32_t Largeur_ = 0;
};

}  // namespace traject::suivi
