// SPDX-License-Identifier: GPL-3.0-or-later
// The pages as cases: every figure's chain lies on the page as drawn, so a
// change to a page's drawing that its figure list misses shows here, not as
// a figure that can never come back whole.
#include "common/cas_suivi/pages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace traject::test {
namespace {

TEST(CasPages, EveryFigureLiesOnItsPage) {
  const auto pages = CasPages();
  ASSERT_EQ(pages.size(), 3u);
  std::size_t figures = 0;
  for (const TCasSuivi& p : pages) {
    SCOPED_TRACE(p.Nom);
    for (const TTraitCas& f : p.Traits) {
      SCOPED_TRACE(f.Nom);
      ++figures;
      ASSERT_GT(f.Chaine.size(), 10u);
      for (std::size_t i = 0; i < f.Chaine.size(); ++i) {
        const TPoint a = f.Chaine[i];
        ASSERT_NE(p.Image.Pixel(a.x, a.y), clNoir) << a.x << ", " << a.y;
        const TPoint b = f.Chaine[(i + 1) % f.Chaine.size()];
        if (i + 1 < f.Chaine.size() || f.Ferme) {
          ASSERT_TRUE(std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a == b)) << "point " << i;
        }
      }
    }
  }
  // A to G, the tips with the workaround figure, the crossings' two
  // strokes with the closed curves and the workaround figure.
  EXPECT_EQ(figures, 69u);
  EXPECT_EQ(pages[0].Traits.size(), 7u);
}

}  // namespace
}  // namespace traject::test
