// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/reechantillonnage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace traject {
namespace {

// x ticks 0 and 10 at px 100 and 500, y ticks 0 and 30 at py 400 and 100.
TRepere Repere(TEchelleAxe x = TEchelleAxe::Lineaire, double x0 = 0, double x1 = 10) {
  const std::vector<TPointRepere> points = {
      {{100, 400}, x0, {}}, {{500, 400}, x1, {}}, {{100, 400}, {}, 0.0}, {{100, 100}, {}, 30.0}};
  std::string pourquoi;
  return *TRepere::Ajuste(points, x, TEchelleAxe::Lineaire, pourquoi);
}

TEST(Echantillonnage, OnePointPerStepAlongXOnTheOrderedCurve) {
  const TRepere r = Repere();
  // y = 2x + 1, sampled unevenly, in both directions of travel.
  std::vector<TPointReel> image;
  for (double X = 0.3; X < 9.8; X += 0.37 + 0.2 * std::sin(X)) image.push_back(r.VersImage({X, 2 * X + 1}));
  for (bool retourne : {false, true}) {
    SCOPED_TRACE(retourne ? "drawn right to left" : "drawn left to right");
    std::vector<TPointReel> v = image;
    if (retourne) std::reverse(v.begin(), v.end());
    std::string pourquoi;
    const auto e = EchantillonneParPasX(v, &r, 0.5, pourquoi);
    ASSERT_TRUE(e) << pourquoi;
    ASSERT_EQ(e->Plan.size(), 19u);  // 0.5 to 9.5
    for (std::size_t i = 0; i < e->Plan.size(); ++i) {
      EXPECT_DOUBLE_EQ(e->Plan[i].x, 0.5 * static_cast<double>(i + 1));
      EXPECT_NEAR(e->Plan[i].y, 2 * e->Plan[i].x + 1, 1e-9);
      EXPECT_NEAR(r.VersPlan(e->Image[i]).x, e->Plan[i].x, 1e-9);
    }
  }
}

TEST(Echantillonnage, AStepOnALogAxisIsInDecades) {
  const TRepere r = Repere(TEchelleAxe::Log10, 1, 1000);  // 3 decades over 400 px
  std::vector<TPointReel> image;
  for (double px = 100; px <= 500; px += 7) image.push_back({px, 400 - 0.5 * (px - 100)});
  std::string pourquoi;
  const auto e = EchantillonneParPasX(image, &r, 0.5, pourquoi);
  ASSERT_TRUE(e) << pourquoi;
  ASSERT_EQ(e->Plan.size(), 6u);  // 10^0 .. 10^2.5 (the curve ends at px 492)
  EXPECT_DOUBLE_EQ(e->Plan[1].x, std::pow(10.0, 0.5));
  EXPECT_NEAR(e->Image[1].x, 100 + 400.0 / 6, 1e-9);
}

TEST(Echantillonnage, RefusesACurveThatIsNotAFunctionOfX) {
  // In pixels, no calibration: a "C" that turns back at (10, 5).
  //   ..........#
  //   ######### .
  //   .........#.
  const std::vector<TPointReel> arriere = {{0, 0}, {4, 0}, {9, 0}, {10, 1}, {10, 3}, {8, 5}, {3, 5}};
  std::string pourquoi;
  EXPECT_FALSE(EchantillonneParPasX(arriere, nullptr, 1, pourquoi));
  EXPECT_EQ(pourquoi, "la courbe n'est pas une fonction de x : elle revient en arrière au point 5 (8, 5)");
  const std::vector<TPointReel> boucle = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}};
  EXPECT_FALSE(EchantillonneParPasX(boucle, nullptr, 1, pourquoi));
  EXPECT_NE(pourquoi.find("revient à l'abscisse de son départ"), std::string::npos) << pourquoi;
  // A thick stroke's centreline steps back a pixel where it is steep: kept.
  const std::vector<TPointReel> tremble = {{0, 0}, {5, 1}, {4, 2}, {5, 3}, {9, 4}};
  const auto e = EchantillonneParPasX(tremble, nullptr, 1, pourquoi);
  ASSERT_TRUE(e) << pourquoi;
  EXPECT_EQ(e->Plan.size(), 10u);
  EXPECT_NEAR(e->Plan[5].y, 1, 1e-12);
}

TEST(Echantillonnage, NPointsEvenlySpacedAlongTheCurve) {
  const std::vector<TPointReel> l = {{0, 0}, {10, 0}, {10, 5}};
  const auto quatre = EchantillonneParNombre(l, nullptr, 4);
  ASSERT_EQ(quatre.Image.size(), 4u);
  const TPointReel attendu[] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(quatre.Image[i].x, attendu[i].x, 1e-12);
    EXPECT_NEAR(quatre.Image[i].y, attendu[i].y, 1e-12);
  }
  EXPECT_EQ(EchantillonneParNombre(l, nullptr, 1).Image.size(), 1u);
  const TRepere r = Repere();
  EXPECT_NEAR(EchantillonneParNombre(std::vector<TPointReel>{{100, 400}, {500, 100}}, &r, 3).Plan[1].y, 15,
              1e-9);
}

// An antialiased band of ink on white, its centre along y = y0 + pente x,
// each pixel's colour its coverage (4 x 4 samples).
TImage24 Bande(double y0, double pente, double largeur, TCouleur encre) {
  TImage24 img(60, 30, clBlanc);
  const double norme = std::hypot(1.0, pente);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      int dedans = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
          const double sx = x - 0.375 + 0.25 * i, sy = y - 0.375 + 0.25 * j;
          dedans += std::abs(sy - y0 - pente * sx) / norme <= largeur / 2;
        }
      const double c = dedans / 16.0;
      auto m = [&](uint8_t e) { return static_cast<uint8_t>(std::lround(255 + c * (e - 255))); };
      img.Pixel(x, y, RVB(m(Rouge(encre)), m(Vert(encre)), m(Bleu(encre))));
    }
  return img;
}

TEST(Echantillonnage, AThickStrokeGivesItsCentreLineToAFractionOfAPixel) {
  const struct {
    double Y0, Pente, Largeur;
  } cas[] = {{12.3, 0, 5}, {12.5, 0, 3}, {11.7, 0, 4}, {5.4, 0.31, 4}, {8.2, 0.12, 2.5}};
  const TCouleur encre = RVB(200, 30, 30);
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "y = " << c.Y0 << " + " << c.Pente << " x, " << c.Largeur << " px");
    const TImage24 img = Bande(c.Y0, c.Pente, c.Largeur, encre);
    std::vector<TPoint> centre;  // the pixel centreline a thinning gives
    for (int x = 5; x < 55; ++x) centre.push_back({x, static_cast<int32_t>(std::lround(c.Y0 + c.Pente * x))});
    const auto v = CentreSousPixel(img.Vue(), centre, encre, clBlanc, c.Largeur);
    ASSERT_EQ(v.size(), centre.size());
    double pire = 0, avant = 0;
    for (std::size_t i = 3; i + 3 < v.size(); ++i) {
      const double d = std::abs(v[i].y - c.Y0 - c.Pente * v[i].x) / std::hypot(1.0, c.Pente);
      pire = std::max(pire, d);
      avant =
          std::max(avant, std::abs(centre[i].y - c.Y0 - c.Pente * centre[i].x) / std::hypot(1.0, c.Pente));
    }
    EXPECT_LT(pire, 0.12);
    EXPECT_GT(avant, 0.25);  // the fixture does test something
  }
}

}  // namespace
}  // namespace traject
