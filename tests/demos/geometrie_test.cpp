// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinates of the demonstration figures, read as numbers.
#include "demos/geometrie.h"

#include <gtest/gtest.h>

#include <cmath>

#include "demos/pages.h"
#include "demos/rasterisation.h"
#include "outils.h"

namespace traject::demos {
namespace {

// Compares the points computed for the demonstration figures with coordinates written out as
// numbers. The curve tests call a point function and check chosen indices along with general
// rules, such as closure, symmetry or slope. The two page tests draw on a canvas, collect through
// an out parameter what was drawn, and compare it row by row with a table, so the order of drawing
// is tested as well.
TEST(Arrondi, NearestWithHalvesToEven) {
  EXPECT_EQ(Arrondi(2.5), 2);
  EXPECT_EQ(Arrondi(3.5), 4);
  EXPECT_EQ(Arrondi(-2.5), -2);
  EXPECT_EQ(Arrondi(2.4999), 2);
  EXPECT_EQ(Arrondi(-0.6), -1);
}

TEST(FigureA, FirstAndLastPoints) {
  const auto a = PointsFigureA();
  // One point for each column from 30 to 180, both ends included, makes 151; at the indices
  // checked below, x is 30 plus the index.
  ASSERT_EQ(a.size(), 151u);
  const std::vector<QPoint> premiers = {{30, 240}, {31, 244}, {32, 247}, {33, 251}, {34, 254}, {35, 256}};
  EXPECT_EQ(std::vector<QPoint>(a.begin(), a.begin() + 6), premiers);
  EXPECT_EQ(a[149], QPoint(179, 190));
  EXPECT_EQ(a[150], QPoint(180, 190));
}

TEST(FigureE, ClosedAndSymmetricInItsSquare) {
  // 48 steps and the first point repeated to close the figure, so a quarter of it is 12 steps.
  const auto e = PointsFigureE();
  ASSERT_EQ(e.size(), 49u);
  EXPECT_EQ(e.front(), e.back());
  EXPECT_EQ(e[0], QPoint(551, 191));
  EXPECT_EQ(e[12], QPoint(551, 249));
  EXPECT_EQ(e[24], QPoint(609, 249));
  EXPECT_EQ(e[36], QPoint(609, 191));
  for (std::size_t k = 0; k + 12 < e.size(); ++k) {
    // Both points are taken relative to the centre (580, 220), and 12 steps must equal a quarter
    // turn, which sends (x, y) to (y, -x). Point 0 is at (-29, -29) and gives (-29, 29), that is
    // (551, 249), the value expected of point 12.
    const QPoint q = e[k] - QPoint(580, 220), r = e[k + 12] - QPoint(580, 220);
    EXPECT_EQ(r, QPoint(q.y(), -q.x())) << k;
  }
  for (std::size_t k = 1; k < e.size(); ++k) {
    const QPoint d = e[k] - e[k - 1];
    EXPECT_TRUE(d.x() == 0 || d.y() == 0 || std::abs(d.x()) == std::abs(d.y())) << k;  // 0, 45 or 90 degrees
    // The square reaches 29 pixels from the centre each way, from 551 to 609 across and from 191
    // to 249 down.
    EXPECT_LE(std::abs(e[k].x() - 580), 29);
    EXPECT_LE(std::abs(e[k].y() - 220), 29);
  }
}

TEST(FigureG, PointsOfTheChain) {
  // A starting point, then links of four points, each link 12 pixels right of the one before. 98
  // points make 24 links and the first point of another, at index 1 + 4 * 24 = 97, hence x = 44 +
  // 24 * 12 = 332.
  const auto g = PointsFigureG();
  ASSERT_EQ(g.size(), 98u);
  const std::vector<QPoint> debut = {{30, 385}, {44, 371}, {58, 385}, {44, 399}, {36, 391},
                                     {56, 371}, {70, 385}, {56, 399}, {48, 391}};
  EXPECT_EQ(std::vector<QPoint>(g.begin(), g.begin() + 9), debut);
  EXPECT_EQ(g[97], QPoint(332, 371));
  for (std::size_t j = 1; j < g.size(); ++j) {
    const QPoint d = g[j] - g[j - 1];
    EXPECT_EQ(std::abs(d.x()), std::abs(d.y())) << j;  // every segment at 45 degrees
  }
}

TEST(FigureG, FirstCrossingAt50_377) {
  const auto g = PointsFigureG();
  // One stroke rises along x + y = 427 and the other falls along y - x = 327, which meet at x =
  // 50, y = 377. Two diagonals can also cross between pixels and share none, so the common pixel
  // is worth checking.
  const auto p45 = test::Ensemble(PixelsLigne(g[4], g[5])), p12 = test::Ensemble(PixelsLigne(g[1], g[2]));
  test::TEnsemble commun;
  for (const auto& p : p45)
    if (p12.count(p)) commun.insert(p);
  // Comparing whole sets also proves that the strokes share no second pixel.
  EXPECT_EQ(commun, (test::TEnsemble{{50, 377}}));
}

// What one tip of the page must be. The y of each point counts from the tip's own baseline, but
// every x is the page's.
struct LignePointe {
  const char* etiquette;
  int decalageY;  // Yr - R
  QPoint P0, P1, P2, Etiquette;
  // Where the next tip may begin; in every row of the table it is the label's x plus 32.
  int XSuivant;
};

// The page's tips, every y relative to the figure's own baseline.
const std::vector<LignePointe> TablePointes = {
    {"1°", 0, {160, 0}, {40, 0}, {140, -2}, {143, -14}, 175},
    {"2°", 0, {245, 0}, {175, 0}, {225, -2}, {228, -14}, 260},
    {"3°", 0, {330, 0}, {260, 0}, {310, -3}, {313, -14}, 345},
    {"35°", 0, {406, 0}, {345, 0}, {386, -29}, {389, -14}, 421},
    {"36°", 0, {481, 0}, {421, 0}, {461, -29}, {464, -14}, 496},
    {"37°", 60, {100, 0}, {40, 0}, {80, -30}, {83, -14}, 115},
    {"38°", 60, {174, 0}, {115, 0}, {154, -31}, {157, -14}, 189},
    {"39°", 60, {248, 0}, {189, 0}, {228, -31}, {231, -14}, 263},
    {"40°", 60, {321, 0}, {263, 0}, {301, -32}, {304, -14}, 336},
    {"45°", 60, {391, 0}, {336, 0}, {371, -35}, {374, -14}, 406},
    {"89°", 60, {427, 0}, {406, 0}, {407, -50}, {410, -14}, 442},
    {"90°", 60, {462, 0}, {442, 0}, {442, -50}, {445, -14}, 477},
    {"91°", 60, {498, 0}, {478, 0}, {477, -50}, {480, -14}, 512},
    {"179°", 60, {582, 0}, {562, 0}, {512, -1}, {515, -14}, 547},
    {"0°", 160, {30, 0}, {80, 0}, {55, -43}, {83, -14}, 115},
    {"20°", 160, {115, 0}, {162, -17}, {124, -49}, {165, -14}, 197},
    {"44°", 160, {197, 0}, {233, -35}, {185, -49}, {236, -14}, 268},
    {"45°", 160, {268, 0}, {303, -35}, {255, -48}, {306, -14}, 338},
    {"60°", 160, {338, 0}, {363, -43}, {313, -43}, {366, -14}, 398},
    {"72°", 160, {398, 0}, {413, -48}, {364, -38}, {416, -14}, 448},
    {"90°", 160, {458, 0}, {458, -50}, {415, -25}, {461, -14}, 493},
    {"110°", 160, {533, 0}, {516, -47}, {484, -9}, {536, -14}, 568},
    {"123°", 160, {608, 0}, {581, -42}, {558, 3}, {611, -11}, 643},
    {"130°", 220, {80, 0}, {48, -38}, {31, 9}, {83, -5}, 115},
    {"136°", 220, {155, 0}, {119, -35}, {107, 14}, {158, 0}, 190},
    {"270°", 185, {190, 0}, {190, 50}, {233, 25}, {236, 36}, 268},
    {"280°", 185, {268, 0}, {277, 49}, {315, 17}, {318, 35}, 350},
    {"300°", 185, {350, 0}, {375, 43}, {400, 0}, {403, 29}, 435},
    {"320°", 195, {435, 0}, {473, 32}, {482, -17}, {485, 18}, 517},
    {"330°", 200, {517, 0}, {560, 25}, {560, -25}, {563, 11}, 595},
    {"340°", 205, {595, 0}, {642, 17}, {633, -32}, {645, 3}, 677},
    {"350°", 210, {677, 0}, {726, 9}, {709, -38}, {729, -5}, 761},
    {"360°", 215, {761, 0}, {811, 0}, {786, -43}, {814, -14}, 846},  // mx + 35, as for every tip
};

TEST(PagePointes, FiguresInOrderWithTheirPointsAndLabels) {
  QImage image = ImageNoire(1240, 700, 1240, 700);
  TCanevas c(image);
  std::vector<TPointe> pointes;
  DessinePointesDAngles(c, &pointes);
  QImage autre = ImageNoire(10, 10, 10, 10);
  TCanevas mesure(autre);
  // The baseline of the first row depends on the font's line pitch, so it is computed here and the
  // table stores only distances from it. With a pitch of 15, for example, R would be 20 + 45 + 45
  // = 110.
  const int R = 20 + 3 * PasDeLigne(mesure) + 45;
  // Stops the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(pointes.size(), TablePointes.size());
  for (std::size_t i = 0; i < pointes.size(); ++i) {
    const auto& t = TablePointes[i];
    const auto& p = pointes[i];
    // 45° and 90° each appear twice in the table, so the label alone does not tell which row
    // failed; the baseline and the points do.
    SCOPED_TRACE(t.etiquette);
    // Its x is 0, so subtracting it changes only y, to match the table.
    const QPoint base(0, p.Y);
    EXPECT_EQ(p.Y, R + t.decalageY);
    EXPECT_EQ(p.Texte, QString::fromUtf8(t.etiquette));
    EXPECT_EQ(p.P0 - base, t.P0);
    EXPECT_EQ(p.P1 - base, t.P1);
    EXPECT_EQ(p.P2 - base, t.P2);
    EXPECT_EQ(p.Etiquette - base, t.Etiquette);
    EXPECT_EQ(p.XSuivant, t.XSuivant);
    EXPECT_EQ(p.Jaune, std::string(t.etiquette) != "130°");  // the page's only aqua tip
  }
}

// What one crossing must be: a horizontal segment and a second one through its middle. Unlike the
// tips, these points are page coordinates with nothing to subtract.
struct LigneCroisement {
  const char* etiquette;
  bool jaune;
  QPoint debutH, finH, debut2, fin2, etiquetteEn;
};

// The colour changes between 43° and 44°, and likewise between 136° and 137°, because 136° leaves
// 44° on its other side. The rows on both sides of each change pin the limit.
const std::vector<LigneCroisement> TableCroisements = {
    {"90°", true, {40, 120}, {80, 120}, {60, 140}, {60, 100}, {63, 108}},
    {"44°", true, {90, 120}, {130, 120}, {96, 134}, {124, 106}, {124, 108}},
    {"43°", false, {140, 120}, {180, 120}, {145, 134}, {175, 106}, {175, 108}},
    {"5°", false, {190, 120}, {230, 120}, {190, 122}, {230, 118}, {230, 108}},
    {"4°", false, {240, 120}, {280, 120}, {240, 121}, {280, 119}, {280, 108}},
    {"3°", false, {290, 120}, {330, 120}, {290, 121}, {330, 119}, {330, 108}},
    {"136°", true, {90, 180}, {130, 180}, {124, 194}, {96, 166}, {113, 168}},
    {"137°", false, {140, 180}, {180, 180}, {175, 194}, {145, 166}, {163, 168}},
    {"175°", false, {190, 180}, {230, 180}, {230, 182}, {190, 178}, {213, 168}},
    {"176°", false, {240, 180}, {280, 180}, {280, 181}, {240, 179}, {263, 168}},
    {"177°", false, {290, 180}, {330, 180}, {330, 181}, {290, 179}, {313, 168}},
};

TEST(PageCroisements, CrossingsInOrderWithTheirSegmentsAndLabels) {
  QImage image = ImageNoire(1240, 700, 1240, 700);
  TCanevas c(image);
  std::vector<TCroisement> croisements;
  DessineCroisements(c, &croisements);
  // As for the tips, a different count must end the test before the loop reads past the shorter
  // list.
  ASSERT_EQ(croisements.size(), TableCroisements.size());
  for (std::size_t i = 0; i < croisements.size(); ++i) {
    const auto& t = TableCroisements[i];
    const auto& x = croisements[i];
    SCOPED_TRACE(t.etiquette);
    EXPECT_EQ(x.Texte, QString::fromUtf8(t.etiquette));
    EXPECT_EQ(x.Jaune, t.jaune);
    EXPECT_EQ(x.DebutHorizontal, t.debutH);
    EXPECT_EQ(x.FinHorizontal, t.finH);
    EXPECT_EQ(x.DebutSecond, t.debut2);
    EXPECT_EQ(x.FinSecond, t.fin2);
    EXPECT_EQ(x.Etiquette, t.etiquetteEn);
  }
}

TEST(Parade, ClosedFigureEight) {
  const auto p = PointsParade(31, 300);
  ASSERT_EQ(p.size(), 15u);
  // 15 points are 14 segments, the last one ending where the first began.
  EXPECT_EQ(p.front(), p.back());
  EXPECT_EQ(p[1], QPoint(30, 299));
  EXPECT_EQ(p[8], QPoint(434, 319));
  // The 3 x 3 crossing in the middle.
  EXPECT_EQ(p[4], QPoint(231, 298));
  // Points 4 and 5 run down one diagonal of the square from (231, 298) to (233, 300), and 11 and
  // 12 down the other, so the two strokes meet at its centre, (232, 299).
  EXPECT_EQ(p[5], QPoint(233, 300));
  EXPECT_EQ(p[11], QPoint(233, 298));
  EXPECT_EQ(p[12], QPoint(231, 300));
}

TEST(Courbes, ClosedWithTheirTipsAndCentres) {
  // The vertical origin handed to every curve; the expected heights are written as distances from
  // it.
  const int B = 281;
  for (TCourbe c : Courbes) {
    const auto p = PointsCourbe(c, B);
    // One point per degree from 0 to 360, so an index is also an angle, and the last point must
    // fall on the first.
    ASSERT_EQ(p.size(), 361u);
    EXPECT_EQ(p.front(), p.back());
  }
  const auto coeur = PointsCourbe(TCourbe::Coeur, B);
  // Half a turn apart, both points lie on the axis x = 270, 80 pixels from each other.
  EXPECT_EQ(coeur[0], QPoint(270, B + 63));
  EXPECT_EQ(coeur[180], QPoint(270, B + 143));
  const auto lentille = PointsCourbe(TCourbe::Lentille, B);
  EXPECT_EQ(lentille[0], QPoint(400, B + 83));
  EXPECT_EQ(lentille[180], QPoint(340, B + 83));
  const auto fleur = PointsCourbe(TCourbe::Fleur, B);
  // On the four diagonals the radius falls to nothing and the curve passes through its centre.
  for (int t : {45, 135, 225, 315}) EXPECT_EQ(fleur[static_cast<std::size_t>(t)], QPoint(530, B + 133)) << t;
  EXPECT_EQ(fleur[0], QPoint(610, B + 133));  // radius 80 at the dent of a leaf
  // At 15 degrees the radius is 90. The offsets 86.93 and 23.29 round to 87 and 23, which gives
  // (617, B + 156).
  EXPECT_EQ(fleur[15],
            QPoint(530 + Arrondi(90 * std::cos(Radians(15))), B + 133 + Arrondi(90 * std::sin(Radians(15)))));
  // All petals of both roses meet at their centres.
  const auto rose3 = PointsCourbe(TCourbe::RoseTrois, B), rose4 = PointsCourbe(TCourbe::RoseQuatre, B);
  // The three-petal rose returns to its centre every 60 degrees, the four-petal one every 90.
  for (int t : {0, 60, 120, 180}) EXPECT_EQ(rose3[static_cast<std::size_t>(t)], QPoint(70, B + 73)) << t;
  for (int t : {0, 90, 180, 270}) EXPECT_EQ(rose4[static_cast<std::size_t>(t)], QPoint(170, B + 63)) << t;
  // The three-petal rose's second half retraces the first.
  for (std::size_t t = 0; t <= 180; ++t) EXPECT_LE((rose3[t + 180] - rose3[t]).manhattanLength(), 1) << t;
}

}  // namespace
}  // namespace traject::demos
