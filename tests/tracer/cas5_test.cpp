// SPDX-License-Identifier: GPL-3.0-or-later
// Five marked cells: crossings, walls, skew crossings, angles and the sets
// without a rule.
#include "cas_commun.h"

namespace traject::test {
namespace {

TImage24 Croix() { return Dessine(31, 21, Chaine({Segment({5, 10}, {25, 10}), Segment({15, 2}, {15, 18})})); }

// A horizontal stroke and a diagonal through (10, 10).
TImage24 Croisement45() {
  return Dessine(21, 21, Chaine({Segment({3, 10}, {17, 10}), Segment({4, 4}, {16, 16})}));
}

// Its mirror: the crossing pixel holds O, SO, NE, E.
TImage24 Croisement45Miroir() {
  return Dessine(21, 21, Chaine({Segment({3, 10}, {17, 10}), Segment({16, 4}, {4, 16})}));
}

// Two diagonals crossing between pixels: a block of four, each pixel on a
// diagonal with both cells beside one end marked.
TImage24 DiagonalesCroisees() {
  return Dessine(16, 16, Chaine({Segment({3, 3}, {12, 12}), Segment({12, 3}, {3, 12})}));
}

// A steep stroke climbing one column every two rows crosses row 10 at x 11, 12.
const std::vector<TPoint> Raide = {{9, 16}, {9, 15}, {10, 14}, {10, 13}, {11, 12}, {11, 11}, {12, 10},
                                   {12, 9}, {13, 8}, {13, 7},  {14, 6},  {14, 5},  {15, 4},  {15, 3}};
TImage24 CroisementRaide() { return Dessine(24, 20, Chaine({Segment({3, 10}, {20, 10}), Raide})); }

// From the left border along row 11 to B (9, 11), up to C (10, 10), on along
// row 10; C holds O, SO, N, E and is reached by NordEst after Est.
TImage24 CroisementParAnte() {
  return Dessine(
      18, 14, Chaine({Segment({0, 11}, {9, 11}), Segment({10, 10}, {15, 10}), {{9, 10}, {10, 9}, {9, 12}}}));
}

// From the right border along row 5 to the west wall NO, O, SO, E at
// (10, 5); a diagonal leaves (9, 6) towards the south-west.
std::vector<TPoint> MurOuest() {
  return Chaine({Segment({10, 5}, {15, 5}), {{9, 4}, {9, 5}}, Segment({9, 6}, {6, 9})});
}

// The set SO, N, S, E at (10, 5), reached from the right border.
TImage24 SansRegle() {
  return Dessine(16, 12, Chaine({Segment({11, 5}, {15, 5}), {{10, 5}, {10, 4}, {10, 6}, {9, 6}}}));
}

// A V: the lower side horizontal from its vertex (3, 10), the other side
// rising at 45 degrees.
std::vector<TPoint> Ve() { return Chaine({Segment({3, 10}, {15, 10}), Segment({4, 9}, {10, 3})}); }

TEST(Cas5, Walks) {
  const std::vector<TPoint> montee = {{9, 16}, {9, 15}, {10, 14}, {10, 13}, {11, 12}, {11, 11}, {11, 10},
                                      {12, 9}, {13, 8}, {13, 7},  {14, 6},  {14, 5},  {15, 4},  {15, 3}};
  auto murPlein = MurOuest();
  murPlein.push_back({8, 5});
  auto vePasse = Ve();
  vePasse.insert(vePasse.end(), {{2, 11}, {1, 12}});
  const std::vector<TCas> cas = {
      {"a cross is passed straight along the clicked stroke",
       Croix(),
       {6, 10},
       Segment({25, 10}, {5, 10}),
       {}},
      {"clicked on its centre the first move goes east", Croix(), {15, 10}, Segment({25, 10}, {5, 10}), {}},
      {"and along the other stroke", Croix(), {15, 3}, Segment({15, 2}, {15, 18}), {}},
      {"a 45-degree crossing keeps to the horizontal stroke",
       Croisement45(),
       {3, 10},
       Segment({17, 10}, {3, 10}),
       {std::string("T3.3"), TDump{9, 10}, std::string("T1.3"), TDump{11, 10}, std::string("T1.3"),
        TDump{11, 10}, std::string("T3.3"), TDump{9, 10}}},
      {"and to the diagonal", Croisement45(), {4, 4}, Segment({16, 16}, {4, 4}), {}},
      {"and to the other diagonal", Croisement45Miroir(), {16, 4}, Segment({4, 16}, {16, 4}), {}},
      {"diagonals crossing between pixels are each followed straight",
       DiagonalesCroisees(),
       {3, 3},
       Segment({12, 12}, {3, 3}),
       {}},
      {"the other one too", DiagonalesCroisees(), {12, 3}, Segment({3, 12}, {12, 3}), {}},
      {"a steep crossing keeps to the horizontal stroke both ways",
       CroisementRaide(),
       {3, 10},
       Segment({20, 10}, {3, 10}),
       {}},
      {"and the steep stroke passes it by the first crossing pixel", CroisementRaide(), {15, 3}, montee, {}},
      {"a skew crossing reached by NordEst after Est goes on east",
       CroisementParAnte(),
       {0, 11},
       Chaine({Segment({0, 11}, {9, 11}), Segment({10, 10}, {15, 10})}),
       {std::string("Deb/bord gauche")}},
      {"a west wall with its diagonal end free turns onto the diagonal",
       Dessine(16, 12, MurOuest()),
       {15, 5},
       Chaine({Segment({15, 5}, {10, 5}), Segment({9, 6}, {6, 9})}),
       {}},
      {"with the pixel beyond the wall marked it goes straight on",
       Dessine(16, 12, murPlein),
       {15, 5},
       Segment({15, 5}, {7, 5}),
       {std::string("Mire.S=4 : cas non fait"), TDump{8, 5}}},
      {"a set without a rule stops the trace there",
       SansRegle(),
       {15, 5},
       Segment({15, 5}, {10, 5}),
       {std::string("autre cas Mire.S=5"), TDump{10, 5}}},
      {"stopped in pass 1 it is reported in both passes",
       SansRegle(),
       {10, 5},
       {{10, 5}},
       {std::string("autre cas Mire.S=5"), TDump{10, 5}, std::string("autre cas Mire.S=5"), TDump{10, 5}}},
      {"a V turns at its 45-degree angle",
       Dessine(20, 14, Ve()),
       {15, 10},
       Chaine({Segment({10, 3}, {4, 9}), {{4, 10}, {3, 10}}, Segment({5, 10}, {15, 10})}),
       {}},
      {"from either end",
       Dessine(20, 14, Ve()),
       {10, 3},
       Chaine({Segment({15, 10}, {4, 10}), {{3, 10}}, Segment({4, 9}, {10, 3})}),
       {}},
      {"a diagonal going on beyond the horizontal side keeps its way",
       Dessine(20, 14, vePasse),
       {10, 3},
       Chaine({Segment({1, 12}, {3, 10}), Segment({4, 10}, {15, 10})}),
       {std::string("T3.3"), TDump{4, 10}}},
  };
  for (const auto& c : cas) Verifie(c);
}

// Turned or mirrored, the west wall becomes the north, south or east wall,
// whose first or second branch (or, for the east wall, column x + 2) turns
// the walk onto the diagonal in the same way.
TEST(Cas5, WallTurnsOntoItsDiagonalInEveryOrientation) {
  const int32_t n = 16;
  const auto attendu = Chaine({Segment({15, 5}, {10, 5}), Segment({9, 6}, {6, 9})});
  for (int o = 0; o < 8; ++o) {
    SCOPED_TRACE(o);
    TBancCas b;
    const TPoint depart = Oriente(TPoint{15, 5}, o, n);  // on a border: pass 1 ends at once
    EXPECT_EQ(b.Numerise(Dessine(n, n, Oriente(MurOuest(), o, n)), depart.x, depart.y),
              Oriente(attendu, o, n));
    EXPECT_EQ(b.r.Messages,
              depart.x == 0 ? std::vector<std::string>{"Deb/bord gauche"} : std::vector<std::string>{});
  }
}

TEST(Cas5, StopKeepsTheUnresolvedPixelAsLastExtremityWithoutRepeatingIt) {
  TBancCas b;
  b.Numerise(SansRegle(), 15, 5);
  EXPECT_EQ(b.t.NbPoints, 6);
  EXPECT_EQ(b.E1(), (TPoint{15, 5}));
  EXPECT_EQ(b.E2(), (TPoint{10, 5}));
}

}  // namespace
}  // namespace traject::test
