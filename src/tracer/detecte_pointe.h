// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DetectePointe: is there a sharp tip, a fold whose two sides run along two
// adjacent rows (or columns) and end almost at the same point?
//
// Runs from (x0, y0) towards Sens (Ouest, Est, Nord or Sud) to the end of
// the marked pixels, never testing the last column or row that way. That
// end, Pointe1, must have exactly four marked neighbours in one of the two
// fold shapes of Sens. A second run, one step further on the adjacent line
// opposite Cote, ends on Pointe2, which must have one or two marked
// neighbours. Both points are (-1, -1) until found; Pointe1 stays set when
// only the second test fails. Reads the picture only; no shared state.
#include <cstdint>

#include "raster/couleur.h"
#include "raster/directions.h"
#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject {

bool DetectePointe(TDirection Sens, TDirection Cote, const TVueImage& Bmp, TCouleur CouleurTraj, int32_t x0,
                   int32_t y0, TPoint& Pointe1, TPoint& Pointe2);

}  // namespace traject
