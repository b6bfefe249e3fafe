// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/repere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace traject {
namespace {

// A plot as a scan gives it: u = X (or log10 X), v likewise, put into the
// picture by a rotation, a skew and a scale, y down.
struct TVraiRepere {
  double Angle = 0, Biais = 0;  // radians
  double EchelleU = 50, EchelleV = -40;
  double Ox = 100, Oy = 400;
  TEchelleAxe X = TEchelleAxe::Lineaire, Y = TEchelleAxe::Lineaire;

  double U(double X_) const { return X == TEchelleAxe::Log10 ? std::log10(X_) : X_; }
  double V(double Y_) const { return Y == TEchelleAxe::Log10 ? std::log10(Y_) : Y_; }
  TPointReel Image(double X_, double Y_) const {
    const double a = EchelleU * U(X_), b = EchelleV * V(Y_);
    // The x axis along angle, the y axis turned from it by 90 degrees + skew.
    const double c = std::cos(Angle), s = std::sin(Angle);
    const double c2 = std::cos(Angle + Biais), s2 = std::sin(Angle + Biais);
    return {Ox + a * c - b * s2, Oy + a * s + b * c2};
  }
};

struct TCasAjuste {
  const char* Nom;
  TVraiRepere Vrai;
  std::vector<std::pair<std::optional<double>, std::optional<double>>> Valeurs;  // the points' values
  // Where the known points sit: a tick knows one value, but lies on its axis.
  double X0 = 0, Y0 = 0;
};

TEST(Repere, ReproducesTheTrueMapFromTicksOrKnownPoints) {
  const TCasAjuste cas[] = {
      {"two ticks per axis, upright", {}, {{0.0, {}}, {8.0, {}}, {{}, 0.0}, {{}, 6.0}}},
      {"two ticks per axis, turned half a degree and skewed",
       {0.5 * M_PI / 180, 0.3 * M_PI / 180},
       {{-2.0, {}}, {6.0, {}}, {{}, -1.0}, {{}, 5.0}},
       -2,
       -1},
      {"log x, log y from ticks",
       {-0.4 * M_PI / 180, 0, 120, -90, 60, 500, TEchelleAxe::Log10, TEchelleAxe::Log10},
       {{0.1, {}}, {1000.0, {}}, {{}, 1.0}, {{}, 100.0}},
       0.1,
       1},
      {"three known points, turned", {0.02, 0.01}, {{1.0, 2.0}, {9.0, 2.5}, {2.0, 7.0}}},
      {"five known points, log y, skewed",
       {0.01, -0.03, 30, -100, 50, 450, TEchelleAxe::Lineaire, TEchelleAxe::Log10},
       {{0.0, 0.01}, {10.0, 0.01}, {0.0, 10.0}, {10.0, 10.0}, {5.0, 1.0}}},
      {"ticks and the origin known in both",
       {0.01, 0},
       {{0.0, 0.0}, {5.0, {}}, {10.0, {}}, {{}, 4.0}, {{}, 8.0}}},
  };
  for (const TCasAjuste& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<TPointRepere> points;
    for (auto [X, Y] : c.Valeurs) points.push_back({c.Vrai.Image(X.value_or(c.X0), Y.value_or(c.Y0)), X, Y});
    std::string pourquoi;
    const auto r = TRepere::Ajuste(points, c.Vrai.X, c.Vrai.Y, pourquoi);
    ASSERT_TRUE(r) << pourquoi;
    for (double residu : r->Residus()) EXPECT_NEAR(residu, 0, 1e-6);
    // Anywhere on the plot, not only at the points.
    for (double tx : {0.13, 0.5, 0.91})
      for (double ty : {0.07, 0.66}) {
        const bool lx = c.Vrai.X == TEchelleAxe::Log10, ly = c.Vrai.Y == TEchelleAxe::Log10;
        const double X = lx ? std::pow(10.0, -1 + 4 * tx) : -3 + 12 * tx;
        const double Y = ly ? std::pow(10.0, -2 + 3 * ty) : -1 + 9 * ty;
        const TPointReel q = r->VersPlan(c.Vrai.Image(X, Y));
        EXPECT_NEAR(q.x, X, 1e-9 * std::max(1.0, std::abs(X)));
        EXPECT_NEAR(q.y, Y, 1e-9 * std::max(1.0, std::abs(Y)));
        const TPointReel p = r->VersImage({X, Y}), vrai = c.Vrai.Image(X, Y);
        EXPECT_NEAR(p.x, vrai.x, 1e-7);
        EXPECT_NEAR(p.y, vrai.y, 1e-7);
      }
  }
}

TEST(Repere, ResidualsNameTheClickThatIsOff) {
  // Three ticks on x, the middle one clicked 3 px to the right; Y exact.
  const TVraiRepere v;
  std::vector<TPointRepere> points = {{v.Image(0, 0), 0.0, {}},
                                      {v.Image(4, 0), 4.0, {}},
                                      {v.Image(8, 0), 8.0, {}},
                                      {v.Image(0, 0), {}, 0.0},
                                      {v.Image(0, 5), {}, 5.0}};
  points[1].Image.x += 3;
  std::string pourquoi;
  const auto r = TRepere::Ajuste(points, TEchelleAxe::Lineaire, TEchelleAxe::Lineaire, pourquoi);
  ASSERT_TRUE(r) << pourquoi;
  EXPECT_EQ(r->PirePoint(), 1u);
  // The least-squares line passes 2 px from the odd one, 1 px from the others.
  EXPECT_NEAR(r->ResiduMax(), 2.0, 1e-9);
  EXPECT_NEAR(r->Residus()[0], 0.985, 1e-9);
  EXPECT_NEAR(r->Residus()[3], 0.0, 1e-9);
}

TEST(Repere, RefusesWhatCannotDetermineTheAxesAndSaysWhy) {
  const TVraiRepere v;
  using P = TPointRepere;
  struct TCas {
    const char* Nom;
    std::vector<P> Points;
    TEchelleAxe X = TEchelleAxe::Lineaire, Y = TEchelleAxe::Lineaire;
    const char* Raison;
  };
  const double nan = std::nan("");
  const TCas cas[] = {
      {"three known points on one line",
       {{{0, 0}, 0.0, 0.0}, {{10, 10}, 1.0, 1.0}, {{20, 20}, 2.0, 2.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "alignés"},
      {"the ticks of both axes on one line",
       {{{0, 400}, 0.0, {}}, {{100, 400}, 1.0, {}}, {{200, 400}, {}, 0.0}, {{300, 400}, {}, 1.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "alignés"},
      {"two equal values of x",
       {{{0, 400}, 3.0, {}}, {{100, 400}, 3.0, {}}, {v.Image(0, 0), {}, 0.0}, {v.Image(0, 1), {}, 1.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "valeurs de X toutes égales"},
      {"zero on a log x axis",
       {{{0, 400}, 0.0, {}}, {{100, 400}, 10.0, {}}, {{0, 300}, {}, 0.0}, {{0, 200}, {}, 1.0}},
       TEchelleAxe::Log10,
       TEchelleAxe::Lineaire,
       "point 1 : X = 0 sur un axe logarithmique"},
      {"a negative value on a log y axis",
       {{{0, 400}, 0.0, {}}, {{100, 400}, 10.0, {}}, {{0, 300}, {}, 1.0}, {{0, 200}, {}, -5.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Log10,
       "point 4 : Y = -5 sur un axe logarithmique"},
      {"one point of y",
       {{{0, 400}, 0.0, {}}, {{100, 400}, 10.0, {}}, {{0, 300}, {}, 1.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "il faut au moins deux points de Y connu (1 donné)"},
      {"a point with no value",
       {{{0, 400}, 0.0, {}}, {{100, 400}, {}, {}}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "point 2 : aucune valeur"},
      {"two ticks of x at one place",
       {{{50, 400}, 0.0, {}}, {{50, 400}, 10.0, {}}, {{0, 300}, {}, 1.0}, {{0, 200}, {}, 2.0}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "points de X sont tous au même endroit"},
      {"a value that is not a number",
       {{{0, 400}, nan, {}}, {{100, 400}, 1.0, {}}},
       TEchelleAxe::Lineaire,
       TEchelleAxe::Lineaire,
       "point 1 : la valeur de X n'est pas un nombre fini"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::string pourquoi;
    EXPECT_FALSE(TRepere::Ajuste(c.Points, c.X, c.Y, pourquoi));
    EXPECT_NE(pourquoi.find(c.Raison), std::string::npos) << pourquoi;
  }
}

TEST(Repere, ALogAxisHasNoPictureForValuesBelowZero) {
  const TVraiRepere v{0, 0, 100, -100, 0, 500, TEchelleAxe::Log10, TEchelleAxe::Lineaire};
  const std::vector<TPointRepere> points = {{v.Image(1, 0), 1.0, {}},
                                            {v.Image(100, 0), 100.0, {}},
                                            {v.Image(1, 0), {}, 0.0},
                                            {v.Image(1, 3), {}, 3.0}};
  std::string pourquoi;
  const auto r = TRepere::Ajuste(points, v.X, v.Y, pourquoi);
  ASSERT_TRUE(r) << pourquoi;
  EXPECT_TRUE(std::isnan(r->VersImage({-1, 1}).x));
  EXPECT_NEAR(r->VersImage({10, 1}).x, 100, 1e-9);  // one decade: 100 px
}

}  // namespace
}  // namespace traject
