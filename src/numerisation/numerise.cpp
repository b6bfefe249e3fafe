// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/numerise.h"

#include "measures/mesures.h"
#include "raster/pixels.h"

namespace traject {

TResultat TNumeriseur::Numerise(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y, TSuivi suivi) {
  TResultat r;
  Trajectoire.NumeroPoint = 0;
  Trajectoire.PrepareListing();
  if (suivi == TSuivi::Exact) {
    Traceur.CouleurTraj = couleur;
    Traceur.xE1 = x;
    Traceur.yE1 = y;
    const auto debut = std::chrono::steady_clock::now();
    Traceur.Numeriser(bmp, x, y);
    r.Duree = std::chrono::steady_clock::now() - debut;
    r.E1 = {Traceur.xE1, Traceur.yE1};
    r.E2 = {Traceur.xE2, Traceur.yE2};
  } else {
    Suiveur.CouleurTraj = couleur;
    const auto debut = std::chrono::steady_clock::now();
    Suiveur.Numeriser(bmp, x, y);
    r.Duree = std::chrono::steady_clock::now() - debut;
    r.E1 = {Suiveur.xE1, Suiveur.yE1};
    r.E2 = {Suiveur.xE2, Suiveur.yE2};
    r.Branches = Suiveur.Branches();
    r.Arret = Suiveur.Arret();
  }
  r.Points = {Trajectoire.Traj.data(), static_cast<std::size_t>(Trajectoire.NbPoints)};
  Surface(Trajectoire.Traj, Trajectoire.NbPoints, r.Mesures.PointDebut, r.Mesures.Surface);
  Perimetre2(Trajectoire.Traj, Trajectoire.NbPoints, r.Mesures.PointDebut, r.Mesures.Perimetre);
  return r;
}

TCouleur CouleurDuClic(const TVueImage& bmp, int32_t x, int32_t y) {
  TMireCouleurs autour;
  LitMireCouleurs(bmp, x, y, autour);
  return PremiereCouleur(autour);
}

}  // namespace traject
