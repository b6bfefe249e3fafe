// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NAME.repere.json, a calibration kept beside its picture:
//   {"x": {"echelle": "lineaire"}, "y": {"echelle": "log10"},
//    "points": [{"px": 80, "py": 420, "x": 0}, {"px": 560, "py": 420, "x": 10},
//               {"px": 80, "py": 400, "y": 1}, {"px": 80, "py": 52, "y": 1000}]}
// "echelle" is "lineaire" (the default) or "log10"; a point has its picture
// position px, py and its value x, y or both, and "graduation": true for a
// tick clicked by hand, which the picture's tick mark then places exactly.
// Other keys ("residu", which the writer adds per point) are ignored.
#include <string>
#include <string_view>
#include <vector>

#include "repere/repere.h"

namespace traject {

struct TDefinitionRepere {
  std::vector<TPointRepere> Points;
  TEchelleAxe X = TEchelleAxe::Lineaire;
  TEchelleAxe Y = TEchelleAxe::Lineaire;
};

// The file's text to a definition; false with the reason in French (not
// JSON, a missing or non-numeric field, an unknown scale).
bool LitDefinitionRepere(std::string_view texte, TDefinitionRepere& d, std::string& pourquoi);

// Both steps: the text to a fitted calibration, or nullopt and why.
std::optional<TRepere> LitRepere(std::string_view texte, std::string& pourquoi);

// The file's text for a calibration, points with their residuals.
std::string TexteRepere(const TRepere& r);

// The file's text for a definition as it was made (the ticks as clicked,
// with "graduation": true), and the residual of each point when the fit
// of its points holds (ajuste, its points in the same order). A definition
// not complete yet is written too, so that it is read back as it was left.
std::string TexteDefinitionRepere(const TDefinitionRepere& d, const TRepere* ajuste = nullptr);

// Where a picture's calibration is kept: "dir/plot.png" -> "dir/plot.repere.json".
std::string NomFichierRepere(std::string_view image);

}  // namespace traject
