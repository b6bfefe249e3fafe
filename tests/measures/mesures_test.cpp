#include "measures/mesures.h"

#include <gtest/gtest.h>

namespace traject {
namespace {

struct CasMesure {
  const char* nom;
  std::vector<TPoint> points;
  int32_t pointDebut;
  long double surface;
  long double perimetre;
  friend void PrintTo(const CasMesure& c, std::ostream* os) { *os << c.nom; }
};

class Mesures : public ::testing::TestWithParam<CasMesure> {};

TEST_P(Mesures, SurfaceAndPerimeterFromTheFirstShortStep) {
  const CasMesure& c = GetParam();
  TTraj traj = c.points;
  traj.resize(traj.size() + 5, TPoint{999, 999});  // entries beyond NbPoints never count
  int32_t debut = -7;
  long double s = -1, p = -1;
  Surface(traj, static_cast<int32_t>(c.points.size()), debut, s);
  Perimetre2(traj, static_cast<int32_t>(c.points.size()), debut, p);
  EXPECT_EQ(debut, c.pointDebut);
  EXPECT_NEAR(static_cast<double>(s), static_cast<double>(c.surface), 1e-12);
  EXPECT_NEAR(static_cast<double>(p), static_cast<double>(c.perimetre), 1e-12);
}

std::vector<TPoint> Segment(int n) {
  std::vector<TPoint> v;
  for (int i = 0; i < n; ++i) v.push_back({i, 7});
  return v;
}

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

TEST(FormateMesure, EightWideTwoDecimalsAnySeparator) {
  EXPECT_EQ(FormateMesure(0, '.'), "    0.00");
  EXPECT_EQ(FormateMesure(4, ','), "    4,00");
  EXPECT_EQ(FormateMesure(12345.678L, '.'), "12345.68");
  EXPECT_EQ(FormateMesure(1234567.5L, '.'), "1234567.50");
  EXPECT_EQ(FormateMesure(0.125L, '.'), "    0.12");
}

}  // namespace
}  // namespace traject
