// Thinning: what stays of strokes of known shape, drawn as ASCII art ('#'
// the stroke, '.' around it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/image_ascii.h"
#include "preparation/preparation.h"
#include "raster/pixels.h"

namespace traject::test {
namespace {

using TEnsemble = std::set<std::pair<int32_t, int32_t>>;  // (x, y)

TEnsemble Ensemble(const std::vector<TPoint>& points) {
  TEnsemble e;
  for (const TPoint p : points) e.insert({p.x, p.y});
  return e;
}

int Voisins(const TEnsemble& e, int32_t x, int32_t y) {
  int n = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && e.count({x + dx, y + dy});
  return n;
}

// One pixel wide: no 2 x 2 block, and no pixel of two neighbours that
// touch each other (a corner that the line does not need).
void VerifieMince(const TEnsemble& e) {
  for (const auto& [x, y] : e) {
    EXPECT_FALSE(e.count({x + 1, y}) && e.count({x, y + 1}) && e.count({x + 1, y + 1}))
        << "2 x 2 block at (" << x << ", " << y << ")";
    if (Voisins(e, x, y) != 2) continue;
    std::vector<std::pair<int32_t, int32_t>> v;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && e.count({x + dx, y + dy})) v.push_back({x + dx, y + dy});
    EXPECT_FALSE(std::abs(v[0].first - v[1].first) <= 1 && std::abs(v[0].second - v[1].second) <= 1)
        << "corner at (" << x << ", " << y << ")";
  }
}

bool Connexe(const TEnsemble& e) {
  if (e.empty()) return false;
  TEnsemble vus{*e.begin()};
  std::vector<std::pair<int32_t, int32_t>> file{*e.begin()};
  while (!file.empty()) {
    const auto [x, y] = file.back();
    file.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (e.count({x + dx, y + dy}) && vus.insert({x + dx, y + dy}).second)
          file.push_back({x + dx, y + dy});
  }
  return vus.size() == e.size();
}

struct TCentreLu {
  TTraitPrepare Trait;
  TEnsemble Points;
};

// On black, whatever covers most of these small pictures.
TCentreLu Centre(const TImage24& image, int32_t x, int32_t y) {
  TPreparateur p;
  TCentreLu r{p.Prepare(image.Vue(), x, y, 0, clNoir), {}};
  r.Points = Ensemble(PointsDuCentre(r.Trait));
  return r;
}

// Horizontal bands: the centreline is the middle row (one of the two
// middle ones for an even width), one pixel wide, and goes to where the
// band stops narrowing, half its width from a square end.
TEST(Amincissement, BandsGiveTheirMiddleRow) {
  for (int largeurBande = 2; largeurBande <= 7; ++largeurBande) {
    SCOPED_TRACE("width " + std::to_string(largeurBande));
    TImage24 image(40, 12);
    for (int32_t y = 2; y < 2 + largeurBande; ++y)
      for (int32_t x = 3; x < 37; ++x) image.Pixel(x, y, clJaune);
    const TCentreLu c = Centre(image, 20, 3);
    ASSERT_TRUE(c.Trait.Trouve);
    EXPECT_EQ(c.Trait.Aminci, true);
    EXPECT_NEAR(c.Trait.Epaisseur, largeurBande, 0.5 + largeurBande * 0.15);
    VerifieMince(c.Points);
    EXPECT_TRUE(Connexe(c.Points));
    const int32_t milieu = 2 + largeurBande / 2;
    int32_t xMin = 99, xMax = -1;
    for (const auto& [x, y] : c.Points) {
      EXPECT_TRUE(y == milieu || (largeurBande % 2 == 0 && y == milieu - 1)) << "(" << x << ", " << y << ")";
      xMin = std::min(xMin, x), xMax = std::max(xMax, x);
    }
    EXPECT_LE(xMin, 3 + (largeurBande + 1) / 2);
    EXPECT_GE(xMax, 36 - (largeurBande + 1) / 2);
  }
}

// A diagonal band four pixels across ends in tips two pixels wide: the
// centreline still runs to where the band stops narrowing at each end.
TEST(Amincissement, DiagonalBandKeepsItsLength) {
  TImage24 image(40, 40);
  for (int32_t y = 3; y < 33; ++y)
    for (int32_t x = y; x < y + 4; ++x) image.Pixel(x, y, clJaune);
  const TCentreLu c = Centre(image, 18, 18);
  VerifieMince(c.Points);
  EXPECT_TRUE(Connexe(c.Points));
  int32_t yMin = 99, yMax = -1;
  for (const auto& [x, y] : c.Points) yMin = std::min(yMin, y), yMax = std::max(yMax, y);
  EXPECT_LE(yMin, 5);
  EXPECT_GE(yMax, 30);
}

// Slanted rectangles, six pixels across, with square ends: the
// centreline keeps to the axis to its ends, whichever way it slants.
TEST(Amincissement, SlantedSquareEndsLeaveNoHook) {
  for (const double angle : {-0.7, -0.5, -0.3, 0.0, 0.3, 0.5, 0.7, 1.1}) {
    SCOPED_TRACE("angle " + std::to_string(angle));
    const double ux = std::cos(angle), uy = std::sin(angle), longueur = 40;
    const double x0 = 30 - ux * longueur / 2, y0 = 30 - uy * longueur / 2;
    TImage24 image(60, 60);
    for (int32_t y = 0; y < 60; ++y)
      for (int32_t x = 0; x < 60; ++x) {
        const double le = (x - x0) * ux + (y - y0) * uy, travers = -(x - x0) * uy + (y - y0) * ux;
        if (le >= 0 && le <= longueur && std::abs(travers) <= 3) image.Pixel(x, y, clJaune);
      }
    const TCentreLu c = Centre(image, 30, 30);
    for (const auto& [x, y] : c.Points) {
      const double le = std::clamp((x - x0) * ux + (y - y0) * uy, 0.0, longueur);
      EXPECT_LE(std::hypot(x - (x0 + le * ux), y - (y0 + le * uy)), 1.5) << "(" << x << ", " << y << ")";
    }
  }
}

// A one-pixel stroke, corners and all, is what the following reads already.
TEST(Amincissement, OnePixelStrokeStaysAsItIs) {
  const TImage24 image = ImageAscii({
      "..........",
      ".##.......",
      "..##......",
      "...#......",
      "...####...",
      ".......#..",
      "..........",
  });
  const TCentreLu c = Centre(image, 1, 1);
  EXPECT_FALSE(c.Trait.Aminci);
  EXPECT_EQ(c.Points,
            TEnsemble({{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 5}}));
  EXPECT_EQ(c.Trait.Epaisseur, 1);
}

// Bumps and notches of the border leave no branch on the centreline.
TEST(Amincissement, BumpsOfTheBorderLeaveNoSpur) {
  const TImage24 image = ImageAscii({
      "..............................",
      "......#.........##............",
      "....######..#################.",
      ".############################.",
      ".############################.",
      ".############################.",
      ".############################.",
      ".##########.##.###########.##.",
      ".....#............#...........",
      "..............................",
  });
  const TCentreLu c = Centre(image, 10, 4);
  VerifieMince(c.Points);
  for (const auto& [x, y] : c.Points) EXPECT_TRUE(y == 4 || y == 5) << "(" << x << ", " << y << ")";
  int bouts = 0;
  for (const auto& [x, y] : c.Points) bouts += Voisins(c.Points, x, y) == 1;
  EXPECT_EQ(bouts, 2);
}

// Two thick strokes crossing: four arms from one junction, each reaching
// close to its stroke's end.
TEST(Amincissement, CrossingKeepsItsFourArms) {
  TImage24 image(41, 41);
  for (int32_t a = 2; a < 39; ++a)
    for (int32_t b = 19; b < 22; ++b) {
      image.Pixel(a, b, clJaune);
      image.Pixel(b, a, clJaune);
    }
  const TCentreLu c = Centre(image, 5, 20);
  VerifieMince(c.Points);
  EXPECT_TRUE(Connexe(c.Points));
  int bouts = 0, jonctions = 0;
  for (const auto& [x, y] : c.Points) {
    const int v = Voisins(c.Points, x, y);
    bouts += v == 1;
    jonctions += v >= 3;
    EXPECT_TRUE(x == 20 || y == 20) << "(" << x << ", " << y << ")";
  }
  EXPECT_EQ(bouts, 4);
  EXPECT_GE(jonctions, 1);
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{4, 20}, {36, 20}, {20, 4}, {20, 36}})
    EXPECT_TRUE(c.Points.count({x, y})) << "(" << x << ", " << y << ")";
}

// A thick ring stays a closed one-pixel loop around its hole.
TEST(Amincissement, RingStaysClosed) {
  TImage24 image(40, 40);
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const double r = std::hypot(x - 19.5, y - 19.5);
      if (r >= 10 && r <= 14.5) image.Pixel(x, y, clJaune);
    }
  const TCentreLu c = Centre(image, 19, 7);
  VerifieMince(c.Points);
  EXPECT_TRUE(Connexe(c.Points));
  for (const auto& [x, y] : c.Points) {
    EXPECT_EQ(Voisins(c.Points, x, y), 2) << "(" << x << ", " << y << ")";
    EXPECT_NEAR(std::hypot(x - 19.5, y - 19.5), 12.25, 1.2);
  }
}

// A stroke that leaves the picture: its centreline goes to the border,
// which is no end of the stroke.
TEST(Amincissement, CentrelineRunsToThePicturesBorder) {
  TImage24 image(30, 9);
  for (int32_t y = 2; y < 7; ++y)
    for (int32_t x = 0; x < 20; ++x) image.Pixel(x, y, clJaune);
  const TCentreLu c = Centre(image, 10, 4);
  EXPECT_TRUE(c.Points.count({0, 4}));
  EXPECT_EQ(c.Trait.Origine.x, -1);
}

// A filled disc shrinks to one pixel near its centre.
TEST(Amincissement, DiscGivesItsCentre) {
  TImage24 image(30, 30);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x)
      if (std::hypot(x - 15, y - 15) <= 9) image.Pixel(x, y, clJaune);
  const TCentreLu c = Centre(image, 15, 15);
  ASSERT_EQ(c.Points.size(), 1u);
  EXPECT_LE(std::hypot(c.Points.begin()->first - 15, c.Points.begin()->second - 15), 1.5);
}

}  // namespace
}  // namespace traject::test
