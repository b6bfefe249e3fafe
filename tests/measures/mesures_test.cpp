// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures/mesures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "common/spirale.h"
#include "measures/mesures_reference.h"

namespace traject {
namespace {

// One list with the values expected of it. When no step is short, pointDebut is the index of the
// last point: the three points of que_des_sauts give 2.
struct CasMesure {
  // Also the suffix of the test's name, so it keeps to letters, digits and underscores and differs
  // from case to case.
  const char* nom;
  std::vector<TPoint> points;
  int32_t pointDebut;
  long double surface;
  long double perimetre;
  // GoogleTest finds this friend through the argument's type and prints the name in place of the
  // raw bytes.
  friend void PrintTo(const CasMesure& c, std::ostream* os) { *os << c.nom; }
};

class Mesures : public ::testing::TestWithParam<CasMesure> {};

TEST_P(Mesures, SurfaceAndPerimeterFromTheFirstShortStep) {
  const CasMesure& c = GetParam();
  TTraj traj = c.points;
  traj.resize(traj.size() + 5, TPoint{999, 999});  // entries beyond NbPoints never count
  // Start values that no case expects, so an output left unwritten fails the checks below.
  int32_t debut = -7;
  long double s = -1, p = -1;
  // Surface goes first: it writes debut, from which Perimetre2 then starts.
  Surface(traj, static_cast<int32_t>(c.points.size()), debut, s);
  Perimetre2(traj, static_cast<int32_t>(c.points.size()), debut, p);
  EXPECT_EQ(debut, c.pointDebut);
  EXPECT_NEAR(static_cast<double>(s), static_cast<double>(c.surface), 1e-12);
  EXPECT_NEAR(static_cast<double>(p), static_cast<double>(c.perimetre), 1e-12);
}

// A flat run of n points and n - 1 unit steps. For 10 points the trapezoids add up to 9 * 14 / 2 =
// 63 and the closing side takes 63 away, hence a zero surface.
std::vector<TPoint> Segment(int n) {
  std::vector<TPoint> v;
  for (int i = 0; i < n; ++i) v.push_back({i, 7});
  return v;
}

// In saut_initial the first step, 5 long, is skipped and the start becomes 1. The trapezoids left
// give 0 + 1, the closing side (5 - 6) * (0 + 1) / 2 = -0.5, so 0.5 in all. A step of exactly 3 is
// skipped too, while the 2x2 diagonal, about 2.83, is kept.
INSTANTIATE_TEST_SUITE_P(
    Cas, Mesures,
    ::testing::Values(
        CasMesure{"vide", {}, 0, 0, 0}, CasMesure{"un_point", {{4, 4}}, 0, 0, 0},
        CasMesure{
            "anneau_3x3", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}, 0, 4, 8},
        CasMesure{"anneau_inverse",
                  {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}},
                  0,
                  4,
                  8},
        CasMesure{"saut_initial", {{0, 0}, {5, 0}, {5, 1}, {6, 1}}, 1, 0.5L, 2},
        CasMesure{"que_des_sauts", {{0, 0}, {4, 0}, {8, 0}}, 2, 0, 0},
        CasMesure{"saut_de_trois_exactement", {{0, 0}, {3, 0}, {4, 0}}, 1, 0, 1},
        CasMesure{
            "diagonale_2x2_n_est_pas_un_saut", {{0, 0}, {2, 2}, {3, 2}}, 0, 1, 1 + 2 * 1.4142135623730951},
        CasMesure{"segment_de_10", Segment(10), 0, 0, 9}),
    [](const auto& info) { return std::string(info.param.nom); });

// A rectangle 1 wide and m high: y + y reaches 4000000000, past 32 bits, and m * m = 4e18 still
// fits in 64. The long sides stay in because the search for the start ends at the first unit step.
// The results are whole numbers, so they are compared exactly.
TEST(Surface, LargeCoordinatesDoNotOverflow) {
  const int32_t m = 2000000000;
  TTraj traj{{0, 0}, {1, 0}, {1, m}, {0, m}, {0, 0}};
  int32_t debut;
  long double s, p;
  Surface(traj, 5, debut, s);
  EXPECT_EQ(debut, 0);
  EXPECT_EQ(s, static_cast<long double>(m));
  Perimetre2(traj, 5, debut, p);
  EXPECT_EQ(p, 2.0L * m + 2);
}

// A walk of random steps: mostly unit and diagonal ones, with a share of
// repeats and of longer jumps, from a given start.
TTraj MarcheAleatoire(uint64_t graine, int n, double partLongs, TPoint depart) {
  // The seed is fixed, so a failing walk can be run again with the same library.
  std::mt19937_64 g(graine);
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<int> pas(-1, 1), saut(-40, 40);
  TTraj t{depart};
  for (int i = 1; i < n; ++i) {
    TPoint p = t.back();
    // u stays below 1, so a share of 0 never takes this branch and a share of 1 always does.
    if (u(g) < partLongs) {
      p.x += saut(g);
      p.y += saut(g);
    } else {
      p.x += pas(g);
      p.y += pas(g);
    }
    t.push_back(p);
  }
  return t;
}

// The list is held as a function, so the long walks are built when their test runs and not when
// the cases are registered.
struct CasExact {
  const char* nom;
  std::function<TTraj()> liste;
  friend void PrintTo(const CasExact& c, std::ostream* os) { *os << c.nom; }
};

class MesuresExactes : public ::testing::TestWithParam<CasExact> {};

TEST_P(MesuresExactes, SameBitsAsTheStepByStepRoots) {
  const TTraj traj = GetParam().liste();
  const auto n = static_cast<int32_t>(traj.size());
  int32_t debut = -7, debutRef = -7;
  long double s = -1, sRef = -1, p = -1, pRef = -1;
  Surface(traj, n, debut, s);
  reference::Surface(traj, n, debutRef, sRef);
  // Each perimeter starts from the index its own Surface found.
  Perimetre2(traj, n, debut, p);
  reference::Perimetre2(traj, n, debutRef, pRef);
  EXPECT_EQ(debut, debutRef);
  // == and the sign compare every bit of the value that matters (%La).
  EXPECT_TRUE(s == sRef && std::signbit(s) == std::signbit(sRef)) << s << " against " << sRef;
  EXPECT_TRUE(p == pRef && std::signbit(p) == std::signbit(pRef)) << p << " against " << pRef;
  // The lists below are long enough for the perimeter to round.
  if (n > 100000) {
    // With a 64-bit mantissa, a sum from 4096 = 2^12 up has a last bit of 2^-51, coarser than the
    // 2^-52 of a double root between 1 and 2, so adding diagonals can round.
    EXPECT_GT(p, 4096);
  }
}

TTraj LaSpirale(int32_t cote) { return bench::Spirale(cote, 3).Points; }

INSTANTIATE_TEST_SUITE_P(
    Listes, MesuresExactes,
    ::testing::Values(CasExact{"spirale_1024", [] { return LaSpirale(1024); }},
                      CasExact{"pas_courts_melanges",
                               [] {
                                 return MarcheAleatoire(1, 2000000, 0, {5000, 5000});
                               }},
                      CasExact{"pas_longs_un_sur_dix",
                               [] {
                                 return MarcheAleatoire(2, 1000000, 0.1, {0, 0});
                               }},
                      CasExact{"pas_longs_seuls",
                               [] {
                                 return MarcheAleatoire(3, 10000, 1, {-300, 700});
                               }},
                      // Sums of products past 64 bits: the extended sum as before.
                      CasExact{
                          "coordonnees_extremes",
                          [] {
                            // The longest side is 3e9, whose square 9e18 stays under 2^63, about
                            // 9.22e18.
                            const int32_t m = 1500000000, n = -m;  // steps stay below 2^31.5
                            return TTraj{{0, 0}, {m, m}, {n, m}, {n, n}, {m, n}, {m, m}, {m - 1, m}, {0, 0}};
                          }},
                      CasExact{"grandes_coordonnees_pas_courts",
                               [] {
                                 // 200000 steps of at most 1 move a coordinate to 2000200000 at
                                 // the furthest, within int32_t.
                                 return MarcheAleatoire(4, 200000, 0, {2000000000, -2000000000});
                               }},
                      // Jumps of exactly 3 and of just under 3 at the start.
                      CasExact{"sauts_au_depart",
                               [] {
                                 return TTraj{{0, 0}, {3, 0}, {5, 2}, {7, 4}, {7, 5}, {8, 6}};
                               }},
                      CasExact{"points_repetes",
                               [] {
                                 // A repeated point is a step of length 0, short enough to start
                                 // on, and adds nothing to either sum.
                                 return TTraj{{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1}};
                               }}),
    [](const auto& info) { return std::string(info.param.nom); });

// Eight is a least width: 1234567.50 takes ten characters uncut. 0.125 is exact in binary, a true
// tie, and goes to the even digit, 0.12.
TEST(FormateMesure, EightWideTwoDecimalsAnySeparator) {
  EXPECT_EQ(FormateMesure(0, '.'), "    0.00");
  EXPECT_EQ(FormateMesure(4, ','), "    4,00");
  EXPECT_EQ(FormateMesure(12345.678L, '.'), "12345.68");
  EXPECT_EQ(FormateMesure(1234567.5L, '.'), "1234567.50");
  EXPECT_EQ(FormateMesure(0.125L, '.'), "    0.12");
}

}  // namespace
}  // namespace traject
