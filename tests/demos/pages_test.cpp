// SPDX-License-Identifier: GPL-3.0-or-later
// The pages as pictures: what ends up in the pixels, texts included.
#include "demos/pages.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "demos/rasterisation.h"
#include "outils.h"

namespace traject::demos {
namespace {

using test::CouleurEn;
using test::PixelsDeCouleur;
using test::TEnsemble;

QImage Page(void (*dessine)(TCanevas&)) {
  QImage image = ImageNoire(1240, 700, 1240, 700);
  TCanevas c(image);
  dessine(c);
  return image;
}

int Pas() {
  QImage image = ImageNoire(4, 4, 4, 4);
  TCanevas c(image);
  return PasDeLigne(c);
}

TEST(ImageNoire, BlackOverTheVisiblePartWhiteBeyond) {
  const QImage image = ImageNoire(20, 10, 15, 7);
  EXPECT_EQ(image.size(), QSize(20, 10));
  EXPECT_EQ(image.format(), QImage::Format_BGR888);
  EXPECT_EQ(image.dotsPerMeterY(), PointsParMetre);
  EXPECT_EQ(CouleurEn(image, 0, 0), clNoir);
  EXPECT_EQ(CouleurEn(image, 14, 6), clNoir);
  EXPECT_EQ(CouleurEn(image, 15, 6), clBlanc);
  EXPECT_EQ(CouleurEn(image, 14, 7), clBlanc);
  EXPECT_EQ(CouleurEn(image, 19, 9), clBlanc);
  EXPECT_EQ(ImageNoire(0, -5, 0, 0).size(), QSize(1, 1));
}

TEST(Texte, OpaqueCellInTwoExactColours) {
  QImage image(120, 40, QImage::Format_BGR888);
  image.fill(Qt::white);
  TCanevas c(image);
  c.CouleurPinceau(clNoir);
  c.CouleurPolice(clJaune);
  for (bool gras : {false, true}) {
    c.Police(QStringLiteral("Arial"), 8, gras);
    image.fill(Qt::white);
    const QString texte = QStringLiteral("Éà ç°Wg");
    c.Texte(10, 12, texte);
    const int h = c.HauteurTexte();
    const int l = QFontMetrics(c.Police(), &image).horizontalAdvance(texte);
    int jaunes = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const bool dedans = x >= 10 && x < 10 + l && y >= 12 && y < 12 + h;
        const TCouleur k = CouleurEn(image, x, y);
        if (!dedans) {
          ASSERT_EQ(k, clBlanc) << x << "," << y;
        } else {
          ASSERT_TRUE(k == clNoir || k == clJaune) << x << "," << y;
          jaunes += k == clJaune;
        }
      }
    EXPECT_GT(jaunes, 20);
  }
}

TEST(Accueil, TitleAndInstructionsAtTheirPlacesAndColours) {
  const QImage image = Page(DessineAccueil);
  const int s = Pas();
  // The title in yellow, right of x = 130 on the line at y = 30.
  EXPECT_FALSE(PixelsDeCouleur(image, clJaune, 130, 30, 500, 50).empty());
  EXPECT_TRUE(PixelsDeCouleur(image, clJaune, 0, 30, 130, 50).empty());
  // Five instruction lines s apart; the fourth in three pieces and colours.
  for (int ligne = 0; ligne < 3; ++ligne)
    EXPECT_FALSE(PixelsDeCouleur(image, clJaune, 30, 80 + ligne * s, 400, 80 + ligne * s + s - 4).empty())
        << ligne;
  const int y4 = 80 + 3 * s, y5 = 80 + 4 * s;
  EXPECT_FALSE(PixelsDeCouleur(image, clBleuClair, 30, y4, 205, y4 + s - 4).empty());
  EXPECT_FALSE(PixelsDeCouleur(image, clVertCitron, 205, y4, 360, y4 + s - 4).empty());
  EXPECT_TRUE(PixelsDeCouleur(image, clVertCitron, 0, 0, 205, 700).empty());
  EXPECT_FALSE(PixelsDeCouleur(image, clBleuClair, 360, y4, 1240, y4 + s - 4).empty());
  EXPECT_FALSE(PixelsDeCouleur(image, clBleuClair, 30, y5, 400, y5 + s - 4).empty());
  EXPECT_TRUE(PixelsDeCouleur(image, clJaune, 0, y4, 1240, 700).empty());
  // Nothing else: the screen is black below the last line.
  EXPECT_EQ(PixelsDeCouleur(image, clNoir, 0, y5 + s, 1240, 700).size(), 1240u * (700 - y5 - s));
}

// Every pixel of a line that no later text covers must survive on the page.
void AttendLigne(const QImage& image, QPoint a, QPoint b, TCouleur c) {
  for (const QPoint& p : PixelsLigne(a, b))
    EXPECT_EQ(CouleurEn(image, p.x(), p.y()), c) << p.x() << "," << p.y();
}

TEST(Exemples, YellowFiguresOnThePixelsOfThePrimitives) {
  const QImage image = Page(DessineExemples);
  // A starts at (30, 240) and its last point (180, 190) is left out.
  EXPECT_EQ(CouleurEn(image, 30, 240), clJaune);
  EXPECT_EQ(CouleurEn(image, 180, 190), clNoir);
  EXPECT_EQ(CouleurEn(image, 179, 190), clJaune);
  // B: exactly the outline, black inside.
  EXPECT_EQ(PixelsDeCouleur(image, clJaune, 195, 195, 305, 245),
            test::Ensemble(PixelsEllipse(200, 200, 300, 240)));
  // C and E are closed: every corner is drawn, E with fourfold symmetry.
  for (const QPoint& p : PointsFigureC()) EXPECT_EQ(CouleurEn(image, p.x(), p.y()), clJaune);
  const TEnsemble e = PixelsDeCouleur(image, clJaune, 551, 191, 610, 250);
  for (const QPoint& p : PointsFigureE()) EXPECT_EQ(CouleurEn(image, p.x(), p.y()), clJaune);
  for (auto [x, y] : e) EXPECT_TRUE(e.count({580 + (y - 220), 220 - (x - 580)})) << x << "," << y;
  // D from its start, its end left out.
  EXPECT_EQ(CouleurEn(image, 435, 190), clJaune);
  EXPECT_EQ(CouleurEn(image, 535, 250), clNoir);
  // F begins on the left edge and its last point (0, 320) is not drawn.
  EXPECT_EQ(CouleurEn(image, 0, 305), clJaune);
  EXPECT_EQ(CouleurEn(image, 0, 320), clNoir);
  EXPECT_EQ(CouleurEn(image, 1, 320), clJaune);
  EXPECT_EQ(CouleurEn(image, 610, 320), clJaune);
  // G: the lead-in, the first crossing, the last point left out.
  EXPECT_EQ(CouleurEn(image, 0, 385), clJaune);
  EXPECT_EQ(CouleurEn(image, 50, 377), clJaune);
  EXPECT_EQ(CouleurEn(image, 332, 371), clNoir);
  EXPECT_EQ(CouleurEn(image, 331, 372), clJaune);
  // No text covers a pixel of the polylines.
  auto attendChaine = [&](const std::vector<QPoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) AttendLigne(image, points[i - 1], points[i], clJaune);
  };
  std::vector<QPoint> a = PointsFigureA(), g = PointsFigureG();
  a.insert(a.begin(), QPoint(30, 240));
  g.insert(g.begin(), QPoint(0, 385));
  const auto rectangle = PointsFigureC();
  for (const auto& chaine :
       {a, std::vector<QPoint>(rectangle.begin(), rectangle.end()), PointsFigureE(), PointsFigureF(), g})
    attendChaine(chaine);
  // The two notes in lime, none on the figures.
  EXPECT_FALSE(PixelsDeCouleur(image, clVertCitron, 30, 335, 700, 350).empty());
  EXPECT_FALSE(PixelsDeCouleur(image, clVertCitron, 342, 377, 600, 392).empty());
  EXPECT_TRUE(PixelsDeCouleur(image, clVertCitron, 0, 180, 1240, 330).empty());
}

TEST(Croisements, SegmentsWholeUnderTheLabels) {
  QImage image = ImageNoire(1240, 700, 1240, 700);
  TCanevas c(image);
  std::vector<TCroisement> croisements;
  DessineCroisements(c, &croisements);
  for (const auto& x : croisements) {
    SCOPED_TRACE(x.Texte.toStdString());
    const TCouleur k = x.Jaune ? clJaune : clBleuClair;
    AttendLigne(image, x.DebutHorizontal, x.FinHorizontal, k);
    EXPECT_EQ(CouleurEn(image, x.FinHorizontal.x(), x.FinHorizontal.y()), clNoir);
    for (const QPoint& p : PixelsLigne(x.DebutSecond, x.FinSecond))
      EXPECT_EQ(CouleurEn(image, p.x(), p.y()), k) << p.x() << "," << p.y();
    EXPECT_FALSE(PixelsDeCouleur(image, clVertCitron, x.Etiquette.x(), x.Etiquette.y(), x.Etiquette.x() + 30,
                                 x.Etiquette.y() + 12)
                     .empty());
  }
  // The 3° and 4° crossings have the same pixels, 50 apart.
  const TEnsemble quatre = PixelsDeCouleur(image, clBleuClair, 240, 110, 290, 130);
  const TEnsemble trois = PixelsDeCouleur(image, clBleuClair, 290, 110, 340, 130);
  EXPECT_EQ(test::Decale(quatre, 50, 0), trois);
  // At 4° the second segment spans one pixel either side, at 5° two.
  auto etendue = [](const TEnsemble& e) {
    int bas = INT_MAX, haut = INT_MIN;
    for (auto [x, y] : e) bas = std::min(bas, y), haut = std::max(haut, y);
    return std::pair(bas, haut);
  };
  EXPECT_EQ(etendue(quatre), std::pair(119, 121));
  EXPECT_EQ(etendue(PixelsDeCouleur(image, clBleuClair, 190, 110, 240, 130)), std::pair(118, 122));
}

TEST(Croisements, ClosedCurvesAndParade) {
  const QImage image = Page(DessineCroisements);
  const int B = 265 + Pas();
  for (TCourbe k : Courbes) {
    const auto p = PointsCourbe(k, B);
    const TCouleur couleur = CourbeJaune(k) ? clJaune : clBleuClair;
    for (const QPoint& q : p) EXPECT_EQ(CouleurEn(image, q.x(), q.y()), couleur) << q.x() << "," << q.y();
  }
  // The workaround figure is closed too: its start (31, B) is drawn.
  for (const QPoint& q : PointsParade(31, B)) EXPECT_EQ(CouleurEn(image, q.x(), q.y()), clJaune);
}

TEST(Pointes, YellowFiguresButThe130Tip) {
  QImage image = ImageNoire(1240, 700, 1240, 700);
  TCanevas c(image);
  std::vector<TPointe> pointes;
  DessinePointesDAngles(c, &pointes);
  for (const auto& t : pointes) {
    SCOPED_TRACE(t.Texte.toStdString());
    const TCouleur k = t.Jaune ? clJaune : clBleuClair;
    AttendLigne(image, t.P0, t.P1, k);
    AttendLigne(image, t.P1, t.P2, k);
    EXPECT_EQ(CouleurEn(image, t.P2.x(), t.P2.y()), clNoir);  // the tip's last point is left out
  }
  EXPECT_EQ(PixelsDeCouleur(image, clBleuClair, 0, pointes[23].Y - 50, 80, pointes[23].Y + 20).size() > 50,
            true);
  const int s = Pas(), R = 20 + 3 * s + 45;
  for (const QPoint& q : PointsParade(31, R + 320 + s)) EXPECT_EQ(CouleurEn(image, q.x(), q.y()), clJaune);
}

}  // namespace
}  // namespace traject::demos
