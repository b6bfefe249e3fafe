// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A digitized curve as data: sub-pixel positions along a thick stroke's
// centreline, and the curve resampled one point per step along x or at N
// points evenly spaced, in the plot's units when a calibration is given.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/trajectoire.h"
#include "repere/repere.h"

namespace traject {

// The points as they are, in reals.
std::vector<TPointReel> EnReels(std::span<const TPoint> points);

// Each point of a thinned stroke's centreline moved across the stroke to
// the middle of its ink (encre against fond, weighed along the normal with
// bilinear reads), at most half the width away: a pixel centreline has
// half-pixel steps that a plot's data must not keep.
std::vector<TPointReel> CentreSousPixel(const TVueImage& bmp, std::span<const TPoint> points, TCouleur encre,
                                        TCouleur fond, double epaisseur);

// Resampled points, in the picture and in the plot's units (the picture's
// own when there is no calibration).
struct TEchantillons {
  std::vector<TPointReel> Image;
  std::vector<TPointReel> Plan;
};

// One point at every multiple of pas along the x axis (in X's units, in
// decades on a log axis; in pixels without a calibration), interpolated
// on the ordered curve. nullopt with the reason in French when the curve
// goes back along x by more than a pixel and a half (not a function of x)
// or the step would give more than ten million points.
std::optional<TEchantillons> EchantillonneParPasX(std::span<const TPointReel> image, const TRepere* repere,
                                                  double pas, std::string& pourquoi);

// n points (n >= 1) evenly spaced along the curve in the picture, from its
// first point to its last.
TEchantillons EchantillonneParNombre(std::span<const TPointReel> image, const TRepere* repere, int n);

// The plot's units of each point (the picture's own without calibration).
std::vector<TPointReel> VersPlan(std::span<const TPointReel> image, const TRepere* repere);

// The CSV of resampled points: n,x,y (the picture, to a thousandth of a
// pixel) and X,Y (the plot, ten significant digits) when calibrated; ';'
// separates with decimal commas, for French spreadsheets.
std::string TexteCsvEchantillons(const TEchantillons& e, bool calibre, char separateur);

}  // namespace traject
