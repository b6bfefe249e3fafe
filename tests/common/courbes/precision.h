// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well a list of points follows a known curve. The points may come in
// any order: the prepared centreline's pixels now, the following's ordered
// list once it walks the centreline, through the same code.
#include <cstdint>
#include <span>
#include <string>

#include "common/courbes/generateur.h"
#include "numerisation/numerise.h"
#include "preparation/preparation.h"
#include "raster/trajectoire.h"

namespace traject::test {

// A stretch of the curve counts as covered when a point lies this close.
inline constexpr double RayonCouverture = 2.0;

struct TPrecision {
  int64_t NbPoints = 0;
  double EcartMoyen = 0;  // of the points to the curve, in pixels
  double EcartMax = 0;
  double Couverture = 0;  // share of the curve's length with a point within RayonCouverture
};

// Distances to the nearest of courbe and autres, the coverage of courbe
// alone. Where curves cross, the unordered centreline holds the other
// curve's pixels too: giving it as autres measures the centreline itself;
// whether a walk stays on the clicked curve is measured without it.
TPrecision MesurePrecision(std::span<const TPoint> points, const TCourbeVraie& courbe,
                           std::span<const TCourbeVraie> autres = {});

// The goals: on average within 0.75 pixel, nowhere further than 2 pixels,
// at least 99 % of the length covered.
inline bool Atteint(const TPrecision& p) {
  return p.NbPoints > 0 && p.EcartMoyen <= 0.75 && p.EcartMax <= 2.0 && p.Couverture >= 0.99;
}

// A click on a generated scene at ToleranceDeMesure, prepared, and its
// centreline measured: against both curves where they cross (the
// centreline holds both), the clicked one's coverage.
struct TMesureClic {
  int Tolerance = 0;
  const TTraitPrepare* Trait = nullptr;  // the preparateur's, until its next call
  TPrecision Precision;
};
TMesureClic MesureClic(TPreparateur& preparateur, const TScene& scene);

// The click itself, as the window and the command line run it:
// TNumeriseur::NumeriseEtendu at ToleranceDeMesure, its points (picture
// coordinates, in walking order) measured against the clicked curve alone,
// so a run that leaves it at a crossing is far from it there.
struct TMesureEtendue {
  int Tolerance = 0;
  TPrecision Precision;
  bool Trouve = false;  // a stroke was found under the click
  bool Aminci = false;
  double Epaisseur = 0;
  // Where the run left the clicked curve: its first point further than
  // 2 pixels from it, (-1, -1) when none is.
  TPoint Ecart{-1, -1};
  TPoint E1, E2;      // the run's ends
  std::string Arret;  // why the run stopped short, if it did
};
TMesureEtendue MesureClicEtendu(TNumeriseur& numeriseur, const TScene& scene);

}  // namespace traject::test
