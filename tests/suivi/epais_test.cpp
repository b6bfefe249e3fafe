// SPDX-License-Identifier: GPL-3.0-or-later
// Thick curves crossing, as real pictures hold them (the preparation's
// generated set): the click is thinned to a centreline where the two
// curves cross, and the extended following must walk straight through
// that crossing and stay on the clicked curve. Thinning often parts a
// crossing into two junctions a few pixels apart, which the walk takes as
// one.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "common/courbes/generateur.h"
#include "common/courbes/precision.h"
#include "numerisation/numerise.h"
#include "preparation/fond.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {
namespace {

TEST(SuiviEpais, ThickCrossingsAreWalkedStraightThrough) {
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  int cas = 0, bons = 0;
  for (const TParametresScene& p : JeuComplet(3)) {
    if (!p.Croisement) continue;
    const TScene s = GenereScene(p);
    ASSERT_FALSE(s.Image.isNull());
    const TVueImage vue{s.Image.constBits(), s.Image.width(), s.Image.height(), s.Image.bytesPerLine()};
    const TCouleur fond = CouleurDeFond(vue);
    const int tolerance = ToleranceDeMesure(CouleurSuivie(vue, s.Clic.x, s.Clic.y, fond), fond);
    const TResultat r = n.NumeriseEtendu(vue, s.Clic.x, s.Clic.y, tolerance);
    const std::vector<TPoint> points(r.Points.begin(), r.Points.end());
    // On the clicked curve alone: the other one's pixels count as far.
    ++cas;
    bons += Atteint(MesurePrecision(points, s.Courbe));
  }
  std::cout << "[ thick    ] crossings walked on the clicked curve: " << bons << "/" << cas << "\n";
  // What the walk reached when this test was written; not yet all.
  EXPECT_EQ(cas, 144);
  EXPECT_GE(bons, 138);
}

}  // namespace
}  // namespace traject::test
