// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/accroche.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace traject {
namespace {

// A plot's frame as a plot program draws it: a black bottom side at row
// 200 and left side at column 40, ticks 5 px long out of them, each on
// the whole pixel nearest its true place (so up to half a pixel off it).
// The x axis's value v is at column 50 + 37.3 v, the y axis's at row
// 190 - 17.45 v; the lists say which ticks are drawn.
struct TCadre {
  TImage24 Image{420, 260, clBlanc};
  static double ColonneX(double v) { return 50 + 37.3 * v; }
  static double LigneY(double v) { return 190 - 17.45 * v; }

  explicit TCadre(const std::vector<double>& x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                  const std::vector<double>& y = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    for (int c = 40; c <= 410; ++c) Image.Pixel(c, 200, clNoir);
    for (int l = 10; l <= 200; ++l) Image.Pixel(40, l, clNoir);
    for (double v : x) Graduation(true, ColonneX(v));
    for (double v : y) Graduation(false, LigneY(v));
  }
  void Graduation(bool axeX, double ou, int longueur = 5) {
    const int p = static_cast<int>(std::lround(ou));
    for (int i = 1; i <= longueur; ++i)
      axeX ? Image.Pixel(p, 200 + i, clNoir) : Image.Pixel(40 - i, p, clNoir);
  }
};

TPointRepere TickX(double px, double py, double v) { return {{px, py}, v, std::nullopt, true}; }
TPointRepere TickY(double px, double py, double v) { return {{px, py}, std::nullopt, v, true}; }

// A click a pixel or two off a mark moves onto it, across the axis only;
// where nothing stands out it stays. A tick 4 px from the frame's corner
// keeps to its own mark, not to the frame's other side beside it.
TEST(Accroche, AClickMovesOntoTheNearestMark) {
  TCadre c({0, 3}, {0});
  c.Graduation(false, 196);  // a tick 4 px above the bottom side
  const struct {
    const char* Cas;
    TPointReel Clic;
    bool AxeX;
    TPointReel Attendu;
  } cas[] = {
      {"x, 2 px left", {48, 203}, true, {50, 203}},
      {"x, 1 px right", {163, 199}, true, {162, 199}},
      {"y, 2 px above", {37, 188}, false, {37, 190}},
      {"y, halfway to the bottom side", {38, 198}, false, {38, 196}},
      {"nothing there", {300, 100}, true, {300, 100}},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Cas);
    const TPointReel p = AccrocheGraduation(c.Image.Vue(), k.Clic, k.AxeX);
    EXPECT_NEAR(p.x, k.Attendu.x, 1e-9);
    EXPECT_NEAR(p.y, k.Attendu.y, 1e-9);
  }
}

// Four ticks clicked a pixel off, two per axis: the ticks between them are
// found, and the line through all of them puts the two where their values
// truly are, far better than each one's own mark; their other coordinate
// goes onto the axis line. The fit then gives every value of the plot to
// a hundredth of a pixel's worth.
TEST(Accroche, FourClicksPlacedByEveryTickOfTheirAxes) {
  TCadre c;
  const std::vector<TPointRepere> clics = {TickX(51, 201, 0), TickX(385, 199, 9), TickY(41, 189, 0),
                                           TickY(39, 17, 10)};
  const TAccroche a = AccrocheSurAxes(c.Image.Vue(), clics, TEchelleAxe::Lineaire, TEchelleAxe::Lineaire);
  ASSERT_EQ(a.Points.size(), 4u);
  // The last ticks' own marks are 0.3 and 0.5 px off (385.7 is drawn at
  // 386, 15.5 at 16).
  EXPECT_NEAR(AccrocheGraduation(c.Image.Vue(), {39, 17}, false).y, 16, 1e-9);
  EXPECT_NEAR(a.Points[0].Image.x, TCadre::ColonneX(0), 0.1);
  EXPECT_NEAR(a.Points[1].Image.x, TCadre::ColonneX(9), 0.1);
  EXPECT_NEAR(a.Points[2].Image.y, TCadre::LigneY(0), 0.1);
  EXPECT_NEAR(a.Points[3].Image.y, TCadre::LigneY(10), 0.1);
  for (int i : {0, 1}) EXPECT_NEAR(a.Points[static_cast<std::size_t>(i)].Image.y, 200, 1e-9);
  for (int i : {2, 3}) EXPECT_NEAR(a.Points[static_cast<std::size_t>(i)].Image.x, 40, 1e-9);
  // The ticks between, with the values of their spacing.
  std::vector<double> x, y;
  for (const TPointRepere& p : a.Trouvees) (p.X ? x : y).push_back(p.X ? *p.X : *p.Y);
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(y.size(), 9u);

  std::string pourquoi;
  const auto r = TRepere::Ajuste(a.Points, TEchelleAxe::Lineaire, TEchelleAxe::Lineaire, pourquoi);
  ASSERT_TRUE(r) << pourquoi;
  for (double v : {-1.0, 4.5, 10.5}) {
    const TPointReel q = r->VersPlan({TCadre::ColonneX(v), TCadre::LigneY(v)});
    // A tenth of a pixel's worth or so; the marks alone give 0.3 and 0.5 px.
    EXPECT_NEAR(q.x, v, 0.15 / 37.3);
    EXPECT_NEAR(q.y, v, 0.15 / 17.45);
  }
}

// The spacing is checked: with ticks missing between the two clicked, or
// one out of step (every third tick would still do), or a third tick
// clicked whose value is not on the steps, nothing is found and each click
// keeps its own mark.
TEST(Accroche, UnevenTicksLeaveEachClickOnItsMark) {
  const struct {
    const char* Cas;
    std::vector<double> Ticks;
    double Valeur3;  // the value typed for a third tick, at 3; none when NaN
  } cas[] = {
      {"ticks missing", {0, 1, 2, 5, 6, 7, 8, 9}, NAN},
      {"a tick out of step", {0, 1, 2, 3.3, 4, 5, 6, 7, 8, 9}, NAN},
      {"a value off the steps", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Cas);
    TCadre c(k.Ticks, {0, 10});
    std::vector<TPointRepere> clics = {TickX(51, 201, 0), TickX(385, 199, 9)};
    if (!std::isnan(k.Valeur3)) clics.push_back(TickX(162, 200, k.Valeur3));
    const TAccroche a = AccrocheSurAxes(c.Image.Vue(), clics, TEchelleAxe::Lineaire, TEchelleAxe::Lineaire);
    EXPECT_TRUE(a.Trouvees.empty());
    EXPECT_NEAR(a.Points[0].Image.x, 50, 1e-9);
    EXPECT_NEAR(a.Points[1].Image.x, 386, 1e-9);
  }
}

// On a log axis the decades are the steps, and a decade's eight minor
// marks (2 to 9 times its power of ten) count too when all are there.
TEST(Accroche, LogAxisCountsTheMinorMarksOfEachDecade) {
  TCadre c({}, {0, 10});
  const auto colonne = [](double v) { return 60 + 150 * std::log10(v); };
  for (double d : {1.0, 10.0, 100.0}) {
    c.Graduation(true, colonne(d));
    if (d < 100)
      for (int m = 2; m <= 9; ++m) c.Graduation(true, colonne(m * d), 3);
  }
  const std::vector<TPointRepere> clics = {TickX(61, 201, 1), TickX(359, 199, 100)};
  const TAccroche a = AccrocheSurAxes(c.Image.Vue(), clics, TEchelleAxe::Log10, TEchelleAxe::Lineaire);
  std::vector<double> x;
  for (const TPointRepere& p : a.Trouvees) x.push_back(*p.X);
  std::sort(x.begin(), x.end());
  ASSERT_EQ(x.size(), 17u);
  EXPECT_NEAR(x[0], 2, 1e-9);
  EXPECT_NEAR(x[8], 10, 1e-9);
  EXPECT_NEAR(x[16], 90, 1e-9);
  EXPECT_NEAR(a.Points[0].Image.x, colonne(1), 0.2);
  EXPECT_NEAR(a.Points[1].Image.x, colonne(100), 0.2);
}

}  // namespace
}  // namespace traject
