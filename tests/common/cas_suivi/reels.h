// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-pixel curves taken from real pictures (contours, skeletons, edges and
// plots of sample pictures), as bench/courbes_reelles.py writes them: one
// case per curve or plot, each stroke as its set of pixels.
//
//   # a comment
//   cas GENRE LARGEUR HAUTEUR NOM...
//   trait N x1 y1 x2 y2 ... xN yN
//
// GENRE is coins (a curve with 4-connected corners and no junction),
// croisements (a plot's series, crossing) or embranchements (a skeleton or
// an edge map with junctions and ends). A stroke's pixels come in no
// particular order: the judge reads them as a set.
#include <string>
#include <vector>

#include "common/cas_suivi/generateur.h"

namespace traject::test {

// The cases of the file, or none and why (French).
std::vector<TCasSuivi> LitCasReels(const std::string& chemin, std::string& erreur);

// The true ends of the case's pixels: a pixel whose stroke, as far as it
// reaches in the 5 x 5 square around it, leaves the square by one way or
// none. That holds for a line's last pixel and the one before it, whatever
// corners the line turns there, and never mid-line, where it leaves by two.
std::vector<TPoint> BoutsVrais(const TCasSuivi& cas);

}  // namespace traject::test
