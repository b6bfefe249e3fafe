// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/executions.h"

namespace traject::cli {

void Execute(TExecutionTrace& e, const TVueImage& bmp, int32_t x, int32_t y, const TOptions& o) {
  // As a fresh tracer starts, whatever the click before left.
  e.Rapports = TRapportsEnregistres{};
  e.Numeriseur.Traceur.DirSuiv = e.Numeriseur.Traceur.DirAnte = Station;
  e.Resultat = TResultat{};
  e.Rapports.Test = o.Test;
  if (o.Etendu) {
    e.Suivi = {TSuivi::Etendu, o.Tolerance, true, !o.SansListing};
    e.Resultat = e.Numeriseur.NumeriseEtendu(bmp, x, y, o.Tolerance);
    e.Trouvee = e.Resultat.Couleur != PasDeCouleur;
    e.Couleur = e.Trouvee ? e.Resultat.Couleur : 0;
    return;
  }
  e.Suivi = {};
  e.Suivi.Listing = !o.SansListing;
  e.Couleur = CouleurDuClic(bmp, x, y);
  e.Trouvee = e.Couleur != 0;
  if (e.Trouvee) e.Resultat = e.Numeriseur.Numerise(bmp, e.Couleur, x, y);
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
