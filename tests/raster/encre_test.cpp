// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/encre.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image_ascii.h"

namespace traject {
namespace {

// Row y's blocks as '#' (ink) and '.', one character per block of eight.
std::string Blocs(const TEncre& e, int32_t y) {
  std::string r;
  const int32_t n = (e.Largeur() + TEncre::PixelsParBloc - 1) / TEncre::PixelsParBloc;
  for (int32_t b = 0; b < n; ++b) r += (e.Ligne(y)[b / 64] >> (b % 64)) & 1 ? '#' : '.';
  return r;
}

// A block holds ink when any byte of any of its pixels is not zero: its
// first pixel, its last, one blue byte of 1; the short block at the row's
// end counts only its own pixels.
TEST(Encre, ABlockHoldsInkWhenAByteOfItIsNotZero) {
  TImage24 img = test::ImageAscii({
      // blocks:  0       1       2
      "#.......................",
      ".......#........#.......",
      "........................",
      ".......................#",
      "....................",
  });
  img.Pixel(10, 2, 0x010000);  // blue 1
  const TEncre e = TEncre::De(img.Vue());
  EXPECT_EQ(e.Largeur(), 24);
  EXPECT_EQ(e.Hauteur(), 5);
  const std::vector<std::string> attendu = {"#..", "#.#", ".#.", "..#", "..."};
  for (int32_t y = 0; y < 5; ++y) EXPECT_EQ(Blocs(e, y), attendu[static_cast<std::size_t>(y)]) << y;

  // 21 pixels: the third block has five; nothing is read past them.
  std::vector<uint8_t> ligne(21 * 3 + 9, 0xFF);
  std::fill(ligne.begin(), ligne.begin() + 21 * 3, 0);
  TEncre courte(21, 1);
  courte.NoteLigne(0, ligne.data());
  EXPECT_EQ(Blocs(courte, 0), "...");
  ligne[20 * 3 + 1] = 7;
  courte.NoteLigne(0, ligne.data());
  EXPECT_EQ(Blocs(courte, 0), "..#");
}

// A row noted again says what it holds now, so a loader may note a row it
// rewrites; blocks past the 64th sit in the row's next word.
TEST(Encre, ARowNotedAgainIsWhatItNowHolds) {
  TImage24 img(600, 2);
  img.Pixel(520, 1, clJaune);  // block 65
  TEncre e = TEncre::De(img.Vue());
  EXPECT_EQ(e.MotsParLigne(), 2u);
  EXPECT_EQ(e.Ligne(1)[0], 0u);
  EXPECT_EQ(e.Ligne(1)[1], uint64_t{1} << 1);
  img.Pixel(520, 1, clNoir);
  img.Pixel(3, 1, clJaune);
  e.NoteLigne(1, img.Vue().Ligne(1));
  EXPECT_EQ(e.Ligne(1)[0], 1u);
  EXPECT_EQ(e.Ligne(1)[1], 0u);
  EXPECT_EQ(e.Ligne(0)[0], 0u);
  EXPECT_TRUE(e.Pour(img.Vue()));
  EXPECT_FALSE(TEncre(600, 3).Pour(img.Vue()));
}

}  // namespace
}  // namespace traject
