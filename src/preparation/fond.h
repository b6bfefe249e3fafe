// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background of a picture: the colour that covers most of it, black on
// the program's own drawings, white or grey on plots and scans.
#include "raster/couleur.h"
#include "raster/image.h"

namespace traject {

// From a grid of at most 64 x 64 samples, so that it costs the same on any
// picture: the fullest bin of a histogram of colours quantized to 16 levels
// a channel (with its neighbour bins, so that noise across a bin's edge
// does not split the votes), then the mean of the samples near it, three times,
// which settles on the most common colour even where JPEG scatters it.
// Black for an empty picture.
TCouleur CouleurDeFond(const TVueImage& image);

// Whether the picture is a drawing on black, the tables' own kind, which
// the exact following reads as it is: its background is black, or it holds
// only a few exact colours, white not among them, however densely drawn
// (black may be all but covered). Any other is a real picture (a plot, a
// scan, a screenshot, a drawing on white), for the extended following. From
// the same samples as CouleurDeFond.
bool SurFondNoir(const TVueImage& image);

}  // namespace traject
