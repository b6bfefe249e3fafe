// SPDX-License-Identifier: GPL-3.0-or-later
// The judge behind bench/mesure_suivi: a wrong verdict would make every
// figure it prints wrong, so each rule is held to runs made by hand on
// small strokes.
#include "common/cas_suivi/jugement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/cas_suivi/reels.h"
#include "common/cas_suivi/traits_tires.h"
#include "common/segments.h"

namespace traject::test {
namespace {

TCasSuivi Cas(std::vector<TTraitCas> traits, TGenreCas genre = TGenreCas::Croisement, double angle = 90) {
  TCasSuivi c;
  c.Genre = genre;
  c.Angle = angle;
  c.Nom = "essai";
  int32_t l = 1, h = 1;
  for (const TTraitCas& t : traits)
    for (const TPoint p : t.Chaine) l = std::max(l, p.x + 2), h = std::max(h, p.y + 2);
  c.Image = TImage24(l, h);
  for (const TTraitCas& t : traits)
    for (const TPoint p : t.Chaine) c.Image.Pixel(p.x, p.y, clJaune);
  c.Traits = std::move(traits);
  IndexeTraits(c);
  return c;
}

std::vector<TPoint> Sans(std::vector<TPoint> v, TPoint p) {
  v.erase(std::find(v.begin(), v.end(), p));
  return v;
}

// v with the points of excursion inserted after the point apres.
std::vector<TPoint> Avec(std::vector<TPoint> v, TPoint apres, std::vector<TPoint> excursion) {
  v.insert(std::find(v.begin(), v.end(), apres) + 1, excursion.begin(), excursion.end());
  return v;
}

struct TAttendu {
  const char* Nom;
  TPoint Clic;
  std::vector<TPoint> Points;
  bool Entier, UneFois, Route, Fond;
};

void Verifie(const TCasSuivi& cas, const std::vector<TAttendu>& attendus) {
  for (const TAttendu& a : attendus) {
    SCOPED_TRACE(a.Nom);
    const TJugement j = Juge(cas, a.Clic, a.Points);
    EXPECT_EQ(j.Entier, a.Entier) << j.Pourquoi;
    EXPECT_EQ(j.UneFois, a.UneFois) << j.Pourquoi;
    EXPECT_EQ(j.Route, a.Route) << j.Pourquoi;
    EXPECT_EQ(j.Fond, a.Fond);
    EXPECT_EQ(j.Pourquoi.empty(), a.UneFois) << j.Pourquoi;
  }
}

// Two diagonals crossing at (3, 3):
//   A......B
//   .A....B.
//   ..A..B..   and so on.
TEST(Jugement, ACrossingsStrokeIsWholeWithItsPixelsOnly) {
  const std::vector<TPoint> a = Segment({0, 0}, {6, 6}), b = Segment({6, 0}, {0, 6});
  const TCasSuivi cas = Cas({{a}, {b}});
  Verifie(cas,
          {
              {"the stroke as drawn", {1, 1}, a, true, true, true, false},
              {"the stroke walked the other way", {5, 5}, {a.rbegin(), a.rend()}, true, true, true, false},
              {"an end left out", {1, 1}, Sans(a, {6, 6}), false, false, false, false},
              {"a pixel of the other beside the crossing",
               {1, 1},
               Avec(a, {3, 3}, {{4, 2}, {3, 3}}),
               false,
               false,
               true,
               false},
              {"out along the other stroke",
               {1, 1},
               Avec(a, {3, 3}, {{4, 2}, {5, 1}, {4, 2}, {3, 3}}),
               false,
               false,
               false,
               false},
              {"a jump over the crossing", {1, 1}, Sans(a, {3, 3}), false, false, false, false},
              {"a point twice in a row", {1, 1}, Avec(a, {2, 2}, {{2, 2}}), false, false, false, false},
              {"a background pixel", {1, 1}, Avec(a, {0, 0}, {{1, 0}, {0, 0}}), false, false, false, true},
              {"on the crossing pixel either stroke", {3, 3}, b, true, true, true, false},
              {"off the click's stroke", {1, 1}, b, false, false, false, false},
              {"nothing", {1, 1}, {}, false, false, false, false},
          });
}

TEST(Jugement, AClosedStrokeOnceRoundComesBackToItsStart) {
  // A ring of 12 pixels, drawn from its top left corner.
  const std::vector<TPoint> anneau = Chaine(
      {Segment({0, 0}, {3, 0}), Segment({3, 1}, {3, 3}), Segment({2, 3}, {0, 3}), Segment({0, 2}, {0, 1})});
  const TCasSuivi cas = Cas({{anneau, true}}, TGenreCas::Rose);
  std::vector<TPoint> tour = anneau, deuxTours = anneau;
  tour.push_back(anneau.front());
  deuxTours.insert(deuxTours.end(), anneau.begin(), anneau.end());
  deuxTours.push_back(anneau.front());
  Verifie(cas, {
                   {"once round", {2, 0}, tour, true, true, true, false},
                   {"every pixel, not back at the start", {2, 0}, anneau, true, false, true, false},
                   {"twice round", {2, 0}, deuxTours, true, false, true, false},
               });
  // Longer strokes: the length may be off by 2 %, not more.
  std::vector<TPoint> ligne = ChaineDe({{0, 0}, {999, 0}}, false), aller = ligne;
  const TCasSuivi long_ = Cas({{ligne}}, TGenreCas::Main);
  const auto retour = [&](int n) {
    std::vector<TPoint> v = ligne;
    for (int k = 2; k <= n + 1; ++k) v.push_back(ligne[ligne.size() - k]);
    return v;
  };
  Verifie(long_, {
                     {"20 points walked back", {5, 0}, retour(20), true, true, true, false},
                     {"21 points walked back", {5, 0}, retour(21), true, false, true, false},
                 });
}

// At 5 degrees the strokes share long runs: the clicked one at 99 %, at
// most 2 % of the other's pixels.
TEST(Jugement, ShallowCrossingsAreJudgedByShare) {
  const std::vector<TPoint> a = ChaineDe({{0, 10}, {199, 10}}, false),
                            b = ChaineDe({{0, 1}, {199, 19}}, false);
  const TCasSuivi rasant = Cas({{a}, {b}}, TGenreCas::Croisement, 5.2), franc = Cas({{a}, {b}});
  // B's pixels off A near the crossing, a few on either side.
  std::vector<TPoint> pres;
  for (const TPoint p : b)
    if (p.y == 9 || p.y == 11) pres.push_back(p);
  ASSERT_GE(pres.size(), 6u);
  const auto detour = [&](std::size_t n) {
    // Out and back to each from the pixel of A below or above it.
    std::vector<TPoint> v;
    for (const TPoint p : a) {
      v.push_back(p);
      for (std::size_t i = 0; i < n; ++i)
        if (pres[i].x == p.x) v.insert(v.end(), {pres[i], p});
    }
    return v;
  };
  const std::vector<TPoint> sansBout = {a.begin() + 1, a.end()};
  Verifie(rasant,
          {
              {"one end pixel short, 0.5 %", {100, 10}, sansBout, true, true, true, false},
              {"three pixels short, 1.5 %", {100, 10}, {a.begin() + 3, a.end()}, false, false, false, false},
              {"4 of the other's pixels, 2 %", {100, 10}, detour(4), true, true, true, false},
              {"6 of the other's pixels, 3 %", {100, 10}, detour(6), false, false, true, false},
          });
  // The same runs at a plain angle are not whole.
  EXPECT_FALSE(Juge(franc, {100, 10}, sansBout).Entier);
  EXPECT_FALSE(Juge(franc, {100, 10}, detour(4)).Entier);
}

// A back and one tooth, which starts next to it:
//   ......#......
//   ......#......
//   ......#......
//   ......#......
//   #############
TEST(Jugement, ACombsBackAndTeethShareThePixelsWhereTheyMeet) {
  const std::vector<TPoint> dos = Segment({0, 4}, {12, 4}), dent = Segment({6, 3}, {6, 0});
  const TCasSuivi cas = Cas({{dos}, {dent, false, 1, true}}, TGenreCas::Peigne);
  Verifie(cas, {
                   {"the back", {2, 4}, dos, true, true, true, false},
                   {"the back and the tooth's first pixel",
                    {2, 4},
                    Avec(dos, {6, 4}, {{6, 3}, {6, 4}}),
                    true,
                    true,
                    true,
                    false},
                   {"the back and two of the tooth",
                    {2, 4},
                    Avec(dos, {6, 4}, {{6, 3}, {6, 2}, {6, 3}, {6, 4}}),
                    false,
                    false,
                    false,
                    false},
                   // From a tooth, the run goes on along the back to one of
                   // its ends, either: the back's pixels beside the root may
                   // go either way.
                   {"the tooth alone", {6, 1}, dent, false, false, false, false},
                   {"the tooth and the back to its west end",
                    {6, 1},
                    Chaine({Segment({6, 0}, {6, 3}), Segment({6, 4}, {0, 4})}),
                    true,
                    true,
                    true,
                    false},
                   {"the tooth and the back to its east end, by the root's side",
                    {6, 1},
                    Chaine({Segment({6, 0}, {6, 3}), Segment({7, 4}, {12, 4})}),
                    true,
                    true,
                    true,
                    false},
                   {"the tooth but its tip, and the back",
                    {6, 1},
                    Chaine({Segment({6, 1}, {6, 3}), Segment({6, 4}, {0, 4})}),
                    false,
                    false,
                    false,
                    false},
                   {"the tooth and the back part way",
                    {6, 1},
                    Chaine({Segment({6, 0}, {6, 3}), Segment({6, 4}, {3, 4})}),
                    false,
                    false,
                    false,
                    false},
                   {"the tooth and the back both ways",
                    {6, 1},
                    Chaine({Segment({6, 0}, {6, 3}), Segment({6, 4}, {0, 4}), Segment({1, 4}, {12, 4})}),
                    false,
                    false,
                    false,
                    false},
               });
}

// A T, as a skeleton: ends at (0, 2), (8, 2) and (4, 6), and the pixel
// before each.
TEST(Jugement, ABranchingRunEndsOnTrueEndsOrClose) {
  TCasSuivi cas =
      Cas({{Chaine({Segment({0, 2}, {8, 2}), Segment({4, 3}, {4, 6})})}}, TGenreCas::Embranchements);
  cas.Bouts = BoutsVrais(cas);
  EXPECT_EQ(cas.Bouts, (std::vector<TPoint>{{0, 2}, {1, 2}, {7, 2}, {8, 2}, {4, 5}, {4, 6}}));
  const struct {
    const char* Nom;
    std::vector<TPoint> Points;
    bool BoutsVrais;
  } runs[] = {
      {"end to end", Segment({0, 2}, {8, 2}), true},
      {"from an end down the stem", Chaine({Segment({0, 2}, {4, 2}), Segment({4, 3}, {4, 6})}), true},
      {"two pixels short of both", Segment({2, 2}, {6, 2}), true},
      {"three pixels short of one", Segment({0, 2}, {5, 2}), false},
      {"stopped at the junction", Segment({0, 2}, {4, 2}), false},
  };
  for (const auto& r : runs) EXPECT_EQ(Juge(cas, {1, 2}, r.Points).BoutsVrais, r.BoutsVrais) << r.Nom;
  // A skeleton with no end: a run ends well back at its start.
  const std::vector<TPoint> anneau = Chaine(
      {Segment({0, 0}, {6, 0}), Segment({6, 1}, {6, 6}), Segment({5, 6}, {0, 6}), Segment({0, 5}, {0, 1})});
  TCasSuivi boucles = Cas({{Chaine({anneau, Segment({1, 3}, {5, 3})})}}, TGenreCas::Embranchements);
  boucles.Bouts = BoutsVrais(boucles);
  ASSERT_TRUE(boucles.Bouts.empty());
  std::vector<TPoint> tour = anneau;
  tour.push_back(anneau.front());
  EXPECT_TRUE(Juge(boucles, {0, 0}, tour).BoutsVrais);
  EXPECT_FALSE(Juge(boucles, {0, 0}, anneau).BoutsVrais);
}

// A corner is no end mid-line; at a line's end, whatever the corners there,
// its last two pixels or so are.
TEST(Jugement, TrueEndsAreNotCorners) {
  const struct {
    const char* Nom;
    std::vector<TPoint> Pixels;
    std::vector<TPoint> Bouts;
  } cas[] = {
      // ......
      // ###...
      // ..####
      {"a corner mid-line",
       Chaine({Segment({0, 1}, {2, 1}), Segment({2, 2}, {5, 2})}),
       {{0, 1}, {1, 1}, {4, 2}, {5, 2}}},
      // ##....
      // .#....
      // ..####
      {"an end on a corner",
       Chaine({{{0, 0}, {1, 0}, {1, 1}}, Segment({2, 2}, {5, 2})}),
       {{0, 0}, {1, 0}, {1, 1}, {4, 2}, {5, 2}}},
      // ####.
      // ...##  a staircase: corners and no end between
      // ....#
      {"a staircase",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}},
       {{0, 0}, {1, 0}, {3, 1}, {4, 1}, {4, 2}}},
      {"a ring",
       Chaine({Segment({0, 0}, {3, 0}), Segment({3, 1}, {3, 3}), Segment({2, 3}, {0, 3}),
               Segment({0, 2}, {0, 1})}),
       {}},
  };
  for (const auto& c : cas) {
    TCasSuivi k = Cas({{c.Pixels}}, TGenreCas::Embranchements);
    EXPECT_EQ(BoutsVrais(k), c.Bouts) << c.Nom;
  }
}

}  // namespace
}  // namespace traject::test
