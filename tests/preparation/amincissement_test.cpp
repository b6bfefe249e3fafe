// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "preparation/fond.h"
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

// Corners, 2 x 2 blocks and crossings of one-pixel lines count as one pixel
// wide, and so stay as they are; a band two pixels wide is thinned. The
// shallowest crossing of two one-pixel lines (1.43 wide) stays as it is in
// its exact colour only: within a tolerance, where antialiased lines two
// pixels wide measure down to 1.47, it is thinned.
TEST(Amincissement, OnePixelLinesWithBlocksAndCrossingsAreNotThinned) {
  std::vector<std::string> croix(13, "......#......");
  croix[6] = "#############";
  struct TCas {
    const char* Nom;
    std::vector<std::string> Image;
    bool Aminci, AminciTolerant;
  };
  const std::vector<TCas> cas = {
      {"4-connected staircase",
       {"#.......", "##......", ".##.....", "..##....", "...##...", "....##.."},
       false,
       false},
      {"2 x 2 blocks along a line", {"##.......##", "###########", "........##."}, false, false},
      {"right-angle crossing", croix, false, false},
      {"3-degree crossing",
       {"..................######", "########################", "######.................."},
       false,
       true},
      {"band two pixels wide", {std::string(30, '#'), std::string(30, '#')}, true, true},
  };
  for (const TCas& c0 : cas)
    for (const int tolerance : {0, 40}) {
      TCas c = c0;
      c.Aminci = tolerance == 0 ? c0.Aminci : c0.AminciTolerant;
      SCOPED_TRACE(std::string(c.Nom) + ", tolerance " + std::to_string(tolerance));
      std::vector<std::string> lignes(c.Image.size() + 4, std::string(c.Image[0].size() + 4, '.'));
      for (std::size_t y = 0; y < c.Image.size(); ++y)
        lignes[y + 2].replace(2, c.Image[y].size(), c.Image[y]);
      const TImage24 image = ImageAscii(lignes);
      int32_t x = 0, y = 0;
      while (image.Pixel(x, y) != clJaune) x = (x + 1) % image.Largeur(), y += x == 0;
      TPreparateur p;
      const TTraitPrepare& t = p.Prepare(image.Vue(), x, y, tolerance, clNoir);
      EXPECT_EQ(t.Aminci, c.Aminci);
      if (!c.Aminci) {
        EXPECT_LT(t.Epaisseur, EpaisseurUnPixel);
        EXPECT_EQ(Ensemble(PointsDuCentre(t)), Ensemble(p.PixelsTrait()));
      } else if (c0.Aminci) {
        EXPECT_GT(t.Epaisseur, EpaisseurUnPixel);
      }
    }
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

// Thinning splits the crossing of two bands 4 pixels wide at 55 degrees
// into two forks joined by a short bridge; they come out one crossing: the
// pixels of three neighbours or more touch each other, next to where the
// middle lines cross.
TEST(Amincissement, SlantedCrossingIsOneJunction) {
  TImage24 image(61, 61);
  const double angle = 55 * 3.141592653589793 / 180;
  for (int32_t y = 0; y < 61; ++y)
    for (int32_t x = 0; x < 61; ++x) {
      const bool horizontale = x >= 4 && x <= 56 && y >= 29 && y <= 32;
      const double d = (y - 30.5) * std::cos(angle) - (x - 30.5) * std::sin(angle);
      const double le = (x - 30.5) * std::cos(angle) + (y - 30.5) * std::sin(angle);
      if (horizontale || (std::abs(d) < 2 && std::abs(le) < 27)) image.Pixel(x, y, clJaune);
    }
  const TCentreLu c = Centre(image, 6, 30);
  EXPECT_TRUE(Connexe(c.Points));
  TEnsemble jonctions;
  int bouts = 0;
  for (const auto& [x, y] : c.Points) {
    const int v = Voisins(c.Points, x, y);
    bouts += v == 1;
    if (v >= 3) jonctions.insert({x, y});
  }
  EXPECT_EQ(bouts, 4);
  ASSERT_FALSE(jonctions.empty());
  EXPECT_TRUE(Connexe(jonctions)) << jonctions.size() << " junction pixels apart";
  for (const auto& [x, y] : jonctions)
    EXPECT_LE(std::hypot(x - 30.5, y - 30.5), 3) << "(" << x << ", " << y << ")";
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

// Pinholes inside a thick stroke are filled: no loop around them, the
// centreline going by them a pixel off, on the stroke. A hole larger than a
// pinhole stays, and so does the loop around it.
TEST(Amincissement, PinholesAreFilledHolesStay) {
  TImage24 image(40, 14);
  for (int32_t y = 2; y < 11; ++y)
    for (int32_t x = 2; x < 38; ++x) image.Pixel(x, y, clJaune);
  image.Pixel(10, 6, clNoir);  // a pinhole of one pixel
  image.Pixel(11, 6, clNoir);
  image.Pixel(16, 5, clNoir);  // and one of four
  image.Pixel(17, 5, clNoir);
  image.Pixel(16, 6, clNoir);
  image.Pixel(17, 6, clNoir);
  for (int32_t y = 5; y < 8; ++y)  // a hole of nine
    for (int32_t x = 26; x < 29; ++x) image.Pixel(x, y, clNoir);
  const TCentreLu c = Centre(image, 5, 6);
  VerifieMince(c.Points);
  int jonctions = 0;
  for (const auto& [x, y] : c.Points) {
    jonctions += Voisins(c.Points, x, y) >= 3;
    const bool trou = x == 10 || x == 11 || x == 16 || x == 17;
    if (x < 22) {
      EXPECT_LE(std::abs(y - 6), trou ? 1 : 0) << "(" << x << ", " << y << ")";
      EXPECT_EQ(image.Pixel(x, y), clJaune) << "(" << x << ", " << y << ")";
    }
  }
  EXPECT_GE(jonctions, 2);
  // The loop around the hole of nine: the centreline passes above and below.
  bool dessus = false, dessous = false;
  for (const auto& [x, y] : c.Points) {
    dessus = dessus || (x == 27 && y < 5);
    dessous = dessous || (x == 27 && y > 7);
  }
  EXPECT_TRUE(dessus && dessous);
}

// A filled disc shrinks to one pixel near its centre, and is as wide as
// its diameter.
TEST(Amincissement, DiscGivesItsCentreAndItsDiameter) {
  for (const int rayon : {4, 9, 13}) {
    SCOPED_TRACE("radius " + std::to_string(rayon));
    TImage24 image(30, 30);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 30; ++x)
        if (std::hypot(x - 15, y - 15) <= rayon) image.Pixel(x, y, clJaune);
    const TCentreLu c = Centre(image, 15, 15);
    ASSERT_EQ(c.Points.size(), 1u);
    EXPECT_LE(std::hypot(c.Points.begin()->first - 15, c.Points.begin()->second - 15), 1.5);
    EXPECT_NEAR(c.Trait.Epaisseur, 2 * rayon, 0.3);
  }
}

// The pixels of the straight line from a to b, both included.
TEnsemble Ligne(TPoint a, TPoint b) {
  TEnsemble e;
  const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  for (int32_t err = dx + dy;;) {
    e.insert({a.x, a.y});
    if (a == b) return e;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) err += dy, a.x += sx;
    if (e2 <= dx) err += dx, a.y += sy;
  }
}

// Seeded random pictures of blotches and strokes in a few colours, random
// clicks and tolerances: whatever the shapes, the centreline lies in the
// stroke (or on the line across a gap it was carried over), holds
// together as the stroke does (but where no stroke pixel goes round a cell
// the thinning put off it), and starts on one of its pixels. Without gaps
// crossed, the stroke holds together too and, thinned, the centreline is
// one pixel wide.
TEST(Amincissement, RandomShapesKeepTheirConnection) {
  uint64_t etat = 12345;
  auto alea = [&](int n) {
    etat = etat * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int32_t>((etat >> 33) % static_cast<uint64_t>(n));
  };
  const TCouleur couleurs[] = {clJaune, clBlanc, RVB(200, 40, 40)};
  TPreparateur p;
  for (int essai = 0; essai < 400; ++essai) {
    SCOPED_TRACE("essai " + std::to_string(essai));
    TImage24 image(24 + alea(16), 18 + alea(12));
    for (int trait = 0; trait < 1 + alea(4); ++trait) {
      const TCouleur c = couleurs[alea(3)];
      const int32_t rayon = alea(4);
      int32_t x = alea(image.Largeur()), y = alea(image.Hauteur());
      for (int pas = 0; pas < 40; ++pas) {
        for (int32_t dy = -rayon; dy <= rayon; ++dy)
          for (int32_t dx = -rayon; dx <= rayon; ++dx)
            if (dx * dx + dy * dy <= rayon * rayon) image.Pixel(x + dx, y + dy, c);
        x += alea(3) - 1, y += alea(3) - 1;
      }
    }
    for (int bruit = 0; bruit < alea(20); ++bruit)
      image.Pixel(alea(image.Largeur()), alea(image.Hauteur()), clJaune);
    const TTraitPrepare& t = p.Prepare(image.Vue(), alea(image.Largeur()), alea(image.Hauteur()), alea(256),
                                       CouleurDeFond(image.Vue()));
    if (!t.Trouve) continue;
    const TEnsemble centre = Ensemble(PointsDuCentre(t)), trait = Ensemble(p.PixelsTrait());
    TEnsemble travers;
    for (const TRaccord& r : t.Raccords) travers.merge(Ligne(r.De, r.A));
    ASSERT_FALSE(centre.empty());
    // Not even a pinhole the thinning filled.
    for (const auto& [x, y] : centre)
      ASSERT_TRUE(trait.count({x, y}) || travers.count({x, y})) << "(" << x << ", " << y << ")";
    if (t.Raccords.empty()) {
      EXPECT_TRUE(Connexe(trait));
    }
    // Whole, but where a cell off the stroke had no way round it.
    EXPECT_TRUE(Connexe(centre) || t.Coupures > 0);
    if (t.Aminci && t.Raccords.empty()) VerifieMince(centre);
    const TPoint d = t.VersImage(t.Depart);
    EXPECT_TRUE(centre.count({d.x, d.y}));
  }
}

}  // namespace
}  // namespace traject::test
