// SPDX-License-Identifier: GPL-3.0-or-later
// Pass 2 replayed along a plain curve against pass 2 walked: two tracers
// fed the same clicks in the same order, one replaying and one walking,
// must show and keep the same after every run: the points, Traj whole (its
// length and what lies past the points), the listing, the ends, messages,
// infos, labels, the panel's place, the measures, and the directions and
// square that carry over to the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/courbes.h"
#include "common/image_ascii.h"
#include "common/image_encadree.h"
#include "common/spirale.h"
#include "empreintes/generateur.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

struct TBanc {
  TRapportsEnregistres r;
  TNumeriseur n{r};
  TResultat res;

  TBanc(bool rejoue, bool modeTest) {
    n.Traceur.RejouePasse1 = rejoue;
    r.Test = modeTest;
  }
  void Lance(const TVueImage& vue, TCouleur couleur, TPoint clic) {
    const bool modeTest = r.Test;
    r = TRapportsEnregistres{};
    r.Test = modeTest;
    res = n.Numerise(vue, couleur, clic.x, clic.y);
  }
};

std::string Texte(TPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// The first difference between what the two benches show and keep.
testing::AssertionResult Pareils(const TBanc& a, const TBanc& b) {
  const TTrajectoire &ta = a.n.Trajectoire, &tb = b.n.Trajectoire;
  const TTraceur &ra = a.n.Traceur, &rb = b.n.Traceur;
  auto difference = [](const char* quoi) { return testing::AssertionFailure() << quoi << " differ"; };
  if (ta.NbPoints != tb.NbPoints)
    return difference("NbPoints") << ": " << ta.NbPoints << " / " << tb.NbPoints;
  if (ta.Traj.size() != tb.Traj.size()) return difference("Traj's lengths");
  for (std::size_t i = 0; i < ta.Traj.size(); ++i)
    if (!(ta.Traj[i] == tb.Traj[i]))
      return difference("Traj's entries")
             << " at " << i << ": " << Texte(ta.Traj[i]) << " / " << Texte(tb.Traj[i]);
  if (ta.NumeroPoint != tb.NumeroPoint) return difference("NumeroPoint");
  if (ta.Listing.NbLignes() != tb.Listing.NbLignes() ||
      ta.Listing.TexteWindows1252() != tb.Listing.TexteWindows1252())
    return difference("listings");
  if (!(a.res.E1 == b.res.E1) || !(a.res.E2 == b.res.E2)) return difference("ends");
  if (a.res.Mesures.PointDebut != b.res.Mesures.PointDebut ||
      a.res.Mesures.Surface != b.res.Mesures.Surface || a.res.Mesures.Perimetre != b.res.Mesures.Perimetre)
    return difference("measures");
  if (a.r.Messages != b.r.Messages) return difference("messages");
  if (a.r.Infos != b.r.Infos || a.r.TexteInfo != b.r.TexteInfo) return difference("infos");
  if (a.r.Etiquettes != b.r.Etiquettes) return difference("labels");
  if (a.r.MirePositionnee != b.r.MirePositionnee || a.r.xMire != b.r.xMire || a.r.yMire != b.r.yMire)
    return difference("panel places");
  if (ra.DirPrec != rb.DirPrec || ra.DirSuiv != rb.DirSuiv || ra.DirAnte != rb.DirAnte)
    return difference("directions") << ": " << int{ra.DirPrec} << int{ra.DirSuiv} << int{ra.DirAnte} << " / "
                                    << int{rb.DirPrec} << int{rb.DirSuiv} << int{rb.DirAnte};
  if (ra.MasqueMire != rb.MasqueMire || ra.Mire.S != rb.Mire.S ||
      std::vector<uint8_t>(ra.Mire.Cellule, ra.Mire.Cellule + 9) !=
          std::vector<uint8_t>(rb.Mire.Cellule, rb.Mire.Cellule + 9))
    return difference("squares");
  if (ra.xE1 != rb.xE1 || ra.yE1 != rb.yE1 || ra.xE2 != rb.xE2 || ra.yE2 != rb.yE2)
    return difference("xE1 ... yE2");
  return testing::AssertionSuccess();
}

// Every coloured pixel and every pixel next to one, row by row, as the
// digests click them.
std::vector<TPoint> Clics(const TVueImage& vue) {
  std::vector<TPoint> r;
  for (int32_t y = 0; y < vue.Hauteur; ++y)
    for (int32_t x = 0; x < vue.Largeur; ++x) {
      bool pres = false;
      for (int dy = -1; dy <= 1 && !pres; ++dy)
        for (int dx = -1; dx <= 1 && !pres; ++dx) pres = CouleurPixel(vue, x + dx, y + dy) > 0;
      if (pres) r.push_back({x, y});
    }
  return r;
}

// Every click on the picture, normal and in test mode, both ways; the runs
// replayed.
int64_t CompareLesClics(const std::string& nom, const TVueImage& vue) {
  int64_t rejeux = 0;
  for (const bool modeTest : {false, true}) {
    TBanc rejoue(true, modeTest), marche(false, modeTest);
    for (const TPoint c : Clics(vue)) {
      const TCouleur couleur = CouleurDuClic(vue, c.x, c.y);
      if (couleur == 0) continue;
      rejoue.Lance(vue, couleur, c);
      marche.Lance(vue, couleur, c);
      const testing::AssertionResult pareils = Pareils(rejoue, marche);
      if (!pareils) {
        ADD_FAILURE() << nom << ", click " << Texte(c) << (modeTest ? " in test mode" : "") << ": "
                      << pareils.message();
        return rejeux;
      }
    }
    EXPECT_EQ(marche.n.Traceur.NbRejeux, 0);
    rejeux += rejoue.n.Traceur.NbRejeux;
  }
  return rejeux;
}

TEST(Rejeu, ShowsAndLeavesWhatTheWalkDoesOnTheDigestsPictures) {
  int64_t rejeux = 0;
  for (int i = 0; i < 512; ++i) {
    const auto [nom, image] = test::ImageAleatoire(20261222, i);
    // Framed, so that a replay that reads or steps past the border shows.
    const test::TImageEncadree encadree(image);
    rejeux += CompareLesClics(nom, encadree.Vue);
    if (HasFailure()) return;
  }
  // Their few plain curves touch the border or another colour, often.
  EXPECT_GT(rejeux, 2000);
}

TEST(Rejeu, ShowsAndLeavesWhatTheWalkDoesOnManyPlainCurves) {
  // Closed ellipses and open arcs, clicked on their ends, in their middles
  // and beside them.
  for (const uint32_t graine : {1u, 2u, 3u}) {
    const bench::TCourbes c = bench::Courbes(160, 9, graine);
    const int64_t rejeux = CompareLesClics("courbes, graine " + std::to_string(graine), c.Image.Vue());
    if (HasFailure()) return;
    // Nearly every click on them is one: all but the ones beside a curve
    // whose square holds no colour.
    EXPECT_GT(rejeux, 2 * c.Pixels) << "graine " << graine;
  }
}

TEST(Rejeu, ShowsAndLeavesWhatTheWalkDoesOnPlainCurvesAtTheBorder) {
  // Plain curves along the border and through its corners, closed and open,
  // and the smallest ones: two pixels are walked (pass 1 makes one move).
  const std::pair<std::vector<std::string>, bool> images[] = {
      {{".#####.", "#.....#", "#.....#", ".#####."}, true},
      {{"#......", ".#.....", "..#....", "...####"}, true},
      {{"#####..", ".......", "..#####"}, true},
      {{".....##", "....#..", "...#...", "....#..", ".....##"}, true},
      {{"##.", "#..", "..."}, true},
      {{"#.#.", ".#..", "...."}, true},
      {{"...#", "..#.", ".#..", "#..."}, true},
      {{"##", ".."}, false},
  };
  for (const auto& [lignes, rejouee] : images) {
    const TImage24 image = test::ImageAscii(lignes);
    std::string nom;
    for (const auto& l : lignes) nom += l + "/";
    const int64_t rejeux = CompareLesClics(nom, image.Vue());
    if (HasFailure()) return;
    EXPECT_EQ(rejeux > 0, rejouee) << nom;
  }
}

// A closed plain curve of side c: rows two apart, run back and forth, and a
// column back up to the first, corners cut.
TImage24 Serpent(int32_t c) {
  TImage24 img(c, c);
  const int32_t x1 = c - 5, yFin = 4 + ((c - 10) / 4) * 4 - 2;  // an even count of rows
  for (int32_t y = 4, k = 0; y <= yFin; y += 2, ++k) {
    for (int32_t x = 4; x <= x1; ++x) img.Pixel(x, y, clJaune);
    if (y < yFin) img.Pixel(k % 2 == 0 ? x1 + 1 : 3, y + 1, clJaune);
  }
  for (const TPoint p : {TPoint{3, 3}, TPoint{2, 2}, TPoint{3, yFin + 1}, TPoint{2, yFin + 2}})
    img.Pixel(p.x, p.y, clJaune);
  for (int32_t y = 3; y <= yFin + 1; ++y) img.Pixel(1, y, clJaune);
  return img;
}

// Curves of more moves than pass 1's first block and its second hold, so
// that replays read across blocks both ways: an open spiral clicked on an
// end, in the middle and where pass 1's moves cross a block's end, and a
// closed curve.
TEST(Rejeu, ShowsAndLeavesWhatTheWalkDoesAcrossTheMoveBlocks) {
  const bench::TSpirale s = bench::Spirale(3000, 2);
  const std::size_t n = s.Points.size();
  ASSERT_GT(n, TMouvements::Premier + TMouvements::Grand + 2);
  const TImage24 serpent = Serpent(2200);
  int64_t pixels = 0;
  for (int32_t y = 0; y < serpent.Hauteur(); ++y)
    for (int32_t x = 0; x < serpent.Largeur(); ++x) {
      if (serpent.Pixel(x, y) != clJaune) continue;
      ++pixels;
      int voisins = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) voisins += (dx || dy) && serpent.Pixel(x + dx, y + dy) == clJaune;
      ASSERT_EQ(voisins, 2) << "(" << x << ", " << y << ")";
    }
  ASSERT_GT(pixels, static_cast<int64_t>(TMouvements::Premier + TMouvements::Grand + 2));

  TBanc rejoue(true, false), marche(false, false);
  auto compare = [&](const TVueImage& vue, TPoint c, std::size_t attendus) {
    rejoue.Lance(vue, clJaune, c);
    marche.Lance(vue, clJaune, c);
    EXPECT_EQ(rejoue.n.Trajectoire.NbPoints, static_cast<int32_t>(attendus));
    EXPECT_TRUE(Pareils(rejoue, marche)) << "click (" << c.x << ", " << c.y << ")";
  };
  for (const std::size_t i :
       {std::size_t{0}, n / 2, TMouvements::Premier + 1, TMouvements::Premier + TMouvements::Grand + 1})
    compare(s.Image.Vue(), s.Points[i], n);
  // Closed: every pixel, and the first again.
  compare(serpent.Vue(), {4, 4}, static_cast<std::size_t>(pixels) + 1);
  EXPECT_EQ(rejoue.n.Traceur.NbRejeux, 5);
}

}  // namespace
}  // namespace traject
