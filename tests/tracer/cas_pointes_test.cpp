// SPDX-License-Identifier: GPL-3.0-or-later
// Sharp tips: a fold is recorded in one iteration and the walk jumps across.
#include "cas_commun.h"

namespace traject::test {
namespace {

constexpr int32_t Cote = 48;

// Row 11 from x = debut to 40, row 10 from 10 to 30, and the other side
// leaving (30, 10) towards the north-east up to (36, 4).
std::vector<TPoint> Pli(int32_t debut = 9) {
  return Chaine({Segment({debut, 11}, {40, 11}), Segment({10, 10}, {30, 10}), Segment({31, 9}, {36, 4})});
}

// The same fold closed by row 4 to x = 44, column 44 and row 11 to x = 44.
std::vector<TPoint> PliFerme() {
  return Chaine({Pli(), Segment({37, 4}, {44, 4}), Segment({44, 5}, {44, 10}), Segment({41, 11}, {44, 11})});
}

// The case letter of the fold turned or mirrored by each orientation.
const char* const Lettres[8] = {"A", "B", "C", "D", "Brt", "Drt", "Art", "Crt"};

std::string Succes(const std::string& lettre, bool six) {
  if (lettre == "Drt" || (six && lettre == "D")) return "CUnePointue " + lettre;
  return "CUnePointue " + lettre + " ";
}

TEST(Pointes, CleanFoldInEveryOrientationFromBothEnds) {
  const std::vector<TPoint> depuisLaDiagonale = Chaine({Segment({36, 4}, {31, 9}),
                                                        {{30, 10}},
                                                        Segment({30, 10}, {10, 10}),
                                                        {{9, 11}},
                                                        Segment({9, 11}, {40, 11})});
  const std::vector<TPoint> depuisLeBas = Chaine({Segment({40, 11}, {30, 11}),
                                                  Segment({30, 11}, {9, 11}),
                                                  {{9, 11}},
                                                  Segment({10, 10}, {30, 10}),
                                                  Segment({31, 9}, {36, 4})});
  ASSERT_EQ(depuisLaDiagonale.size(), 61u);
  ASSERT_EQ(depuisLeBas.size(), 61u);
  for (int o = 0; o < 8; ++o) {
    SCOPED_TRACE(Lettres[o]);
    const TImage24 img = Dessine(Cote, Cote, Oriente(Pli(), o, Cote));
    TBancCas b;
    const TPoint basDroite = Oriente(TPoint{40, 11}, o, Cote), haut = Oriente(TPoint{36, 4}, o, Cote);
    // Pass 1 meets the five-cell case, pass 2 the six-cell case.
    EXPECT_EQ(b.Numerise(img, basDroite.x, basDroite.y), Oriente(depuisLaDiagonale, o, Cote));
    EXPECT_EQ(b.r.Messages, (std::vector<std::string>{Succes(Lettres[o], false), Succes(Lettres[o], true)}));
    EXPECT_EQ(b.Numerise(img, haut.x, haut.y), Oriente(depuisLeBas, o, Cote));
    EXPECT_EQ(b.r.Messages, (std::vector<std::string>{Succes(Lettres[o], true), Succes(Lettres[o], false)}));
  }
}

TEST(Pointes, Walks) {
  auto pliNord = Chaine({Segment({9, 11}, {40, 11}), Segment({10, 10}, {30, 10}), Segment({30, 9}, {30, 4})});
  auto pliBranche = Pli();
  pliBranche.push_back({8, 12});
  const std::vector<TCas> cas = {
      {"an overhang of three is recorded out and back",
       Dessine(Cote, Cote, Pli(7)),
       {40, 11},
       Chaine({Segment({36, 4}, {31, 9}),
               {{30, 10}},
               Segment({30, 10}, {10, 10}),
               Segment({9, 11}, {7, 11}),
               Segment({7, 11}, {40, 11})}),
       {std::string("CUnePointue A "), std::string("CUnePointue A ")}},
      {"an exit that is not diagonal walks off the curve",
       Dessine(Cote, Cote, pliNord),
       {40, 11},
       {{31, 9}},
       {std::string("CUnePointue A ")}},
      {"the six-cell set met along the short side keeps the direction",
       Dessine(Cote, Cote, Pli()),
       {20, 10},
       {{31, 10}},
       {std::string("angle imprévu 6.5")}},
      {"a fold whose far end branches is not a tip",
       Dessine(Cote, Cote, pliBranche),
       {40, 11},
       Chaine({{{8, 12}}, Segment({9, 11}, {40, 11})}),
       {std::string("angle imprévu 26"), std::string("angle imprévu 27"), std::string("angle imprévu 27"),
        std::string("angle imprévu 26")}},
      {"a closed curve through a fold goes once around",
       Dessine(Cote, Cote, PliFerme()),
       {40, 4},
       Chaine({Segment({40, 4}, {44, 4}),
               Segment({44, 5}, {44, 11}),
               Segment({43, 11}, {30, 11}),
               Segment({30, 11}, {9, 11}),
               {{9, 11}},
               Segment({10, 10}, {30, 10}),
               Segment({31, 9}, {36, 4}),
               Segment({37, 4}, {40, 4})}),
       {std::string("CUnePointue A "), std::string("CUnePointue A ")}},
  };
  for (const auto& c : cas) Verifie(c);
}

TEST(Pointes, RecordedPointsFormAChain) {
  TBancCas b;
  const auto points = b.Numerise(Dessine(Cote, Cote, Pli(7)), 36, 4);
  // Row 11 out to the end of the overhang and back, then row 10 and the
  // diagonal.
  ASSERT_EQ(points,
            Chaine({Segment({40, 11}, {30, 11}), Segment({30, 11}, {7, 11}), Segment({7, 11}, {9, 11}),
                    Segment({10, 10}, {30, 10}), Segment({31, 9}, {36, 4})}));
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_LE(std::max(std::abs(points[i].x - points[i - 1].x), std::abs(points[i].y - points[i - 1].y)), 1)
        << i;
}

TEST(Pointes, ClosedCurveClickedOutsideTheFoldComesBackToItsStart) {
  TBancCas b;
  b.Numerise(Dessine(Cote, Cote, PliFerme()), 40, 4);
  EXPECT_EQ(b.r.TexteInfo, "Traj en circuit fermé");
  EXPECT_EQ(b.E1(), (TPoint{40, 4}));
  EXPECT_EQ(b.E2(), (TPoint{40, 4}));
}

// Clicked on a pixel that the tip case records without walking, the walk
// never meets its start again: only the bound on repeated walk states ends it.
TEST(Pointes, ClosedCurveClickedInsideTheFoldEndsWithinAFewLaps) {
  TBancCas b;
  const auto points = b.Numerise(Dessine(Cote, Cote, PliFerme()), 20, 11);
  // Pass 1 stops on the first repeated state, in its second lap; pass 2 then
  // records exactly one lap from there back to there.
  EXPECT_EQ(points, Chaine({Segment({43, 4}, {44, 4}),
                            Segment({44, 5}, {44, 11}),
                            Segment({43, 11}, {30, 11}),
                            Segment({30, 11}, {9, 11}),
                            {{9, 11}},
                            Segment({10, 10}, {30, 10}),
                            Segment({31, 9}, {36, 4}),
                            Segment({37, 4}, {43, 4})}));
  EXPECT_EQ(b.E1(), (TPoint{-1, -1}));
  EXPECT_EQ(b.r.TexteInfo, "*");  // never back on its start pixel
  EXPECT_EQ(b.r.Messages, std::vector<std::string>(3, "CUnePointue A "));
}

}  // namespace
}  // namespace traject::test
