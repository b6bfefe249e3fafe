// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/executions.h"

namespace traject::cli {

namespace {

// --etendu without a tolerance: the automatic one, which is 0 on the
// program's own drawings on black.
int ToleranceDe(const TOptions& o) { return o.ToleranceDonnee ? o.Tolerance : ToleranceAuto; }

}  // namespace
std::string TextePoint(const TPointDemande& p) {
  if (!p.Hors.empty()) return p.Hors;
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

std::string HorsImage(const TVueImage& bmp, const TPointDemande& p) {
  if (p.Hors.empty() && p.x >= -1 && p.y >= -1 && p.x <= bmp.Largeur && p.y <= bmp.Hauteur) return {};
  return "le point " + TextePoint(p) + " est hors de l'image (" + std::to_string(bmp.Largeur) + " x " +
         std::to_string(bmp.Hauteur) + ")";
}

void Execute(TExecutionTrace& e, const TVueImage& bmp, int32_t x, int32_t y, const TOptions& o) {
  // As a fresh tracer starts, whatever the click before left.
  e.Rapports = TRapportsEnregistres{};
  e.Numeriseur.Traceur.DirSuiv = e.Numeriseur.Traceur.DirAnte = Station;
  e.Resultat = TResultat{};
  e.Rapports.Test = o.Test;
  e.SansPoint = false;
  if (o.Etendu) {
    e.Resultat = e.Numeriseur.NumeriseEtendu(bmp, x, y, ToleranceDe(o));
    e.Suivi = {TSuivi::Etendu, e.Resultat.Tolerance, true, !o.SansListing};
    e.Trouvee = e.Resultat.Couleur != PasDeCouleur;
    e.Couleur = e.Trouvee ? e.Resultat.Couleur : 0;
  } else {
    e.Suivi = {};
    e.Suivi.Listing = !o.SansListing;
    e.Couleur = CouleurDuClic(bmp, x, y);
    e.Trouvee = e.Couleur != 0;
    if (e.Trouvee) e.Resultat = e.Numeriseur.Numerise(bmp, e.Couleur, x, y);
  }
  if (e.Trouvee && e.Resultat.Points.empty()) {
    // A colour with nothing recorded is no trajectory: said as such, not
    // passed off as one.
    e.Trouvee = false;
    e.SansPoint = true;
    if (!e.Resultat.Arret) e.Resultat.Arret = TArret{{x, y}, "aucun point relevé autour du clic"};
  }
}

TSuiviSortie SuiviToutes(const TOptions& o, bool surNoir) {
  // A batch line's "etendu": false wins over batch's --tolerance.
  if (o.Etendu && (o.ToleranceDonnee || !surNoir))
    return {TSuivi::Etendu, ToleranceDe(o), true, !o.SansListing};
  return {o.Etendu ? TSuivi::Etendu : TSuivi::Exact, 0, false, !o.SansListing};
}

TSuiviSortie SuiviToutes(const TOptions& o, const TVueImage& bmp) {
  if (!o.Etendu) return SuiviToutes(o);
  const bool automatique = !o.ToleranceDonnee || o.Tolerance == ToleranceAuto;
  const bool surNoir = (automatique || o.Tout) && SurFondNoir(bmp);
  TSuiviSortie s = SuiviToutes(o, surNoir);
  // A plot's trajectories are sorted at the automatic tolerance, or when
  // they are all asked for.
  s.Genres = s.Prepare && (o.Tout || (automatique && !surNoir));
  return s;
}

TBilanToutes ExecuteToutes(TExecutionToutes& toutes, const TVueImage& bmp, const TOptions& o,
                           const TToutesTrajectoires::TReceveur& recoit) {
  const TSuiviSortie suivi = SuiviToutes(o, bmp);
  if (suivi.Prepare)
    return toutes.Traits.Numerise(bmp, o.Couleur, suivi.Tolerance, recoit,
                                  !suivi.Genres ? TTri::Aucun
                                  : o.Tout      ? TTri::Tout
                                                : TTri::Series);
  return toutes.Courbes.Numerise(bmp, o.Couleur, recoit, suivi.Suivi);
}

}  // namespace traject::cli
