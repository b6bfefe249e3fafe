// SPDX-License-Identifier: GPL-3.0-or-later
// Closed curves through a sharp fold, clicked anywhere, in particular on the
// fold pixels that the tip case records without walking: such a walk never
// meets its start pixel again, and only the bound on repeated walk states
// ends it. Every run must end within a few laps.
#include <algorithm>
#include <iostream>
#include <random>

#include "cas_commun.h"

namespace traject::test {
namespace {

constexpr int32_t Cote = 56;

struct TBoucle {
  std::vector<TPoint> Pixels;
  int32_t Debord;  // pixels of the lower row beyond the upper one at the tip
};

// Row 10 from a to b, row 11 from a - debord to 48 (the fold), a diagonal
// leaving (b, 10) to the north-east for d pixels, then row 10 - d, column 48
// and row 11 close the loop.
TBoucle Boucle(int32_t a, int32_t b, int32_t debord, int32_t d) {
  return {Chaine({Segment({a - debord, 11}, {48, 11}), Segment({a, 10}, {b, 10}),
                  Segment({b + 1, 9}, {b + d, 10 - d}), Segment({b + d + 1, 10 - d}, {48, 10 - d}),
                  Segment({48, 11 - d}, {48, 10})}),
          debord};
}

TEST(Boucles, ClosedFoldsEndWithinAFewLapsWhereverClicked) {
  std::mt19937 aleas(20261222);
  int clicsDansLePli = 0;
  double maxPoints = 0;  // in laps
  std::size_t maxPointes = 0;
  for (int figure = 0; figure < 60; ++figure) {
    const int32_t debord = std::uniform_int_distribution<int32_t>(1, 3)(aleas);
    const int32_t a = std::uniform_int_distribution<int32_t>(6, 16)(aleas);
    const int32_t b = std::uniform_int_distribution<int32_t>(a + 6, 34)(aleas);
    const int32_t d = std::uniform_int_distribution<int32_t>(3, 8)(aleas);
    const TBoucle boucle = Boucle(a, b, debord, d);
    const auto nbPixels = static_cast<int32_t>(boucle.Pixels.size());
    for (int o = 0; o < 8; ++o) {
      const auto pixels = Oriente(boucle.Pixels, o, Cote);
      const TImage24 img = Dessine(Cote, Cote, pixels);
      for (const TPoint clic : pixels) {
        SCOPED_TRACE(testing::Message()
                     << "a=" << a << " b=" << b << " debord=" << debord << " d=" << d << " orientation " << o
                     << " click (" << clic.x << ", " << clic.y << ")");
        TBancCas banc;
        const auto points = banc.Numerise(img, clic.x, clic.y);
        // A lap records every pixel once plus the fold's repeated points. Pass
        // 2 may first walk the way into the loop (from the fold's extreme
        // pixel, an extremity), then goes once around, and stops at the
        // first state it meets again, early in the next lap: three laps at
        // the very most.
        const int32_t tour = nbPixels + 1 + debord;
        ASSERT_LE(static_cast<int32_t>(points.size()), 3 * tour);
        // The fold is met once a lap, with one message each time.
        std::size_t pointes = 0;
        for (const auto& m : banc.r.Messages) pointes += m.rfind("CUnePointue", 0) == 0;
        ASSERT_LE(pointes, 6u);
        maxPoints = std::max(maxPoints, static_cast<double>(points.size()) / tour);
        maxPointes = std::max(maxPointes, pointes);
        if (banc.r.TexteInfo != "Traj en circuit fermé") ++clicsDansLePli;
      }
    }
  }
  // The walks that never came back to their start were there to be ended.
  EXPECT_GT(clicsDansLePli, 0);
  std::cout << "[ laps     ] at most " << maxPoints << " laps recorded, " << maxPointes << " folds met, "
            << clicsDansLePli << " walks never back on their start\n";
}

}  // namespace
}  // namespace traject::test
