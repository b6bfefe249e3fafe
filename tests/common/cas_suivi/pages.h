// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three demonstration pages as cases: each page's picture, its text
// included, and every figure on it as a stroke with the chain it was drawn
// as (a crossing's two strokes as two). Needs a QGuiApplication with the
// pages' fonts installed (demos::InstallePolices).
#include <vector>

#include "common/cas_suivi/generateur.h"

namespace traject::test {

// Exemples, pointes d'angles, croisements, in that order.
std::vector<TCasSuivi> CasPages();

}  // namespace traject::test
