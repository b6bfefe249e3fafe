// SPDX-License-Identifier: GPL-3.0-or-later
// Every trajectory of a picture: each curve comes out, each pixel is
// recorded by one trajectory (crossings apart), and each trajectory's ends,
// count, measures, captions and listing are those of its own points.
#include "numerisation/toutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/image_ascii.h"
#include "measures/mesures.h"
#include "raster/pixels.h"

namespace traject {
namespace {

// What the receiver was given, kept past the call.
struct TCopie {
  TCouleur Couleur;
  TPoint Depart;
  std::vector<TPoint> Points;
  TPoint E1, E2;
  int32_t NbPoints;
  TMesures Mesures;
  std::map<TEtiquette, std::string> Etiquettes;
  std::string Info;
  std::vector<std::string> Listing;
};

TCopie Copie(const TTrajectoireTrouvee& t) {
  return {t.Couleur,
          t.Depart,
          {t.Resultat.Points.begin(), t.Resultat.Points.end()},
          t.Resultat.E1,
          t.Resultat.E2,
          t.Trajectoire.NbPoints,
          t.Resultat.Mesures,
          t.Rapports.Etiquettes,
          t.Rapports.TexteInfo,
          t.Trajectoire.Listing.Lignes()};
}

std::vector<TCopie> Toutes(TToutesTrajectoires& toutes, const TImage24& img, TCouleur couleur = 0,
                           TBilanToutes* bilan = nullptr) {
  std::vector<TCopie> v;
  const TBilanToutes b =
      toutes.Numerise(img.Vue(), couleur, [&](const TTrajectoireTrouvee& t) { v.push_back(Copie(t)); });
  if (bilan) *bilan = b;
  return v;
}

std::vector<TCopie> Toutes(const TImage24& img, TCouleur couleur = 0, TBilanToutes* bilan = nullptr) {
  TToutesTrajectoires toutes;
  return Toutes(toutes, img, couleur, bilan);
}

int Voisins(const TImage24& img, TPoint p) {
  TMire m;
  LitMire(img.Vue(), p.x, p.y, img.Pixel(p.x, p.y), m);
  return m.S - 1;
}

// Each trajectory holds together, and the trajectories share out the
// pixels of the followed colours.
void VerifieToutes(const TImage24& img, TCouleur couleur, const std::vector<TCopie>& trajs,
                   const TBilanToutes& bilan) {
  std::map<std::pair<int32_t, int32_t>, int> porteurs;  // trajectories holding each pixel
  for (std::size_t i = 0; i < trajs.size(); ++i) {
    const TCopie& t = trajs[i];
    SCOPED_TRACE("trajectoire " + std::to_string(i));
    ASSERT_FALSE(t.Points.empty());
    EXPECT_EQ(t.NbPoints, static_cast<int32_t>(t.Points.size()));
    EXPECT_TRUE(t.E1 == t.Points.front() || t.E1 == (TPoint{-1, -1}));
    EXPECT_EQ(t.E2, t.Points.back());
    EXPECT_EQ(img.Pixel(t.Depart.x, t.Depart.y), t.Couleur);
    std::set<std::pair<int32_t, int32_t>> siens;
    for (std::size_t k = 0; k < t.Points.size(); ++k) {
      const TPoint p = t.Points[k];
      if (img.Pixel(p.x, p.y) == t.Couleur) siens.insert({p.x, p.y});
    }
    EXPECT_FALSE(siens.empty()) << "a trajectory of no pixel of its curve";
    for (const auto& p : siens) ++porteurs[p];

    TTraj traj(t.Points.begin(), t.Points.end());
    TMesures m;
    Surface(traj, t.NbPoints, m.PointDebut, m.Surface);
    Perimetre2(traj, t.NbPoints, m.PointDebut, m.Perimetre);
    EXPECT_EQ(t.Mesures.PointDebut, m.PointDebut);
    EXPECT_EQ(t.Mesures.Surface, m.Surface);
    EXPECT_EQ(t.Mesures.Perimetre, m.Perimetre);

    const std::map<TEtiquette, std::string> etiquettes = {
        {TEtiquette::labNBPoints, "Nb Points : " + std::to_string(t.NbPoints)},
        {TEtiquette::labXE1, "xExt1 = " + std::to_string(t.E1.x)},
        {TEtiquette::labYE1, "yExt1 = " + std::to_string(t.E1.y)},
        {TEtiquette::labXE2, "xExt2 = " + std::to_string(t.E2.x)},
        {TEtiquette::labYE2, "yExt2 = " + std::to_string(t.E2.y)}};
    EXPECT_EQ(t.Etiquettes, etiquettes);
    std::vector<std::string> listing = {std::string(EnteteListing1), std::string(EnteteListing2)};
    for (std::size_t k = 0; k < t.Points.size(); ++k)
      listing.push_back(std::to_string(k) + "  " + std::to_string(t.Points[k].x) + "  " +
                        std::to_string(t.Points[k].y));
    EXPECT_EQ(t.Listing, listing);
  }
  int64_t pixels = 0;
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x) {
      const TCouleur c = img.Pixel(x, y);
      if (c == clNoir || (couleur != 0 && c != couleur)) continue;
      ++pixels;
      const int n = porteurs.count({x, y}) ? porteurs[{x, y}] : 0;
      EXPECT_GE(n, 1) << "pixel (" << x << ", " << y << ") recorded by no trajectory";
      if (Voisins(img, {x, y}) < 3) {
        EXPECT_LE(n, 1) << "pixel (" << x << ", " << y << ") is no junction, yet in " << n << " trajectories";
      }
    }
  EXPECT_EQ(bilan.Pixels, pixels);
  EXPECT_EQ(bilan.Trajectoires, static_cast<int64_t>(trajs.size()));
  EXPECT_GE(bilan.Suivis, bilan.Courbes);
}

// The first run of a curve is the click on its start.
TEST(Toutes, AnOpenCurveIsTheRunFromItsFirstEnd) {
  // Its first end in raster order is (5, 1); its topmost-leftmost pixel is
  // (2, 1), the middle of the arch.
  const TImage24 img =
      test::ImageAscii({".........", "..####...", ".#....#..", ".#.....#.", ".#.....#.", "........."});
  TBilanToutes bilan;
  const auto trajs = Toutes(img, 0, &bilan);
  VerifieToutes(img, 0, trajs, bilan);
  ASSERT_EQ(trajs.size(), 1u);
  EXPECT_EQ(trajs[0].Depart, (TPoint{1, 4}));

  TRapportsEnregistres rapports;
  TNumeriseur clic(rapports);
  const TResultat r = clic.Numerise(img.Vue(), clJaune, 1, 4);
  EXPECT_EQ(trajs[0].Points, std::vector<TPoint>(r.Points.begin(), r.Points.end()));
  EXPECT_EQ(trajs[0].E1, r.E1);
  EXPECT_EQ(trajs[0].E2, r.E2);
  EXPECT_EQ(trajs[0].Mesures.Surface, r.Mesures.Surface);
  EXPECT_EQ(trajs[0].Etiquettes, rapports.Etiquettes);
  EXPECT_EQ(trajs[0].Info, rapports.TexteInfo);
  EXPECT_EQ(bilan.Suivis, 1);
}

TEST(Toutes, AClosedCurveStartsOnItsTopmostLeftmostPixel) {
  const TImage24 img = test::ImageAscii({"......", "...##.", "..#..#", ".#...#", "..###."});
  TBilanToutes bilan;
  const auto trajs = Toutes(img, 0, &bilan);
  VerifieToutes(img, 0, trajs, bilan);
  ASSERT_EQ(trajs.size(), 1u);
  EXPECT_EQ(trajs[0].Depart, (TPoint{3, 1}));
  EXPECT_EQ(trajs[0].Points.front(), trajs[0].Points.back());
  EXPECT_EQ(trajs[0].Info, "Traj en circuit fermé");
}

// Pictures whose trajectories are known: each expected trajectory is one
// that comes out, in this order.
struct TCasToutes {
  const char* Nom;
  TImage24 Image;
  TCouleur Couleur;
  std::vector<std::vector<TPoint>> Attendues;  // as sets of pixels, in output order
};

std::vector<TPoint> Ligne(TPoint de, TPoint a) {
  std::vector<TPoint> v;
  const int dx = (a.x > de.x) - (a.x < de.x), dy = (a.y > de.y) - (a.y < de.y);
  for (TPoint p = de;; p = {p.x + dx, p.y + dy}) {
    v.push_back(p);
    if (p == a) break;
  }
  return v;
}

std::set<std::pair<int32_t, int32_t>> Ensemble(const std::vector<TPoint>& v) {
  std::set<std::pair<int32_t, int32_t>> e;
  for (const TPoint p : v) e.insert({p.x, p.y});
  return e;
}

TEST(Toutes, KnownPicturesGiveTheirCurves) {
  const std::vector<TCasToutes> cas = {
      {"two strokes crossing: each whole, the crossing in both",
       test::ImageAscii({"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}),
       0,
       {Ligne({0, 0}, {6, 6}), Ligne({6, 0}, {0, 6})}},
      {"a plus sign at right angles",
       test::ImageAscii({"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}),
       0,
       {Ligne({3, 0}, {3, 6}), Ligne({0, 3}, {6, 3})}},
      {"a T: the bar, then the stem up to the bar",
       test::ImageAscii({".......", ".#####.", "...#...", "...#...", "......."}),
       0,
       {Ligne({1, 1}, {5, 1}), Ligne({3, 2}, {3, 3})}},
      {"a comb: the back with its end teeth, then each tooth up to the back",
       test::ImageAscii({"#######", "#.#.#.#", "#.#.#.#"}),
       0,
       {{{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {6, 1}, {6, 2}},
        Ligne({2, 1}, {2, 2}),
        Ligne({4, 1}, {4, 2})}},
      {"two colours, each curve in raster order of its first pixel",
       test::ImageAscii({"..RRR", "#....", "#....", "#...."}),
       0,
       {Ligne({2, 0}, {4, 0}), Ligne({0, 1}, {0, 3})}},
      {"only the colour asked for",
       test::ImageAscii({"..RRR", "#....", "#....", "#...."}),
       0x0000FF,
       {Ligne({2, 0}, {4, 0})}},
      {"a curve on the picture's border",
       test::ImageAscii({"####", "...#", "...#"}),
       0,
       {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}}},
      {"a pixel alone", test::ImageAscii({"...", ".L.", "..."}), 0, {{{1, 1}}}},
      {"nothing to follow", test::ImageAscii({"...", "..."}), 0, {}},
  };
  for (const TCasToutes& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBilanToutes bilan;
    const auto trajs = Toutes(c.Image, c.Couleur, &bilan);
    VerifieToutes(c.Image, c.Couleur, trajs, bilan);
    ASSERT_EQ(trajs.size(), c.Attendues.size());
    for (std::size_t i = 0; i < trajs.size(); ++i)
      EXPECT_EQ(Ensemble(trajs[i].Points), Ensemble(c.Attendues[i]));
  }
}

// A later run that walks over an earlier trajectory keeps its new pixels
// only: here the stem's run walks the bar before it comes down.
// A zone that holds every curve finds what the whole picture gives, whatever
// columns its 32-byte blocks start on; one that leaves a curve out leaves
// that curve alone out.
TEST(Toutes, AZoneFindsTheCurvesInsideIt) {
  std::vector<std::string> lignes(14, std::string(90, '.'));
  const std::vector<std::string> courbes = {
      ".####.....###.......", ".....#...#...#......", ".....#...#...#..R...", "..........###...R...",
      "................R...", ".#...#....#######...", "..#.#........#......", "...#.........#......",
      "..#.#...............", ".#...#..............",
  };
  for (std::size_t y = 0; y < courbes.size(); ++y) lignes[y + 2].replace(37, 20, courbes[y]);
  const TImage24 img = test::ImageAscii(lignes);
  auto numerise = [&](TZone zone) {
    TToutesTrajectoires toutes;
    std::vector<std::vector<TPoint>> v;
    toutes.Numerise(
        img.Vue(), 0,
        [&](const TTrajectoireTrouvee& t) {
          v.emplace_back(t.Resultat.Points.begin(), t.Resultat.Points.end());
          v.back().push_back(t.Depart);
        },
        TSuivi::Etendu, zone);
    return v;
  };
  const auto entiere = numerise({0, 0, 89, 13});
  // The cross's arms are two pixels long, spurs of its centre: it is one
  // trajectory, toured, and so is the T with its two-pixel stem.
  ASSERT_EQ(entiere.size(), 5u);
  for (const TZone z :
       {TZone{38, 2, 53, 11}, TZone{37, 1, 57, 12}, TZone{1, 1, 70, 12}, TZone{-5, -5, 200, 99}}) {
    SCOPED_TRACE(std::to_string(z.x0) + ", " + std::to_string(z.y0));
    EXPECT_EQ(numerise(z), entiere);
  }
  // Without the open curve and the cross on the left: the others, as they were.
  std::vector<std::vector<TPoint>> droite;
  for (const auto& t : entiere)
    if (std::all_of(t.begin(), t.end(), [](TPoint p) { return p.x >= 43; })) droite.push_back(t);
  EXPECT_EQ(droite.size(), 3u);
  EXPECT_EQ(numerise({43, 2, 53, 11}), droite);
  EXPECT_TRUE(numerise({60, 0, 89, 13}).empty());
}

TEST(Toutes, ALaterRunDropsWhatEarlierTrajectoriesHold) {
  const TImage24 img = test::ImageAscii({"#######", "...#...", "...#...", "...#..."});
  const auto trajs = Toutes(img);
  ASSERT_EQ(trajs.size(), 2u);
  const TCopie& tige = trajs[1];
  EXPECT_EQ(Ensemble(tige.Points), Ensemble(Ligne({3, 1}, {3, 3})));
  // Its cut end is the pixel next to the bar, a true end of its own.
  EXPECT_TRUE(tige.E1 == (TPoint{3, 1}) || tige.E2 == (TPoint{3, 1}));
  EXPECT_EQ(tige.Info, "*");
}

// A curve comes out the same whatever was met before it: each run has a
// tracer of its own, and the buffers kept from one picture to the next do
// not leak into it.
TEST(Toutes, ATrajectoryDoesNotDependOnWhatCameBefore) {
  const TImage24 seule =
      test::ImageAscii({"..........", "..........", "..........", "....#.....", "...#.#....", "..#...#..."});
  const TImage24 avecAutres =
      test::ImageAscii({"L.#####...", ".L.....#..", "..L....#..", "....#.....", "...#.#....", "..#...#..."});
  TToutesTrajectoires toutes;
  const auto a = Toutes(toutes, seule);
  const auto b = Toutes(toutes, avecAutres);
  const auto c = Toutes(toutes, seule);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 3u);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(b[2].Points, a[0].Points);
  EXPECT_EQ(c[0].Points, a[0].Points);
  EXPECT_EQ(c[0].Depart, a[0].Depart);
}

// Whether a picture is on black is worked out once per call, not per run
// (noise gives a hundred thousand runs), and never carried to the next
// call: the same buffer painted from white to black loses the hint.
TEST(Toutes, TheHintOfAPictureOnWhiteFollowsThePictureOfEachCall) {
  TImage24 img = test::ImageAscii({"WWWWWWWWWW", "WRRWWWWRWW", "WRRRRWRWRW", "WWWWWWWWWW", "WWRRRRRRWW"});
  TToutesTrajectoires toutes;
  const auto indice = [](const std::vector<TCopie>& trajs) {
    return std::count_if(trajs.begin(), trajs.end(), [](const TCopie& t) {
      return t.Info.find("essayer « Suivi étendu »") != std::string::npos;
    });
  };
  const auto surBlanc = Toutes(toutes, img, 0x000000FF);
  ASSERT_FALSE(surBlanc.empty());
  EXPECT_GT(indice(surBlanc), 0);
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x)
      if (img.Pixel(x, y) == clBlanc) img.Pixel(x, y, clNoir);
  const auto surNoir = Toutes(toutes, img, 0x000000FF);
  ASSERT_EQ(surNoir.size(), surBlanc.size());
  EXPECT_EQ(indice(surNoir), 0);
}

// The curve (8-connected, one colour) of each pixel, numbered in raster
// order of their first pixels; -1 for black.
std::vector<int> Courbes(const TImage24& img) {
  const int32_t l = img.Largeur(), h = img.Hauteur();
  std::vector<int> numero(static_cast<std::size_t>(l * h), -1);
  int n = 0;
  for (int32_t y0 = 0; y0 < h; ++y0)
    for (int32_t x0 = 0; x0 < l; ++x0) {
      if (img.Pixel(x0, y0) == clNoir || numero[static_cast<std::size_t>(y0 * l + x0)] >= 0) continue;
      std::vector<TPoint> pile = {{x0, y0}};
      numero[static_cast<std::size_t>(y0 * l + x0)] = n;
      while (!pile.empty()) {
        const TPoint p = pile.back();
        pile.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const TPoint v{p.x + dx, p.y + dy};
            if (!img.Vue().Contient(v.x, v.y) || img.Pixel(v.x, v.y) != img.Pixel(x0, y0)) continue;
            int& k = numero[static_cast<std::size_t>(v.y * l + v.x)];
            if (k < 0) k = n, pile.push_back(v);
          }
      }
      ++n;
    }
  return numero;
}

// The first trajectory of each curve is the click on its start, as a
// tracer fresh from nothing makes it.
void VerifiePremieres(const TImage24& img, const std::vector<TCopie>& trajs) {
  const std::vector<int> courbe = Courbes(img);
  std::set<int> vues;
  for (const TCopie& t : trajs) {
    // No trajectory holds a pixel off its curve.
    const int c = courbe[static_cast<std::size_t>(t.Depart.y * img.Largeur() + t.Depart.x)];
    const auto dehors = [&](TPoint p) {
      return !img.Vue().Contient(p.x, p.y) ||
             courbe[static_cast<std::size_t>(p.y * img.Largeur() + p.x)] != c;
    };
    for (const TPoint p : t.Points) EXPECT_FALSE(dehors(p)) << "(" << p.x << ", " << p.y << ")";
    if (!vues.insert(c).second) continue;
    TRapportsEnregistres rapports;
    TNumeriseur clic(rapports);
    const TResultat r = clic.Numerise(img.Vue(), t.Couleur, t.Depart.x, t.Depart.y);
    const std::vector<TPoint> points(r.Points.begin(), r.Points.end());
    // Unless that click records none of the curve: the next run is first.
    if (std::none_of(points.begin(), points.end(),
                     [&](TPoint p) { return img.Pixel(p.x, p.y) == t.Couleur; }))
      continue;
    // A click's run that steps off its curve (past the picture's border,
    // onto another curve by a jump) is cut there.
    if (std::any_of(points.begin(), points.end(), dehors)) continue;
    EXPECT_EQ(t.Points, points) << "from (" << t.Depart.x << ", " << t.Depart.y << ")";
    EXPECT_EQ(t.Etiquettes, rapports.Etiquettes);
    EXPECT_EQ(t.Info, rapports.TexteInfo);
  }
}

// Noise is one curve of junctions over most of the picture; an extended
// run reads all of it however little is left to record. The runs on the
// whole picture stop at the budget, the rest go on what is left: what they
// read stays a few times the pixels (it was 40 times at 128 x 128 and 120
// at 256 x 256, each of a hundred runs reading the whole curve).
TEST(Toutes, ExtendedRunsOnNoiseReadAFewTimesItsPixels) {
  std::mt19937 alea(20270102);
  TImage24 img(128, 128);
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x)
      if ((alea() & 1) != 0) img.Pixel(x, y, clJaune);
  TToutesTrajectoires toutes;
  std::vector<TCopie> trajs;
  const TBilanToutes bilan = toutes.Numerise(
      img.Vue(), 0,
      [&](const TTrajectoireTrouvee& t) {
        trajs.push_back({t.Couleur,
                         t.Depart,
                         {t.Resultat.Points.begin(), t.Resultat.Points.end()},
                         t.Resultat.E1,
                         t.Resultat.E2,
                         t.Trajectoire.NbPoints,
                         t.Resultat.Mesures,
                         t.Rapports.Etiquettes,
                         t.Rapports.TexteInfo,
                         t.Trajectoire.Listing.Lignes()});
      },
      TSuivi::Etendu);
  VerifieToutes(img, 0, trajs, bilan);
  EXPECT_GT(bilan.Suivis, bilan.Courbes + 10) << "the picture no longer needs many runs on one curve";
  EXPECT_LE(bilan.Parcourus, 8 * bilan.Pixels);
}

// Random scribbles and noise of three colours: folds, clusters, crossings
// and blobs.
TImage24 ImageAleatoire(std::mt19937& alea, int essai, int32_t tailleMax) {
  std::uniform_int_distribution<int32_t> taille(3, tailleMax);
  const int32_t l = taille(alea), h = taille(alea);
  TImage24 img(l, h);
  const TCouleur couleurs[] = {clJaune, 0x0000FF, clBleuClair};
  if (essai % 3 == 0) {
    std::bernoulli_distribution marque(std::uniform_real_distribution<double>(0.05, 0.6)(alea));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < l; ++x)
        if (marque(alea)) img.Pixel(x, y, couleurs[alea() % 3]);
  } else {
    for (int t = 0, n = 1 + static_cast<int>(alea() % 5); t < n; ++t) {
      const TCouleur c = couleurs[alea() % 3];
      int32_t x = static_cast<int32_t>(alea() % l), y = static_cast<int32_t>(alea() % h);
      for (int i = 0, longueur = 3 + static_cast<int>(alea() % (2 * (l + h))); i < longueur; ++i) {
        img.Pixel(x, y, c);
        const int d = 1 + static_cast<int>(alea() % 8);
        x = std::clamp(x + DxDirection[d], 0, l - 1);
        y = std::clamp(y + DyDirection[d], 0, h - 1);
      }
    }
  }
  return img;
}

// Every picture ends, and the trajectories share out its pixels.
TEST(Toutes, RandomPicturesAreSharedOut) {
  std::mt19937 alea(20261223);
  TToutesTrajectoires toutes;  // one for all: its buffers are reused
  for (int essai = 0; essai < 400; ++essai) {
    const TImage24 img = ImageAleatoire(alea, essai, 24);
    SCOPED_TRACE("essai " + std::to_string(essai));
    for (const TCouleur couleur : {TCouleur{0}, clJaune}) {
      TBilanToutes bilan;
      const auto trajs = Toutes(toutes, img, couleur, &bilan);
      VerifieToutes(img, couleur, trajs, bilan);
      if (couleur == 0) VerifiePremieres(img, trajs);
      if (HasFailure()) return;
    }
  }
}

// With the ink a loader noted, only the blocks that hold ink are read: the
// same trajectories in the same order, whatever column a curve's pixels lie
// on in their blocks of eight (widths up to 40, curves on the last,
// incomplete block), with either following (trace-all --etendu reads the
// ink too). Ink noted for a picture of another size is not used.
TEST(Toutes, TheLoadersInkGivesWhatTheWholePictureGives) {
  std::mt19937 alea(20270105);
  TToutesTrajectoires toutes, avecEncre;
  auto egales = [](const std::vector<TCopie>& a, const std::vector<TCopie>& b) {
    if (a.size() != b.size()) return testing::AssertionFailure() << a.size() << " / " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].Couleur != b[i].Couleur || !(a[i].Depart == b[i].Depart) || a[i].Points != b[i].Points ||
          a[i].Listing != b[i].Listing || a[i].Etiquettes != b[i].Etiquettes)
        return testing::AssertionFailure() << "trajectory " << i;
    return testing::AssertionSuccess();
  };
  for (int essai = 0; essai < 300; ++essai) {
    const TImage24 img = ImageAleatoire(alea, essai, 40);
    SCOPED_TRACE("essai " + std::to_string(essai));
    const TEncre encre = TEncre::De(img.Vue());
    for (const TSuivi suivi : {TSuivi::Exact, TSuivi::Etendu})
      for (const TCouleur couleur : {TCouleur{0}, clJaune}) {
        std::vector<TCopie> attendues;
        toutes.Numerise(
            img.Vue(), couleur, [&](const TTrajectoireTrouvee& t) { attendues.push_back(Copie(t)); }, suivi);
        auto lues = [&](const TEncre& e) {
          std::vector<TCopie> v;
          avecEncre.Numerise(
              img.Vue(), e, couleur, [&](const TTrajectoireTrouvee& t) { v.push_back(Copie(t)); }, suivi);
          return v;
        };
        EXPECT_TRUE(egales(lues(encre), attendues));
        // Empty: used, it would find nothing.
        EXPECT_TRUE(egales(lues(TEncre(img.Largeur() + 1, img.Hauteur())), attendues));
        if (HasFailure()) return;
      }
  }
}

}  // namespace
}  // namespace traject
