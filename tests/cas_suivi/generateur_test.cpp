// SPDX-License-Identifier: GPL-3.0-or-later
// The seeded cases: a case that breaks its own ground truth (a chain with
// a gap, a pixel drawn that no stroke owns, a tooth away from its back)
// could never come back whole, and would count against the following.
#include "common/cas_suivi/generateur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace traject::test {
namespace {

bool Voisins(TPoint a, TPoint b) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  return dx <= 1 && dy <= 1 && (dx || dy);
}

bool SeTouchent(const TTraitCas& a, const TTraitCas& b) {
  for (const TPoint p : a.Pixels)
    for (const TPoint q : b.Pixels)
      if (Voisins(p, q) || p == q) return true;
  return false;
}

TEST(CasSuivi, EveryCaseHoldsToItsGroundTruth) {
  for (const double echelle : {1.0, 0.4})
    for (const TGenreCas g : GenresTires)
      for (uint64_t graine = 0; graine < 60; ++graine) {
        const TCasSuivi c = TireCas(g, graine, echelle);
        SCOPED_TRACE(c.Nom);
        ASSERT_FALSE(c.Traits.empty());
        const TImage24& img = c.Image;
        std::size_t pixels = 0;
        for (int32_t y = 0; y < img.Hauteur(); ++y)
          for (int32_t x = 0; x < img.Largeur(); ++x) {
            // Drawn exactly where a stroke is, and a few pixels in.
            ASSERT_EQ(img.Pixel(x, y) == clJaune, c.Membre({x, y}) != 0) << x << ", " << y;
            if (c.Membre({x, y})) {
              ASSERT_TRUE(x >= 4 && y >= 4 && x < img.Largeur() - 4 && y < img.Hauteur() - 4)
                  << x << ", " << y;
              ++pixels;
            }
          }
        ASSERT_GT(pixels, 8u);
        for (std::size_t t = 0; t < c.Traits.size(); ++t) {
          const TTraitCas& trait = c.Traits[t];
          const auto& v = trait.Chaine;
          ASSERT_GE(v.size(), 2u) << "trait " << t;
          for (std::size_t i = 1; i < v.size(); ++i)
            ASSERT_TRUE(Voisins(v[i - 1], v[i])) << "trait " << t << ", points " << i - 1 << " et " << i;
          if (trait.Ferme) {
            ASSERT_TRUE(Voisins(v.back(), v.front())) << "trait " << t << " ne se referme pas";
          }
          for (const TPoint p : trait.Pixels) ASSERT_TRUE((c.Membre(p) >> t) & 1);
        }
        switch (g) {
          case TGenreCas::Croisement:
            ASSERT_EQ(c.Traits.size(), 2u);
            EXPECT_TRUE(c.Angle >= 3 && c.Angle <= 177) << c.Angle;
            EXPECT_TRUE(SeTouchent(c.Traits[0], c.Traits[1]));
            break;
          case TGenreCas::Pointe:
            ASSERT_EQ(c.Traits.size(), 1u);
            EXPECT_TRUE(c.Angle >= 1 && c.Angle <= 179) << c.Angle;
            break;
          case TGenreCas::Peigne:
            // Each tooth leaves the back, apart from every other tooth.
            for (std::size_t t = 1; t < c.Traits.size(); ++t) {
              EXPECT_TRUE(c.Traits[t].Dent);
              EXPECT_TRUE(SeTouchent(c.Traits[t], c.Traits[0])) << "dent " << t;
              for (const TPoint p : c.Traits[t].Pixels) EXPECT_FALSE(c.Membre(p) & 1) << "dent " << t;
              for (std::size_t u = 1; u < t; ++u) EXPECT_FALSE(SeTouchent(c.Traits[t], c.Traits[u]));
            }
            break;
          default: ASSERT_EQ(c.Traits.size(), 1u); EXPECT_EQ(c.Traits[0].Ferme, g != TGenreCas::Main);
        }
      }
}

// A kind and a seed name one picture; the same seed at a smaller scale
// draws a smaller one.
TEST(CasSuivi, ASeedGivesOnePictureAndItsScaleItsSize) {
  for (const TGenreCas g : GenresTires) {
    const TCasSuivi a = TireCas(g, 7), b = TireCas(g, 7), c = TireCas(g, 8), petit = TireCas(g, 7, 0.4);
    SCOPED_TRACE(a.Nom);
    EXPECT_EQ(a.Nom, b.Nom);
    EXPECT_EQ(a.Membres, b.Membres);
    EXPECT_NE(a.Membres, c.Membres);
    EXPECT_NE(a.Nom.find(std::string(NomGenre(g)) + " 7 : "), std::string::npos);
    EXPECT_LT(petit.Image.Largeur() * petit.Image.Hauteur(), a.Image.Largeur() * a.Image.Hauteur());
  }
  EXPECT_EQ(GenreDeNom("limacon"), TGenreCas::Limacon);
  EXPECT_EQ(GenreDeNom("embranchements"), TGenreCas::Embranchements);
  EXPECT_FALSE(GenreDeNom("spirale"));
}

}  // namespace
}  // namespace traject::test
