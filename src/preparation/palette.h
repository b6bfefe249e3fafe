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

  // What following couleur takes: its blends with the background where it
  // covers at least part of a pixel (PartMin for the stroke, PartFaible for
  // the pixels that join two parts of it), give or take the scatter JPEG
  // and noise leave, unless another ink of the picture explains the colour
  // better.
  TAdmissionMelange Admission(TCouleur couleur, float part) const;
  // The tolerance (1 to 254) that admission reaches along the blends.
  int Tolerance(TCouleur couleur) const { return Admission(couleur, PartMin).Tolerance(); }

  static constexpr float PartMin = 0.45f;
  static constexpr float PartFaible = 0.3f;

  TCouleur Fond() const { return fond_; }
  // How far the background's own samples scatter (JPEG, noise): OKLab.
  float BruitFond() const { return bruitFond_; }

  // The picture's inks: the colours furthest from the background that many
  // samples share, each with the blends of it that no ink further away
  // explains. Text, grid, axes and curves of one colour make one ink.
  const std::vector<TCouleur>& Encres() const { return encres_; }

  static constexpr int64_t MaxEchantillons = 150000;

 private:
  struct TCase {
    TLab Lab;
    TCouleur Couleur = 0;  // one of the colours of the bin
    int32_t Compte = 0;
  };
  TCouleur fond_ = clNoir;
  TLab labFond_;
  float bruitFond_ = 0;
  int64_t echantillons_ = 0;
  std::vector<TCase> cases_;  // quantized colours off the background, with their counts
  std::vector<TCouleur> encres_;
  void TrouveEncres();
};

}  // namespace traject
