// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the extended following's tests: a digitizer in test mode that
// records everything, runs in the extended mode, and checks that a list is
// a chain of neighbouring pixels of the colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/image_ascii.h"
#include "common/impression.h"
#include "common/segments.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {

struct TBancSuivi {
  TRapportsEnregistres r;
  TNumeriseur n{r};
  TResultat res;

  explicit TBancSuivi(bool modeTest = true) { r.Test = modeTest; }

  std::vector<TPoint> Numerise(const TVueImage& vue, TPoint clic, TCouleur couleur = clJaune) {
    r.Messages.clear();
    r.Infos.clear();
    r.Etiquettes.clear();
    res = n.Numerise(vue, couleur, clic.x, clic.y, TSuivi::Etendu);
    return {res.Points.begin(), res.Points.end()};
  }
  std::vector<TPoint> Numerise(const TImage24& img, TPoint clic) { return Numerise(img.Vue(), clic); }
  std::vector<TPoint> Branches() const { return {res.Branches.begin(), res.Branches.end()}; }
};

// Every point a pixel of the colour, each the neighbour of the one before.
inline ::testing::AssertionResult EstUneChaine(const TVueImage& vue, const std::vector<TPoint>& points,
                                               TCouleur couleur = clJaune) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPoint p = points[i];
    if (!vue.Contient(p.x, p.y) || CouleurPixel(vue, p.x, p.y) != couleur)
      return ::testing::AssertionFailure()
             << "point " << i << " (" << p.x << ", " << p.y << ") is not of the colour";
    if (i > 0) {
      const TPoint q = points[i - 1];
      const int dx = std::abs(p.x - q.x), dy = std::abs(p.y - q.y);
      if (dx > 1 || dy > 1 || (dx == 0 && dy == 0))
        return ::testing::AssertionFailure() << "points " << i - 1 << " and " << i << " are not neighbours";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace traject::test
