// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes to the picture loader, then the tracer from a few points
// of whatever loads, as a click in the window would do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "imageio/fichier_image.h"
#include "numerisation/numerise.h"
#include "raster/pixels.h"
#include "raster/rapports_enregistres.h"

namespace {

// Small, so that a forged header cannot spend the run allocating.
constexpr int64_t LimiteFuzz = int64_t{1} << 18;

void Trace(const traject::TVueImage& bmp, traject::TNumeriseur& n, int32_t x, int32_t y) {
  const traject::TCouleur c = traject::CouleurDuClic(bmp, x, y);
  if (c != 0) n.Numerise(bmp, c, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  TImageLue image;
  std::string raison;
  if (!ChargeImageMemoire(octets, image, raison, LimiteFuzz)) {
    if (raison.empty() || !image.Vide()) __builtin_trap();  // every refusal gives its reason
    return 0;
  }
  if (image.Vide()) __builtin_trap();
  const TVueImage bmp = image.Vue();

  TRapportsEnregistres rapports;
  rapports.Test = true;
  TNumeriseur n(rapports);
  // The first coloured pixel, the centre and a corner.
  for (int32_t y = 0, trouve = 0; y < bmp.Hauteur && !trouve; ++y)
    for (int32_t x = 0; x < bmp.Largeur && !trouve; ++x)
      if (CouleurPixel(bmp, x, y) != 0) {
        Trace(bmp, n, x, y);
        trouve = 1;
      }
  Trace(bmp, n, bmp.Largeur / 2, bmp.Hauteur / 2);
  Trace(bmp, n, bmp.Largeur - 1, bmp.Hauteur - 1);
  return 0;
}
