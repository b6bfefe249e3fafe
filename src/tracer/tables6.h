// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Six marked cells: a straight stroke two pixels wide. The tip cases with six
// cells are in pointes.h; any other set keeps the direction.
#include "tracer/regles.h"

namespace traject::regles {

// The walk goes on along the stroke: north (or west) after a move with a
// component that way, south (or east) otherwise.
// clang-format off
inline constexpr TRangee TraitsDoubles[] = {
    // Marked cells               Station  Nord  NordOuest  Ouest  SudOuest  Sud  SudEst  Est  NordEst   Message
    Rangee(Cel(NO, O, SO, N, S), {Sud,     Nord, Msg,       Msg,   Msg,      Sud, Sud,    Sud, Nord   }, "imprévu 6.1"),
    Rangee(Cel(N, S, NE, E, SE), {Sud,     Nord, Nord,      Sud,   Sud,      Sud, Msg,    Msg, Msg    }, "imprévu 6.2"),
    Rangee(Cel(NO, O, N, NE, E), {Est,     Msg,  Msg,       Ouest, Ouest,    Est, Est,    Est, Msg    }, "imprévu 6.3"),
    Rangee(Cel(O, SO, S, E, SE), {Est,     Est,  Ouest,     Ouest, Msg,      Msg, Msg,    Est, Est    }, "imprévu 6.4"),
};
// clang-format on

inline constexpr std::string_view MessageAutre6 = "autre cas Mire.S>=6";

}  // namespace traject::regles
