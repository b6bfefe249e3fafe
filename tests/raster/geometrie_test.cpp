// SPDX-License-Identifier: GPL-3.0-or-later
// The shared vocabulary: point arithmetic, the products, the
// 8-neighbourhood and the line.
#include "raster/geometrie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "raster/ligne.h"

namespace traject {
namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();

// Any two points of 32-bit coordinates: a difference or a product taken in
// 32 bits would wrap and answer for other points.
TEST(Geometrie, ProductsDistanceAndNeighboursAnywhereInThePlane) {
  struct Cas {
    TPoint a, b;
    int64_t scalaire, vectoriel;
    uint64_t carre;
    bool voisins;
  };
  const Cas cas[] = {
      {{0, 0}, {0, 0}, 0, 0, 0, false},    // a pixel is not its own neighbour
      {{3, 4}, {4, 4}, 28, -4, 1, true},   // side
      {{3, 4}, {4, 5}, 32, -1, 2, true},   // corner
      {{3, 4}, {5, 4}, 31, -8, 4, false},  // two apart
      {{1, 0}, {0, 1}, 0, 1, 2, true},     // east to south turns clockwise on the screen
      {{Max, 0},
       {Min, 0},
       -(int64_t{Max} * -int64_t{Min}),
       0,
       (uint64_t{Max} - Min) * (uint64_t{Max} - Min),
       false},
      {{Max, Max}, {Max, Max}, 2 * int64_t{Max} * Max, 0, 0, false},
      {{Min, Min},
       {Max, Max},
       -2 * int64_t{Max} * -int64_t{Min},
       0,
       2 * (uint64_t{Max} - Min) * (uint64_t{Max} - Min),
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "(" << c.a.x << ", " << c.a.y << ") (" << c.b.x << ", " << c.b.y
                                    << ")");
    EXPECT_EQ(Scalaire(c.a, c.b), c.scalaire);
    EXPECT_EQ(Vectoriel(c.a, c.b), c.vectoriel);
    EXPECT_EQ(CarreDistance(c.a, c.b), c.carre);
    EXPECT_EQ(SontVoisins8(c.a, c.b), c.voisins);
    EXPECT_EQ(SontVoisins8(c.b, c.a), c.voisins);
  }
  // Moving by a step and back.
  TPoint p{7, -2};
  p += TPoint{-3, 5};
  EXPECT_EQ(p, (TPoint{4, 3}));
  EXPECT_EQ((p - 2 * TPoint{2, 1}), (TPoint{0, 1}));
  EXPECT_EQ(-p, (TPoint{-4, -3}));
}

// Drawn near the plane's edge, a line has the pixels of the same line drawn
// at the origin, moved: its arithmetic never wraps.
TEST(Ligne, TheSamePixelsAtTheEdgeOfThePlane) {
  const TPoint pas[] = {{5, 2}, {-2, 7}, {-6, -6}, {3, -1}};
  for (const TPoint d : pas) {
    const TPoint loin = d.x > 0 ? TPoint{Max - d.x, Min + 10} : TPoint{Min - d.x, Max - 10};
    const auto origine = PixelsLigne({0, 0}, d), bord = PixelsLigne(loin, loin + d);
    ASSERT_EQ(bord.size(), origine.size());
    for (std::size_t i = 0; i < bord.size(); ++i) EXPECT_EQ(bord[i] - loin, origine[i]) << i;
  }
}

}  // namespace
}  // namespace traject
