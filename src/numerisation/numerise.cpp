#include "numerisation/numerise.h"

#include "measures/mesures.h"
#include "raster/pixels.h"

namespace traject {

TResultat TNumeriseur::Numerise(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y) {
  Traceur.CouleurTraj = couleur;
  Traceur.xE1 = x;
  Traceur.yE1 = y;
  Trajectoire.NumeroPoint = 0;
  Trajectoire.PrepareListing();
  const auto debut = std::chrono::steady_clock::now();
  Traceur.Numeriser(bmp, x, y);
  const auto fin = std::chrono::steady_clock::now();

  TResultat r;
  r.Duree = fin - debut;
  r.Points = {Trajectoire.Traj.data(), static_cast<std::size_t>(Trajectoire.NbPoints)};
  r.E1 = {Traceur.xE1, Traceur.yE1};
  r.E2 = {Traceur.xE2, Traceur.yE2};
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
