// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tick clicked by hand, moved onto the tick mark itself: a click lands on
// a whole pixel, a pixel or two off, where the mark's own middle is known to
// a tenth of a pixel. Two ticks of one axis say more: the marks between
// them, evenly spaced in the axis's scale, are found too, and the line
// through all of them places the two, so that a plot program's rounding of
// each mark to a whole pixel averages out.
#include <vector>

#include "raster/image.h"
#include "repere/repere.h"

namespace traject {

// The middle of the tick mark within 5 px of clic, across the axis it
// marks: a mark of the x axis (upright) gives its column, one of the y
// axis (level) its row; the other coordinate stays. clic itself when no
// mark stands out there.
TPointReel AccrocheGraduation(const TVueImage& bmp, TPointReel clic, bool axeX);

struct TAccroche {
  // The points, every one flagged Graduation moved onto its mark and onto
  // the axis line it meets; the others as they are.
  std::vector<TPointRepere> Points;
  // The tick marks found between and beyond an axis's clicked ticks, at
  // the values of their even spacing, that placed them (none for an axis
  // where the spacing does not hold).
  std::vector<TPointRepere> Trouvees;
};

// What the calibration of hand-clicked points is fitted on: the flagged
// ticks of each axis moved onto their marks; onto the axis line, found
// along them, for their other coordinate; and, for an axis with two ticks
// or more at different values, placed by the line through every mark
// evenly spaced in its scale (checked: each mark found where the spacing
// puts it).
TAccroche AccrocheSurAxes(const TVueImage& bmp, std::span<const TPointRepere> points, TEchelleAxe x,
                          TEchelleAxe y);

// The points of AccrocheSurAxes alone.
std::vector<TPointRepere> AccrochePoints(const TVueImage& bmp, std::span<const TPointRepere> points,
                                         TEchelleAxe x = TEchelleAxe::Lineaire,
                                         TEchelleAxe y = TEchelleAxe::Lineaire);

}  // namespace traject
