// SPDX-License-Identifier: GPL-3.0-or-later
// A click followed the extended way on a picture as people hold it: the
// background found, the colour chosen, thick strokes walked along their
// centreline, and everything given back in the picture's coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/image_ascii.h"
#include "demos/canevas.h"
#include "demos/pages.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "raster/geometrie.h"
#include "raster/pixels.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {
namespace {

// What a run leaves for its user: compared whole between two runs.
struct TRun {
  std::vector<TPoint> Points;
  TPoint E1, E2;
  std::vector<TPoint> Branches;
  std::string Arret;
  std::vector<std::string> Infos, Messages;
  std::map<TEtiquette, std::string> Etiquettes;
  int32_t xMire, yMire;
  std::vector<std::string> Listing;
  bool operator==(const TRun&) const = default;
};

template <class F>
TRun Lance(F numerise, bool test = false) {
  TRapportsEnregistres rapports;
  rapports.Test = test;
  TNumeriseur n(rapports);
  const TResultat r = numerise(n);
  TRun run{{r.Points.begin(), r.Points.end()},
           r.E1,
           r.E2,
           {r.Branches.begin(), r.Branches.end()},
           r.Arret ? "x=" + std::to_string(r.Arret->Position.x) +
                         " y=" + std::to_string(r.Arret->Position.y) + " " + r.Arret->Raison
                   : "",
           rapports.Infos,
           rapports.Messages,
           rapports.Etiquettes,
           rapports.xMire,
           rapports.yMire,
           n.Trajectoire.Listing.Lignes()};
  return run;
}

// On a one-pixel curve on black, tolerance 0, the preparation changes
// nothing: the run is the extended following's on the picture itself, to
// the message and the listing line. The page's lettering is thicker and
// walked along its centreline instead; every figure is one pixel wide.
TEST(NumeriseEtendu, AOnePixelCurveOnBlackIsWalkedAsItIs) {
  QImage page = demos::ImageNoire(1240, 700, 1240, 700);
  {
    demos::TCanevas c(page);
    demos::DessineExemples(c);
  }
  const TVueImage vue = VueDe(page);
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  int compares = 0;
  for (int32_t y = 0; y < vue.Hauteur; y += 3)
    for (int32_t x = 0; x < vue.Largeur; x += 3) {
      const TCouleur c = CouleurPixel(vue, x, y);
      if (c == clNoir || n.NumeriseEtendu(vue, x, y, 0).Aminci) continue;
      ++compares;
      for (const bool test : {false, true}) {
        const TRun direct =
            Lance([&](TNumeriseur& n) { return n.Numerise(vue, c, x, y, TSuivi::Etendu); }, test);
        const TRun prepare = Lance([&](TNumeriseur& n) { return n.NumeriseEtendu(vue, x, y, 0); }, test);
        ASSERT_EQ(direct, prepare) << "click (" << x << ", " << y << "), test mode " << test;
      }
    }
  EXPECT_GT(compares, 700);
}

// A red stroke five pixels wide on white, bent: its centreline comes out,
// in the picture's coordinates, from a click on its edge.
TEST(NumeriseEtendu, AThickStrokeOnWhiteGivesItsCentreline) {
  std::vector<std::string> lignes(40, std::string(60, 'W'));
  for (int x = 5; x <= 50; ++x)
    for (int y = 8; y <= 12; ++y) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'R';
  for (int y = 12; y <= 34; ++y)
    for (int x = 46; x <= 50; ++x) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'R';
  const TImage24 image = ImageAscii(lignes);
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  const TResultat r = n.NumeriseEtendu(image.Vue(), 20, 8, 0);
  EXPECT_EQ(r.Couleur, CouleurAscii('R'));
  EXPECT_EQ(r.Fond, clBlanc);
  EXPECT_TRUE(r.Aminci);
  EXPECT_NEAR(r.Epaisseur, 5, 1);
  ASSERT_GT(r.Points.size(), 60u);
  for (std::size_t i = 0; i < r.Points.size(); ++i) {
    const TPoint p = r.Points[i];
    ASSERT_EQ(image.Pixel(p.x, p.y), CouleurAscii('R')) << "point " << i;
    if (i > 0) {
      ASSERT_TRUE(SontVoisins8(r.Points[i - 1], p)) << "point " << i;
    }
  }
  // The horizontal arm's centreline is row 10, the vertical one's column 48.
  int surLaLigne = 0;
  for (const TPoint p : r.Points) surLaLigne += p.y == 10 || p.x == 48;
  EXPECT_GE(surLaLigne, static_cast<int>(r.Points.size()) - 6);
  const auto bout = [&](TPoint e) { return (e.x <= 8 && e.y == 10) || (e.x == 48 && e.y >= 31); };
  EXPECT_TRUE(bout(r.E1) && bout(r.E2) && r.E1 != r.E2)
      << "(" << r.E1.x << ", " << r.E1.y << ") (" << r.E2.x << ", " << r.E2.y << ")";
  EXPECT_EQ(n.Trajectoire.Listing.Ligne(2),
            "0  " + std::to_string(r.Points[0].x) + "  " + std::to_string(r.Points[0].y));
  EXPECT_EQ(rapports.Etiquettes[TEtiquette::labXE1], "xExt1 = " + std::to_string(r.E1.x));
}

// A T of thick strokes: the branch left and the test-mode messages name
// pixels of the picture, not of the prepared crop.
TEST(NumeriseEtendu, BranchesAndMessagesAreInThePicturesCoordinates) {
  std::vector<std::string> lignes(50, std::string(70, '5'));
  for (int x = 10; x <= 60; ++x)
    for (int y = 20; y <= 22; ++y) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'A';
  for (int y = 22; y <= 45; ++y)
    for (int x = 34; x <= 36; ++x) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'A';
  const TImage24 image = ImageAscii(lignes);
  TRapportsEnregistres rapports;
  rapports.Test = true;
  TNumeriseur n(rapports);
  const TResultat r = n.NumeriseEtendu(image.Vue(), 15, 21, 0);
  ASSERT_EQ(r.Branches.size(), 1u);
  const TPoint b = r.Branches[0];
  EXPECT_EQ(image.Pixel(b.x, b.y), clBleuClair);
  EXPECT_GT(b.y, 21);
  EXPECT_NEAR(b.x, 35, 2);
  ASSERT_FALSE(rapports.Messages.empty());
  EXPECT_NE(rapports.TexteInfo.find("1 branche laissée : x="), std::string::npos) << rapports.TexteInfo;
  EXPECT_NE(rapports.TexteInfo.find("x=" + std::to_string(b.x) + ", y=" + std::to_string(b.y)),
            std::string::npos)
      << rapports.TexteInfo;
}

// Antialiased fringes and a grey neighbour: the tolerance decides what
// belongs to the curve, measured from the colour followed.
TEST(NumeriseEtendu, TheToleranceTakesTheFringeIn) {
  // A black line on white, its lower row a light grey blend.
  const TImage24 image = ImageAscii({
      "WWWWWWWWWWWWWWWWWWWW",
      "W..................W",
      "W8888888888888888888",
      "WWWWWWWWWWWWWWWWWWWW",
  });
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  const TResultat exacte = n.NumeriseEtendu(image.Vue(), 5, 1, 0);
  EXPECT_EQ(exacte.Points.size(), 18u);
  std::set<int32_t> lignes;
  for (const TPoint p : exacte.Points) lignes.insert(p.y);
  EXPECT_EQ(lignes, std::set<int32_t>{1});
  // Tolerant enough for the blend: the stroke is two rows, walked along one.
  const TResultat large = n.NumeriseEtendu(image.Vue(), 5, 1, 230);
  EXPECT_GE(large.Points.size(), 17u);
  for (const TPoint p : large.Points) EXPECT_TRUE(p.y == 1 || p.y == 2) << p.x << ", " << p.y;
}

TEST(NumeriseEtendu, AClickFarFromAnyStrokeRecordsNothingAndSaysWhy) {
  const TImage24 image = ImageAscii({
      "WWWWWWWWWWWW",
      "WWWWWWWWWWWW",
      "WWWWWWWWWRRR",
      "WWWWWWWWWWWW",
  });
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  const TResultat r = n.NumeriseEtendu(image.Vue(), 2, 1, 0);
  EXPECT_TRUE(r.Points.empty());
  EXPECT_EQ(r.Couleur, PasDeCouleur);
  ASSERT_TRUE(r.Arret);
  EXPECT_EQ(r.Arret->Position, (TPoint{2, 1}));
  EXPECT_EQ(rapports.Etiquettes[TEtiquette::labNBPoints], "Nb Points : 0");
  EXPECT_EQ(rapports.xMire, 2);
  EXPECT_EQ(rapports.yMire, 1);
  // Within three pixels, the red stroke is found.
  EXPECT_EQ(n.NumeriseEtendu(image.Vue(), 7, 1, 0).Points.size(), 3u);
}

// A blue line with a red band painted across it, clicked on either side:
// the run carries on past the red, the gap listed once, from the side
// walked first to the other, both of them points of the run, and the
// points between them on the line's row.
TEST(NumeriseEtendu, AnotherInkOverTheCurveIsCrossedAndListed) {
  std::vector<std::string> lignes(40, std::string(90, 'W'));
  for (int x = 5; x <= 84; ++x)
    for (int y = 19; y <= 21; ++y) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'B';
  for (int y = 2; y <= 37; ++y)
    for (int x = 40; x <= 46; ++x) lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'R';
  const TImage24 image = ImageAscii(lignes);
  for (const int32_t xClic : {15, 75}) {
    SCOPED_TRACE(xClic);
    TRapportsEnregistres rapports;
    TNumeriseur n(rapports);
    const TResultat r = n.NumeriseEtendu(image.Vue(), xClic, 20, ToleranceAuto);
    EXPECT_EQ(r.Couleur, CouleurAscii('B'));
    ASSERT_EQ(r.Raccords.size(), 1u);
    const TRaccord g = r.Raccords[0];
    const auto rang = [&](TPoint p) {
      return std::find(r.Points.begin(), r.Points.end(), p) - r.Points.begin();
    };
    ASSERT_LT(rang(g.De), rang(g.A));
    ASSERT_LT(rang(g.A), static_cast<std::ptrdiff_t>(r.Points.size()));
    EXPECT_LT(std::min(g.De.x, g.A.x), 40);
    EXPECT_GT(std::max(g.De.x, g.A.x), 46);
    int32_t xMin = 90, xMax = -1;
    for (const TPoint p : r.Points) {
      EXPECT_EQ(p.y, 20) << p.x;
      xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    }
    EXPECT_LE(xMin, 8);
    EXPECT_GE(xMax, 81);
  }
}

// Of the gaps a stroke's preparation found, those the run walked, each
// turned to run the way the run went, in the run's order.
TEST(RaccordsParcourus, TurnedAndOrderedAsTheRunWalksThem) {
  const std::vector<TPoint> points = {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {9, 1}, {10, 1}};
  struct TCas {
    const char* Nom;
    std::vector<TRaccord> Trouves;
    std::vector<TRaccord> Attendus;
  };
  const TCas cas[] = {
      {"none", {}, {}},
      {"as walked", {{{1, 0}, {4, 0}}}, {{{1, 0}, {4, 0}}}},
      {"found the other way", {{{4, 0}, {1, 0}}}, {{{1, 0}, {4, 0}}}},
      {"found last walked first", {{{9, 1}, {5, 0}}, {{1, 0}, {4, 0}}}, {{{1, 0}, {4, 0}}, {{5, 0}, {9, 1}}}},
      {"a side the run never reached", {{{1, 0}, {4, 0}}, {{10, 1}, {14, 1}}}, {{{1, 0}, {4, 0}}}},
  };
  std::vector<TRaccord> sortie = {{{7, 7}, {8, 8}}};  // what it held before goes
  for (const TCas& c : cas) {
    RaccordsParcourus(points, c.Trouves, sortie);
    ASSERT_EQ(sortie.size(), c.Attendus.size()) << c.Nom;
    for (std::size_t i = 0; i < sortie.size(); ++i) {
      EXPECT_EQ(sortie[i].De, c.Attendus[i].De) << c.Nom << " " << i;
      EXPECT_EQ(sortie[i].A, c.Attendus[i].A) << c.Nom << " " << i;
    }
  }
}

// Pictures the fuzzers found (fuzz/fuzz_etendu.cpp), each in its own
// colours: whatever the stroke, every point recorded is one of its pixels,
// and the points are a chain.
TEST(NumeriseEtendu, FuzzedPicturesKeepThePointsOnTheStroke) {
  struct TCas {
    const char* Nom;
    std::vector<std::string> Lignes;
    std::map<char, TCouleur> Couleurs;
    TPoint Clic;
    int Tolerance;
  };
  const std::vector<TCas> cas = {
      // A crossing merged by thinning drew its arms straight to its centre,
      // and one of them ran over black pixels beside the stroke.
      {"crossing redrawn off the stroke",
       {"#...#...#...", "#...#...#...", "oooooooooooo", "oooooooooooo", "#...#...#...", "#...o##o#...",
        "#...#...#...", "#...#...#...", "...oooo.#.oo", "oooooooooooo", "oooooooooooo", "oooooooooooo"},
       {{'#', 0xABAB00}, {'o', 0x3CABAB}, {'.', 0x000000}},
       {-1, -1},
       171},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TImage24 image(static_cast<int32_t>(c.Lignes[0].size()), static_cast<int32_t>(c.Lignes.size()));
    for (int32_t y = 0; y < image.Hauteur(); ++y)
      for (int32_t x = 0; x < image.Largeur(); ++x) image.Pixel(x, y, c.Couleurs.at(c.Lignes[y][x]));
    TRapportsEnregistres rapports;
    TNumeriseur n(rapports);
    const TResultat r = n.NumeriseEtendu(image.Vue(), c.Clic.x, c.Clic.y, c.Tolerance);
    ASSERT_FALSE(r.Points.empty());
    std::set<std::pair<int32_t, int32_t>> trait;
    for (const TPoint p : n.Preparateur.PixelsTrait()) trait.insert({p.x, p.y});
    for (std::size_t k = 0; k < r.Points.size(); ++k) {
      EXPECT_TRUE(trait.count({r.Points[k].x, r.Points[k].y})) << r.Points[k].x << ", " << r.Points[k].y;
      if (k > 0) {
        EXPECT_TRUE(SontVoisins8(r.Points[k - 1], r.Points[k])) << k;
      }
    }
  }
}

// A black curve drawn up to a plot's black frame, on white, at the
// automatic tolerance: a click on the curve walks the curve and none of
// the frame, straight or turned a little as a scan turns it; a click on
// the frame walks the frame.
TEST(NumeriseEtendu, ACurveOfTheFramesInkKeepsOffTheFrame) {
  for (const double pente : {0.0, 0.008}) {
    SCOPED_TRACE(pente);
    TImage24 image(300, 200, clBlanc);
    const auto cadre = [&](int32_t x, int32_t y) { return static_cast<int32_t>(std::lround(y + pente * x)); };
    for (int32_t x = 20; x <= 280; ++x)
      for (const int32_t y : {20, 180}) image.Pixel(x, cadre(x, y), clNoir);
    for (int32_t y = 20; y <= 180; ++y)
      for (const int32_t x : {20, 280}) image.Pixel(x, cadre(x, y), clNoir);
    // From the bottom side up to the top one, two pixels wide.
    for (int32_t y = 21; y < 180; ++y)
      for (const int32_t dx : {0, 1})
        image.Pixel(100 + (y - 21) / 2 + dx, cadre(100 + (y - 21) / 2, y), clNoir);
    TRapportsEnregistres rapports;
    TNumeriseur n(rapports);
    const TResultat courbe = n.NumeriseEtendu(image.Vue(), 140, cadre(140, 100), ToleranceAuto);
    ASSERT_GT(courbe.Points.size(), 120u);
    for (const TPoint p : courbe.Points) {
      ASSERT_GT(p.x, 90) << p.x << ", " << p.y;
      ASSERT_LT(p.x, 190) << p.x << ", " << p.y;
    }
    const TResultat bord = n.NumeriseEtendu(image.Vue(), 40, cadre(40, 20), ToleranceAuto);
    int32_t xMin = 300, xMax = 0;
    for (const TPoint p : bord.Points) xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    EXPECT_LE(xMin, 25);
    EXPECT_GE(xMax, 275);
  }
}

// A one-pixel line with a twig off it (a notch in a scan's stroke leaves
// one), a bump beside it: at the automatic tolerance the run goes along
// the line, not out along the twig and back; at a given tolerance the
// centreline is walked as it is.
TEST(NumeriseEtendu, TwigsOffTheLineAreNotWalked) {
  const TImage24 image = ImageAscii({
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWBWWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWBWWWWWWWWWWWWWWWWWW",
      "WWWWWWWWWWWWBWWWWWWWWBWWWWWWWW",
      "WWBBBBBBBBBBBBBBBBBBBBBBBBBBWW",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
  });
  const auto sansRetour = [](const TResultat& r) {
    for (std::size_t i = 2; i < r.Points.size(); ++i)
      if (r.Points[i] == r.Points[i - 2]) return false;
    return true;
  };
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  const TResultat r = n.NumeriseEtendu(image.Vue(), 4, 4, ToleranceAuto);
  EXPECT_EQ(r.Points.size(), 26u);
  for (const TPoint p : r.Points) EXPECT_EQ(p.y, 4) << p.x;
  EXPECT_TRUE(sansRetour(r));
  const TResultat donnee = n.NumeriseEtendu(image.Vue(), 4, 4, 40);
  EXPECT_GT(donnee.Points.size(), 26u);
}

// A thin antialiased dashed curve, as a plotting library draws it: each
// dash a few pixels long, its direction known to some tens of degrees; the
// run goes on from dash to dash to the end. (At 1.5 px it does not yet.)
TEST(NumeriseEtendu, AThinDashedCurveIsOneRun) {
  {
    const double largeur = 1;  // a plotting library's thinnest line
    QImage q(400, 300, QImage::Format_RGB32);
    q.fill(Qt::white);
    {
      QPainter p(&q);
      p.setRenderHint(QPainter::Antialiasing);
      QPen stylo(QColor(140, 86, 75), largeur);
      stylo.setDashPattern({3.7, 1.6});
      p.setPen(stylo);
      QPainterPath chemin;
      chemin.moveTo(20, 150);
      for (int x = 21; x <= 380; ++x) chemin.lineTo(x, 150 + 100 * std::sin((x - 20) / 45.0));
      p.drawPath(chemin);
    }
    const QImage bgr = q.convertToFormat(QImage::Format_BGR888);
    TRapportsEnregistres rapports;
    TNumeriseur n(rapports);
    const TResultat r = n.NumeriseEtendu(VueDe(bgr), 21, 150, ToleranceAuto);
    int32_t xMin = 400, xMax = 0;
    for (const TPoint p : r.Points) xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    EXPECT_LE(xMin, 25);
    EXPECT_GE(xMax, 370);
  }
}

}  // namespace
}  // namespace traject::test
