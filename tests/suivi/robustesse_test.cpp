// SPDX-License-Identifier: GPL-3.0-or-later
// Small random pictures and clicks anywhere, a second colour now and then:
// every run ends, records only pixels of the colour as a chain, walks a
// bounded number of points, and reads nothing outside the picture.
#include <algorithm>
#include <cstring>

#include "banc.h"
#include "common/image_encadree.h"
#include "generateur.h"

namespace traject::test {
namespace {

TImage24 ImageAleatoire(TAleaSuivi& a) {
  const int32_t l = a.Entre(2, 16), h = a.Entre(2, 16);
  TImage24 img(l, h);
  const TCouleur autre = a.Entre(0, 3) == 0 ? clVertCitron : clJaune;
  if (a.Entre(0, 1) == 0) {
    const int32_t densite = a.Entre(10, 70);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < l; ++x)
        if (a.Entre(0, 99) < densite) img.Pixel(x, y, a.Entre(0, 4) ? clJaune : autre);
  } else {
    for (int t = a.Entre(1, 3); t > 0; --t) {
      int32_t x = a.Entre(0, l - 1), y = a.Entre(0, h - 1);
      for (int i = a.Entre(3, 2 * (l + h)); i > 0; --i) {
        img.Pixel(x, y, clJaune);
        const int d = a.Entre(1, 8);
        x = std::clamp(x + DxDirection[d], 0, l - 1);
        y = std::clamp(y + DyDirection[d], 0, h - 1);
      }
    }
  }
  return img;
}

TEST(SuiviRobustesse, EveryRunEndsOnTheCurveWithinThePicture) {
  TAleaSuivi alea{31};
  TBancSuivi serre, encadre;
  for (int essai = 0; essai < 6000; ++essai) {
    const TImage24 img = ImageAleatoire(alea);
    const int32_t x = alea.Entre(-2, img.Largeur() + 1), y = alea.Entre(-2, img.Hauteur() + 1);
    SCOPED_TRACE(testing::Message() << "essai " << essai << " clic " << x << "," << y);
    int32_t marques = 0;
    for (int32_t j = 0; j < img.Hauteur(); ++j)
      for (int32_t i = 0; i < img.Largeur(); ++i) marques += img.Pixel(i, j) == clJaune;

    const auto points = serre.Numerise(img.Vue(), {x, y});
    ASSERT_TRUE(EstUneChaine(img.Vue(), points));
    // No pixel is passed more than eight times.
    ASSERT_LE(static_cast<int64_t>(points.size()), 8 * static_cast<int64_t>(marques) + 1);
    if (!points.empty()) {
      ASSERT_EQ(serre.res.E1, points.front());
      ASSERT_EQ(serre.res.E2, points.back());
    }
    const TImageEncadree cadre(img);
    ASSERT_EQ(encadre.Numerise(cadre.Vue, {x, y}), points);
    ASSERT_EQ(encadre.r.Messages, serre.r.Messages);
    ASSERT_EQ(encadre.Branches(), serre.Branches());
  }
}

}  // namespace
}  // namespace traject::test
