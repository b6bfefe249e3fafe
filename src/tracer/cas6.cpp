// SPDX-License-Identifier: GPL-3.0-or-later
// Six marked cells: strokes two pixels wide and the tips met from their
// short side. Unlike five cells, an unknown set never stops the walk.
#include "tracer/pointes.h"
#include "tracer/tables6.h"
#include "tracer/traceur.h"

namespace traject {

namespace {

using namespace regles;

consteval TIndex ConstruitIndex6() {
  TIndex index{};
  IndexeRangees(index, TraitsDoubles, 5);
  Indexe(index, Pointes6, 5);
  return index;
}

constexpr TIndex Index6 = ConstruitIndex6();

// Twelve sets of five neighbours have a rule, each named once (the index
// would not build otherwise): a row dropped from a table shows here.
static_assert(NbRegles(Index6) == 12);

}  // namespace

void TTraceur::Traite6(TCourse& c) {
  const TRegle& r = Index6[MasqueMire];
  if (r.Rangees) {
    AppliqueRangees(c, r.Rangees);
  } else if (r.Pointe) {
    TraitePointe(c, *r.Pointe, true);
  } else {
    Message(MessageAutre6);
    Dump(c);
  }
}

}  // namespace traject
