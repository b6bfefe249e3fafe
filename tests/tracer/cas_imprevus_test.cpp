// SPDX-License-Identifier: GPL-3.0-or-later
// Arrivals the rows do not foresee keep the direction and say so, the
// direction's name and the dump included where the row asks for them. A run
// takes over DirSuiv from the run before; here it is set by hand.
#include "cas_commun.h"

namespace traject::test {
namespace {

TEST(CasImprevus, AreReportedAndKeepTheDirection) {
  const std::vector<TCas> cas = {
      {"a T-junction entered from its spur",
       ImageAscii({".#.", ".##", ".#.", ".#."}),
       {2, 1},
       {{1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 1}, {3, 1}},
       {std::string("Mire.S=4 : cas non fait"), TDump{2, 1}, std::string("T2.2 Sud"), TDump{1, 1},
        std::string("Mire.S=4 : cas non fait"), TDump{2, 1}},
       NordOuest},
      {"a 45-degree angle entered along its wall",
       ImageAscii({"..#", ".#.", "###"}),
       {1, 1},
       {{1, 1}, {2, 0}},
       {std::string("angle à ~45° imprévu 2 DP=NordEst")},
       Nord},
      {"the 45-degree angle that also dumps",
       ImageAscii({"#.#", "##.", "#.."}),
       {0, 2},
       {{2, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 0}, {1, 1}, {2, 2}},
       {std::string("angle à ~45° imprévu 10 NordEst"), TDump{1, 1},
        std::string("angle à ~45° imprévu 10 SudEst"), TDump{1, 1}},
       Station},
      {"a skew crossing after a standing start",
       ImageAscii({".#.", "###", "#.."}),
       {0, 2},
       {{2, 0}},
       {std::string("croisement à ~45° imprévu 17")},
       SudEst},
      {"an east wall entered on its diagonal",
       ImageAscii({"..#.", "###.", "..##"}),
       {2, 0},
       {{0, 2}},
       {std::string("bug sur e2)?")},
       Est},
  };
  for (const auto& c : cas) Verifie(c);
}

}  // namespace
}  // namespace traject::test
