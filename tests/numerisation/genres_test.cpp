// SPDX-License-Identifier: GPL-3.0-or-later
// What each trajectory of a plot is, from the shapes of its strokes: a
// 600 x 450 plot drawn as centrelines, frame and ticks, grid, two series
// (one with markers), tick labels, a legend.
#include "numerisation/genres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace traject {
namespace {

std::vector<TPoint> Segment(TPoint a, TPoint b) {
  std::vector<TPoint> v;
  const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= n; ++i)
    v.push_back({a.x + static_cast<int32_t>(std::lround(double(b.x - a.x) * i / std::max(n, 1))),
                 a.y + static_cast<int32_t>(std::lround(double(b.y - a.y) * i / std::max(n, 1)))});
  return v;
}

std::vector<TPoint> Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<TPoint> v;
  for (const auto& [a, b] : {std::pair<TPoint, TPoint>{{x0, y0}, {x1, y0}},
                             {{x1, y0 + 1}, {x1, y1}},
                             {{x1 - 1, y1}, {x0, y1}},
                             {{x0, y1 - 1}, {x0, y0 + 1}}}) {
    const std::vector<TPoint> s = Segment(a, b);
    v.insert(v.end(), s.begin(), s.end());
  }
  return v;
}

// A wave across the frame, as a series is: few straight runs.
std::vector<TPoint> Onde(int32_t x0, int32_t x1, double milieu, double amplitude, double periode) {
  std::vector<TPoint> v;
  TPoint avant{x0, static_cast<int32_t>(std::lround(milieu))};
  for (int32_t x = x0; x <= x1; ++x) {
    const TPoint p{x, static_cast<int32_t>(std::lround(milieu + amplitude * std::sin(x / periode)))};
    // 8-connected, as a walk gives it.
    const std::vector<TPoint> s = Segment(avant, p);
    v.insert(v.end(), s.begin() + (x == x0 ? 0 : 1), s.end());
    avant = p;
  }
  return v;
}

// A digit-sized glyph: two strokes of a "7".
std::vector<TPoint> Glyphe(int32_t x, int32_t y) {
  std::vector<TPoint> v = Segment({x, y}, {x + 7, y});
  const std::vector<TPoint> b = Segment({x + 7, y + 1}, {x + 2, y + 11});
  v.insert(v.end(), b.begin(), b.end());
  return v;
}

struct TCas {
  std::string Nom;
  std::vector<TPoint> Points;
  int32_t Trait;
  TGenre Attendu;
  double Epaisseur = 1.5;
};

// Frame 60..570 x 30..400; the traces of one stroke share its number.
std::vector<TCas> Graphique() {
  std::vector<TCas> c;
  int32_t trait = 0;
  c.push_back({"frame", Rectangle(60, 30, 570, 400), trait, TGenre::Axe});
  for (int32_t x = 110; x < 570; x += 100)  // ticks, cut from the frame's walk
    c.push_back({"tick", Segment({x, 401}, {x, 406}), trait, TGenre::Axe});
  ++trait;
  for (int32_t y = 100; y < 400; y += 100)
    c.push_back({"grid row", Segment({61, y}, {569, y}), trait++, TGenre::Grille});
  c.push_back({"grid column", Segment({310, 31}, {310, 399}), trait++, TGenre::Grille});
  // A grid column and a row the series cut into pieces, the middle ones
  // first.
  for (const auto& [a, b] : {std::pair{120, 160}, {80, 110}, {31, 70}, {170, 399}})
    c.push_back({"grid column's piece", Segment({160, a}, {160, b}), trait++, TGenre::Grille});
  for (const auto& [a, b] : {std::pair{100, 130}, {61, 90}})
    c.push_back({"grid row's piece", Segment({a, 350}, {b, 350}), trait++, TGenre::Grille});
  c.push_back({"series", Onde(61, 569, 250, 90, 60), trait, TGenre::Serie});
  // Its markers' arms, cut from its walk: the same stroke.
  for (int32_t x = 100; x < 560; x += 90)
    c.push_back({"marker's arm", Segment({x, 245}, {x + 6, 251}), trait, TGenre::Marque});
  ++trait;
  c.push_back({"steep series", Onde(61, 569, 200, 160, 25), trait++, TGenre::Serie});
  for (int32_t x = 100; x < 570; x += 100)
    c.push_back({"tick label", Glyphe(x, 412), trait++, TGenre::Texte});
  c.push_back({"title", Glyphe(300, 8), trait++, TGenre::Texte});
  // The legend: a box in the frame's corner, two sample lines and a label
  // after each.
  c.push_back({"legend box", Rectangle(440, 40, 560, 90), trait++, TGenre::Legende});
  for (const int32_t y : {55, 75}) {
    c.push_back({"sample line", Segment({450, y}, {480, y}), trait++, TGenre::Legende});
    c.push_back({"sample label", Glyphe(490, y - 5), trait++, TGenre::Legende});
  }
  return c;
}

std::vector<TGenre> Classe(const std::vector<TCas>& cas, int32_t largeur, int32_t hauteur) {
  std::vector<TTraceAClasser> traces;
  for (const TCas& c : cas) traces.push_back({c.Points, 0x000000, c.Epaisseur, c.Trait});
  ClasseTraces(traces, largeur, hauteur);
  std::vector<TGenre> g;
  for (const TTraceAClasser& t : traces) g.push_back(t.Genre);
  return g;
}

TEST(Genres, EachPartOfAPlotIsSortedOut) {
  const std::vector<TCas> cas = Graphique();
  const std::vector<TGenre> genres = Classe(cas, 600, 450);
  for (std::size_t i = 0; i < cas.size(); ++i)
    EXPECT_EQ(NomGenre(genres[i]), NomGenre(cas[i].Attendu)) << i << " " << cas[i].Nom;
}

// Without its frame (a plot with the axes hidden) the grid still spans the
// plot: the series inside it stay series, the labels around it text.
TEST(Genres, AGridWithoutAFrameStillHoldsTheSeries) {
  std::vector<TCas> cas;
  for (TCas& c : Graphique())
    if (c.Nom != "frame" && c.Nom != "tick") cas.push_back(std::move(c));
  const std::vector<TGenre> genres = Classe(cas, 600, 450);
  for (std::size_t i = 0; i < cas.size(); ++i)
    EXPECT_EQ(NomGenre(genres[i]), NomGenre(cas[i].Attendu)) << i << " " << cas[i].Nom;
}

// A picture that is one curve and nothing else, and the pieces a run may
// leave of no length: a series, and text.
TEST(Genres, ALoneCurveIsASeriesAndAnEmptyTraceText) {
  std::vector<TCas> cas = {{"curve", Onde(10, 300, 100, 60, 40), 0, TGenre::Serie},
                           {"empty", {}, 1, TGenre::Texte}};
  const std::vector<TGenre> genres = Classe(cas, 320, 200);
  EXPECT_EQ(NomGenre(genres[0]), "serie");
  EXPECT_EQ(NomGenre(genres[1]), "texte");
}

}  // namespace
}  // namespace traject
