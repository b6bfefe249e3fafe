// SPDX-License-Identifier: GPL-3.0-or-later
// Accuracy on generated pictures of known geometry: of the centreline, and
// of a click through NumeriseEtendu, the path the window and the command
// line take; and the measure itself. The whole generated set is the
// benchmark's (bench_preparation, precision_clics); these are a few cases
// of each kind.
#include "common/courbes/precision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/courbes/generateur.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {
namespace {

// Against a straight curve from (0, 0) to (100, 0).
TEST(MesurePrecision, DistancesAndCoverage) {
  TCourbeVraie droite;
  for (int i = 0; i <= 1000; ++i) droite.push_back({i / 10.0, 0});
  auto ligne = [](int32_t debut, int32_t fin, int32_t y) {
    std::vector<TPoint> p;
    for (int32_t x = debut; x <= fin; ++x) p.push_back({x, y});
    return p;
  };
  struct TCas {
    const char* Nom;
    std::vector<TPoint> Points;
    double Moyen, Max, Couverture;
  };
  std::vector<TPoint> bosse = ligne(0, 100, 0);
  bosse[50].y = 3;
  const TCas cas[] = {
      {"on it", ligne(0, 100, 0), 0, 0, 1},
      {"a pixel off", ligne(0, 100, 1), 1, 1, 1},
      // Coverage reaches RayonCouverture past the last point.
      {"half of it", ligne(0, 50, 0), 0, 0, 0.52},
      {"one point off by 3", bosse, 3.0 / 101, 3, 1},
      {"beyond its end", ligne(98, 104, 0), 10.0 / 7, 4, 0.04},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TPrecision p = MesurePrecision(c.Points, droite);
    EXPECT_EQ(p.NbPoints, static_cast<int64_t>(c.Points.size()));
    EXPECT_NEAR(p.EcartMoyen, c.Moyen, 1e-6);
    EXPECT_NEAR(p.EcartMax, c.Max, 1e-6);
    EXPECT_NEAR(p.Couverture, c.Couverture, 2e-3);
  }
  // Measured against the curve and another, a point takes the nearer.
  TCourbeVraie autre;
  for (int i = 0; i <= 1000; ++i) autre.push_back({i / 10.0, 3});
  EXPECT_NEAR(MesurePrecision(bosse, droite, std::vector<TCourbeVraie>{autre}).EcartMax, 0, 1e-9);
}

// The same seed gives the same picture, whatever the machine.
TEST(GenereScene, SeededAndReproducible) {
  const TParametresScene p{.Largeur = 4, .Croisement = true, .Jpeg = true, .Graine = 5};
  const TScene a = GenereScene(p), b = GenereScene(p);
  ASSERT_FALSE(a.Image.isNull());
  EXPECT_EQ(a.Image, b.Image);
  EXPECT_EQ(a.Clic, b.Clic);
  TParametresScene q = p;
  q.Graine = 6;
  EXPECT_NE(GenereScene(q).Image, a.Image);
}

// A few of each kind: every width, both contrasts, antialiased or not,
// drawn and JPEG, alone and crossing.
const TParametresScene Cas[] = {
    {.Largeur = 1, .ClairSurSombre = false, .Croisement = false, .Jpeg = false, .Graine = 1},
    {.Largeur = 2, .ClairSurSombre = true, .Croisement = false, .Jpeg = true, .Graine = 2},
    {.Largeur = 3, .ClairSurSombre = false, .Croisement = true, .Jpeg = true, .Graine = 3},
    {.Largeur = 4, .ClairSurSombre = false, .Croisement = false, .Jpeg = true, .Graine = 1},
    {.Largeur = 4, .ClairSurSombre = true, .Lisse = false, .Croisement = true, .Jpeg = false, .Graine = 2},
    {.Largeur = 2, .ClairSurSombre = false, .Lisse = false, .Croisement = false, .Jpeg = true, .Graine = 1},
    {.Largeur = 5, .ClairSurSombre = true, .Croisement = true, .Jpeg = false, .Graine = 2},
    {.Largeur = 6, .ClairSurSombre = true, .Croisement = false, .Jpeg = true, .Graine = 3},
    // A crossing at 53 degrees whose thinning gave two forks 2 pixels
    // apart, which the walk left by the other curve.
    {.Largeur = 4, .ClairSurSombre = false, .Croisement = true, .Jpeg = false, .Graine = 2},
    // At 38 degrees, not antialiased: its arms redrawn from too close came
    // into the centre turned towards the other curve.
    {.Largeur = 3, .ClairSurSombre = false, .Lisse = false, .Croisement = true, .Jpeg = false, .Graine = 1},
};

// Where two curves cross the centreline holds both, so it is measured
// against both here.
TEST(Precision, CentrelineOnGeneratedCurves) {
  TPreparateur preparateur;
  for (const TParametresScene& p : Cas) {
    const TScene s = GenereScene(p);
    SCOPED_TRACE(s.Nom());
    ASSERT_FALSE(s.Image.isNull());
    const TMesureClic m = MesureClic(preparateur, s);
    ASSERT_TRUE(m.Trait->Trouve) << m.Trait->Raison;
    if (p.Largeur >= 2) {
      EXPECT_TRUE(m.Trait->Aminci);
    }
    EXPECT_LE(m.Precision.EcartMoyen, 0.75);
    EXPECT_LE(m.Precision.EcartMax, 2.0);
    EXPECT_GE(m.Precision.Couverture, 0.99);
    EXPECT_NEAR(m.Trait->Epaisseur, p.Largeur, 0.5 + 0.1 * p.Largeur);
    if (p.Croisement) {
      const std::vector<TPoint> points = PointsDuCentre(*m.Trait);
      EXPECT_GE(MesurePrecision(points, s.Autre).Couverture, 0.99)
          << "the crossing curve is in the stroke too";
    }
  }
}

// The click itself: its points, in walking order, against the clicked
// curve alone, so a run that leaves it by the other curve where they cross
// is far from it there.
TEST(Precision, ClickFollowsGeneratedCurves) {
  TRapportsEnregistres rapports;
  TNumeriseur numeriseur(rapports);
  for (const TParametresScene& p : Cas) {
    const TScene s = GenereScene(p);
    SCOPED_TRACE(s.Nom());
    ASSERT_FALSE(s.Image.isNull());
    const TMesureEtendue m = MesureClicEtendu(numeriseur, s);
    ASSERT_TRUE(m.Trouve);
    EXPECT_EQ(m.Aminci, p.Largeur >= 2);
    EXPECT_LE(m.Precision.EcartMoyen, 0.75);
    EXPECT_LE(m.Precision.EcartMax, 2.0) << "left the curve at (" << m.Ecart.x << ", " << m.Ecart.y << ")";
    EXPECT_GE(m.Precision.Couverture, 0.99);
  }
}

}  // namespace
}  // namespace traject::test
