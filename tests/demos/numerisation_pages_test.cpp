// SPDX-License-Identifier: GPL-3.0-or-later
// The tracer on its own demonstration pages: every yellow figure, clicked on
// one of its pixels, must come back whole, as one walk along it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "demos/pages.h"
#include "demos/rasterisation.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "outils.h"
#include "raster/geometrie.h"
#include "raster/pixels.h"
#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

using demos::TCanevas;
using test::TEnsemble;

constexpr int Largeur = 1240, Hauteur = 700;

struct TFigure {
  std::string Nom;
  std::function<void(TCanevas&)> Dessine;  // the figure alone, in yellow
  QPoint Clic;
  // Empty when the figure comes back whole; otherwise why it cannot.
  std::string Limite = {};
};

TEnsemble PixelsSeuls(const std::function<void(TCanevas&)>& dessine) {
  QImage image = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  TCanevas c(image);
  c.CouleurStylo(clJaune);
  dessine(c);
  return test::PixelsDeCouleur(image, clJaune, 0, 0, Largeur, Hauteur);
}

QImage Page(void (*dessine)(TCanevas&)) {
  QImage image = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  TCanevas c(image);
  dessine(c);
  return image;
}

struct TResultatFigure {
  std::vector<TPoint> Points;
  std::size_t Manquants = 0;  // figure pixels not in the list
  std::size_t Etrangers = 0;  // list points outside the figure
  std::size_t Ruptures = 0;   // steps that leave the chain (see Voisin)
  std::string Detail;
};

TResultatFigure Numerise(const QImage& page, const TEnsemble& figure, QPoint clic) {
  const TVueImage vue = VueDe(page);
  TRapportsEnregistres r;
  TNumeriseur n(r);
  const auto run = n.Numerise(vue, CouleurDuClic(vue, clic.x(), clic.y()), clic.x(), clic.y());
  TResultatFigure res;
  res.Points.assign(run.Points.begin(), run.Points.end());
  TEnsemble vus;
  for (std::size_t i = 0; i < res.Points.size(); ++i) {
    const TPoint p = res.Points[i];
    vus.insert({p.x, p.y});
    if (!figure.count({p.x, p.y})) ++res.Etrangers;
    // Each point is the same as or a neighbour of the one before, except
    // after a one-pixel spur, which is recorded between the junction and
    // the next pixel: that one is then a neighbour of the junction.
    const auto voisin = [&](std::size_t j) { return p == res.Points[j] || SontVoisins8(p, res.Points[j]); };
    if (i > 0 && !voisin(i - 1) && !(i > 1 && voisin(i - 2))) {
      if (res.Ruptures++ == 0)
        res.Detail += " first break after (" + std::to_string(res.Points[i - 1].x) + ", " +
                      std::to_string(res.Points[i - 1].y) + ")";
    }
  }
  for (auto [x, y] : figure)
    if (!vus.count({x, y}) && res.Manquants++ == 0)
      res.Detail += " first missing (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  res.Detail += " points=" + std::to_string(res.Points.size()) + " pixels=" + std::to_string(figure.size());
  return res;
}

void Verifie(const QImage& page, const TFigure& f) {
  SCOPED_TRACE(f.Nom);
  const TEnsemble figure = PixelsSeuls(f.Dessine);
  ASSERT_FALSE(figure.empty());
  ASSERT_TRUE(figure.count({f.Clic.x(), f.Clic.y()})) << "the click is not on the figure";
  const TResultatFigure r = Numerise(page, figure, f.Clic);
  const bool entiere = r.Manquants == 0 && r.Etrangers == 0 && r.Ruptures == 0;
  if (f.Limite.empty()) {
    EXPECT_TRUE(entiere) << "missing " << r.Manquants << ", foreign " << r.Etrangers << ", breaks "
                         << r.Ruptures << ";" << r.Detail;
  } else {
    // A known limit of the case tables: the day it passes, say so here.
    EXPECT_FALSE(entiere) << "now digitized whole: " << f.Limite;
    std::cout << "[ limit    ] " << f.Nom << ": " << f.Limite << " (" << r.Detail << ")\n";
  }
}

// The pixel a third of the way along the first segment of a polyline.
QPoint SurLePremierCote(QPoint a, QPoint b) {
  const auto pixels = demos::PixelsLigne(a, b);
  return pixels[pixels.size() / 3];
}

std::function<void(TCanevas&)> Polyligne(std::vector<QPoint> points) {
  return [points](TCanevas& c) { c.Polyligne(points); };
}

std::function<void(TCanevas&)> Chemin(std::vector<QPoint> points) {
  return [points](TCanevas& c) {
    c.DeplaceVers(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i) c.LigneVers(points[i].x(), points[i].y());
  };
}

TEST(NumerisationPages, Examples) {
  const QImage page = Page(demos::DessineExemples);
  std::vector<QPoint> a{{30, 240}};
  for (const QPoint& p : demos::PointsFigureA()) a.push_back(p);
  const auto c = demos::PointsFigureC();
  std::vector<QPoint> g{{0, 385}};
  for (const QPoint& p : demos::PointsFigureG()) g.push_back(p);
  const std::vector<TFigure> figures = {
      {"A wavy curve", Chemin(a), a[3]},
      {"B ellipse", [](TCanevas& k) { k.Ellipse(200, 200, 300, 240); }, QPoint(250, 200)},
      {"C tilted rectangle", Polyligne({c.begin(), c.end()}), SurLePremierCote(c[0], c[1])},
      {"D Bezier curve",
       [](TCanevas& k) { k.Bezier(QPoint(435, 190), QPoint(535, 190), QPoint(385, 250), QPoint(535, 250)); },
       QPoint(440, 190)},
      {"E narrow tips", Polyligne(demos::PointsFigureE()),
       SurLePremierCote(demos::PointsFigureE()[0], demos::PointsFigureE()[1])},
      {"F zig-zag", Polyligne(demos::PointsFigureF()), QPoint(10, 305)},
      {"G right-angle crossings", Polyligne(g), QPoint(10, 385)},
  };
  for (const TFigure& f : figures) Verifie(page, f);
}

// The workaround figure of both limit-case pages, from its base point.
TFigure Parade(int B) {
  return {"workaround figure", [B](TCanevas& c) { demos::FigureParade(c, 31, B); },
          SurLePremierCote(QPoint(31 + 100, B - 5), QPoint(31 + 200, B - 2))};
}

int PasDeLigne() {
  QImage image(10, 10, QImage::Format_BGR888);
  TCanevas c(image);
  return demos::PasDeLigne(c);
}

TEST(NumerisationPages, AngleTips) {
  QImage page = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TPointe> pointes;
  {
    TCanevas c(page);
    demos::DessinePointesDAngles(c, &pointes);
  }
  const int s = PasDeLigne();
  Verifie(page, Parade(20 + 3 * s + 45 + 320 + s));
  for (const demos::TPointe& p : pointes) {
    if (!p.Jaune) continue;
    Verifie(page, {"tip " + p.Texte.toStdString() + " at y " + std::to_string(p.Y),
                   Polyligne({p.P0, p.P1, p.P2}), SurLePremierCote(p.P0, p.P1)});
  }
}

TEST(NumerisationPages, Crossings) {
  QImage page = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TCroisement> croisements;
  {
    TCanevas c(page);
    demos::DessineCroisements(c, &croisements);
  }
  const int B = 265 + PasDeLigne();
  Verifie(page, Parade(B));
  // The curves' own point lists, not the drawing, make these shapes: the
  // same pixels come out of any thin line between such close points.
  const std::map<demos::TCourbe, std::pair<const char*, const char*>> courbes = {
      {demos::TCourbe::RoseTrois,
       {"three-petal rose",
        "the six arms of the petals meet at the centre in a cluster whose six-cell neighbourhoods have no "
        "rule: the walk keeps its direction there and walks off the curve"}},
      {demos::TCourbe::Coeur,
       {"heart",
        "both cusps are columns that the curve runs down and back up over the same pixels: at the lower one "
        "the fork rule for NO, S, NE stops a walk arriving from NE, and a walk arriving from NO ends at the "
        "column's end, so no single walk covers both lobes"}},
      {demos::TCourbe::Lentille,
       {"lens",
        "each cusp is the meeting point of two 4-connected staircases: the pixel beside it has six "
        "marked cells without a rule, the walk keeps its direction past it and the cusp is never "
        "recorded"}},
  };
  for (const auto& [courbe, texte] : courbes) {
    ASSERT_TRUE(demos::CourbeJaune(courbe));
    const auto points = demos::PointsCourbe(courbe, B);
    Verifie(page, {std::string("curve ") + texte.first, Chemin(points), points[20], texte.second});
  }
  for (const demos::TCroisement& k : croisements) {
    if (!k.Jaune) continue;
    const std::string nom = "crossing " + k.Texte.toStdString();
    Verifie(page, {nom + " horizontal", Chemin({k.DebutHorizontal, k.FinHorizontal}),
                   SurLePremierCote(k.DebutHorizontal, k.FinHorizontal)});
    Verifie(page, {nom + " second", Chemin({k.DebutSecond, k.FinSecond}),
                   SurLePremierCote(k.DebutSecond, k.FinSecond)});
  }
}

}  // namespace
}  // namespace traject
