// SPDX-License-Identifier: GPL-3.0-or-later
// The switch: TSuivi::Exact is the default, word for word, and an extended
// run in between leaves the exact following's state as it was.
#include <map>
#include <string>
#include <vector>

#include "banc.h"
#include "generateur.h"
#include "measures/mesures.h"

namespace traject::test {
namespace {

// What a run shows, to compare two runs.
struct TVu {
  std::vector<TPoint> Points;
  TPoint E1, E2;
  std::vector<std::string> Messages, Infos;
  std::map<TEtiquette, std::string> Etiquettes;
  std::string Listing;
  long double Surface, Perimetre;
  bool operator==(const TVu&) const = default;
};

TVu Vu(TRapportsEnregistres& r, TNumeriseur& n, const TResultat& res) {
  return {{res.Points.begin(), res.Points.end()},
          res.E1,
          res.E2,
          r.Messages,
          r.Infos,
          r.Etiquettes,
          n.Trajectoire.Listing.TexteWindows1252(),
          res.Mesures.Surface,
          res.Mesures.Perimetre};
}

// Pictures with crossings, cusps and closed curves, and a few clicks each.
std::vector<std::pair<TImage24, std::vector<TPoint>>> Pictures() {
  std::vector<std::pair<TImage24, std::vector<TPoint>>> r;
  TAleaSuivi alea{7};
  for (int i = 0; i < 12; ++i) {
    const TCroisementTire c = TireCroisement(alea, 3, 177);
    const std::vector<TPoint> fermee = TireFermee(alea, i % 2 ? TFermee::Rose3 : TFermee::Huit);
    TImage24 img = ImageDe(240, 240, {&c.A, &c.B, &fermee});
    r.push_back({std::move(img), {c.A[c.A.size() / 3], c.B.front(), fermee[fermee.size() / 5], c.A.back()}});
  }
  return r;
}

TEST(SuiviMode, ExactIsTheDefaultAndAnExtendedRunInBetweenChangesNothing) {
  for (const auto& [img, clics] : Pictures()) {
    TRapportsEnregistres rDefaut, rExact, rMele;
    rDefaut.Test = rExact.Test = rMele.Test = true;
    TNumeriseur defaut(rDefaut), exact(rExact), mele(rMele);
    for (const TPoint c : clics) {
      // DirSuiv carries from one exact run to the next, so the runs must
      // agree one after another, not only one by one.
      const TResultat a = defaut.Numerise(img.Vue(), clJaune, c.x, c.y);
      const TVu vuDefaut = Vu(rDefaut, defaut, a);
      const TResultat b = exact.Numerise(img.Vue(), clJaune, c.x, c.y, TSuivi::Exact);
      EXPECT_TRUE(vuDefaut == Vu(rExact, exact, b));
      EXPECT_TRUE(b.Branches.empty());
      EXPECT_FALSE(b.Arret.has_value());
      mele.Numerise(img.Vue(), clJaune, clics[0].x, clics[0].y, TSuivi::Etendu);
      rMele.Messages.clear(), rMele.Infos.clear(), rMele.Etiquettes.clear();
      const TResultat m = mele.Numerise(img.Vue(), clJaune, c.x, c.y, TSuivi::Exact);
      EXPECT_TRUE(vuDefaut == Vu(rMele, mele, m));
      rDefaut.Messages.clear(), rDefaut.Infos.clear(), rDefaut.Etiquettes.clear();
      rExact.Messages.clear(), rExact.Infos.clear(), rExact.Etiquettes.clear();
      rMele.Messages.clear(), rMele.Infos.clear(), rMele.Etiquettes.clear();
    }
  }
}

// The extended following writes its points once, at the end: Traj is
// sized to them, not grown a thousand entries at a time as the exact
// following grows it.
TEST(SuiviMode, TheExtendedRunSizesTrajOnce) {
  const std::vector<TPoint> trait = Segment({1, 1}, {1500, 1});
  const TImage24 img = ImageDe(1503, 3, {&trait});
  TRapportsEnregistres r;
  TNumeriseur etendu(r), exact(r);
  EXPECT_EQ(etendu.Numerise(img.Vue(), clJaune, 700, 1, TSuivi::Etendu).Points.size(), trait.size());
  EXPECT_EQ(etendu.Trajectoire.Traj.size(), trait.size());
  exact.Numerise(img.Vue(), clJaune, 700, 1, TSuivi::Exact);
  EXPECT_EQ(exact.Trajectoire.Traj.size() % 1000, 0u);
}

TEST(SuiviMode, TheExtendedRunIsMeasuredAsTheExactOne) {
  // The same list gives the same measures whichever way recorded it.
  TBancSuivi b;
  const TImage24 img = ImageAscii({".####.", "#....#", "#....#", ".####."});
  b.Numerise(img, {2, 0});
  const TTrajectoire& t = b.n.Trajectoire;
  int32_t debut = 0;
  long double surface = 0, perimetre = 0;
  Surface(t.Traj, t.NbPoints, debut, surface);
  Perimetre2(t.Traj, t.NbPoints, debut, perimetre);
  EXPECT_EQ(b.res.Mesures.PointDebut, debut);
  EXPECT_EQ(b.res.Mesures.Surface, surface);
  EXPECT_EQ(b.res.Mesures.Perimetre, perimetre);
  EXPECT_GT(surface, 0);
}

}  // namespace
}  // namespace traject::test
