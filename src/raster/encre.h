// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a picture on black holds ink: one bit per block of eight pixels of
// a row, set when a byte of the block is not zero. A loader notes each row
// as it writes it, while the row is still in the cache, so that a pass over
// every curve of the picture (trace-all) reads the blocks that hold
// something and skips the rest unread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/image.h"

namespace traject {

class TEncre {
 public:
  static constexpr int32_t PixelsParBloc = 8;

  TEncre() = default;
  // Every block empty.
  TEncre(int32_t largeur, int32_t hauteur);
  // Every row of the picture noted.
  static TEncre De(const TVueImage& image);

  // Row y of the picture, largeur * 3 bytes at ligne, as it now stands.
  void NoteLigne(int32_t y, const uint8_t* ligne);

  int32_t Largeur() const { return Largeur_; }
  int32_t Hauteur() const { return Hauteur_; }
  // Noted for a picture of that size.
  bool Pour(const TVueImage& image) const { return image.Largeur == Largeur_ && image.Hauteur == Hauteur_; }
  // Row y's bits, block b at bit b % 64 of word b / 64.
  const uint64_t* Ligne(int32_t y) const {
    return Mots_.data() + static_cast<std::size_t>(y) * MotsParLigne_;
  }
  std::size_t MotsParLigne() const { return MotsParLigne_; }

 private:
  int32_t Largeur_ = 0, Hauteur_ = 0;
  std::size_t MotsParLigne_ = 0;
  std::vector<uint64_t> Mots_;
};

}  // namespace traject
