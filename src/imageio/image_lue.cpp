// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/image_lue.h"

#include <sys/mman.h>

#include <cstdint>

namespace traject {

namespace {

// Large pictures in 2 MB pages where the system has them: the rows are
// written once as they are read, and a walk going up or down a large
// picture would otherwise change 4 KB page at nearly every step. Asked
// before the first write, so the pages come in large ones from the start.
void GrandesPages(uint8_t* octets, std::size_t taille) {
  constexpr auto Grande = std::uintptr_t{2} << 20;
  const auto debut = reinterpret_cast<std::uintptr_t>(octets);
  const std::uintptr_t a = (debut + Grande - 1) & ~(Grande - 1), z = (debut + taille) & ~(Grande - 1);
  if (z > a)
    ::madvise(reinterpret_cast<void*>(a), z - a, MADV_HUGEPAGE);  // a hint: its failure changes nothing
}

}  // namespace

bool TImageLue::Alloue(int32_t largeur, int32_t hauteur) {
  Octets_.reset();
  Largeur_ = Hauteur_ = 0;
  OctetsParLigne_ = 0;
  if (largeur <= 0 || hauteur <= 0) return false;
  const auto ligne = (static_cast<std::size_t>(largeur) * 3 + 3) & ~std::size_t{3};
  if (ligne > SIZE_MAX / static_cast<std::size_t>(hauteur)) return false;
  const std::size_t taille = ligne * static_cast<std::size_t>(hauteur);
  auto* octets = static_cast<uint8_t*>(std::malloc(taille));
  if (!octets) return false;
  GrandesPages(octets, taille);
  Octets_.reset(octets);
  Largeur_ = largeur;
  Hauteur_ = hauteur;
  OctetsParLigne_ = static_cast<std::ptrdiff_t>(ligne);
  return true;
}

uint8_t* TImageLue::Cede() {
  Largeur_ = Hauteur_ = 0;
  OctetsParLigne_ = 0;
  return Octets_.release();
}

}  // namespace traject
