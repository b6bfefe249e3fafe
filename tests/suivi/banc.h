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

// The pixels from de to a on a row, a column or a diagonal, both included;
// Suite joins such runs, each given as a list.
inline std::vector<TPoint> Segment(TPoint de, TPoint a) {
  std::vector<TPoint> v;
  const int dx = (a.x > de.x) - (a.x < de.x), dy = (a.y > de.y) - (a.y < de.y);
  for (TPoint p = de;; p = {p.x + dx, p.y + dy}) {
    v.push_back(p);
    if (p == a) break;
  }
  return v;
}

inline std::vector<TPoint> Suite(std::initializer_list<std::vector<TPoint>> morceaux) {
  std::vector<TPoint> v;
  for (const auto& m : morceaux) v.insert(v.end(), m.begin(), m.end());
  return v;
}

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
