// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pixels of the canvas's thin primitives, as ordered point lists, so that
// the canvas and the tests share one rasterization.
#include <QPoint>
#include <vector>

namespace traject::demos {

// SontVoisins8 (raster/geometrie.h) for the canvas's points.
bool Voisins8(QPoint a, QPoint b);

// raster/ligne.h's line from a to b: a first, b left out.
std::vector<QPoint> PixelsLigne(QPoint a, QPoint b);

// The closed outline of the ellipse inscribed in the box (x1, y1)-(x2, y2),
// right and bottom excluded, walked once around without repeating its first
// pixel: 8-connected, one pixel thin, symmetric about both axes of the box.
std::vector<QPoint> PixelsEllipse(int x1, int y1, int x2, int y2);

// The cubic Bézier curve from p0 to p3 with control points p1 and p2,
// flattened at sub-pixel steps into lines between neighbouring pixels, then
// thinned (no corner pixel, no step back); p0 first, p3 left out.
std::vector<QPoint> PixelsBezier(QPoint p0, QPoint p1, QPoint p2, QPoint p3);

// Removes from an open chain of neighbouring pixels the repeats, the steps
// back and every corner pixel whose two neighbours in the chain already
// touch; the first and last pixels stay.
std::vector<QPoint> AmincitChaine(const std::vector<QPoint>& chaine);

}  // namespace traject::demos
