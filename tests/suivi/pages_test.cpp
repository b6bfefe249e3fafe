// SPDX-License-Identifier: GPL-3.0-or-later
// The extended following on the demonstration pages: every figure, yellow
// and aqua, clicked on each of its pixels (its crossing and cusp pixels
// among them), must come back whole: every pixel of the figure and nothing
// else, as a chain, once around a closed one, and as long as the chain it
// was drawn as, so that a pixel the drawing passes twice is recorded twice.
#include "demos/pages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "banc.h"
#include "demos/rasterisation.h"

namespace traject::test {
namespace {

using demos::TCanevas;

constexpr int Largeur = 1240, Hauteur = 700;

struct TFigure {
  std::string Nom;
  std::vector<QPoint> Chaine;  // as drawn
  bool Fermee;
  int Tours = 1;  // the three-petal rose's points go twice round it
  const QImage* Page;
  std::vector<QPoint> Autre = {};  // a crossing's other stroke
};

std::vector<QPoint> ChaineDe(const std::vector<QPoint>& points) {
  std::vector<QPoint> r;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto l = demos::PixelsLigne(points[i - 1], points[i]);
    r.insert(r.end(), l.begin(), l.end());
  }
  return r;
}

struct TPixelsFigure {
  std::map<std::pair<int, int>, int> Fois;  // pixel: how often drawn
  std::size_t Longueur = 0;
};

TPixelsFigure Pixels(const std::vector<QPoint>& chaine, int tours) {
  TPixelsFigure f;
  for (std::size_t i = 0; i < chaine.size(); ++i) {
    if (i > 0 && chaine[i] == chaine[i - 1]) continue;
    ++f.Fois[{chaine[i].x(), chaine[i].y()}];
    ++f.Longueur;
  }
  f.Longueur /= static_cast<std::size_t>(tours);
  return f;
}

bool Entiere(const TVueImage& vue, TCouleur couleur, const TPixelsFigure& f, bool fermee,
             const std::vector<TPoint>& points) {
  if (points.empty() || !EstUneChaine(vue, points, couleur)) return false;
  std::set<std::pair<int, int>> vus;
  for (const TPoint p : points) vus.insert({p.x, p.y});
  if (vus.size() != f.Fois.size()) return false;
  for (const auto& [p, fois] : f.Fois)
    if (!vus.count(p)) return false;
  if (fermee && points.front() != points.back()) return false;
  // Once per passage: as long as the drawing, give or take its corners.
  const long longueur = static_cast<long>(points.size()) - (fermee ? 1 : 0);
  return std::abs(longueur - static_cast<long>(f.Longueur)) <=
         std::max<long>(8, static_cast<long>(f.Longueur) / 50);
}

TVueImage VueDe(const TFigure& figure) {
  return {figure.Page->constBits(), figure.Page->width(), figure.Page->height(), figure.Page->bytesPerLine()};
}

// The figure whole from the click at p: a pixel both strokes of a crossing
// share may give either.
bool Bien(const TFigure& figure, const TPixelsFigure& f, const TPixelsFigure& autre, std::pair<int, int> p,
          const std::vector<TPoint>& points) {
  const TVueImage vue = VueDe(figure);
  const TCouleur couleur = CouleurDuClic(vue, p.first, p.second);
  return Entiere(vue, couleur, f, figure.Fermee, points) ||
         (autre.Fois.count(p) && Entiere(vue, couleur, autre, false, points));
}

// Whole from every click on it; in test mode too, the same points. True
// when so.
bool Verifie(const TFigure& figure) {
  SCOPED_TRACE(figure.Nom);
  const TVueImage vue = VueDe(figure);
  const TPixelsFigure f = Pixels(figure.Chaine, figure.Tours), autre = Pixels(figure.Autre, 1);
  TBancSuivi b(false), t(true);
  int clics = 0, entieres = 0;
  std::string premierEchec;
  for (const auto& [p, fois] : f.Fois) {
    const TCouleur couleur = CouleurDuClic(vue, p.first, p.second);
    const auto points = b.Numerise(vue, {p.first, p.second}, couleur);
    const bool bien = Bien(figure, f, autre, p, points);
    ++clics;
    entieres += bien;
    if (!bien && premierEchec.empty())
      premierEchec =
          "first click not whole: (" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
    // Test mode only adds messages.
    if (clics % 7 == 0) {
      EXPECT_EQ(t.Numerise(vue, {p.first, p.second}, couleur), points);
    }
  }
  EXPECT_EQ(entieres, clics) << premierEchec;
  return entieres == clics;
}

QImage Page(void (*dessine)(TCanevas&)) {
  QImage image = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  TCanevas c(image);
  dessine(c);
  return image;
}

int PasDeLigne() {
  QImage image(10, 10, QImage::Format_BGR888);
  TCanevas c(image);
  return demos::PasDeLigne(c);
}

// The figures of each page, drawn on page.
std::vector<TFigure> FiguresExemples(QImage& page) {
  page = Page(demos::DessineExemples);
  std::vector<QPoint> a{{30, 240}}, g{{0, 385}};
  for (const QPoint& p : demos::PointsFigureA()) a.push_back(p);
  for (const QPoint& p : demos::PointsFigureG()) g.push_back(p);
  const auto c = demos::PointsFigureC();
  const std::vector<TFigure> figures = {
      {"A wavy curve", ChaineDe(a), false, 1, &page},
      {"B ellipse", demos::PixelsEllipse(200, 200, 300, 240), true, 1, &page},
      {"C tilted rectangle", ChaineDe({c.begin(), c.end()}), true, 1, &page},
      {"D Bezier curve", demos::PixelsBezier({435, 190}, {535, 190}, {385, 250}, {535, 250}), false, 1,
       &page},
      {"E narrow tips", ChaineDe(demos::PointsFigureE()), true, 1, &page},
      {"F zig-zag and its sharp tip", ChaineDe(demos::PointsFigureF()), false, 1, &page},
      {"G right-angle crossings", ChaineDe(g), false, 1, &page},
  };
  return figures;
}

std::vector<TFigure> FiguresPointes(QImage& page) {
  page = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TPointe> pointes;
  {
    TCanevas c(page);
    demos::DessinePointesDAngles(c, &pointes);
  }
  const int s = PasDeLigne();
  std::vector<TFigure> figures = {
      {"workaround figure", ChaineDe(demos::PointsParade(31, 20 + 3 * s + 45 + 320 + s)), true, 1, &page}};
  for (const demos::TPointe& p : pointes)
    figures.push_back(
        {"tip " + p.Texte.toStdString() + " at y " + std::to_string(p.Y) + (p.Jaune ? "" : " (aqua)"),
         ChaineDe({p.P0, p.P1, p.P2}), false, 1, &page});
  return figures;
}

std::vector<TFigure> FiguresCroisements(QImage& page) {
  page = demos::ImageNoire(Largeur, Hauteur, Largeur, Hauteur);
  std::vector<demos::TCroisement> croisements;
  {
    TCanevas c(page);
    demos::DessineCroisements(c, &croisements);
  }
  const int B = 265 + PasDeLigne();
  std::vector<TFigure> figures = {
      {"workaround figure", ChaineDe(demos::PointsParade(31, B)), true, 1, &page}};
  const std::map<demos::TCourbe, const char*> courbes = {
      {demos::TCourbe::RoseTrois, "three-petal rose"},
      {demos::TCourbe::Coeur, "heart"},
      {demos::TCourbe::Lentille, "lens"},
      {demos::TCourbe::RoseQuatre, "four-petal rose (aqua)"},
      {demos::TCourbe::Fleur, "four-leaf flower (aqua)"},
  };
  for (const auto& [courbe, nom] : courbes)
    figures.push_back({std::string("curve ") + nom, ChaineDe(demos::PointsCourbe(courbe, B)), true,
                       courbe == demos::TCourbe::RoseTrois ? 2 : 1, &page});
  for (const demos::TCroisement& k : croisements) {
    const std::string nom = "crossing " + k.Texte.toStdString() + (k.Jaune ? "" : " (aqua)");
    const auto h = demos::PixelsLigne(k.DebutHorizontal, k.FinHorizontal),
               s2 = demos::PixelsLigne(k.DebutSecond, k.FinSecond);
    // Both strokes come back whole at every angle: at 3 to 5 degrees and
    // 175 to 177 they share a long run and lie side by side at both ends of
    // it, and out of the run each leaves on the side the other came along.
    figures.push_back({nom + " horizontal", h, false, 1, &page, s2});
    figures.push_back({nom + " second", s2, false, 1, &page, h});
  }
  return figures;
}

// Every figure of the three pages, 69 of them, whole from every click.
TEST(SuiviPages, EveryFigureIsWholeFromEveryClick) {
  const std::pair<const char*, std::vector<TFigure> (*)(QImage&)> pages[] = {
      {"Exemples", FiguresExemples},
      {"pointes d'angles", FiguresPointes},
      {"croisements", FiguresCroisements}};
  int figures = 0, entieres = 0;
  for (const auto& [nom, tire] : pages) {
    SCOPED_TRACE(nom);
    QImage page;
    for (const TFigure& f : tire(page)) {
      ++figures;
      entieres += Verifie(f);
    }
  }
  EXPECT_EQ(figures, 69);
  EXPECT_EQ(entieres, figures);
}

// Both ways side by side, every figure clicked on each of its pixels,
// printed as "whole from k of n clicks": wherever the exact following gives
// a figure whole, the extended one does too.
TEST(SuiviPages, ExtendedIsWholeWhereverTheExactIs) {
  const std::pair<const char*, std::vector<TFigure> (*)(QImage&)> pages[] = {
      {"Exemples", FiguresExemples},
      {"pointes d'angles", FiguresPointes},
      {"croisements", FiguresCroisements}};
  std::cout << "| Page | Figure | Exact following | Extended following |\n|---|---|---|---|\n";
  for (const auto& [nom, figures] : pages) {
    QImage page;
    for (const TFigure& figure : figures(page)) {
      const TVueImage vue = VueDe(figure);
      const TPixelsFigure f = Pixels(figure.Chaine, figure.Tours), autre = Pixels(figure.Autre, 1);
      int entieres[2] = {}, perdues = 0;
      for (const auto& [p, fois] : f.Fois) {
        bool bien[2] = {};
        const TCouleur couleur = CouleurDuClic(vue, p.first, p.second);
        for (const TSuivi suivi : {TSuivi::Exact, TSuivi::Etendu}) {
          // A new user each time: the exact following's directions carry
          // over from one run to the next.
          TRapportsEnregistres r;
          TNumeriseur n(r);
          const TResultat res = n.Numerise(vue, couleur, p.first, p.second, suivi);
          bien[suivi == TSuivi::Etendu] = Bien(figure, f, autre, p, {res.Points.begin(), res.Points.end()});
        }
        entieres[0] += bien[0];
        entieres[1] += bien[1];
        perdues += bien[0] && !bien[1];
      }
      const auto texte = [&](int k) { return std::to_string(k) + " of " + std::to_string(f.Fois.size()); };
      std::cout << "| " << nom << " | " << figure.Nom << " | " << texte(entieres[0]) << " | "
                << texte(entieres[1]) << " |\n";
      EXPECT_EQ(perdues, 0) << nom << ", " << figure.Nom << ": whole the exact way only";
    }
  }
}

}  // namespace
}  // namespace traject::test
