// Arrivals the rows do not foresee keep the direction and say so, the
// direction's name and the dump included where the row asks for them. A run
// takes over DirSuiv from the run before; here it is set by hand.
#include "cas_commun.h"

namespace traject::test {
namespace {

struct TCasImprevu {
  const char* Nom;
  std::vector<std::string> Image;
  TPoint Clic;
  TDirection DirSuivAvant;
  std::vector<TPoint> Points;
  TMessages Messages;
};

TEST(CasImprevus, AreReportedAndKeepTheDirection) {
  const std::vector<TCasImprevu> cas = {
      {"a T-junction entered from its spur",
       {".#.", ".##", ".#.", ".#."},
       {2, 1},
       NordOuest,
       {{1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 1}, {3, 1}},
       {std::string("Mire.S=4 : cas non fait"), TDump{2, 1}, std::string("T2.2 Sud"), TDump{1, 1},
        std::string("Mire.S=4 : cas non fait"), TDump{2, 1}}},
      {"a 45-degree angle entered along its wall",
       {"..#", ".#.", "###"},
       {1, 1},
       Nord,
       {{1, 1}, {2, 0}},
       {std::string("angle à ~45° imprévu 2 DP=NordEst")}},
      {"the 45-degree angle that also dumps",
       {"#.#", "##.", "#.."},
       {0, 2},
       Station,
       {{2, 0}, {1, 1}, {0, 1}, {0, 2}, {0, 0}, {1, 1}, {2, 2}},
       {std::string("angle à ~45° imprévu 10 NordEst"), TDump{1, 1},
        std::string("angle à ~45° imprévu 10 SudEst"), TDump{1, 1}}},
      {"a skew crossing after a standing start",
       {".#.", "###", "#.."},
       {0, 2},
       SudEst,
       {{2, 0}},
       {std::string("croisement à ~45° imprévu 17")}},
      {"an east wall entered on its diagonal",
       {"..#.", "###.", "..##"},
       {2, 0},
       Est,
       {{0, 2}},
       {std::string("bug sur e2)?")}},
  };
  for (const auto& c : cas) Verifie(c.Nom, ImageAscii(c.Image), c.Clic, c.Points, c.Messages, c.DirSuivAvant);
}

}  // namespace
}  // namespace traject::test
