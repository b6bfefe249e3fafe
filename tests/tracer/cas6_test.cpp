// SPDX-License-Identifier: GPL-3.0-or-later
// Six marked cells and more: strokes two pixels wide, unknown sets, filled
// areas.
#include "cas_commun.h"

namespace traject::test {
namespace {

// The stroke from de to a is followed by a copy shifted by (dx, dy), so a unit shift across the
// stroke makes it two pixels wide: (5, 10) to (30, 10) with shift (0, 1) fills rows 10 and 11.
std::vector<TPoint> Bande(TPoint de, TPoint a, int32_t dx, int32_t dy) {
  return Chaine({Segment(de, a), Segment({de.x + dx, de.y + dy}, {a.x + dx, a.y + dy})});
}

// Both corners are included: Bloc(5, 3, 9, 7) gives 5 x 5 = 25 points, row by row. A corner pair
// in the wrong order gives an empty list.
std::vector<TPoint> Bloc(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<TPoint> v;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) v.push_back({x, y});
  return v;
}

TEST(Cas6, Walks) {
  // The last marked column is 30, so the expected end points at x = 31 lie one step beyond the
  // stroke, on unmarked pixels.
  const auto horizontale = Dessine(40, 20, Bande({5, 10}, {30, 10}, 0, 1));
  const auto verticale = Dessine(20, 30, Bande({10, 5}, {10, 20}, 1, 0));
  const std::vector<TCas> cas = {
      // The stroke is run along to its end, whose four cells keep the
      // direction off the stroke.
      {"a horizontal stroke two pixels wide, upper line",
       horizontale,
       {12, 10},
       {{31, 10}},
       {std::string("Mire.S=4 : cas non fait"), TDump{30, 10}}},
      {"and lower line",
       horizontale,
       {12, 11},
       {{31, 11}},
       {std::string("Mire.S=4 : cas non fait"), TDump{30, 11}}},
      {"a vertical stroke two pixels wide runs south",
       verticale,
       {10, 12},
       {{10, 21}},
       {std::string("Mire.S=4 : cas non fait"), TDump{10, 20}}},
      {"a set without a rule keeps the direction",
       Dessine(20, 14, Chaine({Segment({10, 0}, {10, 9}), {{9, 5}, {9, 6}, {11, 6}}})),
       {10, 0},
       Segment({10, 0}, {10, 9}),
       {std::string("autre cas Mire.S>=6"), TDump{10, 5}, std::string("autre cas Mire.S>=6"), TDump{10, 6}}},
      {"seven to nine cells keep the direction silently",
       Dessine(14, 12, Chaine({Segment({0, 5}, {4, 5}), Bloc(5, 3, 9, 7)})),
       {0, 5},
       Chaine({Segment({0, 5}, {9, 5}), Segment({9, 6}, {9, 8})}),
       {std::string("Deb/bord gauche"), std::string("Mire.S=4 : cas non fait"), TDump{9, 7}}},
  };
  // Verifie builds a new bench for each case, so no direction is carried over from one walk to the
  // next.
  for (const auto& c : cas) Verifie(c);
}

}  // namespace
}  // namespace traject::test
