// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/executions.h"

namespace traject::cli {

void Execute(TExecutionTrace& e, const TVueImage& bmp, int32_t x, int32_t y, const TOptions& o) {
  // As a fresh tracer starts, whatever the click before left.
  e.Rapports = TRapportsEnregistres{};
  e.Numeriseur.Traceur.DirSuiv = e.Numeriseur.Traceur.DirAnte = Station;
  e.Resultat = TResultat{};
  e.Rapports.Test = o.Test;
  e.Couleur = CouleurDuClic(bmp, x, y);
  if (e.Couleur != 0) e.Resultat = e.Numeriseur.Numerise(bmp, e.Couleur, x, y);
}

TBilanToutes ExecuteToutes(TToutesTrajectoires& toutes, const TVueImage& bmp, const TOptions& o,
                           const TToutesTrajectoires::TReceveur& recoit) {
  return toutes.Numerise(bmp, o.Couleur, recoit);
}

}  // namespace traject::cli
