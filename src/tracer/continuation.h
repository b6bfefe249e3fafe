// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two marked neighbours: a plain continuation. Inline, since the frame's
// loop runs it for nearly every pixel of a curve.
#include <array>

#include "raster/directions.h"
#include "raster/pixels.h"
#include "tracer/regles.h"

namespace traject {

namespace continuation {

struct TPaire {
  TDirection A, B;
  TDirection Station;  // way out from a standing start
};

// Written as the table of pairs: cells named by their directions.
// clang-format off
inline constexpr TPaire Paires[28] = {
    {NordOuest, Ouest, NordOuest}, {Ouest, SudOuest, SudOuest}, {SudOuest, Nord, SudOuest}, {Nord, Sud, Nord},
    {NordOuest, SudOuest, NordOuest}, {Ouest, Nord, Nord}, {SudOuest, Sud, SudOuest}, {Nord, NordEst, NordEst},
    {NordOuest, Nord, NordOuest}, {Ouest, Sud, Ouest}, {SudOuest, NordEst, NordEst}, {Nord, Est, Est},
    {NordOuest, Sud, NordOuest}, {Ouest, NordEst, NordEst}, {SudOuest, Est, SudOuest}, {Nord, SudEst, SudEst},
    {NordOuest, NordEst, NordEst}, {Ouest, Est, Est}, {SudOuest, SudEst, SudEst}, {Sud, NordEst, NordEst},
    {NordOuest, Est, Est}, {Ouest, SudEst, SudEst}, {Sud, Est, Sud}, {Sud, SudEst, SudEst},
    {NordOuest, SudEst, NordOuest}, {NordEst, Est, NordEst}, {NordEst, SudEst, SudEst}, {Est, SudEst, SudEst},
};
// clang-format on

// Suite[mask][DirPrec]: the next direction, or regles::Garde as in the rule
// rows: DirSuiv unchanged.
// A straight pair goes on in the direction of the last move; a bent pair
// turns from the cell arrived from to the other one; anything else keeps.
// A pair named twice, or left from a standing start by a cell not its own,
// does not compile.
consteval auto ConstruitSuite() {
  std::array<regles::TEntrees, 256> t{};
  for (auto& ligne : t) ligne = regles::Partout(regles::Garde);
  for (const TPaire& p : Paires) {
    if (p.A == p.B) throw "a pair of one cell";
    if (p.Station != p.A && p.Station != p.B) throw "a standing start leaves by a cell off the pair";
    auto& ligne = t[Bit(p.A) | Bit(p.B)];
    if (ligne[Station] != regles::Garde) throw "a pair named twice";
    const bool droite = Oppose(p.A) == p.B;
    ligne[Station] = p.Station;
    for (uint8_t prec = 1; prec <= 8; ++prec) {
      if (droite)
        ligne[prec] = prec;
      else if (prec == Oppose(p.A))
        ligne[prec] = p.B;
      else if (prec == Oppose(p.B))
        ligne[prec] = p.A;
    }
  }
  return t;
}

inline constexpr auto Suite = ConstruitSuite();

// The 28 rows name the 28 pairs of neighbours: every plain continuation has
// its row.
static_assert([] {
  for (int m = 0; m < 256; ++m)
    if ((NombreDeVoisins(static_cast<TMasque>(m)) == 2) != (Suite[m][Station] != regles::Garde)) return false;
  return true;
}());

// The same rows by the square's nine bits, so the walk goes from the pixels
// to its next direction in one lookup: a square that is not a plain
// continuation (centre marked, two neighbours) reads Autre for any DirPrec.
inline constexpr regles::TEntree Autre = 12;

consteval auto ConstruitSuiteCarre() {
  std::array<regles::TEntrees, 512> t{};
  for (TVoisinage v = 0; v < 512; ++v)
    t[v] = NombreDe(v) == 3 && (v & BitCentre) ? Suite[MasqueDe(v)] : regles::Partout(Autre);
  return t;
}

inline constexpr auto SuiteCarre = ConstruitSuiteCarre();

static_assert(Autre != regles::Garde && Autre != regles::Msg && Autre != regles::Arret && Autre > NordEst);

}  // namespace continuation

// The next direction of a plain continuation from its square: a direction,
// regles::Garde for DirSuiv unchanged, or continuation::Autre when the
// square is not one.
inline regles::TEntree SuiteDuCarre(TVoisinage v, TDirection DirPrec) {
  return continuation::SuiteCarre[v][DirPrec];
}

inline TDirection Continuation(TMasque masque, TDirection DirPrec, TDirection DirSuiv) {
  const regles::TEntree d = continuation::Suite[masque][DirPrec];
  return d != regles::Garde ? static_cast<TDirection>(d) : DirSuiv;
}

}  // namespace traject
