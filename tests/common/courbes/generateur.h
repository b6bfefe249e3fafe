// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of curves whose geometry is known, as people hold them: strokes
// 1 to 6 pixels wide, antialiased, dark on light or light on dark, one
// alone or two crossing, some saved as JPEG at quality 75 and read back
// through the loader. Seeded by our own generator, so that a case is the
// same on every machine and every library version.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/couleur.h"
#include "raster/trajectoire.h"

namespace traject::test {

// splitmix64: small, fast, and the same everywhere.
class TAlea {
 public:
  explicit TAlea(uint64_t graine) : etat_(graine) {}
  uint64_t Suivant() {
    uint64_t z = (etat_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  double Reel(double a, double b) { return a + (b - a) * static_cast<double>(Suivant() >> 11) * 0x1p-53; }
  int Entier(int a, int b) { return a + static_cast<int>(Suivant() % static_cast<uint64_t>(b - a + 1)); }

 private:
  uint64_t etat_;
};

struct TPointReel {
  double x = 0, y = 0;
};

// A curve as a fine polyline, in pixel coordinates: pixel (x, y) has its
// centre at (x, y).
using TCourbeVraie = std::vector<TPointReel>;

struct TParametresScene {
  int Largeur = 3;  // of the stroke, in pixels
  bool ClairSurSombre = false;
  bool Lisse = true;        // antialiased
  bool Croisement = false;  // a second curve of the same colour crosses the first
  bool Jpeg = false;
  uint64_t Graine = 1;
};

struct TScene {
  TParametresScene Parametres;
  QImage Image;         // Format_BGR888, as the loader gives it
  TCourbeVraie Courbe;  // the one clicked
  TCourbeVraie Autre;   // the crossing one, if any
  TPoint Clic;          // on the clicked curve, away from the crossing
  TCouleur Encre = 0, Fond = 0;
  std::string Nom() const;
};

TScene GenereScene(const TParametresScene& p);

// Every width 1 to 6, both contrasts, antialiased or not, alone and
// crossing, drawn and as JPEG, a few seeds each.
std::vector<TParametresScene> JeuComplet(int graines = 3);

// The tolerance the accuracy is measured at: 55 % of the difference
// between the colour the click follows and the background, as a user
// would set it by eye (what JPEG leaves of a thin coloured line may be far
// from the colour it was drawn in). Lines one pixel wide need about that
// much to hold together; thicker ones come out whole from 40 %, which
// keeps a plot's grey grid out of a red curve.
int ToleranceDeMesure(TCouleur suivie, TCouleur fond);

}  // namespace traject::test
