// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tick clicked by hand, moved onto the tick mark itself: a click lands on
// a whole pixel, a pixel or two off, where the mark's own middle is known to
// a tenth of a pixel.
#include "raster/image.h"
#include "repere/repere.h"

namespace traject {

// The middle of the tick mark within 5 px of clic, across the axis it
// marks: a mark of the x axis (upright) gives its column, one of the y
// axis (level) its row; the other coordinate stays. clic itself when no
// mark stands out there.
TPointReel AccrocheGraduation(const TVueImage& bmp, TPointReel clic, bool axeX);

// Every point flagged Graduation moved so, the others as they are.
std::vector<TPointRepere> AccrochePoints(const TVueImage& bmp, std::span<const TPointRepere> points);

}  // namespace traject
