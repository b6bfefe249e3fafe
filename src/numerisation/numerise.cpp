// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/numerise.h"

#include <climits>

#include "measures/mesures.h"
#include "preparation/fond.h"
#include "raster/pixels.h"

namespace traject {

TResultat TNumeriseur::Numerise(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y, TSuivi suivi) {
  if (suivi == TSuivi::Etendu) return Suit(bmp, couleur, x, y, {0, 0});
  TResultat r;
  Trajectoire.NumeroPoint = 0;
  Trajectoire.PrepareListing();
  Traceur.CouleurTraj = couleur;
  Traceur.xE1 = x;
  Traceur.yE1 = y;
  const auto debut = std::chrono::steady_clock::now();
  Traceur.Numeriser(bmp, x, y);
  r.Duree = std::chrono::steady_clock::now() - debut;
  r.E1 = {Traceur.xE1, Traceur.yE1};
  r.E2 = {Traceur.xE2, Traceur.yE2};
  r.Couleur = couleur;
  Mesure(r);
  return r;
}

TResultat TNumeriseur::Suit(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y, TPoint origine) {
  Suiveur.CouleurTraj = couleur;
  Suiveur.Origine = origine;
  const auto debut = std::chrono::steady_clock::now();
  Suiveur.Analyse(bmp, x, y);
  return Acheve(couleur, debut);
}

TResultat TNumeriseur::Acheve(TCouleur couleur, std::chrono::steady_clock::time_point debut) {
  TResultat r;
  Trajectoire.NumeroPoint = 0;
  Trajectoire.PrepareListing();
  Suiveur.Acheve();
  r.Duree = std::chrono::steady_clock::now() - debut;
  r.E1 = {Suiveur.xE1, Suiveur.yE1};
  r.E2 = {Suiveur.xE2, Suiveur.yE2};
  r.Branches = Suiveur.Branches();
  r.Arret = Suiveur.Arret();
  r.Couleur = couleur;
  Mesure(r);
  return r;
}

TResultat TNumeriseur::NumeriseEtendu(const TVueImage& bmp, int32_t x, int32_t y, int tolerance) {
  if (tolerance <= 0) {
    // The stroke is the colour's own pixels: one pixel wide, it is walked
    // as it is, with no preparation.
    const TCouleur fond = CouleurDeFond(bmp);
    TPoint graine;
    const TCouleur couleur = CouleurSuivie(bmp, x, y, fond, &graine);
    if (couleur != PasDeCouleur) {
      const auto debut = std::chrono::steady_clock::now();
      Suiveur.CouleurTraj = couleur;
      Suiveur.Origine = {0, 0};
      const TPoint depart = PlusProche(bmp, couleur, {x, y}, graine);
      Suiveur.Analyse(bmp, depart.x, depart.y);
      if (Suiveur.Epaisseur() < EpaisseurUnPixel) {
        TResultat r = Acheve(couleur, debut);
        r.Fond = fond;
        r.Epaisseur = Suiveur.Epaisseur();
        return r;
      }
    }
  }
  const TTraitPrepare& t = Preparateur.Prepare(bmp, x, y, tolerance);
  if (!t.Trouve) {
    // Nothing but background around the click: the run stops there, as
    // on a click beside no curve, with an empty square around it.
    static const TImage24 Vide(3, 3, clNoir);
    TResultat r = Suit(Vide.Vue(), CouleurCentre, 1, 1, {x - 1, y - 1});
    r.Couleur = PasDeCouleur;
    r.Fond = t.Fond;
    if (r.Arret) r.Arret->Raison = t.Raison;  // the preparation's, which says how far it looked
    return r;
  }
  // A stroke one pixel wide is walked as it is, corners, blocks and
  // crossings included; a wider one along its centreline.
  const TVueImage vue = t.Vue();
  // The click itself when it is on the stroke, else the stroke's pixel
  // nearest to it.
  TPoint depart = t.Depart;
  const TPoint clic{x - t.Origine.x, y - t.Origine.y};
  if (EstCouleurTraj(vue, clic.x, clic.y, CouleurCentre)) depart = clic;
  TResultat r = Suit(vue, CouleurCentre, depart.x, depart.y, t.Origine);
  r.Couleur = t.Couleur;
  r.Fond = t.Fond;
  r.Epaisseur = t.Epaisseur;
  r.Aminci = t.Aminci;
  return r;
}

// The pixel of the colour nearest to p, the seed when none is within a few
// pixels: where a click on a one-pixel stroke starts.
TPoint TNumeriseur::PlusProche(const TVueImage& bmp, TCouleur couleur, TPoint p, TPoint graine) {
  constexpr int32_t Rayon = RayonRecherche + 2;
  TPoint meilleur = graine;
  int32_t d2 = INT32_MAX;
  for (int32_t dy = -Rayon; dy <= Rayon; ++dy)
    for (int32_t dx = -Rayon; dx <= Rayon; ++dx)
      if (dx * dx + dy * dy < d2 && EstCouleurTraj(bmp, p.x + dx, p.y + dy, couleur)) {
        d2 = dx * dx + dy * dy;
        meilleur = {p.x + dx, p.y + dy};
      }
  return meilleur;
}

void TNumeriseur::Mesure(TResultat& r) {
  r.Points = {Trajectoire.Traj.data(), static_cast<std::size_t>(Trajectoire.NbPoints)};
  Surface(Trajectoire.Traj, Trajectoire.NbPoints, r.Mesures.PointDebut, r.Mesures.Surface);
  Perimetre2(Trajectoire.Traj, Trajectoire.NbPoints, r.Mesures.PointDebut, r.Mesures.Perimetre);
}

TCouleur CouleurDuClic(const TVueImage& bmp, int32_t x, int32_t y) {
  TMireCouleurs autour;
  LitMireCouleurs(bmp, x, y, autour);
  return PremiereCouleur(autour);
}

}  // namespace traject
