// SPDX-License-Identifier: GPL-3.0-or-later
// Colour distances, the tolerance's scale and the background.

#include "preparation/couleurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/image_ascii.h"
#include "preparation/fond.h"

namespace traject::test {
namespace {

constexpr TCouleur Rouge_ = 0x0000FF, Rose = RVB(255, 128, 128);

// Distances against values worked out apart from the program: black to
// white is the largest of all, 1.
TEST(Couleurs, OklabDistances) {
  struct TCas {
    TCouleur a, b;
    float distance;
  };
  const TCas cas[] = {
      {clNoir, clBlanc, 1.0f},   {Rouge_, clBlanc, 0.45257f}, {Rose, Rouge_, 0.15760f},
      {Rose, clBlanc, 0.29889f}, {clJaune, clJaune, 0.0f},
  };
  for (const TCas& c : cas) {
    EXPECT_NEAR(Distance(c.a, c.b), c.distance, 2e-4) << std::hex << c.a << " " << c.b;
    EXPECT_NEAR(Distance(c.b, c.a), c.distance, 2e-4);
  }
}

// 0 admits the colour alone, 255 any colour, in between a distance of
// tolerance / 255: red is 0.4526 from white, so 115 (0.4510) refuses it
// and 116 (0.4549) admits it.
TEST(Couleurs, ToleranceScale) {
  EXPECT_TRUE(TAdmission(Rouge_, 0).Admet(Rouge_));
  EXPECT_FALSE(TAdmission(Rouge_, 0).Admet(RVB(254, 0, 0)));
  EXPECT_FALSE(TAdmission(clNoir, 254).Admet(clBlanc));
  EXPECT_TRUE(TAdmission(clNoir, 255).Admet(clBlanc));
  EXPECT_FALSE(TAdmission(clBlanc, 115).Admet(Rouge_));
  EXPECT_TRUE(TAdmission(clBlanc, 116).Admet(Rouge_));
  EXPECT_TRUE(TAdmission(Rouge_, 1).Admet(RVB(254, 0, 0)));
}

// A grid of samples with a noise of its own, seeded.
TImage24 Bruitee(int32_t largeur, int32_t hauteur, TCouleur base, int amplitude, uint64_t graine) {
  TImage24 image(largeur, hauteur);
  uint64_t etat = graine;
  auto alea = [&] {
    etat = etat * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((etat >> 33) % static_cast<uint64_t>(2 * amplitude + 1)) - amplitude;
  };
  auto canal = [&](int v) { return static_cast<uint8_t>(std::clamp(v + alea(), 0, 255)); };
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; ++x)
      image.Pixel(x, y, RVB(canal(Rouge(base)), canal(Vert(base)), canal(Bleu(base))));
  return image;
}

TEST(Fond, TheColourThatCoversMostOfThePicture) {
  // Black drawings of the program, a plot on white, a grey scan whose
  // noise straddles two bins of the histogram, a picture mostly covered by
  // a red area: the background is what covers most, whatever its colour.
  TImage24 dessin = ImageAscii({"......", ".####.", "......"});
  EXPECT_EQ(CouleurDeFond(dessin.Vue()), clNoir);
  TImage24 trace(300, 200, clBlanc);
  for (int32_t x = 0; x < 300; ++x)
    for (int32_t y = 90; y < 96; ++y) trace.Pixel(x, y, Rouge_);
  EXPECT_EQ(CouleurDeFond(trace.Vue()), clBlanc);
  TImage24 scan = Bruitee(500, 400, RVB(128, 128, 128), 3, 7);
  for (int32_t x = 0; x < 500; ++x)
    for (int32_t y = 0; y < 150; ++y) scan.Pixel(x, y, RVB(40, 40, 200));
  const TCouleur f = CouleurDeFond(scan.Vue());
  EXPECT_LE(std::abs(Rouge(f) - 128), 1);
  EXPECT_LE(std::abs(Vert(f) - 128), 1);
  EXPECT_LE(std::abs(Bleu(f) - 128), 1);
  // A plot on white with a light grid, 12 to 24 levels darker, every 40 or
  // 10 pixels (a fifth of the samples): the grid is close enough to the
  // white to share its histogram bins, and must not pull the background
  // off it. (A grid 12 levels darker every 10 pixels gives 253.)
  for (const auto& [plusSombre, pas] : {std::pair{12, 40}, {16, 40}, {16, 10}, {20, 10}, {24, 10}}) {
    const uint8_t g = static_cast<uint8_t>(255 - plusSombre);
    TImage24 grille(400, 300, clBlanc);
    for (int32_t y = 0; y < 300; ++y)
      for (int32_t x = 0; x < 400; ++x)
        if (x % pas == 0 || y % pas == 0) grille.Pixel(x, y, RVB(g, g, g));
    for (int32_t x = 0; x < 400; ++x) grille.Pixel(x, 150, Rouge_);
    EXPECT_EQ(CouleurDeFond(grille.Vue()), clBlanc) << plusSombre << " levels darker, every " << pas;
  }
  TImage24 rouge(100, 100, Rouge_);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 100; ++x) rouge.Pixel(x, y, clBlanc);
  EXPECT_EQ(CouleurDeFond(rouge.Vue()), Rouge_);
  EXPECT_EQ(CouleurDeFond(TVueImage{}), clNoir);
}

}  // namespace
}  // namespace traject::test
