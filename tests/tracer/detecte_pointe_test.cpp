// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracer/detecte_pointe.h"

#include <gtest/gtest.h>

#include "cas_commun.h"

namespace traject::test {
namespace {

// A hairpin whose tip points west: row 5 from x = 20 and row 6 from x = 19,
// both going on east to x = 45.
std::vector<TPoint> EpingleACheveux(int32_t debutBas = 19) {
  // With the default 19 the lower row sticks out one pixel past the upper one, so (19, 6) touches
  // (20, 5) only by its corner; passing 20 makes both rows start in the same column.
  return Chaine({Segment({20, 5}, {45, 5}), Segment({debutBas, 6}, {45, 6})});
}

// The expected points are compared whatever Trouvee says: {-1, -1} stands for a point not found,
// and a failed detection may still leave a real Pointe1.
struct TCasDetection {
  const char* Nom;
  std::vector<TPoint> Pixels;
  TDirection Sens, Cote;
  TPoint Depart;
  bool Trouvee;
  TPoint Pointe1, Pointe2;
};

TEST(DetectePointe, Cases) {
  auto ramifiee = EpingleACheveux();
  // Touching (19, 6) diagonally, this pixel joins (20, 5) and (20, 6) as its third neighbour,
  // which rules (19, 6) out as the second point.
  ramifiee.push_back({18, 7});
  const std::vector<TCasDetection> cas = {
      {"a hairpin", EpingleACheveux(), Ouest, Nord, {40, 5}, true, {20, 5}, {19, 6}},
      {"from the long side the first end is no fold",
       EpingleACheveux(),
       Ouest,
       Sud,
       {40, 6},
       false,
       {-1, -1},
       {-1, -1}},
      {"an unmarked start ends the run one step back",
       EpingleACheveux(),
       Ouest,
       Nord,
       {19, 5},
       true,
       {20, 5},
       {19, 6}},
      {"no overhang: the first end is no fold",
       EpingleACheveux(20),
       Ouest,
       Nord,
       {40, 5},
       false,
       {-1, -1},
       {-1, -1}},
      {"a far end with three neighbours keeps only Pointe1",
       ramifiee,
       Ouest,
       Nord,
       {40, 5},
       false,
       {20, 5},
       {-1, -1}},
      {"a side that does not select the other line",
       EpingleACheveux(),
       Ouest,
       Est,
       {40, 5},
       false,
       {20, 5},
       {-1, -1}},
      {"a direction that is not a row or a column",
       EpingleACheveux(),
       NordOuest,
       Nord,
       {40, 5},
       false,
       {-1, -1},
       {-1, -1}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TImage24 img = Dessine(50, 12, c.Pixels);
    // Both start at (7, 7), a value no case expects, so a call that leaves an output untouched
    // fails even where {-1, -1} is wanted.
    TPoint p1{7, 7}, p2{7, 7};
    EXPECT_EQ(DetectePointe(c.Sens, c.Cote, img.Vue(), clJaune, c.Depart.x, c.Depart.y, p1, p2), c.Trouvee);
    EXPECT_EQ(p1, c.Pointe1);
    EXPECT_EQ(p2, c.Pointe2);
  }
}

}  // namespace
}  // namespace traject::test
