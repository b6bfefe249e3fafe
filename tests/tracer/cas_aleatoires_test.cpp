// SPDX-License-Identifier: GPL-3.0-or-later
// Small random pictures with random clicks: every run ends, the list stays
// within what the walk can record, and nothing is read outside the picture.
#include <algorithm>
#include <random>

#include "cas_commun.h"
#include "common/image_encadree.h"

namespace traject::test {
namespace {

// Noise, or a few random 8-connected walks, which make curves with
// crossings, folds and clusters.
TImage24 ImageAleatoire(std::mt19937& alea) {
  std::uniform_int_distribution<int32_t> taille(3, 14);
  const int32_t l = taille(alea), h = taille(alea);
  TImage24 img(l, h);
  if (alea() % 2 == 0) {
    std::bernoulli_distribution marque(std::uniform_real_distribution<double>(0.1, 0.7)(alea));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < l; ++x)
        if (marque(alea)) img.Pixel(x, y, clJaune);
  } else {
    const int nbTraits = 1 + static_cast<int>(alea() % 3);
    for (int t = 0; t < nbTraits; ++t) {
      int32_t x = static_cast<int32_t>(alea() % l), y = static_cast<int32_t>(alea() % h);
      const int longueur = 3 + static_cast<int>(alea() % (2 * (l + h)));
      for (int i = 0; i < longueur; ++i) {
        img.Pixel(x, y, clJaune);
        const int d = 1 + static_cast<int>(alea() % 8);
        x = std::clamp(x + DxDirection[d], 0, l - 1);
        y = std::clamp(y + DyDirection[d], 0, h - 1);
      }
    }
  }
  return img;
}

TEST(CasAleatoires, EveryRunEndsWithinThePictureAndItsWalk) {
  std::mt19937 alea(20261222);
  TBancCas serre, encadre;
  for (int essai = 0; essai < 4000; ++essai) {
    const TImage24 img = ImageAleatoire(alea);
    const int32_t l = img.Largeur(), h = img.Hauteur();
    const int32_t x = static_cast<int32_t>(alea() % (l + 2)) - 1,
                  y = static_cast<int32_t>(alea() % (h + 2)) - 1;
    SCOPED_TRACE(testing::Message() << "essai " << essai << " clic " << x << "," << y);

    int32_t marques = 0;
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < l; ++i) marques += img.Pixel(i, j) == clJaune;

    const auto points = serre.Numerise(img, x, y);
    ASSERT_GE(points.size(), 1u);
    // A walk ends at the first walk state it meets again, which is early in
    // its second lap at most: three records per marked pixel bound it (the
    // most seen on 400 000 such pictures is 2.6). A weaker loop test lets a
    // walk go round more often, and a broken one never ends.
    ASSERT_LE(static_cast<int64_t>(points.size()), 3 * (static_cast<int64_t>(marques) + 1));
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      ASSERT_TRUE(img.Vue().Contient(points[i].x, points[i].y)) << "point " << i;
    // The last point may be the unmarked pixel a step led onto, or a click
    // beside the picture moved one pixel further when nothing is near it.
    ASSERT_TRUE(points.back().x >= -1 && points.back().x <= l + 1 && points.back().y >= -1 &&
                points.back().y <= h + 1);

    const TImageEncadree cadre(img);
    ASSERT_EQ(encadre.Numerise(cadre.Vue, x, y), points);
    ASSERT_EQ(encadre.r.Messages, serre.r.Messages);
    ASSERT_EQ(encadre.E1(), serre.E1());
    ASSERT_EQ(encadre.E2(), serre.E2());
    ASSERT_TRUE(ListingDesPoints(serre.t));
  }
}

}  // namespace
}  // namespace traject::test
