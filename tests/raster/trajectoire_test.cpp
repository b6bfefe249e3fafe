// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/trajectoire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

// Exercises the point array of a trajectory, its numbered text listing, and the CSV and
// Windows-1252 texts made from them. AjoutePoint moves the caller's index on by one, writes the
// point at that entry of Traj, lengthening it when needed, and adds a listing line numbered by
// NumeroPoint, a count separate from the index. An index of -1 therefore means no point yet. The
// later listing tests build the expected lines by hand and pass them to VerifieLignes, which
// compares them with what each way of reading the listing returns. Two short tests at the end
// cover the character conversion and the test-mode message.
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
  // Index 9 is already the last of the ten entries, so this point needs entry 10 and the length
  // goes from 10 to 1010.
  u.AjoutePoint(3, 4, index);
  EXPECT_EQ(u.Traj.size(), 1010u);
  EXPECT_EQ(u.Traj[10], (TPoint{3, 4}));
}

TEST(FixeCapacite, KeepsOldEntriesAndZeroesNewOnes) {
  TTrajectoire t;
  int32_t index = -1;
  t.AjoutePoint(5, 6, index);
  // Entry 0 lies below the cut and survives both calls. Entry 1500 is past any earlier length and
  // must read as zeros.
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
  // The smallest int32_t is written as a subtraction because 2147483648 does not fit a 32-bit int,
  // so negating it would work on a wider type.
  t.AjoutePoint(-2147483647 - 1, 2147483647, index);
  // Two headers and nine points (1 + 6 + 1 + 1), so point n stands on line n + 2.
  ASSERT_EQ(t.Listing.NbLignes(), 11u);
  EXPECT_EQ(t.Listing.Ligne(0), "Trajectoire :");
  EXPECT_EQ(t.Listing.Ligne(1), "n\u00B0  X   Y");
  EXPECT_EQ(t.Listing.Ligne(2), "0  120  45");
  EXPECT_EQ(t.Listing.Ligne(9), "7  -1  33");
  EXPECT_EQ(t.Listing.Ligne(10), "8  -2147483648  2147483647");
  EXPECT_EQ(t.NumeroPoint, 9);
  // Preparing again drops the nine point lines and leaves the two headers.
  t.PrepareListing();
  EXPECT_EQ(t.Listing.NbLignes(), 2u);
}

TEST(Listing, PointNumbersCountUpAcrossEveryCarryAndStartAnywhere) {
  TListing l;
  // Runs of consecutive numbers across carries, and jumps between them.
  const std::vector<std::pair<int32_t, int32_t>> suites = {
      {0, 12}, {97, 102}, {5, 7}, {998, 1001}, {9999997, 10000002}, {-3, 1}, {2147483646, 2147483647}};
  std::vector<int32_t> numeros;
  // The counter is 64 bits wide because the last run ends at 2147483647, where a 32-bit one would
  // overflow before the loop could stop.
  for (auto [de, a] : suites)
    for (int64_t n = de; n <= a; ++n) numeros.push_back(static_cast<int32_t>(n));
  for (int32_t n : numeros) l.AjoutePoint(n, 10000, -10000);
  ASSERT_EQ(l.NbLignes(), numeros.size());
  // No headers were written here, so line i belongs to numeros[i].
  for (std::size_t i = 0; i < numeros.size(); ++i)
    EXPECT_EQ(l.Ligne(i), std::to_string(numeros[i]) + "  10000  -10000");
}

TEST(Listing, FileBytesAreWindows1252WithCrLf) {
  TTrajectoire t;
  t.PrepareListing();
  int32_t index = -1;
  t.AjoutePoint(3, 4, index);
  // The degree sign takes two bytes in UTF-8 but the single byte B0 here, and the last line ends
  // with CR LF too.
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
  // The index is that of the last point, 1233, so the count is one more. Traj is longer than that,
  // and its unused entries must stay out of the CSV.
  t.NbPoints = index + 1;
  const std::string csv = TexteCsv({t.Traj.data(), static_cast<std::size_t>(t.NbPoints)});
  // Skips one header line in the CSV and two in the listing, so both start at point 0.
  std::size_t debut = csv.find('\n') + 1, ligne = 2;
  for (std::size_t fin; (fin = csv.find('\n', debut)) != std::string::npos; debut = fin + 1, ++ligne) {
    std::string attendu = t.Listing.Ligne(ligne);
    // Turns "0  -3000  5000" into "0,-3000,5000", the form of a CSV row.
    for (std::size_t p; (p = attendu.find("  ")) != std::string::npos;) attendu.replace(p, 2, ",");
    ASSERT_EQ(csv.substr(debut, fin - debut), attendu);
  }
  // Both texts must run out together; otherwise rows missing at the end of the CSV would go
  // unnoticed.
  EXPECT_EQ(ligne, t.Listing.NbLignes());
}

// Each line of the listing, headers included, as the reader of a file would
// see it.
std::vector<std::string> LignesUneParUne(const TListing& l) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < l.NbLignes(); ++i) r.push_back(l.Ligne(i));
  return r;
}

// What the streaming writer gets: a point's line, or the text from Ligne.
std::vector<std::string> LignesEnFlux(const TListing& l) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < l.NbLignes(); ++i) {
    // The longest point line has three numbers of 11 characters and two double spaces, 37 in all.
    char tampon[40];
    char* fin = l.EcritSiPoint(i, tampon);
    // A null result marks a line that is not a point's. Otherwise fin is one past the last
    // character, and the length comes from the difference.
    r.push_back(fin ? std::string(tampon, static_cast<std::size_t>(fin - tampon)) : l.Ligne(i));
  }
  return r;
}

std::string EnFichier(const std::vector<std::string>& lignes) {
  std::string r;
  for (const auto& l : lignes) r += VersWindows1252(l) + "\r\n";
  return r;
}

// The lines read every way agree with what was expected.
void VerifieLignes(const TListing& l, const std::vector<std::string>& attendues) {
  EXPECT_EQ(l.NbLignes(), attendues.size());
  EXPECT_EQ(LignesUneParUne(l), attendues);
  EXPECT_EQ(LignesEnFlux(l), attendues);
  EXPECT_EQ(l.Lignes(), attendues);
  EXPECT_EQ(l.TexteWindows1252(), EnFichier(attendues));
}

// A run's lines are read from Traj: whatever later happens to Traj, or to
// how points come in, the listing shows each point as it was recorded.
TEST(Listing, ShowsEachPointAsRecordedWhateverHappensToTrajLater) {
  // Apres acts on a trajectory that already lists 1203 points, with index at 1202, and must leave
  // those lines unchanged.
  struct TCasListing {
    const char* Nom;
    void (*Apres)(TTrajectoire&, int32_t& index);
    std::vector<std::string> EnPlus;  // lines after the first run's
  };
  const std::vector<TCasListing> cas = {
      {"nothing after", [](TTrajectoire&, int32_t&) {}, {}},
      {"Traj cut short, then regrown with zeros",
       [](TTrajectoire& t, int32_t&) {
         // Entries 1 to 1202 are lost and come back as zeros, so a listing that still read them
         // from Traj would show "0  0" there.
         t.FixeCapacite(1);
         t.FixeCapacite(5000);
       },
       {}},
      {"the index goes back and rewrites listed entries",
       [](TTrajectoire& t, int32_t& index) {
         // The next point overwrites entry 1, listed as "1  1  -598". Its number is still 1203,
         // since NumeroPoint does not follow the index.
         index = 0;
         t.AjoutePoint(-7, -8, index);
       },
       {"1203  -7  -8"}},
      {"the walk's way: entries written, then listed in one run",
       [](TTrajectoire& t, int32_t& index) {
         // Writing straight into Traj does no lengthening. Entries 1203 to 1205 exist because the
         // length has reached 2010 by now.
         for (int32_t k = 1; k <= 3; ++k) t.Traj[static_cast<std::size_t>(index + k)] = {k, -k};
         t.ListeEcrits(index + 1, 3);
         index += 3;
       },
       {"1203  1  -1", "1204  2  -2", "1205  3  -3"}},
      {"a text line, then points given by value and by Traj",
       [](TTrajectoire& t, int32_t& index) {
         t.Listing.Ajoute("pointe é");
         // The number 42 is given by the caller and leaves NumeroPoint alone, so the next point is
         // still 1203.
         t.Listing.AjoutePoint(42, 1, 2);
         t.AjoutePoint(9, 9, index);
       },
       {"pointe é", "42  1  2", "1203  9  9"}},
      {"a copy lives on while the original is reused",
       [](TTrajectoire& t, int32_t& index) {
         // The copy must hold its points by itself: the original is emptied and refilled before
         // being restored from it.
         const TTrajectoire copie = t;
         t.PrepareListing();
         t.FixeCapacite(0);
         index = -1;
         t.AjoutePoint(5, 5, index);
         t = copie;
         index = 1202;
       },
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TTrajectoire t;
    // Starting at 10, the length becomes 1010 at the 11th point and 2010 at the 1011th.
    t.FixeCapacite(10);
    t.PrepareListing();
    t.NumeroPoint = 0;
    int32_t index = -1;
    std::vector<std::string> attendues = {"Trajectoire :", "n\u00B0  X   Y"};
    // Across two growths of Traj, so its entries move.
    for (int32_t k = 0; k < 1203; ++k) {
      t.AjoutePoint(k, 2 * k - 600, index);
      attendues.push_back(std::to_string(k) + "  " + std::to_string(k) + "  " + std::to_string(2 * k - 600));
    }
    c.Apres(t, index);
    attendues.insert(attendues.end(), c.EnPlus.begin(), c.EnPlus.end());
    VerifieLignes(t.Listing, attendues);
  }
}

TEST(Listing, TextAndPointLinesInterleaveInTheirOrder) {
  TTrajectoire t;
  int32_t index = -1;
  t.Listing.Ajoute("a");
  t.AjoutePoint(1, 1, index);
  t.AjoutePoint(2, 2, index);
  t.Listing.Ajoute("b");
  t.Listing.Ajoute("c");
  t.AjoutePoint(3, 3, index);
  t.NumeroPoint = 10;  // a jump in numbering starts a new run
  t.AjoutePoint(4, 4, index);
  t.Listing.AjoutePoint(-1, 0, 0);
  VerifieLignes(t.Listing, {"a", "0  1  1", "1  2  2", "b", "c", "2  3  3", "10  4  4", "-1  0  0"});
}

TEST(Prevoit, KeepsTrajWhereItIsAndItsLengthAsAjoutePointGrowsIt) {
  TTrajectoire t;
  t.FixeCapacite(10);
  int32_t index = -1;
  t.Prevoit(index, 4000);
  EXPECT_EQ(t.Traj.size(), 10u);
  // Taken after Prevoit, which may itself move the entries while making room.
  const TPoint* ici = t.Traj.data();
  for (int32_t k = 0; k < 4000; ++k) t.AjoutePoint(k, k, index);
  EXPECT_EQ(t.Traj.data(), ici);
  // Four steps of 1000 from 10, all within the room set aside, so the address holds.
  EXPECT_EQ(t.Traj.size(), 4010u);
  EXPECT_EQ(t.Traj[3999], (TPoint{3999, 3999}));
  t.Prevoit(index, 10);  // never shrinks what is there
  EXPECT_EQ(t.Traj.size(), 4010u);
  EXPECT_EQ(t.Traj.data(), ici);
}

TEST(VersWindows1252, LatinOneAndTheExtraCodes) {
  EXPECT_EQ(VersWindows1252("é à ç"), "\xE9 \xE0 \xE7");
  // These characters lie beyond Latin-1, but Windows-1252 gives them codes between 80 and 9F.
  EXPECT_EQ(VersWindows1252("€ œ"), "\x80 \x9C");
  EXPECT_EQ(VersWindows1252("日"), "?");
}

TEST(AfficheMireTest, SixLinesShownOnlyInTestMode) {
  TMire m;
  m.Cellule[cO] = m.Cellule[cMi] = m.Cellule[cE] = 1;
  m.S = 3;
  TRapportsEnregistres r;
  // Test is still false, so neither this call nor the next may record a message.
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
