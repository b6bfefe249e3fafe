// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable values in test failures.
#include <ostream>

#include "raster/trajectoire.h"

namespace traject {

inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace traject
