// SPDX-License-Identifier: GPL-3.0-or-later
// The thin primitives: which pixels a line, an ellipse and a Bézier curve
// cover, and the shape of the wide pen.
#include "demos/rasterisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "demos/canevas.h"
#include "demos/pages.h"
#include "outils.h"

namespace traject::demos {
namespace {

using test::Ensemble;
using test::TEnsemble;

// The pixels are listed in walking order from a, since the comparison is between vectors and not
// sets.
struct CasLigne {
  QPoint a, b;
  std::vector<QPoint> pixels;
};

TEST(Ligne, PixelsOfShortLines) {
  // The tie rule holds for either major axis. On (0,0) to (4,2) the exact y at x = 1 is 0.5 and
  // becomes 0; on (0,0) to (1,4) the exact x at y = 2 is 0.5 and becomes 0 too.
  const std::vector<CasLigne> cas = {
      {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},  // halves go to the smaller y
      {{4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},  // the same pixels backwards
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}}},
      {{30, 240}, {31, 244}, {{30, 240}, {30, 241}, {30, 242}, {31, 243}}},
      {{7, 7}, {7, 7}, {}},  // a line to its own start draws nothing
      {{0, 0}, {0, -1}, {{0, 0}}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(PixelsLigne(c.a, c.b), c.pixels)
        << c.a.x() << "," << c.a.y() << " -> " << c.b.x() << "," << c.b.y();
}

// Checks by property what the short table checks by example. The seed is constant, so a failing
// pair comes back on the next run with the same standard library.
TEST(Ligne, ThinConnectedWithoutItsEndAndTheSameBothWays) {
  std::mt19937 alea(12345);
  std::uniform_int_distribution<int> coord(-60, 60);
  for (int essai = 0; essai < 2000; ++essai) {
    const QPoint a(coord(alea), coord(alea)), b(coord(alea), coord(alea));
    const auto l = PixelsLigne(a, b);
    // The start counts and the end does not, so the length is the larger coordinate difference:
    // (0,0) to (4,2) gives 4 pixels.
    const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    ASSERT_EQ(static_cast<int>(l.size()), n);
    // When both points coincide the list is empty, and front() and back() below would be
    // undefined; the division by the major difference would also be by zero.
    if (n == 0) continue;
    EXPECT_EQ(l.front(), a);
    EXPECT_TRUE(Voisins8(l.back(), b));
    for (std::size_t i = 1; i < l.size(); ++i) ASSERT_TRUE(Voisins8(l[i - 1], l[i]));
    // One pixel per step of the major coordinate, and never a corner: two
    // pixels apart in the list never touch, so the line is thin.
    for (std::size_t i = 2; i < l.size(); ++i) ASSERT_FALSE(Voisins8(l[i - 2], l[i]) || l[i - 2] == l[i]);
    // Each pixel is the nearest to the exact line in its column or row.
    const bool xMajeur = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    for (const QPoint& p : l) {
      // t is the fraction of the way along the major axis, whose difference is nonzero once n is.
      // The distance is then measured on the other axis only.
      const double t =
          xMajeur ? double(p.x() - a.x()) / (b.x() - a.x()) : double(p.y() - a.y()) / (b.y() - a.y());
      const double exact = xMajeur ? a.y() + t * (b.y() - a.y()) : a.x() + t * (b.x() - a.x());
      // A tie lies exactly half a pixel away, so 0.5 itself must pass; the small margin absorbs
      // floating-point rounding.
      ASSERT_LE(std::abs((xMajeur ? p.y() : p.x()) - exact), 0.5 + 1e-9);
    }
    // Each direction leaves out its own end, so the raw sets differ by a and b. Adding the missing
    // end to each makes them comparable.
    TEnsemble aller = Ensemble(l), retour = Ensemble(PixelsLigne(b, a));
    aller.insert({b.x(), b.y()});
    retour.insert({a.x(), a.y()});
    ASSERT_EQ(aller, retour);
  }
}

TEST(Ligne, AChainLeavesOutOnlyItsLastPoint) {
  QImage image = ImageNoire(20, 20, 20, 20);
  TCanevas c(image);
  c.CouleurStylo(clJaune);
  c.DeplaceVers(2, 2);
  c.LigneVers(10, 2);
  c.LigneVers(10, 9);
  c.LigneVers(3, 9);
  EXPECT_EQ(c.Position(), QPoint(3, 9));
  const TEnsemble jaunes = test::PixelsDeCouleur(image, clJaune, 0, 0, 20, 20);
  // The sides give 8 pixels from (2,2), 7 from (10,2) and 7 from (10,9). A joint drawn twice would
  // not show here, as the set holds it once.
  EXPECT_EQ(jaunes.size(), 8u + 7u + 7u);
  EXPECT_TRUE(jaunes.count({2, 2}));
  EXPECT_TRUE(jaunes.count({10, 2}));  // a joint: the start of the next line
  EXPECT_TRUE(jaunes.count({10, 9}));
  EXPECT_FALSE(jaunes.count({3, 9}));  // only the very last point is left out
  EXPECT_TRUE(jaunes.count({4, 9}));
}

TEST(Ligne, AClosedPolylineLeavesNothingOut) {
  QImage image = ImageNoire(20, 20, 20, 20);
  TCanevas c(image);
  c.CouleurStylo(clJaune);
  // Parks the pen away from the square, so that a polyline moving it would be noticed. A dot drawn
  // here would also spoil the count of 24.
  c.DeplaceVers(15, 15);
  const std::vector<QPoint> carre = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}};
  c.Polyligne(carre);
  EXPECT_EQ(c.Position(), QPoint(15, 15));  // a polyline leaves the pen where it was
  const TEnsemble jaunes = test::PixelsDeCouleur(image, clJaune, 0, 0, 20, 20);
  // Four sides of 6 pixels each: the end left out by one side is the start of the next, and the
  // last side ends on the first corner.
  EXPECT_EQ(jaunes.size(), 24u);
  // At least two, not exactly two: (3,2) touches (2,2) and (4,2), but also (2,3) around the
  // corner.
  for (auto [x, y] : jaunes) EXPECT_EQ(test::Voisins(jaunes, x, y) >= 2, true);
}

TEST(Ligne, TheWidePenIsASixPixelDisc) {
  QImage image = ImageNoire(30, 30, 30, 30);
  TCanevas c(image);
  // The picture starts black and the pen is black, so the stamp needs a yellow ground to be
  // visible.
  c.CouleurPinceau(clJaune);
  c.RemplitRectangle(0, 0, 30, 30);
  c.CouleurStylo(clNoir);
  c.EpaisseurStylo(6);
  c.DeplaceVers(10, 10);
  c.LigneVers(11, 10);  // one stamp, on (10, 10)
  const TEnsemble noirs = test::PixelsDeCouleur(image, clNoir, 0, 0, 30, 30);
  EXPECT_EQ(noirs.size(), 32u);  // 6 x 6 less the four corners
  // An even width has no middle pixel: the stamp on 10 reaches three pixels before it and two
  // after, 7 to 12.
  for (int y = 7; y <= 12; ++y)
    for (int x = 7; x <= 12; ++x) {
      const bool coin = (x == 7 || x == 12) && (y == 7 || y == 12);
      EXPECT_EQ(noirs.count({x, y}) == 1, !coin) << x << "," << y;
    }
  // A stroke is as wide as the pen all along.
  c.LigneVers(11, 20);
  // The stroke starts at (11,10), where the previous line left the pen. Rows from 13 on are below
  // the first stamp, whose column 7 would make row 11 seven pixels wide.
  for (int y = 13; y < 20; ++y)
    EXPECT_EQ(test::PixelsDeCouleur(image, clNoir, 0, y, 30, y + 1).size(), 6u) << y;
}

struct CasEllipse {
  int x1, y1, x2, y2;
};

TEST(Ellipse, OutlineClosedThinAndSymmetricInItsBox) {
  // Even and odd sides are mixed because the axis of symmetry falls between two pixels for the
  // former and on a pixel for the latter. The last box straddles the origin to exercise negative
  // coordinates.
  const std::vector<CasEllipse> cas = {{200, 200, 300, 240}, {0, 0, 11, 7}, {0, 0, 10, 10},
                                       {5, 5, 60, 90},       {0, 0, 6, 5},  {-3, -4, 30, 8}};
  for (const auto& e : cas) {
    SCOPED_TRACE(testing::Message() << e.x1 << "," << e.y1 << " " << e.x2 << "," << e.y2);
    const auto contour = PixelsEllipse(e.x1, e.y1, e.x2, e.y2);
    ASSERT_GE(contour.size(), 4u);
    const TEnsemble ens = Ensemble(contour);
    // The set drops duplicates, so equal sizes mean that no pixel is listed twice.
    EXPECT_EQ(ens.size(), contour.size());  // walked once
    for (std::size_t i = 0; i < contour.size(); ++i)
      EXPECT_TRUE(Voisins8(contour[i], contour[(i + 1) % contour.size()])) << i;
    // Fewer than two neighbours would be a gap, more would be a thick corner.
    for (auto [x, y] : ens) EXPECT_EQ(test::Voisins(ens, x, y), 2) << x << "," << y;
    int xmin = INT_MAX, xmax = INT_MIN, ymin = INT_MAX, ymax = INT_MIN;
    for (auto [x, y] : ens) {
      xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
      // The mirror of x subtracts 1 because x2 is excluded: in the box from 200 to 300, column 200
      // answers to 299.
      EXPECT_TRUE(ens.count({e.x1 + e.x2 - 1 - x, y}));
      EXPECT_TRUE(ens.count({x, e.y1 + e.y2 - 1 - y}));
    }
    EXPECT_EQ(xmin, e.x1);
    EXPECT_EQ(xmax, e.x2 - 1);  // right and bottom excluded
    EXPECT_EQ(ymin, e.y1);
    EXPECT_EQ(ymax, e.y2 - 1);
  }
}

// Boxes too small for the general rules: in the one 2 pixels wide everything is outline, so pixels
// have more than two neighbours. Only the sets are compared, not the walking order.
TEST(Ellipse, NarrowBoxes) {
  EXPECT_EQ(Ensemble(PixelsEllipse(0, 0, 3, 3)), (TEnsemble{{1, 0}, {2, 1}, {1, 2}, {0, 1}}));
  EXPECT_EQ(Ensemble(PixelsEllipse(0, 0, 2, 4)),
            (TEnsemble{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}}));
  EXPECT_EQ(Ensemble(PixelsEllipse(5, 5, 9, 6)), (TEnsemble{{5, 5}, {6, 5}, {7, 5}, {8, 5}}));
  EXPECT_TRUE(PixelsEllipse(5, 5, 5, 9).empty());
}

TEST(Ellipse, OutlineWithThePenInsideWithTheBrush) {
  QImage image = ImageNoire(40, 30, 40, 30);
  TCanevas c(image);
  c.CouleurPinceau(clBleuClair);
  c.CouleurStylo(clJaune);
  c.Ellipse(5, 5, 35, 25);
  const TEnsemble contour = Ensemble(PixelsEllipse(5, 5, 35, 25));
  // Equality works both ways: the fill has not covered any of the outline, and the pen has not
  // strayed from it.
  EXPECT_EQ(test::PixelsDeCouleur(image, clJaune, 0, 0, 40, 30), contour);
  EXPECT_EQ(test::CouleurEn(image, 20, 15), clBleuClair);
  EXPECT_EQ(test::CouleurEn(image, 5, 5), clNoir);  // the box's corner is outside
  // Every pixel is outline, inside or untouched outside; inside rows are full.
  for (int y = 5; y < 25; ++y) {
    const auto rangee = test::PixelsDeCouleur(image, clJaune, 0, y, 40, y + 1);
    // Pairs sort by x first, so within a single row the two ends of the set are the leftmost and
    // rightmost outline pixels.
    const int g = rangee.begin()->first, d = rangee.rbegin()->first;
    for (int x = g; x <= d; ++x) EXPECT_NE(test::CouleurEn(image, x, y), clNoir) << x << "," << y;
  }
}

struct CasBezier {
  QPoint p0, p1, p2, p3;
};

TEST(Bezier, FromTheFirstPointToBeforeTheLastThinAndConnected) {
  // Besides the plain curves, one crosses itself and one has its first three points merged.
  // Because of the loop, a pixel may legitimately occur twice, so uniqueness is not tested as it
  // is for the ellipse.
  const std::vector<CasBezier> cas = {{{435, 190}, {535, 190}, {385, 250}, {535, 250}},
                                      {{0, 0}, {10, 0}, {10, 10}, {20, 10}},
                                      {{0, 0}, {100, 100}, {-50, 100}, {50, 0}},  // a loop
                                      {{10, 10}, {10, 10}, {10, 10}, {30, 10}}};
  for (const auto& b : cas) {
    SCOPED_TRACE(testing::Message() << b.p0.x() << "," << b.p0.y() << " ... " << b.p3.x() << "," << b.p3.y());
    const auto l = PixelsBezier(b.p0, b.p1, b.p2, b.p3);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.front(), b.p0);
    EXPECT_TRUE(Voisins8(l.back(), b.p3));
    EXPECT_EQ(std::count(l.begin(), l.end(), b.p3), 0);
    for (std::size_t i = 1; i < l.size(); ++i) ASSERT_TRUE(Voisins8(l[i - 1], l[i])) << i;
    for (std::size_t i = 2; i < l.size(); ++i)
      ASSERT_FALSE(Voisins8(l[i - 2], l[i]) || l[i - 2] == l[i]) << i;
    // Close to the curve: within a pixel of one of its points.
    for (const QPoint& p : l) {
      double meilleur = 1e9;
      // Samples the cubic at 2001 values of t and keeps the nearest. This bounds how far pixels
      // stray from the curve, not whether all of the curve is covered; the ends and the
      // connectedness tested above help with that.
      for (int k = 0; k <= 2000; ++k) {
        const double t = k / 2000.0, u = 1 - t;
        const double x =
            u * u * u * b.p0.x() + 3 * u * u * t * b.p1.x() + 3 * u * t * t * b.p2.x() + t * t * t * b.p3.x();
        const double y =
            u * u * u * b.p0.y() + 3 * u * u * t * b.p1.y() + 3 * u * t * t * b.p2.y() + t * t * t * b.p3.y();
        meilleur = std::min(meilleur, std::hypot(x - p.x(), y - p.y()));
      }
      EXPECT_LE(meilleur, 1.0) << p.x() << "," << p.y();
    }
  }
}

TEST(Amincit, RemovesRepeatsReturnsAndCorners) {
  // The second (0,0) is a repeat; (1,0) is a corner, as (0,0) and (1,1) already touch; the step
  // back from (3,1) to (2,1) and forth again collapses. (2,1) stays because (1,1) and (3,1) do not
  // touch.
  const std::vector<QPoint> chaine = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 1}, {3, 1}, {4, 2}};
  const std::vector<QPoint> attendu = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}};
  EXPECT_EQ(AmincitChaine(chaine), attendu);
}

TEST(Rectangle, RightAndBottomLeftOutClippedToThePicture) {
  QImage image = ImageNoire(10, 10, 10, 10);
  TCanevas c(image);
  c.CouleurPinceau(clBleuClair);
  c.RemplitRectangle(-5, -5, 3, 2);
  c.RemplitRectangle(8, 7, 20, 20);
  // Its right edge 4 is left of its left edge 5: the corners are not swapped, and nothing is
  // painted although the height is positive.
  c.RemplitRectangle(5, 5, 4, 9);  // empty
  // The first rectangle keeps columns 0 to 2 of rows 0 and 1, the second columns 8 and 9 of rows 7
  // to 9.
  const TEnsemble attendu = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1},
                             {8, 7}, {9, 7}, {8, 8}, {9, 8}, {8, 9}, {9, 9}};
  EXPECT_EQ(test::PixelsDeCouleur(image, clBleuClair, 0, 0, 10, 10), attendu);
}

}  // namespace
}  // namespace traject::demos
