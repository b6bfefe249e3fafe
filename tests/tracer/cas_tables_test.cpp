// Every set of neighbours is named by exactly one rule: a mistyped mask
// leaves one set without its rule and gives another set two.
#include <gtest/gtest.h>

#include <array>

#include "tracer/angles5.h"
#include "tracer/pointes.h"
#include "tracer/tables4.h"
#include "tracer/tables5.h"
#include "tracer/tables6.h"

namespace traject::regles {
namespace {

using TComptes = std::array<int, 256>;

// Rows whose mask is 0 are skipped. Counted, they would land in n[0] and fail the checks below,
// which accept no mask with the wrong number of cells.
template <class TTable>
void CompteRangees(TComptes& n, const TTable& t) {
  for (const auto& r : t)
    if (r.Cellules != 0) ++n[r.Cellules];
}

// No row is skipped here, so an empty mask in such a table shows up as a failure at mask 0.
template <class TTable>
void Compte(TComptes& n, const TTable& t) {
  for (const auto& r : t) ++n[r.Cellules];
}

// Walks all 256 masks of eight neighbours. The final count of sets guards NbCellules itself, since
// a wrong cell count would change which masks are checked.
void VerifieUneFoisChacun(const TComptes& n, int nbCellules, int attendus) {
  int ensembles = 0;
  for (int m = 0; m < 256; ++m) {
    if (NbCellules(static_cast<TMasque>(m)) != nbCellules) {
      EXPECT_EQ(n[m], 0) << "mask " << m << " has " << NbCellules(static_cast<TMasque>(m)) << " cells";
      continue;
    }
    ++ensembles;
    EXPECT_EQ(n[m], 1) << "mask " << m;
  }
  EXPECT_EQ(ensembles, attendus);
}

// Choosing 3 of 8 neighbours gives 56 sets.
TEST(TablesDesCas, EachSetOfThreeNeighboursHasExactlyOnePattern) {
  TComptes n{};
  Compte(n, Chemins);
  Compte(n, Fourches);
  Compte(n, Coins);
  CompteRangees(n, Tes);
  CompteRangees(n, PointesDroites);
  for (TMasque m : Amas) ++n[m];
  VerifieUneFoisChacun(n, 3, 56);
}

TEST(TablesDesCas, EachSetOfFourNeighboursHasOneRuleOrIsListedWithout) {
  TComptes n{};
  CompteRangees(n, Croisements);
  CompteRangees(n, DiagonalesFlanquees);
  CompteRangees(n, Murs);
  CompteRangees(n, VerticalesBordees);
  CompteRangees(n, CroisementBiais);
  Compte(n, CroisementsBiais);
  CompteRangees(n, Angles45);
  CompteRangees(n, AnglesImprevus);
  Compte(n, Pointes5);
  int regles = 0;
  // The rules are summed before SansRegle5 is added, so 47 counts rules alone; the listed sets
  // must supply the other 70 - 47 = 23.
  for (int c : n) regles += c;
  EXPECT_EQ(regles, 47);
  for (TMasque m : SansRegle5) ++n[m];
  VerifieUneFoisChacun(n, 4, 70);
}

// The centre is the sixth cell, hence masks of five neighbours. Sets without a rule are passed
// over, as only 12 of the 56 have one.
TEST(TablesDesCas, SixCellRulesNameTwelveDistinctSets) {
  TComptes n{};
  CompteRangees(n, TraitsDoubles);
  Compte(n, Pointes6);
  int regles = 0;
  for (int m = 0; m < 256; ++m) {
    if (n[m] == 0) continue;
    EXPECT_EQ(NbCellules(static_cast<TMasque>(m)), 5) << "mask " << m;
    EXPECT_EQ(n[m], 1) << "mask " << m;
    regles += n[m];
  }
  EXPECT_EQ(regles, 12);
}

}  // namespace
}  // namespace traject::regles
