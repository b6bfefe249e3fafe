// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/ensemble_pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace traject {
namespace {

// Every pixel of boxes whose rows do not fall on 64-bit words, anywhere in
// the plane: a set holds what was put in and taken out, pixel by pixel, and
// a new box starts empty.
TEST(EnsemblePixels, HoldsExactlyWhatWasPutInItsBox) {
  struct TBoite {
    int32_t x0, y0, largeur, hauteur;
  };
  const TBoite boites[] = {{0, 0, 1, 1}, {-3, 5, 7, 3}, {10, -20, 65, 2}, {-64, -64, 63, 4}};
  TEnsemblePixels e;
  for (const TBoite& b : boites) {
    SCOPED_TRACE(testing::Message() << b.x0 << " " << b.y0 << " " << b.largeur << " x " << b.hauteur);
    e.Prepare(b.x0, b.y0, b.largeur, b.hauteur);
    std::set<std::pair<int32_t, int32_t>> attendus;
    // Every third pixel, then every other one of those taken out again.
    int k = 0;
    for (int32_t y = b.y0; y < b.y0 + b.hauteur; ++y)
      for (int32_t x = b.x0; x < b.x0 + b.largeur; ++x, ++k) {
        ASSERT_FALSE(e.Teste({x, y})) << "a new box is empty";
        if (k % 3 == 0) {
          e.Pose({x, y});
          attendus.insert({x, y});
        }
      }
    k = 0;
    for (const auto& [x, y] : std::set(attendus))
      if (k++ % 2) {
        e.Ote({x, y});
        attendus.erase({x, y});
      }
    for (int32_t y = b.y0 - 1; y <= b.y0 + b.hauteur; ++y)
      for (int32_t x = b.x0 - 1; x <= b.x0 + b.largeur; ++x) {
        const bool dedans = x >= b.x0 && y >= b.y0 && x < b.x0 + b.largeur && y < b.y0 + b.hauteur;
        ASSERT_EQ(e.Contient({x, y}), dedans) << x << ", " << y;
        if (dedans) {
          ASSERT_EQ(e.Teste({x, y}), attendus.count({x, y}) == 1) << x << ", " << y;
        }
      }
  }
}

// A box against the plane's edge: nothing beyond it is inside, though a
// 32-bit difference would wrap round to a small one.
TEST(EnsemblePixels, ABoxAtThePlanesEdgeHoldsNothingBeyond) {
  TEnsemblePixels e;
  e.Prepare(INT32_MIN, 0, 4, 1);
  EXPECT_TRUE(e.Contient({INT32_MIN + 3, 0}));
  EXPECT_FALSE(e.Contient({INT32_MAX, 0}));
  EXPECT_FALSE(e.Contient({0, 0}));
}

}  // namespace
}  // namespace traject
