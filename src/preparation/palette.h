// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of a picture apart from its background, and the tolerance a
// click uses when the user gives none: wide enough to take the followed
// ink's antialiased fringe, narrow enough to keep out every other ink the
// picture holds (grid, axes, text, other curves) and their own fringes.
#include <cstdint>
#include <vector>

#include "preparation/couleurs.h"
#include "raster/couleur.h"
#include "raster/image.h"

namespace traject {

// A tolerance the user leaves to the program: the window's "auto", the
// command line's --tolerance auto.
inline constexpr int ToleranceAuto = -1;

class TPalette {
 public:
  // Samples every pixel of rows and columns a few pixels apart, so that a
  // line one pixel wide, in any direction, is met at least every few pixels;
  // at most about MaxEchantillons of them on any picture.
  void Lit(const TVueImage& image, TCouleur fond);

  // The tolerance (1 to 254) for following couleur: about half its
  // distance from the background, less where another ink or its fringe
  // comes nearer than that. An ink is another when its colour is off the
  // line from the background to couleur: the fringe of couleur itself is on
  // it. A few pixels of a colour are not an ink (the blend where two inks
  // cross): what counts is the nearest colour that many samples share.
  int Tolerance(TCouleur couleur) const;

  TCouleur Fond() const { return fond_; }
  // How far the background's own samples scatter (JPEG, noise): OKLab.
  float BruitFond() const { return bruitFond_; }

  static constexpr int64_t MaxEchantillons = 400000;

 private:
  struct TCase {
    TLab Lab;
    int32_t Compte = 0;
  };
  TCouleur fond_ = clNoir;
  TLab labFond_;
  float bruitFond_ = 0;
  int64_t echantillons_ = 0;
  std::vector<TCase> cases_;  // quantized colours off the background, with their counts
};

}  // namespace traject
