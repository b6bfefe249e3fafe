// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/numerise.h"

#include <algorithm>
#include <climits>

#include "measures/mesures.h"
#include "preparation/fond.h"
#include "raster/pixels.h"

namespace traject {

TResultat TNumeriseur::Numerise(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y, TSuivi suivi) {
  Relais_.Dernier.clear();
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
  // Pictures on black are the tables' own: their runs stay as they were.
  const bool seul = Trajectoire.NbPoints <= 2 && r.E1 == r.E2;
  if ((Traceur.NonResolu || seul) && !EstSurFondNoir(bmp))
    Relais_.Info(std::string(seul ? "Pixel isolé" : "Cas non résolu") +
                 " pour le suivi exact, fait pour des courbes "
                 "d'un pixel sur fond noir : essayer « Suivi étendu »");
  return r;
}

bool TNumeriseur::EstSurFondNoir(const TVueImage& bmp) {
  for (TFondRetenu& f : Fonds_) {
    if (f.Image.Octets == nullptr || bmp.Octets != f.Image.Octets || bmp.Largeur != f.Image.Largeur ||
        bmp.Hauteur != f.Image.Hauteur || bmp.OctetsParLigne != f.Image.OctetsParLigne)
      continue;
    if (f.Noir < 0) f.Noir = SurFondNoir(bmp) ? 1 : 0;
    return f.Noir == 1;
  }
  return SurFondNoir(bmp);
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
  Relais_.Dernier.clear();
  // The program's own drawings have exact colours.
  const bool automatique = tolerance == ToleranceAuto && !SurFondNoir(bmp);
  if (tolerance == ToleranceAuto && !automatique) tolerance = 0;
  if (tolerance == 0) {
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
    r.Tolerance = tolerance == ToleranceAuto ? 0 : tolerance;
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
  r.Tolerance = t.Tolerance;
  r.Epaisseur = t.Epaisseur;
  r.Aminci = t.Aminci;
  RaccordsParcourus(r.Points, t.Raccords, Raccords_);
  r.Raccords = Raccords_;
  if (tolerance == ToleranceAuto)
    Relais_.AjouteLigne("Tolérance automatique : " + std::to_string(t.Tolerance));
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

void RaccordsParcourus(std::span<const TPoint> points, const std::vector<TRaccord>& raccords,
                       std::vector<TRaccord>& out) {
  out.clear();
  if (raccords.empty()) return;
  auto cle = [](TPoint p) {
    return static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32 | static_cast<uint32_t>(p.x);
  };
  std::vector<std::pair<uint64_t, std::size_t>> rangs;
  rangs.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) rangs.push_back({cle(points[i]), i});
  std::sort(rangs.begin(), rangs.end());
  auto rang = [&](TPoint p) -> std::ptrdiff_t {
    const auto it = std::lower_bound(rangs.begin(), rangs.end(), std::pair<uint64_t, std::size_t>{cle(p), 0});
    return it != rangs.end() && it->first == cle(p) ? static_cast<std::ptrdiff_t>(it->second) : -1;
  };
  std::vector<std::pair<std::ptrdiff_t, TRaccord>> vus;
  for (const TRaccord& r : raccords) {
    const std::ptrdiff_t a = rang(r.De), b = rang(r.A);
    if (a < 0 || b < 0) continue;
    vus.push_back(a <= b ? std::pair{a, r} : std::pair{b, TRaccord{r.A, r.De}});
  }
  std::stable_sort(vus.begin(), vus.end(), [](const auto& u, const auto& v) { return u.first < v.first; });
  for (const auto& v : vus) out.push_back(v.second);
}

TCouleur CouleurDuClic(const TVueImage& bmp, int32_t x, int32_t y) {
  TMireCouleurs autour;
  LitMireCouleurs(bmp, x, y, autour);
  return PremiereCouleur(autour);
}

}  // namespace traject
