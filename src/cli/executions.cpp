// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/executions.h"

namespace traject::cli {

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
    e.Suivi = {TSuivi::Etendu, o.Tolerance, true, !o.SansListing};
    e.Resultat = e.Numeriseur.NumeriseEtendu(bmp, x, y, o.Tolerance);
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

TSuiviSortie SuiviToutes(const TOptions& o) {
  // A batch line's "etendu": false wins over batch's --tolerance.
  if (o.Etendu && o.ToleranceDonnee) return {TSuivi::Etendu, o.Tolerance, true, !o.SansListing};
  return {o.Etendu ? TSuivi::Etendu : TSuivi::Exact, 0, false, !o.SansListing};
}

TBilanToutes ExecuteToutes(TExecutionToutes& toutes, const TVueImage& bmp, const TOptions& o,
                           const TToutesTrajectoires::TReceveur& recoit) {
  const TSuiviSortie suivi = SuiviToutes(o);
  if (suivi.Prepare) return toutes.Traits.Numerise(bmp, o.Couleur, o.Tolerance, recoit);
  return toutes.Courbes.Numerise(bmp, o.Couleur, recoit, suivi.Suivi);
}

}  // namespace traject::cli
