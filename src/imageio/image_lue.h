// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture as the loader gives it: 24 bits, blue, green, red, rows from the
// top, each row padded to a multiple of 4 bytes (so that the window can
// wrap the same bytes in a QImage). It owns its bytes; the engine reads them
// through Vue().
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "raster/image.h"

namespace traject {

class TImageLue {
 public:
  // A picture of that size with its bytes unset, replacing any other; false
  // (and an empty picture) when memory runs short.
  bool Alloue(int32_t largeur, int32_t hauteur);

  bool Vide() const { return !Octets_; }
  int32_t Largeur() const { return Largeur_; }
  int32_t Hauteur() const { return Hauteur_; }
  std::ptrdiff_t OctetsParLigne() const { return OctetsParLigne_; }
  uint8_t* Ligne(int64_t y) { return Octets_.get() + OctetsParLigne_ * y; }
  const uint8_t* Ligne(int64_t y) const { return Octets_.get() + OctetsParLigne_ * y; }
  TVueImage Vue() const { return {Octets_.get(), Largeur_, Hauteur_, OctetsParLigne_}; }

  // Hands the bytes over, leaving the picture empty: the caller frees them
  // with std::free.
  uint8_t* Cede();

 private:
  struct TLibere {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, TLibere> Octets_;
  int32_t Largeur_ = 0;
  int32_t Hauteur_ = 0;
  std::ptrdiff_t OctetsParLigne_ = 0;
};

}  // namespace traject
