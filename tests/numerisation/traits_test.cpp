// SPDX-License-Identifier: GPL-3.0-or-later
// Every stroke of a real picture: thick antialiased strokes on white, each
// digitized once along its centreline, in the picture's coordinates; its
// fringe and the specks around it giving nothing.
#include "numerisation/traits.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/dessin_traits.h"
#include "common/image_ascii.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "preparation/couleurs.h"
#include "raster/pixels.h"
#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

using test::BleuTrait;
using test::RougeTrait;

struct TCopie {
  TCouleur Couleur;
  std::vector<TPoint> Points;
  TPoint Depart;
  TCouleur Fond;
  double Epaisseur;
  bool Aminci;
  std::vector<std::string> Listing;
};

std::vector<TCopie> Traits(const TVueImage& vue, TCouleur couleur, int tolerance,
                           TBilanToutes* bilan = nullptr) {
  TTousLesTraits traits;
  std::vector<TCopie> v;
  const TBilanToutes b = traits.Numerise(vue, couleur, tolerance, [&](const TTrajectoireTrouvee& t) {
    v.push_back({t.Couleur,
                 {t.Resultat.Points.begin(), t.Resultat.Points.end()},
                 t.Depart,
                 t.Resultat.Fond,
                 t.Resultat.Epaisseur,
                 t.Resultat.Aminci,
                 t.Trajectoire.Listing.Lignes()});
  });
  if (bilan) *bilan = b;
  return v;
}

std::set<std::pair<int32_t, int32_t>> Ensemble(std::span<const TPoint> points) {
  std::set<std::pair<int32_t, int32_t>> e;
  for (const TPoint p : points) e.insert({p.x, p.y});
  return e;
}

bool Voisins(TPoint a, TPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && !(a == b); }

struct TEtendue {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};
TEtendue Etendue(const std::vector<TPoint>& points) {
  TEtendue e;
  for (const TPoint p : points) {
    e.x0 = std::min(e.x0, p.x), e.y0 = std::min(e.y0, p.y);
    e.x1 = std::max(e.x1, p.x), e.y1 = std::max(e.y1, p.y);
  }
  return e;
}

// The red cross gives its two arms, through the crossing, and the blue line
// one trajectory: each a chain of stroke pixels in the picture's
// coordinates, whatever tolerance takes more or less of the fringe in.
TEST(TousLesTraits, EachStrokeGivesItsCentrelineOnce) {
  const QImage dessin = test::DessinTraits();
  const TVueImage vue = VueDe(dessin);
  for (const int tolerance : {0, 30, 60}) {
    SCOPED_TRACE("tolerance " + std::to_string(tolerance));
    TBilanToutes bilan;
    const std::vector<TCopie> v = Traits(vue, 0, tolerance, &bilan);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(bilan.Courbes, 2);
    EXPECT_EQ(bilan.Trajectoires, 3);
    EXPECT_EQ(bilan.Ecartes, 0);
    std::vector<const TCopie*> rouges, bleues;
    for (const TCopie& t : v) {
      (t.Couleur == RougeTrait ? rouges : bleues).push_back(&t);
      EXPECT_EQ(t.Fond, clBlanc);
      EXPECT_TRUE(t.Aminci);
      EXPECT_NEAR(t.Epaisseur, t.Couleur == RougeTrait ? 3.5 : 2.5, 0.75);
      const TAdmission admise(t.Couleur, tolerance);
      for (std::size_t i = 0; i < t.Points.size(); ++i) {
        const TPoint p = t.Points[i];
        ASSERT_TRUE(admise.Admet(CouleurPixel(vue, p.x, p.y))) << p.x << ", " << p.y;
        if (i > 0) {
          ASSERT_TRUE(Voisins(t.Points[i - 1], p)) << "point " << i;
        }
      }
      // The listing, like the points, in the picture.
      ASSERT_GT(t.Listing.size(), 2u);
      EXPECT_EQ(t.Listing[2], "0  " + std::to_string(t.Points[0].x) + "  " + std::to_string(t.Points[0].y));
    }
    ASSERT_EQ(rouges.size(), 2u);
    ASSERT_EQ(bleues.size(), 1u);
    EXPECT_EQ(bleues[0]->Couleur, BleuTrait);

    // The vertical arm, then the horizontal one (through the crossing,
    // from the first end in raster order), spanning the strokes drawn.
    const TEtendue verticale = Etendue(rouges[0]->Points), horizontale = Etendue(rouges[1]->Points);
    EXPECT_GE(verticale.x0, 59);
    EXPECT_LE(verticale.x1, 66);
    EXPECT_GE(verticale.y1 - verticale.y0, 40);
    EXPECT_GE(horizontale.y0, 18);
    EXPECT_LE(horizontale.y1, 26);
    EXPECT_GE(horizontale.x1 - horizontale.x0, 104);
    // The arms share the crossing's pixels only.
    const auto bras = Ensemble(rouges[0]->Points);
    for (const TPoint p : rouges[1]->Points)
      if (bras.count({p.x, p.y})) {
        EXPECT_LE(std::abs(p.x - 62) + std::abs(p.y - 22), 6) << p.x << ", " << p.y;
      }

    // The blue line is what a click on it digitizes, point for point.
    TRapportsEnregistres rapports;
    TNumeriseur n(rapports);
    const TResultat clic = n.NumeriseEtendu(vue, 70, 71, tolerance);
    ASSERT_EQ(clic.Couleur, BleuTrait);
    EXPECT_EQ(Ensemble(clic.Points), Ensemble(bleues[0]->Points));
  }
}

// The same picture through JPEG at quality 75: its noise and blurred
// fringes give neither specks nor extra strokes once the tolerance spans
// them.
TEST(TousLesTraits, AJpegOfThePictureGivesTheSameStrokes) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  ASSERT_TRUE(test::DessinTraits().save(&tampon, "JPG", 75));
  const QImage jpeg = QImage::fromData(octets, "JPG").convertToFormat(QImage::Format_BGR888);
  for (const int tolerance : {40, 60}) {
    SCOPED_TRACE("tolerance " + std::to_string(tolerance));
    TBilanToutes bilan;
    const std::vector<TCopie> v = Traits(VueDe(jpeg), 0, tolerance, &bilan);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(bilan.Courbes, 2);
    EXPECT_EQ(bilan.Ecartes, 0);
    int rouges = 0, bleues = 0;
    for (const TCopie& t : v) {
      rouges += Distance(t.Couleur, RougeTrait) < 0.15f;
      bleues += Distance(t.Couleur, BleuTrait) < 0.15f;
      EXPECT_GT(t.Points.size(), 40u);
    }
    EXPECT_EQ(rouges, 2);
    EXPECT_EQ(bleues, 1);
  }
}

// A red stroke three rows wide, a pink fringe row above and below (red and
// white half and half), tolerance 0 so the fringe stays out of the stroke.
// The top fringe comes first in raster order and moves to the stroke's own
// colour; the bottom one finds that stroke taken. One trajectory, on row 3.
TEST(TousLesTraits, AFringeGivesNothingOfItsOwn) {
  constexpr TCouleur Rose = 0x8080FF;
  TImage24 image(30, 8, clBlanc);
  for (int32_t x = 3; x < 27; ++x) {
    image.Pixel(x, 1, Rose);
    for (int32_t y = 2; y <= 4; ++y) image.Pixel(x, y, RougeTrait);
    image.Pixel(x, 5, Rose);
  }
  TBilanToutes bilan;
  const std::vector<TCopie> v = Traits(image.Vue(), 0, 0, &bilan);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].Couleur, RougeTrait);
  EXPECT_EQ(bilan.Ecartes, 0);
  EXPECT_EQ(bilan.Pixels, 3 * 24);
  EXPECT_GE(v[0].Points.size(), 20u);
  for (const TPoint p : v[0].Points) EXPECT_EQ(p.y, 3) << p.x;
}

// A green band painted over a red one, antialiased: along each edge of the
// green a column of their blend, twelve pixels long, touches red on one
// side and green on the other. A sliver, not a curve: it is set aside. The
// red goes on past the green along its own direction, one trajectory from
// one side to the other, and the green band is the other.
TEST(TousLesTraits, TheBlendOfTwoInksGivesNothing) {
  constexpr TCouleur Vert = 0x20A020, Melange = 0x10508F;  // green, and half red half green
  TImage24 image(60, 30, clBlanc);
  for (int32_t y = 5; y <= 16; ++y)
    for (int32_t x = 2; x <= 57; ++x) image.Pixel(x, y, RougeTrait);
  for (int32_t y = 1; y <= 28; ++y)
    for (int32_t x = 19; x <= 25; ++x) image.Pixel(x, y, x == 19 || x == 25 ? clBlanc : Vert);
  for (int32_t y = 5; y <= 16; ++y)
    for (const int32_t x : {19, 25}) image.Pixel(x, y, Melange);
  TBilanToutes bilan;
  const std::vector<TCopie> v = Traits(image.Vue(), 0, 20, &bilan);
  std::multiset<TCouleur> couleurs;
  for (const TCopie& t : v) couleurs.insert(t.Couleur);
  EXPECT_EQ(couleurs, (std::multiset<TCouleur>{RougeTrait, Vert}));
  EXPECT_EQ(bilan.Courbes, 2);
  EXPECT_EQ(bilan.Ecartes, 2);
  for (const TCopie& t : v) {
    if (t.Couleur != RougeTrait) continue;
    const auto [gauche, droite] =
        std::minmax_element(t.Points.begin(), t.Points.end(), [](TPoint a, TPoint b) { return a.x < b.x; });
    EXPECT_LE(gauche->x, 8);
    EXPECT_GE(droite->x, 51);
    for (const TPoint p : t.Points) EXPECT_NEAR(p.y, 10.5, 1) << p.x;
  }
}

// Three bands, red, a darker red and a darker one still: the middle one is
// within tolerance of both others, which are not of each other. The top
// stroke takes it; the bottom one is its own band alone, walked along its
// own middle, and no pixel is in two strokes.
TEST(TousLesTraits, NoPixelIsTakenByTwoStrokes) {
  TImage24 image(50, 16, clBlanc);
  for (int32_t x = 4; x < 46; ++x)
    for (int32_t y = 2; y <= 13; ++y) image.Pixel(x, y, y <= 5 ? 0x0000FF : y <= 9 ? 0x0000C8 : 0x000096);
  TBilanToutes bilan;
  const std::vector<TCopie> v = Traits(image.Vue(), 0, 32, &bilan);
  ASSERT_EQ(bilan.Courbes, 2);
  EXPECT_EQ(bilan.Pixels, 42 * 12);
  std::set<std::pair<int32_t, int32_t>> vus;
  for (const TCopie& t : v) {
    for (const TPoint p : t.Points) {
      EXPECT_TRUE(vus.insert({p.x, p.y}).second) << p.x << ", " << p.y;
      if (t.Couleur == 0x000096) {
        EXPECT_TRUE(p.y == 11 || p.y == 12) << p.x << ", " << p.y;
      }
    }
  }
  EXPECT_EQ(v.back().Couleur, 0x000096);
}

// A speck is fewer than TaillePoussiere pixels of one colour: set aside and
// counted, where a block of that many is digitized.
TEST(TousLesTraits, SpecksAreSetAsideAndCounted) {
  struct TCas {
    int32_t Largeur, Hauteur;
    bool Garde;
  };
  for (const TCas c :
       {TCas{1, 1, false}, TCas{2, 2, false}, TCas{4, 2, false}, TCas{3, 3, true}, TCas{9, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.Largeur) + " x " + std::to_string(c.Hauteur));
    TImage24 image(20, 12, clBlanc);
    for (int32_t y = 0; y < c.Hauteur; ++y)
      for (int32_t x = 0; x < c.Largeur; ++x) image.Pixel(5 + x, 4 + y, test::CouleurAscii('3'));
    TBilanToutes bilan;
    const std::vector<TCopie> v = Traits(image.Vue(), 0, 10, &bilan);
    EXPECT_EQ(v.size(), c.Garde ? 1u : 0u);
    EXPECT_EQ(bilan.Courbes, c.Garde ? 1 : 0);
    EXPECT_EQ(bilan.Ecartes, c.Garde ? 0 : 1);
    for (const TCopie& t : v)
      for (const TPoint p : t.Points) EXPECT_EQ(image.Pixel(p.x, p.y), test::CouleurAscii('3'));
  }
}

// A tolerance that takes the background in cannot tell a stroke from it:
// red goes first (white is nearer to it than to blue), then blue, and the
// flood never crosses the background.
TEST(TousLesTraits, StrokesTheBackgroundIsWithinToleranceOfAreSetAside) {
  const QImage dessin = test::DessinTraits();
  TBilanToutes bilan;
  std::vector<TCopie> v = Traits(VueDe(dessin), 0, 120, &bilan);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].Couleur, BleuTrait);
  EXPECT_EQ(bilan.Ecartes, 1);
  v = Traits(VueDe(dessin), 0, 200, &bilan);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(bilan.Courbes, 0);
  EXPECT_EQ(bilan.Ecartes, 2);
}

// A colour keeps the strokes whose colour is within tolerance of it.
TEST(TousLesTraits, AColourKeepsOnlyItsStrokes) {
  const QImage dessin = test::DessinTraits();
  struct TCas {
    TCouleur Couleur;
    int Tolerance;
    std::size_t Rouges, Bleues;
  };
  for (const TCas c : {TCas{BleuTrait, 30, 0, 1}, TCas{RougeTrait, 30, 2, 0}, TCas{0x1818E8, 30, 2, 0},
                       TCas{0x1818E8, 0, 0, 0}, TCas{0x00FF00, 60, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.Couleur) + " within " + std::to_string(c.Tolerance));
    std::size_t rouges = 0, bleues = 0;
    for (const TCopie& t : Traits(VueDe(dessin), c.Couleur, c.Tolerance)) {
      rouges += t.Couleur == RougeTrait;
      bleues += t.Couleur == BleuTrait;
    }
    EXPECT_EQ(rouges, c.Rouges);
    EXPECT_EQ(bleues, c.Bleues);
  }
}

// A batch line that runs out of memory in its receiver leaves the object
// to the next line: a red bar, then a blue U of the same size whose box
// holds where the bar was, gives what a new object gives.
TEST(TousLesTraits, AReceiverThatThrowsLeavesNothingBehind) {
  TImage24 u(40, 24, clBlanc);
  for (int32_t y = 2; y <= 20; ++y)
    for (const int32_t x : {2, 3, 4, 34, 35, 36}) u.Pixel(x, y, BleuTrait);
  for (int32_t x = 2; x <= 36; ++x)
    for (int32_t y = 18; y <= 20; ++y) u.Pixel(x, y, BleuTrait);
  TImage24 barre(40, 24, clBlanc);
  for (int32_t x = 8; x <= 30; ++x)
    for (int32_t y = 9; y <= 11; ++y) barre.Pixel(x, y, RougeTrait);
  TTousLesTraits traits;
  EXPECT_THROW(
      traits.Numerise(barre.Vue(), 0, 30, [](const TTrajectoireTrouvee&) { throw std::bad_alloc(); }),
      std::bad_alloc);
  std::vector<std::vector<TPoint>> apres;
  traits.Numerise(u.Vue(), 0, 30, [&](const TTrajectoireTrouvee& t) {
    apres.emplace_back(t.Resultat.Points.begin(), t.Resultat.Points.end());
  });
  std::vector<std::vector<TPoint>> neuf;
  for (const TCopie& t : Traits(u.Vue(), 0, 30)) neuf.push_back(t.Points);
  ASSERT_EQ(neuf.size(), 1u);
  EXPECT_EQ(apres, neuf);
}

}  // namespace
}  // namespace traject
