// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sharp tips handled in one iteration: the fold is checked by DetectePointe,
// recorded in the order of the curve, and the walk jumps across it. Met with
// five cells on the side that runs on to the extreme pixel, with six cells
// at the end of the side that stops short of it.
#include "tracer/regles.h"

namespace traject::regles {

// clang-format off
inline constexpr TReglePointe Pointes5[] = {
    // Case  Marked cells         (any)    Sens   Cote   Start    Exit       Success               Failure
    /* A   */ {Cel(NO, O, N, E),  Station, Ouest, Nord,  0, -1,   NordEst,   "CUnePointue A ",     "angle imprévu 26"},
    /* B   */ {Cel(O, N, NE, E),  Station, Est,   Nord,  0, -1,   NordOuest, "CUnePointue B ",     "angle imprévu 27"},
    /* C   */ {Cel(O, SO, S, E),  Station, Ouest, Sud,   0, +1,   SudEst,    "CUnePointue C ",     "angle imprévu 28"},
    /* D   */ {Cel(O, S, E, SE),  Station, Est,   Sud,   0, +1,   SudOuest,  "CUnePointue D ",     "angle imprévu 29"},
    /* Art */ {Cel(O, SO, N, S),  Station, Sud,   Ouest, -1, 0,   NordOuest, "CUnePointue Art ",   "angle imprévu 30"},
    /* Crt */ {Cel(N, S, E, SE),  Station, Sud,   Est,   +1, 0,   NordEst,   "CUnePointue Crt ",   "angle imprévu 31"},
    /* Brt */ {Cel(NO, O, N, S),  Station, Nord,  Ouest, -1, 0,   SudOuest,  "CUnePointue Brt ",   "angle imprévu 32"},
    /* Drt */ {Cel(N, S, NE, E),  Station, Nord,  Est,   +1, 0,   SudEst,    "CUnePointue Drt",    "angle imprévu 33"},
};

inline constexpr TReglePointe Pointes6[] = {
    // Case  Marked cells             Required   Sens   Cote   Start  Exit    Success              Failure
    /* A   */ {Cel(O, SO, S, NE, SE), SudOuest,  Ouest, Nord,  0, 0,  Est,    "CUnePointue A ",    "angle imprévu 6.5"},
    /* B   */ {Cel(NO, SO, S, E, SE), SudEst,    Est,   Nord,  0, 0,  Ouest,  "CUnePointue B ",    "angle imprévu 6.6"},
    /* C   */ {Cel(NO, O, N, NE, SE), NordOuest, Ouest, Sud,   0, 0,  Est,    "CUnePointue C ",    "angle imprévu 6.7"},
    /* D   */ {Cel(NO, SO, N, NE, E), NordEst,   Est,   Sud,   0, 0,  Ouest,  "CUnePointue D",     "angle imprévu 6.8"},
    /* Art */ {Cel(NO, S, NE, E, SE), SudEst,    Sud,   Ouest, 0, 0,  Nord,   "CUnePointue Art ",  "angle imprévu 6.9"},
    /* Crt */ {Cel(NO, O, SO, S, NE), SudOuest,  Sud,   Est,   0, 0,  Nord,   "CUnePointue Crt ",  "angle imprévu 6.10"},
    /* Brt */ {Cel(SO, N, NE, E, SE), NordEst,   Nord,  Ouest, 0, 0,  Sud,    "CUnePointue Brt ",  "angle imprévu 6.11"},
    /* Drt */ {Cel(NO, O, SO, N, SE), NordOuest, Nord,  Est,   0, 0,  Sud,    "CUnePointue Drt",   "angle imprévu 6.12"},
};

// The three recorded runs and the jump, by family. A run lies on the row of
// Ligne (Sens Ouest, Est) or its column (Sens Sud, Nord). With five cells it
// goes out along the current line to the extreme pixel, back over the
// overhang, then along the other side; with six cells along the own side,
// on over the overhang, then back along the adjacent line.
inline constexpr TEnregistrements Enregistrements[] = {
    //  Cases            Run 1                       Run 2                          Run 3                        Step 4
    {false, Ouest, /* A, C */     {{P2, Cour, 0, P2, 0, Bas},  {P2, P2, 0, P1, -1, Haut},  {P1, P1, 0, Cour, 0, Haut}}, P1},
    {false, Est,   /* B, D */     {{P2, Cour, 0, P2, 0, Haut}, {P2, P2, 0, P1, +1, Bas},   {P1, P1, 0, Cour, 0, Bas}},  P1},
    {false, Sud,   /* Art, Crt */ {{P2, Cour, 0, P2, 0, Haut}, {P2, P2, 0, P1, +1, Bas},   {P1, P1, 0, Cour, 0, Bas}},  P1},
    {false, Nord,  /* Brt, Drt */ {{P2, Cour, 0, P2, 0, Bas},  {P2, P2, 0, P1, -1, Haut},  {P1, P1, 0, Cour, 0, Haut}}, P1},
    {true,  Ouest, /* A, C */     {{P1, Cour, 0, P1, 0, Bas},  {P2, P1, -1, P2, 0, Bas},   {P2, P2, 0, Cour, 0, Haut}}, P2},
    {true,  Est,   /* B, D */     {{P1, Cour, 0, P1, 0, Haut}, {P2, P1, +1, P2, 0, Haut},  {P2, P2, 0, Cour, 0, Bas}},  P2},
    {true,  Sud,   /* Art, Crt */ {{P1, Cour, 0, P1, 0, Haut}, {P2, P1, +1, P2, 0, Haut},  {P2, P2, 0, Cour, 0, Bas}},  P2},
    {true,  Nord,  /* Brt, Drt */ {{P1, Cour, 0, P1, 0, Bas},  {P2, P1, -1, P2, 0, Bas},   {P2, P2, 0, Cour, 0, Haut}}, P2},
};
// clang-format on

}  // namespace traject::regles
