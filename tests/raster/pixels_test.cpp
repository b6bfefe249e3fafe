// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/pixels.h"

#include <gtest/gtest.h>

#include <random>

#include "common/image_ascii.h"

namespace traject {
namespace {

using test::ImageAscii;

std::string Drapeaux(const TMire& m) {
  std::string s;
  for (auto c : m.Cellule) s += static_cast<char>('0' + c);
  return s;
}

TEST(CouleurPixel, ReadsBgrBytesAsBbggrrAndMinusOneOutside) {
  TImage24 img(3, 2);
  uint8_t* p = img.Octets();
  p[0] = 0x30;  // blue
  p[1] = 0x20;  // green
  p[2] = 0x10;  // red
  img.Pixel(2, 1, clJaune);
  const TVueImage v = img.Vue();
  EXPECT_EQ(CouleurPixel(v, 0, 0), 0x00302010);
  EXPECT_EQ(CouleurPixel(v, 2, 1), clJaune);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}})
    EXPECT_EQ(CouleurPixel(v, x, y), -1) << x << "," << y;
}

TEST(CouleurPixel, HonoursRowPadding) {
  // Two rows of one pixel, four bytes per row as in a padded bitmap.
  const uint8_t octets[8] = {0, 0xFF, 0xFF, 0xAA, 0xFF, 0, 0, 0xAA};
  const TVueImage v{octets, 1, 2, 4};
  EXPECT_EQ(CouleurPixel(v, 0, 0), clJaune);
  EXPECT_EQ(CouleurPixel(v, 0, 1), 0x00FF0000);
}

TEST(EstCouleurTraj, NeedsEveryChannelExactly) {
  TImage24 img(3, 1);
  img.Pixel(0, 0, clJaune);
  img.Pixel(1, 0, clJaune - 1);        // red off by one
  img.Pixel(2, 0, clJaune + 0x10000);  // blue off by one
  const TVueImage v = img.Vue();
  EXPECT_TRUE(EstCouleurTraj(v, 0, 0, clJaune));
  EXPECT_FALSE(EstCouleurTraj(v, 1, 0, clJaune));
  EXPECT_FALSE(EstCouleurTraj(v, 2, 0, clJaune));
  EXPECT_FALSE(EstCouleurTraj(v, -1, 0, clJaune));
}

TEST(LitMire, CellsRunDownTheWestColumnFirst) {
  // Marked: NO, S, E only.
  const TImage24 img = ImageAscii({
      "#....",
      "..#..",
      ".#...",
  });
  TMire m;
  LitMire(img.Vue(), 1, 1, clJaune, m);
  EXPECT_EQ(Drapeaux(m), "100001010");
  EXPECT_EQ(m.S, 3);
  EXPECT_EQ(Masque(m), Bit(NordOuest) | Bit(Sud) | Bit(Est));
}

TEST(LitMire, CornersAndBordersCountOnlyInsidePixels) {
  const TImage24 img = ImageAscii({
      "##",
      ".#",
  });
  TMire m;
  LitMire(img.Vue(), 0, 0, clJaune, m);
  EXPECT_EQ(Drapeaux(m), "000010011");  // Mi, E, SE
  EXPECT_EQ(m.S, 3);
  LitMire(img.Vue(), 1, 1, clJaune, m);  // bottom-right corner: NO, N, Mi
  EXPECT_EQ(Drapeaux(m), "100110000");
  LitMire(img.Vue(), 5, 5, clJaune, m);  // far outside
  EXPECT_EQ(m.S, 0);
  LitMire(img.Vue(), 2, 1, clJaune, m);  // just outside: sees the east column
  EXPECT_EQ(Drapeaux(m), "110000000");
}

TEST(LitMire, IsolatedPixelAndGapBetweenTwo) {
  const TImage24 img = ImageAscii({
      ".....",
      ".#.#.",
      ".....",
  });
  TMire m;
  LitMire(img.Vue(), 1, 1, clJaune, m);
  EXPECT_EQ(Drapeaux(m), "000010000");
  EXPECT_EQ(m.S, 1);
  LitMire(img.Vue(), 2, 1, clJaune, m);
  EXPECT_EQ(Drapeaux(m), "010000010");  // O and E
  EXPECT_EQ(m.S, 2);
}

// Every one of the 512 squares, read inside the picture (the word-wide
// path) and in each corner (pixel by pixel): the same cells, count and mask
// as the pixels say, one by one, and a colour one bit off marks nothing.
TEST(LitMire, EverySquareReadsTheSameInsideAndOnTheBorder) {
  for (uint32_t motif = 0; motif < 512; ++motif) {
    SCOPED_TRACE(testing::Message() << "motif " << motif);
    // The square's cell at (dx, dy) is marked when bit (dy + 1) * 3 + (dx + 1) is set.
    const auto marque = [&](int dx, int dy) { return ((motif >> ((dy + 1) * 3 + (dx + 1))) & 1) != 0; };
    // The square centred at (cx, cy) of a 5 x 5 picture: (2, 2) inside,
    // the corners put part of it outside, where nothing is marked.
    for (auto [cx, cy] : {std::pair{2, 2}, {0, 0}, {4, 0}, {0, 4}, {4, 4}}) {
      SCOPED_TRACE(testing::Message() << "centre " << cx << "," << cy);
      TImage24 img(5, 5, clBleuClair);
      TMire attendue;
      TMasque masque = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const bool dedans = img.Vue().Contient(cx + dx, cy + dy);
          if (marque(dx, dy)) img.Pixel(cx + dx, cy + dy, clJaune);
          const bool oui = marque(dx, dy) && dedans;
          attendue.Cellule[(dx + 1) * 3 + (dy + 1)] = oui;
          attendue.S = static_cast<uint8_t>(attendue.S + oui);
          if (oui)
            for (uint8_t d = 1; d <= 8; ++d)
              if (DxDirection[d] == dx && DyDirection[d] == dy) masque |= Bit(static_cast<TDirection>(d));
        }
      TMire m;
      ASSERT_EQ(LitMire(img.Vue(), cx, cy, clJaune, m), masque);
      ASSERT_EQ(Drapeaux(m), Drapeaux(attendue));
      ASSERT_EQ(m.S, attendue.S);
      ASSERT_EQ(LitMire(img.Vue(), cx, cy, clJaune ^ 0x010000, m), 0);
      ASSERT_EQ(m.S, 0);
    }
  }
}

// A move's square, built from the square before it and the pixels the move
// brings in, is the square read whole: on every pixel of random pictures,
// borders included, for the eight moves and a standing start.
TEST(TLecteurMire, SuitGivesTheSquareReadWholeAfterEveryMove) {
  std::mt19937 alea(51);
  for (int essai = 0; essai < 300; ++essai) {
    const int32_t l = 3 + static_cast<int32_t>(alea() % 6), h = 3 + static_cast<int32_t>(alea() % 6);
    TImage24 img(l, h);
    const double part = (alea() % 9 + 1) / 10.0;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < l; ++x)
        if (std::uniform_real_distribution<double>(0, 1)(alea) < part)
          img.Pixel(x, y, alea() % 5 ? clJaune : clJaune ^ 0x000100);  // a near colour, unmarked
    const TLecteurMire lecteur(img.Vue(), clJaune);
    for (int32_t y = -1; y <= h; ++y)
      for (int32_t x = -1; x <= l; ++x)
        for (uint8_t d = 0; d <= 8; ++d) {
          const int32_t xa = x - DxDirection[d], ya = y - DyDirection[d];
          ASSERT_EQ(lecteur.Suit(lecteur.Lit(xa, ya), x, y, d), lecteur.Lit(x, y))
              << "essai " << essai << " (" << x << "," << y << ") direction " << int(d);
        }
  }
}

TEST(LitMireCouleurs, OutsideCellsAreBlack) {
  const TImage24 img = ImageAscii({
      "RW",
      "AL",
  });
  TMireCouleurs m;
  LitMireCouleurs(img.Vue(), 0, 0, m);
  for (auto c : {cNO, cO, cSO, cN, cNE}) EXPECT_EQ(m.Cellule[c], 0) << int(c);
  EXPECT_EQ(m.Cellule[cMi], 0x000000FF);
  EXPECT_EQ(m.Cellule[cE], clBlanc);
  EXPECT_EQ(m.Cellule[cS], clBleuClair);
  EXPECT_EQ(m.Cellule[cSE], clVertCitron);
}

TEST(PremiereCouleur, SearchesColumnByColumnFromTheWest) {
  // Yellow centre, red in NO: NO comes first.
  TImage24 img = ImageAscii({"R..", ".#.", "..."});
  TMireCouleurs m;
  LitMireCouleurs(img.Vue(), 1, 1, m);
  EXPECT_EQ(PremiereCouleur(m), 0x000000FF);
  // Red in N and yellow in SO: SO (west column) comes before N.
  img = ImageAscii({".R.", "...", "#.."});
  LitMireCouleurs(img.Vue(), 1, 1, m);
  EXPECT_EQ(PremiereCouleur(m), clJaune);
  img = ImageAscii({"...", "...", "..."});
  LitMireCouleurs(img.Vue(), 1, 1, m);
  EXPECT_EQ(PremiereCouleur(m), 0);
}

// Emptiness tests: one marked pixel and what each test answers.
struct CasVide {
  const char* nom;
  bool (*test)(const TVueImage&, int32_t, int32_t, TCouleur);
  int dx, dy;  // the only marked pixel, relative to the centre (3, 3)
  bool attendu;
  friend void PrintTo(const CasVide& c, std::ostream* os) { *os << c.nom; }
};

class Vide : public ::testing::TestWithParam<CasVide> {};

TEST_P(Vide, LooksOnlyAtTheFarSide) {
  const CasVide& c = GetParam();
  TImage24 img(7, 7);
  img.Pixel(3 + c.dx, 3 + c.dy, clJaune);
  EXPECT_EQ(c.test(img.Vue(), 3, 3, clJaune), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, Vide,
    ::testing::Values(
        CasVide{"Nord_far", VideAuNord, 1, -2, false}, CasVide{"Nord_near", VideAuNord, 1, -1, true},
        CasVide{"Nord_side", VideAuNord, 2, -2, true}, CasVide{"Ouest_far", VideAOuest, -2, 1, false},
        CasVide{"Ouest_near", VideAOuest, -1, 0, true}, CasVide{"Sud_far", VideAuSud, -1, 2, false},
        CasVide{"Sud_near", VideAuSud, 0, 1, true}, CasVide{"Est_far", VideAEst, 2, 1, false},
        CasVide{"Est_near", VideAEst, 1, 1, true}, CasVide{"NO_far", VideAuNordOuest, -2, 0, false},
        CasVide{"NO_top", VideAuNordOuest, 0, -2, false}, CasVide{"NO_near", VideAuNordOuest, -1, 0, true},
        CasVide{"NO_offside", VideAuNordOuest, -2, 1, true}, CasVide{"SO_far", VideAuSudOuest, -2, 2, false},
        CasVide{"SO_offside", VideAuSudOuest, 1, 2, true}, CasVide{"SE_far", VideAuSudEst, 2, 0, false},
        CasVide{"SE_near", VideAuSudEst, 1, 1, true}, CasVide{"NE_far", VideAuNordEst, 0, -2, false},
        CasVide{"NE_offside", VideAuNordEst, -1, -2, true}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Vide, RowsOutsideThePictureAreEmpty) {
  TImage24 img = ImageAscii({"###", "###", "###"});
  EXPECT_TRUE(VideAuNord(img.Vue(), 1, 1, clJaune));
  EXPECT_TRUE(VideAEst(img.Vue(), 1, 1, clJaune));
  EXPECT_FALSE(VideAuSud(img.Vue(), 1, 0, clJaune));
}

}  // namespace
}  // namespace traject
