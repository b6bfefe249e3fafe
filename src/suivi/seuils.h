// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every threshold of the extended following, in one place: what it is, in
// pixels or degrees, and the case that pins it. The stages read nothing
// else; a change here is a change of behaviour, and the pages, the generated
// cases and the small pictures of tests/suivi say what it broke.
#include <cstdint>

namespace traject::suivi::seuils {

// --- Clusters and edges (fusion.cpp) ---------------------------------------

// A loop, or two edges between the same clusters that make one together,
// this long or shorter (pixels) is part of its junction: a hand's tiny loop
// where a mouse stroke crosses itself, the triangle where a tip's sides
// touch before the vertex, a 2 x 2 block. Twice as long for two edges on a
// single stroke (their clusters have two arms besides): a shaky stroke's
// loop split into two junctions. Not the two 9 px parallel lines of the
// pages' right-angle crossings (figure G), nor a tiny figure eight's loops
// when they are all its cluster has; loops of a closed figure's small
// petals are 20 px and more.
inline constexpr int32_t BoucleMax = 12;

// A bridge of this many pixels or fewer between two clusters makes them
// one: a crossing of one-pixel lines at 30 to 60 degrees splits into two
// junctions one to three pixels apart.
inline constexpr int32_t PontMax = 3;

// A dead-end edge this long or shorter (pixels) is a spur of its cluster,
// walked out and back: a mouse's one-pixel flick, a cusp's short stem (the
// heart's, 2 px), the 3 px cap of a star polygon's sharp tip, a bump of a
// hand-drawn line. A comb's shortest tooth is 6 px.
inline constexpr int32_t EperonMax = 3;

// A shallow crossing's shared run: a fork whose two arms both continue its
// stem within this angle (degrees), when the stem, at most TroncMax pixels,
// ends at another cluster. At 3 degrees two one-pixel lines share about
// 40 px; at 40 degrees a crossing is a plain junction.
inline constexpr double AngleFourche = 40;
inline constexpr int32_t TroncMax = 60;

// Where two strokes sharing a run lie side by side and end (the pages' 3
// and 4 degree crossings, whose 40 px strokes end inside the overlap): a
// cluster at the run's end, every pixel within BandeLarge of the run's line
// (pixels) over BandeLongue or more, is part of the crossing.
inline constexpr double BandeLarge = 1.6;
inline constexpr double BandeLongue = 5;

// --- Arm geometry (geometrie.cpp) ------------------------------------------

// How far an arm is followed outward to fit its direction (pixels), through
// clusters of two arms.
inline constexpr int32_t PorteeBras = 40;
// The fit's window is the longest whose residuals stay within this (pixels):
// a one-pixel rasterisation of a straight line stays within 0.5.
inline constexpr double ResiduMax = 0.8;
// Below this sagitta over the window (pixels), the arm is straight.
inline constexpr double FlecheDroite = 0.35;

// --- Pairing (appariement.cpp) ---------------------------------------------

// The most arms whose pairings are searched exactly; a larger cluster is
// paired greedily. A five-petal rose puts 10 arms at its centre.
inline constexpr int BrasMax = 12;
// What an arm left unpaired costs (degrees of turning): a T's stem stays a
// branch (the bar goes on for 0), a crossing at 30 degrees goes straight
// (2 x 30 < 2 x 110). Less for an arm that leads to an end of the stroke:
// two comb teeth at one point of the back stay teeth (2 x 80) rather than
// each turning 90 degrees into half the back. A cluster of two arms is
// always crossed, a tip's two sides turning back.
inline constexpr double CoutSeul = 110;
inline constexpr double CoutSeulImpasse = 60;
// Extra cost (degrees) of a pass whose bending changes sign: where a rose's
// petals kiss, the least turning is an S across the centre.
inline constexpr double CoutInflexion = 25;
// Curvature (1/px) below which bending has no sign.
inline constexpr double CourbureNulle = 0.004;
// Degrees per pixel of offset between the lines of two straight arms: at a
// 3 to 5 degree crossing, every pairing turns alike and only the lines
// tell the strokes apart.
inline constexpr double CoutDecalage = 12;
// Extra cost (degrees) of a pass turning more than AngleCassure from an
// arm that could go on within AngleDroit into another: two comb teeth at
// one point of the back leave the back whole (each tooth turning 60
// degrees into half the back would cost less than leaving both).
inline constexpr double AngleDroit = 20;
inline constexpr double AngleCassure = 45;
inline constexpr double CoutCassure = 40;
// A dead-end arm is a tip's shared stem only if no longer than the run
// over which the tip's sides, at the angle their arms make, stay within
// PiedPointe pixels of each other: a stroke ending beside another at a 5
// degree crossing shares 35 px with it, a 5 degree tip's sides 23 at most.
inline constexpr double PiedPointe = 2;
// Extra cost (degrees) of a dead-end arm walked out and back by a pass: a
// tip's shared stem, a cusp's. A comb's tooth turns 2 x 90 and stays.
inline constexpr double CoutAllerRetour = 10;
// A very shallow crossing read as two straight lines: a cluster of
// RasantPixels or more, at most four arms, two lines within AngleRasant
// (degrees) of each other holding every pixel within ResiduRasant (pixels,
// a one-pixel line's pixels lie within 0.5 of it) over RasantLongueur
// pixels, each arm's first PorteeRasant pixels on its line. Above 15
// degrees the strokes part within a few pixels and are paired as arms.
inline constexpr int32_t RasantPixels = 6;
inline constexpr double AngleRasant = 15;
inline constexpr double ResiduRasant = 0.75;
inline constexpr double RasantLongueur = 8;
inline constexpr int PorteeRasant = 12;
// A pairing this much dearer (degrees) that joins the clicked trail to
// another is taken: the whole curve is what was clicked.
inline constexpr double CoutReparation = 40;

}  // namespace traject::suivi::seuils
