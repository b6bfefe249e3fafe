// SPDX-License-Identifier: GPL-3.0-or-later
// The colour a click follows and the stroke the flood takes, on small
// pictures.
#include "preparation/preparation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/image_ascii.h"

namespace traject::test {
namespace {

constexpr TCouleur Rouge_ = 0x0000FF, Rose = RVB(255, 128, 128), Gris = RVB(176, 176, 176);

// A red line with a blended fringe and a grey grid line on white:
//   row 2: fringe (rose), rows 3-4 the line, row 5 fringe; column 12 grey.
TImage24 TraceRouge() {
  TImage24 image(20, 10, clBlanc);
  for (int32_t y = 0; y < 10; ++y) image.Pixel(12, y, Gris);  // the grid goes under the curve
  for (int32_t x = 0; x < 20; ++x) {
    image.Pixel(x, 2, Rose);
    image.Pixel(x, 3, Rouge_);
    image.Pixel(x, 4, Rouge_);
    image.Pixel(x, 5, Rose);
  }
  return image;
}

TEST(CouleurSuivie, FromTheClickOrTheNearestStroke) {
  const TImage24 image = TraceRouge();
  struct TCas {
    const char* Nom;
    int32_t x, y;
    TCouleur Attendue;
  };
  const TCas cas[] = {
      {"on the line", 4, 3, Rouge_},
      {"on the fringe: the line's own colour", 4, 2, Rouge_},
      {"on the background, 3 pixels off", 4, 8, Rouge_},
      {"on the grid line, next to the red one", 12, 7, Gris},
      {"on the background next to the grid", 13, 8, Gris},
      {"the grid just off the fringe", 12, 1, Gris},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(CouleurSuivie(image.Vue(), c.x, c.y, clBlanc), c.Attendue);
  }
  // A fringe two pixels wide, pale then rose, each side of the line: a
  // click on its outer row is 2 pixels from the line's core.
  TImage24 large(20, 10, clBlanc);
  for (int32_t x = 0; x < 20; ++x)
    for (const auto& [y, c] : {std::pair{1, RVB(255, 170, 170)},
                               {2, Rose},
                               {3, Rouge_},
                               {4, Rouge_},
                               {5, Rose},
                               {6, RVB(255, 170, 170)}})
      large.Pixel(x, y, c);
  for (const int32_t y : {1, 6}) {
    TPoint graine{-1, -1};
    EXPECT_EQ(CouleurSuivie(large.Vue(), 9, y, clBlanc, &graine), Rouge_) << "row " << y;
    EXPECT_TRUE(graine.y == 3 || graine.y == 4) << "row " << y << ": " << graine.x << ", " << graine.y;
  }
  TImage24 loin(20, 20, clBlanc);
  loin.Pixel(10, 14, Rouge_);
  EXPECT_EQ(CouleurSuivie(loin.Vue(), 10, 10, clBlanc), PasDeCouleur);  // 4 pixels off
  EXPECT_EQ(CouleurSuivie(loin.Vue(), 10, 11, clBlanc), Rouge_);
}

// On the program's own pictures (one exact colour on black) the colour is
// the released pixel's, even beside a more saturated one of the same hue.
TEST(CouleurSuivie, ExactPictureKeepsTheReleasedPixelsColour) {
  TImage24 image(10, 5);
  for (int32_t x = 0; x < 10; ++x) image.Pixel(x, 2, RVB(128, 128, 0));
  image.Pixel(5, 1, RVB(250, 250, 0));
  EXPECT_EQ(CouleurSuivie(image.Vue(), 2, 2, clNoir), RVB(128, 128, 0));
}

TEST(Preparation, NothingNearTheClick) {
  const TImage24 image(30, 30, clBlanc);
  TPreparateur p;
  const TTraitPrepare& t = p.Prepare(image.Vue(), 15, 15, 100);
  EXPECT_FALSE(t.Trouve);
  EXPECT_EQ(t.Raison, "aucun trait à moins de 3 pixels du clic");
}

// The stroke is the pixels within tolerance that touch the click's: the
// fringe joins at 60 (rose is 0.158 from red) and not at 30, the grid
// (0.38) at neither; a stroke of
// the same colour that does not touch stays out; the picture stays as it
// was and only the stroke's bounding box is prepared.
TEST(Preparation, StrokeWithinToleranceThatTouchesTheClick) {
  TImage24 image = TraceRouge();
  for (int32_t x = 2; x < 8; ++x) image.Pixel(x, 8, Rouge_);  // apart from the line
  std::vector<uint8_t> avant(image.Octets(), image.Octets() + 20 * 10 * 3);
  TPreparateur p;
  struct TCas {
    int Tolerance;
    int64_t Pixels;
    int32_t Haut, Bas;  // rows of the bounding box
  };
  for (const TCas c : {TCas{0, 40, 3, 4}, TCas{30, 40, 3, 4}, TCas{60, 80, 2, 5}}) {
    SCOPED_TRACE("tolerance " + std::to_string(c.Tolerance));
    const TTraitPrepare& t = p.Prepare(image.Vue(), 6, 3, c.Tolerance);
    ASSERT_TRUE(t.Trouve);
    EXPECT_EQ(t.Couleur, Rouge_);
    EXPECT_EQ(t.Fond, clBlanc);
    EXPECT_EQ(t.NbPixels, c.Pixels);
    EXPECT_EQ(static_cast<int64_t>(p.PixelsTrait().size()), c.Pixels);
    EXPECT_EQ(t.Origine.y, c.Haut - 1);
    EXPECT_EQ(t.Centre.Hauteur(), c.Bas - c.Haut + 3);
    EXPECT_EQ(t.Centre.Largeur(), 22);
    for (const TPoint q : p.PixelsTrait()) EXPECT_NE(q.y, 8);
  }
  EXPECT_EQ(std::memcmp(avant.data(), image.Octets(), avant.size()), 0);
}

// A line one pixel wide whose step between two rows JPEG faded: the two
// blended pixels there are beyond tolerance 30 (rose is 0.158 from red,
// 30 is 0.118) but within 1.5 times it, and each touches both halves
// apart, so they join them; at 0 nothing but red is the stroke. Beyond
// 1.5 times the tolerance they join nothing, and the line goes on past
// the gap instead, to the other half.
TEST(Preparation, FadedStepOfAThinLineIsBridged) {
  TImage24 image(20, 12, clBlanc);
  for (int32_t x = 0; x < 10; ++x) image.Pixel(x, 5, Rouge_);
  for (int32_t x = 11; x < 20; ++x) image.Pixel(x, 6, Rouge_);
  image.Pixel(10, 5, Rose);
  image.Pixel(10, 6, Rose);
  TPreparateur p;
  EXPECT_EQ(p.Prepare(image.Vue(), 3, 5, 30).NbPixels, 21);
  EXPECT_TRUE(p.Prepare(image.Vue(), 3, 5, 30).Raccords.empty());
  EXPECT_EQ(p.Prepare(image.Vue(), 3, 5, 0).NbPixels, 10);
  const TTraitPrepare& t = p.Prepare(image.Vue(), 3, 5, 20);
  EXPECT_EQ(t.NbPixels, 19);
  ASSERT_EQ(t.Raccords.size(), 1u);
  EXPECT_EQ(t.Raccords[0].De, (TPoint{9, 5}));
  EXPECT_EQ(t.Raccords[0].A, (TPoint{11, 6}));
}

// A small curve in a large picture: the prepared picture is its box.
TEST(Preparation, OnlyTheStrokesBoxIsPrepared) {
  TImage24 image(2000, 1500, clBlanc);
  for (int32_t y = 700; y < 704; ++y)
    for (int32_t x = 1000; x < 1030; ++x) image.Pixel(x, y, clNoir);
  TPreparateur p;
  const TTraitPrepare& t = p.Prepare(image.Vue(), 1010, 698, 100);
  ASSERT_TRUE(t.Trouve);
  EXPECT_EQ(t.Origine.x, 999);
  EXPECT_EQ(t.Origine.y, 699);
  EXPECT_EQ(t.Centre.Largeur(), 32);
  EXPECT_EQ(t.Centre.Hauteur(), 6);
  EXPECT_TRUE(t.Aminci);
  // The start is the centreline pixel nearest to the click, in the box.
  const TPoint d = t.VersImage(t.Depart);
  EXPECT_EQ(d.x, 1010);
  EXPECT_EQ(t.Centre.Pixel(t.Depart.x, t.Depart.y), CouleurCentre);
  // A second click with the buffers of the first finds the same.
  const TTraitPrepare& u = p.Prepare(image.Vue(), 1010, 698, 100);
  EXPECT_EQ(PointsDuCentre(u).size(), PointsDuCentre(t).size());
}

}  // namespace
}  // namespace traject::test
