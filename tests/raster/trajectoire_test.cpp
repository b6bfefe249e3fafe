#include "raster/trajectoire.h"

#include <gtest/gtest.h>

#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

TEST(AjoutePoint, GrowsByAThousandOnlyWhenFull) {
  TTrajectoire t;
  int32_t index = -1;
  t.AjoutePoint(7, 8, index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(t.Traj.size(), 1000u);
  EXPECT_EQ(t.Traj[0], (TPoint{7, 8}));

  TTrajectoire u;
  u.FixeCapacite(10);
  index = 8;  // two below the length: the last entry, no growth
  u.AjoutePoint(1, 2, index);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(u.Traj.size(), 10u);
  u.AjoutePoint(3, 4, index);
  EXPECT_EQ(u.Traj.size(), 1010u);
  EXPECT_EQ(u.Traj[10], (TPoint{3, 4}));
}

TEST(FixeCapacite, KeepsOldEntriesAndZeroesNewOnes) {
  TTrajectoire t;
  int32_t index = -1;
  t.AjoutePoint(5, 6, index);
  t.FixeCapacite(3);
  t.FixeCapacite(2000);
  EXPECT_EQ(t.Traj[0], (TPoint{5, 6}));
  EXPECT_EQ(t.Traj[1500], (TPoint{0, 0}));
}

TEST(Listing, HeadersThenOneLinePerPointNumberedFromNumeroPoint) {
  TTrajectoire t;
  t.PrepareListing();
  t.NumeroPoint = 0;
  int32_t index = -1;
  t.AjoutePoint(120, 45, index);
  for (int i = 1; i < 7; ++i) t.AjoutePoint(i, i, index);
  t.AjoutePoint(-1, 33, index);
  t.AjoutePoint(-2147483647 - 1, 2147483647, index);
  ASSERT_EQ(t.Listing.NbLignes(), 11u);
  EXPECT_EQ(t.Listing.Ligne(0), "Trajectoire :");
  EXPECT_EQ(t.Listing.Ligne(1), "n\u00B0  X   Y");
  EXPECT_EQ(t.Listing.Ligne(2), "0  120  45");
  EXPECT_EQ(t.Listing.Ligne(9), "7  -1  33");
  EXPECT_EQ(t.Listing.Ligne(10), "8  -2147483648  2147483647");
  EXPECT_EQ(t.NumeroPoint, 9);
  t.PrepareListing();
  EXPECT_EQ(t.Listing.NbLignes(), 2u);
}

TEST(Listing, PointNumbersCountUpAcrossEveryCarryAndStartAnywhere) {
  TListing l;
  // Runs of consecutive numbers across carries, and jumps between them.
  const std::vector<std::pair<int32_t, int32_t>> suites = {
      {0, 12}, {97, 102}, {5, 7}, {998, 1001}, {9999997, 10000002}, {-3, 1}, {2147483646, 2147483647}};
  std::vector<int32_t> numeros;
  for (auto [de, a] : suites)
    for (int64_t n = de; n <= a; ++n) numeros.push_back(static_cast<int32_t>(n));
  for (int32_t n : numeros) l.AjoutePoint(n, 10000, -10000);
  ASSERT_EQ(l.NbLignes(), numeros.size());
  for (std::size_t i = 0; i < numeros.size(); ++i)
    EXPECT_EQ(l.Ligne(i), std::to_string(numeros[i]) + "  10000  -10000");
}

TEST(Listing, FileBytesAreWindows1252WithCrLf) {
  TTrajectoire t;
  t.PrepareListing();
  int32_t index = -1;
  t.AjoutePoint(3, 4, index);
  const std::string attendu = std::string("Trajectoire :\r\nn") + '\xB0' + "  X   Y\r\n0  3  4\r\n";
  EXPECT_EQ(t.Listing.TexteWindows1252(), attendu);
}

TEST(TexteCsv, HeaderThenOneRowPerPointNumberedFromZero) {
  const std::vector<TPoint> points = {{120, 45}, {-1, 0}, {-2147483647 - 1, 2147483647}};
  EXPECT_EQ(TexteCsv(points), "n,x,y\n0,120,45\n1,-1,0\n2,-2147483648,2147483647\n");
  EXPECT_EQ(TexteCsv({}), "n,x,y\n");
}

TEST(TexteCsv, RowsOfARunMatchItsListing) {
  TTrajectoire t;
  t.PrepareListing();
  int32_t index = -1;
  for (int i = 0; i < 1234; ++i) t.AjoutePoint(i * 7 - 3000, 5000 - i, index);
  t.NbPoints = index + 1;
  const std::string csv = TexteCsv({t.Traj.data(), static_cast<std::size_t>(t.NbPoints)});
  std::size_t debut = csv.find('\n') + 1, ligne = 2;
  for (std::size_t fin; (fin = csv.find('\n', debut)) != std::string::npos; debut = fin + 1, ++ligne) {
    std::string attendu = t.Listing.Ligne(ligne);
    for (std::size_t p; (p = attendu.find("  ")) != std::string::npos;) attendu.replace(p, 2, ",");
    ASSERT_EQ(csv.substr(debut, fin - debut), attendu);
  }
  EXPECT_EQ(ligne, t.Listing.NbLignes());
}

TEST(VersWindows1252, LatinOneAndTheExtraCodes) {
  EXPECT_EQ(VersWindows1252("é à ç"), "\xE9 \xE0 \xE7");
  EXPECT_EQ(VersWindows1252("€ œ"), "\x80 \x9C");
  EXPECT_EQ(VersWindows1252("日"), "?");
}

TEST(AfficheMireTest, SixLinesShownOnlyInTestMode) {
  TMire m;
  m.Cellule[cO] = m.Cellule[cMi] = m.Cellule[cE] = 1;
  m.S = 3;
  TRapportsEnregistres r;
  AfficheMireTest(r, m, 10, 20);
  MessageTest(r, "x");
  EXPECT_TRUE(r.Messages.empty());
  r.Test = true;
  AfficheMireTest(r, m, 10, 20);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0], "x=10\r\ny=20\r\n000\r\n111\r\n000\r\nS=3");
}

}  // namespace
}  // namespace traject
