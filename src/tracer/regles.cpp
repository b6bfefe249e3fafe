// SPDX-License-Identifier: GPL-3.0-or-later
// Applying a rule row: its branch, its spur record, its entry for DirPrec.
#include "tracer/regles.h"

#include <string>

#include "tracer/traceur.h"

namespace traject {

using namespace regles;

// Station names no neighbour and falls to the default, true; Verifie tests for it first and never
// gets that far.
bool regles::VideAu(TDirection d, const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  switch (d) {
    case Nord: return VideAuNord(Bmp, x, y, c);
    case NordOuest: return VideAuNordOuest(Bmp, x, y, c);
    case Ouest: return VideAOuest(Bmp, x, y, c);
    case SudOuest: return VideAuSudOuest(Bmp, x, y, c);
    case Sud: return VideAuSud(Bmp, x, y, c);
    case SudEst: return VideAuSudEst(Bmp, x, y, c);
    case Est: return VideAEst(Bmp, x, y, c);
    case NordEst: return VideAuNordEst(Bmp, x, y, c);
    default: return true;
  }
}

// Both tests must hold when both are set. Sinon sets neither, so it is accepted for every pixel.
bool TTraceur::Verifie(const TCourse& c, const TCondition& k) const {
  if (k.Sonde && !Marque(c, k.dx, k.dy)) return false;
  return k.Vide == Station || VideAu(k.Vide, c.Bmp, c.xCour, c.yCour, CouleurTraj) == k.VideAttendu;
}

// r is the first row of the set, and its further branches follow it in the table. The index does
// not build unless the last one is Sinon, which keeps ++r inside the set.
void TTraceur::AppliqueRangees(TCourse& c, const TRangee* r) {
  while (!Verifie(c, r->Condition)) ++r;  // the last branch is Sinon
  if (r->Enregistre) Enregistre(c, c.xCour + r->dxEnr, c.yCour + r->dyEnr);
  AppliqueEntree(c, r->Entrees[DirPrec], r->Message, r->Ajout);
}

// Garde matches no branch and so leaves DirSuiv alone, as does Msg outside test mode.
void TTraceur::AppliqueEntree(TCourse& c, uint8_t entree, std::string_view message, uint8_t ajout) {
  if (entree >= Nord && entree <= NordEst) {
    DirSuiv = static_cast<TDirection>(entree);
  } else if (entree == Arret) {
    c.CasNonResolu = true;
  } else if (entree == Msg && ModeTest()) {
    // Ajout is a set of bits: the name and the dump can be asked for separately or together.
    if (ajout & AvecNom)
      Message(std::string(message).append(NomDirection(DirPrec)));
    else
      Message(message);
    if (ajout & AvecDump) Dump(c);
  }
}

// DirPrec is tried first; DirAnte, the move before it, only decides when neither Prec1 nor Prec2
// matches.
void TTraceur::AppliqueAnte(TCourse& c, const TRegleAnte& r) {
  if (DirPrec == r.Prec1 || DirPrec == r.Prec2)
    DirSuiv = r.Sortie;
  else
    AppliqueEntree(c, r.ParAnte[DirAnte], r.Message, SansAjout);
}

}  // namespace traject
