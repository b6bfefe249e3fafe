// SPDX-License-Identifier: GPL-3.0-or-later
// Four marked cells: steps, T-junctions, forks, right-angle tips, clusters.
#include "cas_commun.h"

namespace traject::test {
namespace {

// clang-format off
const std::vector<std::string> Marche = {
    ".........",
    ".####....",
    "....####.",
    ".........",
};

const std::vector<std::string> Escalier = {
    "..........",
    "###.......",
    "..##......",
    "...##.....",
    "....###...",
    "..........",
};

// Bar O-E with stem S; the east end is a single pixel.
const std::vector<std::string> TeEperon = {
    "..........",
    ".####.....",
    "...#......",
    "...#......",
    "...#......",
    "..........",
};

// Neither end of the bar is a spur.
const std::vector<std::string> TePlein = {
    ".........",
    ".#######.",
    "....#....",
    "....#....",
    ".........",
};

// Fork NO, SO, E: arriving from NO stops.
const std::vector<std::string> Fourche = {
    ".........",
    "..#......",
    "...#.....",
    "....####.",
    "...#.....",
    "..#......",
    ".........",
};

// Right angle N-E with a stray SO pixel; E is a spur.
const std::vector<std::string> AngleDroit = {
    "........",
    "....#...",
    "....#...",
    "....#...",
    "....##..",
    "...#....",
    "..#.....",
    "........",
};

std::vector<std::string> AngleDroitSansEperon() {
  auto v = AngleDroit;
  v[4] = "....###.";
  return v;
}

const std::vector<std::string> Amas = {
    "......",
    "..#...",
    "####..",
    "..#...",
    "......",
};
// clang-format on

TEST(Cas4, Walks) {
  const std::vector<TCas> cas = {
      {"a staircase step is passed through both corner pixels",
       ImageAscii(Marche),
       {7, 2},
       Chaine({Segment({1, 1}, {4, 1}), Segment({4, 2}, {7, 2})}),
       {}},
      {"and the other way",
       ImageAscii(Marche),
       {1, 1},
       Chaine({Segment({7, 2}, {4, 2}), Segment({4, 1}, {1, 1})}),
       {}},
      {"a staircase of single steps",
       ImageAscii(Escalier),
       {0, 1},
       {{0, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {6, 4}},
       {std::string("Deb/bord gauche")}},
      {"a T-junction records its spur and turns into the stem",
       ImageAscii(TeEperon),
       {3, 4},
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {3, 3}, {3, 4}},
       {}},
      {"entered from the stem it records the spur and turns along the bar",
       ImageAscii(TeEperon),
       {1, 1},
       {{3, 4}, {3, 3}, {3, 2}, {3, 1}, {4, 1}, {2, 1}, {1, 1}},
       {}},
      {"a T-junction without spur stops a walk from its stem in pass 1",
       ImageAscii(TePlein),
       {4, 3},
       {{4, 1}},
       {}},
      {"and lets a walk along its bar go straight on",
       ImageAscii(TePlein),
       {1, 1},
       Segment({7, 1}, {1, 1}),
       {std::string("T1.3"), TDump{4, 1}, std::string("T1.3"), TDump{4, 1}}},
      {"a fork stops a walk from its stopping side in pass 1", ImageAscii(Fourche), {2, 1}, {{4, 3}}, {}},
      {"and in pass 2", ImageAscii(Fourche), {7, 3}, {{2, 1}, {3, 2}, {4, 3}}, {}},
      {"and leaves the third arm out from its other side",
       ImageAscii(Fourche),
       {2, 5},
       Chaine({Segment({7, 3}, {4, 3}), Segment({3, 2}, {2, 1})}),
       {}},
      {"a right-angle tip records its spur",
       ImageAscii(AngleDroit),
       {4, 1},
       Chaine({Segment({2, 6}, {4, 4}), {{5, 4}}, Segment({4, 3}, {4, 1})}),
       {}},
      {"without a spur it keeps the direction and walks off",
       ImageAscii(AngleDroitSansEperon()),
       {4, 1},
       {{4, 5}},
       {std::string("Pointes ~90° B")}},
      {"a cluster keeps the direction and is reported",
       ImageAscii(Amas),
       {0, 2},
       Segment({0, 2}, {4, 2}),
       {std::string("Deb/bord gauche"), std::string("Mire.S=4 : cas non fait"), TDump{3, 2}}},
  };
  for (const auto& c : cas) Verifie(c);
}

TEST(Cas4, StoppedInPassOneLeavesTheFirstExtremityUnset) {
  TBancCas b;
  b.Numerise(ImageAscii(TePlein), 4, 3);
  EXPECT_EQ(b.E1(), (TPoint{-1, -1}));
  EXPECT_EQ(b.E2(), (TPoint{4, 1}));
}

// The spur rows of a pattern and its turned or mirrored copies resolve the
// same figure the same way, whichever branch tests the spur.
TEST(Cas4, TJunctionWithSpurInEveryOrientation) {
  const int32_t n = 10;
  const std::vector<TPoint> pixels = Chaine({Segment({2, 2}, {5, 2}), Segment({4, 3}, {4, 5})});
  const std::vector<TPoint> attendu = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {4, 3}, {4, 4}, {4, 5}};
  for (int o = 0; o < 8; ++o) {
    SCOPED_TRACE(o);
    TBancCas b;
    const TPoint clic = Oriente(TPoint{4, 5}, o, n);
    EXPECT_EQ(b.Numerise(Dessine(n, n, Oriente(pixels, o, n)), clic.x, clic.y), Oriente(attendu, o, n));
    EXPECT_TRUE(b.r.Messages.empty());
  }
}

// Only the four quarter turns: a mirrored tip has its spur on the arm the
// rows do not test.
TEST(Cas4, RightAngleTipWithSpurInTheFourTurns) {
  const int32_t n = 9;
  const std::vector<TPoint> pixels = Chaine({Segment({4, 1}, {4, 4}), {{5, 4}}, Segment({3, 5}, {2, 6})});
  const std::vector<TPoint> attendu = Chaine({Segment({2, 6}, {4, 4}), {{5, 4}}, Segment({4, 3}, {4, 1})});
  for (int o : {0, 3, 5, 6}) {
    SCOPED_TRACE(o);
    TBancCas b;
    const TPoint clic = Oriente(TPoint{4, 1}, o, n);
    EXPECT_EQ(b.Numerise(Dessine(n, n, Oriente(pixels, o, n)), clic.x, clic.y), Oriente(attendu, o, n));
    EXPECT_TRUE(b.r.Messages.empty());
  }
}

}  // namespace
}  // namespace traject::test
