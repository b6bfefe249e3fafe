// SPDX-License-Identifier: GPL-3.0-or-later
// Five marked cells: one lookup over every family of four neighbours; a set
// that no family names stops the trace on this pixel.
#include "tracer/angles5.h"
#include "tracer/pointes.h"
#include "tracer/tables5.h"
#include "tracer/traceur.h"

namespace traject {

namespace {

using namespace regles;

consteval TIndex ConstruitIndex5() {
  TIndex index{};
  IndexeRangees(index, Croisements, 4);
  IndexeRangees(index, DiagonalesFlanquees, 4);
  IndexeRangees(index, Murs, 4);
  IndexeRangees(index, VerticalesBordees, 4);
  IndexeRangees(index, CroisementBiais, 4);
  Indexe(index, CroisementsBiais, 4);
  IndexeRangees(index, Angles45, 4);
  IndexeRangees(index, AnglesImprevus, 4);
  Indexe(index, Pointes5, 4);
  return index;
}

constexpr TIndex Index5 = ConstruitIndex5();

// Each set of four neighbours has one rule or is listed in SansRegle5, never
// both, and the list holds sets of four, each once: a mistyped mask leaves a
// set without its rule, or lists it while it has one.
static_assert([] {
  std::array<int, 256> sans{};
  for (TMasque m : SansRegle5) ++sans[m];
  for (int m = 0; m < 256; ++m)
    if (sans[m] + (Index5.Formes[m] != TFormeRegle::Aucun) !=
        (NombreDeVoisins(static_cast<TMasque>(m)) == 4 ? 1 : 0))
      return false;
  return true;
}());
static_assert(NbRegles(Index5) == 47 && std::size(SansRegle5) == 23);

}  // namespace

void TTraceur::Traite5(TCourse& c) {
  const TRegle& r = Index5[MasqueMire];
  if (r.Rangees) {
    AppliqueRangees(c, r.Rangees);
  } else if (r.Ante) {
    AppliqueAnte(c, *r.Ante);
  } else if (r.Pointe) {
    TraitePointe(c, *r.Pointe, false);
  } else {
    Message("autre cas Mire.S=5");
    Dump(c);
    xE2 = c.xCour;
    yE2 = c.yCour;
    c.CasNonResolu = true;
  }
}

}  // namespace traject
