// SPDX-License-Identifier: GPL-3.0-or-later
// The shared vocabulary: point arithmetic, the products, the
// 8-neighbourhood, the line, and the neighbourhood's numberings as
// directions.h draws them.
#include "raster/geometrie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "raster/directions.h"
#include "raster/ligne.h"
#include "raster/pixels.h"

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

// The five numberings of the 3 x 3 square, as directions.h draws them: each
// grid here is that diagram, row by row from the top, -1 at the centre.
TEST(Numerotations, TheDiagramIsWhatTheTablesSay) {
  using TGrille = int[3][3];
  const TGrille directions = {{2, 1, 8}, {3, -1, 7}, {4, 5, 6}};
  const TGrille bitsMasque = {{1, 0, 7}, {2, -1, 6}, {3, 4, 5}};
  const TGrille cellules = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
  const TGrille bitsVoisinage = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      SCOPED_TRACE(testing::Message() << "dx " << dx << " dy " << dy);
      const int ligne = dy + 1, colonne = dx + 1;
      EXPECT_EQ(cellules[ligne][colonne], (dx + 1) * 3 + (dy + 1));
      EXPECT_EQ(bitsVoisinage[ligne][colonne], (dy + 1) * 3 + (dx + 1));
      EXPECT_EQ(detail::CelluleDuBit(bitsVoisinage[ligne][colonne]), cellules[ligne][colonne]);
      if (dx == 0 && dy == 0) {
        EXPECT_EQ(cellules[ligne][colonne], cMi);
        continue;
      }
      const auto d = static_cast<TDirection>(directions[ligne][colonne]);
      EXPECT_EQ(DxDirection[d], dx);
      EXPECT_EQ(DyDirection[d], dy);
      EXPECT_EQ(Bit(d), 1u << bitsMasque[ligne][colonne]);
      EXPECT_EQ(CelluleDeDirection[d], cellules[ligne][colonne]);
    }
}

}  // namespace
}  // namespace traject
