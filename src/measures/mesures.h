// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Surface (shoelace, trapezoid form) and perimeter of a recorded point list.
// Both skip the leading run of steps 3 pixels long or more, and start at the
// same point PointDebut. Totals are kept in extended precision.
#include <cstdint>

#include "raster/trajectoire.h"

namespace traject {

// Sets PointDebut and ValSurface from the first NbPoints points of Traj.
void Surface(const TTraj& Traj, int32_t NbPoints, int32_t& PointDebut, long double& ValSurface);

// Reads PointDebut, sets ValPerimetre: the path length, without closing edge.
void Perimetre2(const TTraj& Traj, int32_t NbPoints, int32_t PointDebut, long double& ValPerimetre);

// "%8.2f" with the given decimal separator.
std::string FormateMesure(long double valeur, char separateur);

}  // namespace traject
