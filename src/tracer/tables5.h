// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Five marked cells: crossings through the centre, flanked diagonals, walls,
// vertical lines with two side cells and skew crossings. The angle and tip
// families live in angles5.h and pointes.h; the sets no table names stop
// the trace.
#include "tracer/regles.h"

namespace traject::regles {

// Two lines crossing at the centre, or a line with both diagonal cells of
// one side.
// clang-format off
inline constexpr TRangee Croisements[] = {
    // Marked cells              Station  Nord   NordOuest  Ouest  SudOuest  Sud    SudEst  Est    NordEst
    Rangee(Cel(O, N, S, E),     {Est,     Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
    Rangee(Cel(NO, SO, NE, SE), {NordEst, Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
    Rangee(Cel(O, SO, NE, E),   {Est,     Garde, Garde,     Ouest, SudOuest, Garde, Garde,  Est,   NordEst}),
    Rangee(Cel(NO, O, E, SE),   {Est,     Garde, NordOuest, Ouest, Garde,    Garde, SudEst, Est,   Garde  }),
    Rangee(Cel(NO, N, S, SE),   {Sud,     Nord,  NordOuest, Garde, Garde,    Sud,   SudEst, Garde, Garde  }),
    Rangee(Cel(SO, N, S, NE),   {Sud,     Nord,  Garde,     Garde, SudOuest, Sud,   Garde,  Garde, NordEst}),
    Rangee(Cel(N, S, NE, SE),   {Sud,     Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
    Rangee(Cel(NO, O, NE, E),   {Est,     Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
    Rangee(Cel(NO, SO, N, S),   {Nord,    Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
    Rangee(Cel(O, SO, E, SE),   {Ouest,   Nord,  NordOuest, Ouest, SudOuest, Sud,   SudEst, Est,   NordEst}),
};
// clang-format on

// A diagonal through the centre with both cells beside one of its ends.
// clang-format off
inline constexpr TRangee DiagonalesFlanquees[] = {
    // Marked cells            Station    Nord       NordOuest  Ouest      SudOuest   Sud        SudEst    Est        NordEst
    Rangee(Cel(O, SO, S, NE), {SudOuest,  NordEst,   NordEst,   NordEst,   SudOuest,  NordEst,   NordEst,  NordEst,   NordEst  }),
    Rangee(Cel(SO, N, NE, E), {NordEst,   SudOuest,  SudOuest,  SudOuest,  SudOuest,  SudOuest,  SudOuest, SudOuest,  NordEst  }),
    Rangee(Cel(NO, O, N, SE), {NordOuest, SudEst,    NordOuest, SudEst,    SudEst,    SudEst,    SudEst,   SudEst,    SudEst   }),
    Rangee(Cel(NO, S, E, SE), {SudEst,    NordOuest, NordOuest, NordOuest, NordOuest, NordOuest, SudEst,   NordOuest, NordOuest}),
};
// clang-format on

// A wall of three cells on one side and the opposite cell; branches tried
// in order. The east wall looks at column x + 2 alone.
// clang-format off
inline constexpr TRangee Murs[] = {
    // Marked cells            Condition                 Station    Nord       NordOuest  Ouest      SudOuest  Sud       SudEst  Est      NordEst
    Branche(Cel(NO, O, SO, E), SiMarque(-2, +2, Ouest), {SudOuest,  Garde,     Garde,     SudOuest,  Garde,    Garde,    Est,    Est,     Est    }),
    Branche(0,                 SiMarque(-2, -2, Ouest), {NordOuest, Garde,     Garde,     NordOuest, Garde,    Garde,    Est,    Est,     Est    }),
    Branche(0,                 Sinon,                   {Est,       Nord,      NordOuest, Ouest,     SudOuest, Sud,      SudEst, Est,     NordEst}),
    Branche(Cel(SO, S, SE, N), SiMarque(-2, +2, Sud),   {SudOuest,  Nord,      Garde,     Garde,     Garde,    SudOuest, Garde,  Garde,   Nord   }),
    Branche(0,                 SiMarque(+2, +2, Sud),   {SudEst,    Nord,      Nord,      Garde,     Garde,    SudEst,   Garde,  Garde,   Garde  }),
    Branche(0,                 Sinon,                   {Nord,      Nord,      NordOuest, Ouest,     SudOuest, Sud,      SudEst, Est,     NordEst}),
    Branche(Cel(NO, N, NE, S), SiMarque(-2, -2, Nord),  {NordOuest, NordOuest, Garde,     Garde,     Garde,    Sud,      Sud,    Garde,   Garde  }),
    Branche(0,                 SiMarque(+2, -2, Nord),  {NordEst,   NordEst,   Garde,     Garde,     Sud,      Sud,      Garde,  Garde,   Garde  }),
    Branche(0,                 Sinon,                   {Nord,      Nord,      Garde,     Garde,     Sud,      Sud,      Garde,  Garde,   Garde  }),
    Branche(Cel(NE, E, SE, O), SiMarque(+2, -1),        {Est,       Msg,       Msg,       Ouest,     Ouest,    Msg,      Msg,    Est,     Msg    }, "bug sur e1)?"),
    Branche(0,                 SiMarque(+2, +1),        {Est,       Msg,       Ouest,     Ouest,     Msg,      Msg,      Msg,    Est,     Msg    }, "bug sur e2)?"),
    Branche(0,                 SiMarque(+2, -2),        {NordEst,   Msg,       Msg,       Msg,       Ouest,    Msg,      Msg,    NordEst, Msg    }, "bug sur d31)?"),
    Branche(0,                 SiMarque(+2, +2),        {SudEst,    Msg,       Ouest,     Msg,       Msg,      Msg,      Msg,    SudEst,  Msg    }, "bug sur d32)?"),
    Branche(0,                 Sinon,                   {Est,       Msg,       Ouest,     Ouest,     Ouest,    Msg,      Msg,    Est,     Msg    }, "bug sur e2)?"),
};
// clang-format on

// A vertical line with one cell on each side, at different heights.
// clang-format off
inline constexpr TRangee VerticalesBordees[] = {
    // Marked cells           Station  Nord  NordOuest  Ouest      SudOuest  Sud  SudEst  Est      NordEst   Message
    Rangee(Cel(O, N, S, NE), {NordEst, Nord, Msg,       Msg,       Ouest,    Sud, Msg,    NordEst, Msg    }, "bug sur f)?"),
    Rangee(Cel(O, N, S, SE), {SudEst,  Nord, Ouest,     Msg,       Msg,      Sud, Msg,    SudEst,  Msg    }, "bug sur g)?"),
    Rangee(Cel(NO, N, S, E), {Sud,     Nord, Msg,       NordOuest, Msg,      Sud, Est,    Msg,     Msg    }, "bug sur h)?"),
};
// clang-format on

// Skew crossings: a horizontal line with one cell above and one below.
// clang-format off
inline constexpr TRangee CroisementBiais[] = {
    // Marked cells           Station  Nord     NordOuest  Ouest  SudOuest  Sud  SudEst  Est  NordEst   Message
    Rangee(Cel(O, S, NE, E), {Sud,     NordEst, Msg,       Ouest, Sud,      Msg, Msg,    Est, Msg    }, "croisement à ~63° imprévu 16"),
};
// clang-format on

// clang-format off
inline constexpr TRegleAnte CroisementsBiais[] = {
    // Marked cells      DirPrec is       DirSuiv   Any other DirPrec, by DirAnte
    {Cel(O, SO, N, E), Station, Sud, SudOuest, ParAnte(TPassage{Nord, Nord}, TPassage{NordEst, Nord},
                                                         TPassage{Ouest, Ouest}, TPassage{Est, Est}),
     "croisement à ~45° imprévu 17"},
    {Cel(NO, O, S, E), Station, Nord, Ouest,
     ParAnte(TPassage{Ouest, Ouest}, TPassage{Sud, Sud}, TPassage{Est, Est}), "croisement à ~45° imprévu 18"},
    {Cel(O, N, E, SE), Station, Sud, Est,
     ParAnte(TPassage{Nord, Nord}, TPassage{NordOuest, Nord}, TPassage{NordEst, Nord}, TPassage{Ouest, Ouest},
             TPassage{Est, Est}),
     "croisement à ~45° imprévu 19"},
};
// clang-format on

// The sets of four neighbours that no rule names: the trace stops there.
inline constexpr TMasque SansRegle5[] = {
    Cel(NO, O, SO, N),  Cel(NO, O, SO, S),  Cel(NO, O, N, NE),  Cel(NO, O, S, NE),  Cel(NO, O, NE, SE),
    Cel(NO, SO, N, SE), Cel(NO, SO, S, NE), Cel(NO, SO, S, E),  Cel(NO, SO, NE, E), Cel(NO, SO, E, SE),
    Cel(NO, N, NE, E),  Cel(NO, S, NE, E),  Cel(NO, S, NE, SE), Cel(O, SO, N, SE),  Cel(O, SO, S, SE),
    Cel(O, SO, NE, SE), Cel(O, S, NE, SE),  Cel(SO, N, S, E),   Cel(SO, N, NE, SE), Cel(SO, N, E, SE),
    Cel(SO, S, E, SE),  Cel(N, NE, E, SE),  Cel(S, NE, E, SE),
};

}  // namespace traject::regles
