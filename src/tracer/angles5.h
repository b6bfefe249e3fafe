// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Five marked cells where the curve turns through an angle at the centre.
#include "tracer/regles.h"

namespace traject::regles {

// A wall of three cells and a corner cell on a diagonal through one end of
// the wall. The emptiness test beyond that end, made once, picks the row:
// the first row when it fails (the diagonal goes on), the second when it
// holds (the curve turns at the wall).
// clang-format off
inline constexpr TRangee Angles45[] = {
    // Marked cells             Test                   Station    Nord       NordOuest  Ouest      SudOuest   Sud       SudEst    Est      NordEst     Message
    Branche(Cel(SO, S, SE, NE), SiPasVide(SudOuest),  {Sud,       NordEst,   Msg,       Msg,       SudOuest,  Msg,      Msg,      Msg,     NordEst  }, "angle à ~45° imprévu 1"),
    Branche(0,                  Sinon,                {Sud,       NordEst,   Msg,       Msg,       Sud,       Msg,      Msg,      Msg,     Msg      }, "angle à ~45° imprévu 2 DP=", AvecNom),
    Branche(Cel(SO, S, SE, NO), SiPasVide(SudEst),    {NordOuest, NordOuest, NordOuest, Msg,       Msg,       Msg,      SudEst,   Msg,     NordOuest}, "angle à ~45° imprévu 3"),
    Branche(0,                  Sinon,                {Sud,       NordOuest, Msg,       Msg,       Msg,       Msg,      Sud,      Msg,     Msg      }, "angle à ~45° imprévu 2"),
    Branche(Cel(NE, E, SE, NO), SiPasVide(SudEst),    {SudEst,    Msg,       NordOuest, NordOuest, NordOuest, Msg,      SudEst,   Msg,     Msg      }, "angle à ~45° imprévu 5"),
    Branche(0,                  Sinon,                {NordOuest, Msg,       Msg,       NordOuest, Msg,       Msg,      Est,      Msg,     Msg      }, "angle à ~45° imprévu 4"),
    Branche(Cel(NE, E, SE, SO), SiPasVide(NordEst),   {NordEst,   Msg,       SudOuest,  SudOuest,  SudOuest,  Msg,      Msg,      Msg,     NordEst  }, "angle à ~45° imprévu 7"),
    Branche(0,                  Sinon,                {SudOuest,  Msg,       Msg,       SudOuest,  Msg,       Msg,      Msg,      Msg,     Est      }, "angle à ~45° imprévu 6"),
    Branche(Cel(NO, N, NE, SE), SiPasVide(NordOuest), {SudEst,    Msg,       NordOuest, Msg,       SudEst,    SudEst,   SudEst,   Msg,     Msg      }, "angle à ~45° imprévu 9"),
    Branche(0,                  Sinon,                {Nord,      Msg,       Nord,      Msg,       Msg,       SudEst,   Msg,      Msg,     Msg      }, "angle à ~45° imprévu 8"),
    Branche(Cel(NO, O, SO, NE), SiPasVide(SudOuest),  {SudOuest,  Msg,       Msg,       Msg,       SudOuest,  Msg,      NordEst,  NordEst, NordEst  }, "angle à ~45° imprévu 11"),
    Branche(0,                  Sinon,                {Ouest,     Msg,       Msg,       Msg,       Ouest,     Msg,      Msg,      NordEst, Msg      }, "angle à ~45° imprévu 10 ", AvecNom | AvecDump),
    Branche(Cel(NO, N, NE, SO), SiPasVide(NordEst),   {SudOuest,  Msg,       Msg,       Msg,       SudOuest,  SudOuest, SudOuest, Msg,     NordEst  }, "angle à ~45° imprévu 13"),
    Branche(0,                  Sinon,                {Nord,      Msg,       Msg,       Msg,       Msg,       SudOuest, Msg,      Msg,     Nord     }, "angle à ~45° imprévu 12"),
    Branche(Cel(NO, O, SO, SE), SiPasVide(NordOuest), {SudEst,    Msg,       NordOuest, Msg,       Msg,       Msg,      SudEst,   SudEst,  SudEst   }, "angle à ~45° imprévu 15"),
    Branche(0,                  Sinon,                {Ouest,     Msg,       Ouest,     Msg,       Msg,       Msg,      Msg,      SudEst,  Msg      }, "angle à ~45° imprévu 14"),
};
// clang-format on

// Two pairs of cells meeting at the centre, decided by DirPrec alone.
// Arriving from N in the set O, N, NE, SE has no cell to go on to, as in
// the mirror set NO, SO, N, E: it keeps DirSuiv and says so.
// clang-format off
inline constexpr TRangee AnglesImprevus[] = {
    // Marked cells            Station  Nord   NordOuest  Ouest  SudOuest  Sud    SudEst  Est   NordEst   Message
    Rangee(Cel(NO, N, E, SE), {Nord,    Msg,   Msg,       Nord,  Msg,      Est,   Msg,    Msg,  Msg    }, "angle imprévu 20"),
    Rangee(Cel(NO, SO, N, E), {Nord,    Msg,   Msg,       Nord,  Msg,      Msg,   Msg,    Msg,  Est    }, "angle imprévu 21"),
    Rangee(Cel(O, N, NE, SE), {Nord,    Msg,   Ouest,     Msg,   Msg,      Msg,   Msg,    Nord, Msg    }, "angle imprévu 22"),
    Rangee(Cel(SO, S, NE, E), {Sud,     Est,   Msg,       Sud,   Msg,      Msg,   Msg,    Msg,  Msg    }, "angle imprévu 23"),
    Rangee(Cel(O, SO, N, NE), {Nord,    Msg,   Msg,       Msg,   Msg,      Ouest, Msg,    Nord, Msg    }, "angle imprévu 24"),
    Rangee(Cel(NO, O, S, SE), {Sud,     Ouest, Msg,       Msg,   Msg,      Msg,   Msg,    Sud,  Msg    }, "angle imprévu 25"),
};
// clang-format on

}  // namespace traject::regles
