// SPDX-License-Identifier: GPL-3.0-or-later
// Small arbitrary pictures and clicks straight to the tracer. One tracer
// serves every click of an input, so DirSuiv carries over as in the window.
// Each click is also followed the extended way, whose points must all be
// of the followed colour and 8-neighbours one after the other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "numerisation/numerise.h"
#include "raster/image.h"
#include "raster/rapports_enregistres.h"

namespace {

// Reads the input front to back; zeros once it is used up.
struct TLecteur {
  const uint8_t* p;
  std::size_t reste;
  uint8_t Octet() {
    if (reste == 0) return 0;
    --reste;
    return *p++;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  TLecteur l{donnees, taille};
  const int32_t largeur = 1 + l.Octet() % 24;
  const int32_t hauteur = 1 + l.Octet() % 24;
  const uint8_t reglages = l.Octet();
  // Mostly one colour on black, so that curves, crossings and blobs of the
  // trajectory colour are common; a second colour now and then.
  const TCouleur couleurs[4] = {clNoir, clJaune, clJaune, (reglages & 0x80) ? clVertCitron : clJaune};
  TImage24 image(largeur, hauteur);
  for (int32_t y = 0; y < hauteur; ++y)
    for (int32_t x = 0; x < largeur; x += 4) {
      const uint8_t o = l.Octet();
      for (int32_t k = 0; k < 4 && x + k < largeur; ++k) image.Pixel(x + k, y, couleurs[(o >> (2 * k)) & 3]);
    }

  TRapportsEnregistres rapports;
  TNumeriseur n(rapports), etendu(rapports);
  const TTrajectoire& t = n.Trajectoire;
  const int clics = 1 + (reglages & 3);
  for (int i = 0; i < clics; ++i) {
    // Clicks may land a little outside the picture.
    const int32_t x = static_cast<int32_t>(l.Octet() % (largeur + 4)) - 2;
    const int32_t y = static_cast<int32_t>(l.Octet() % (hauteur + 4)) - 2;
    rapports.Test = (reglages >> (2 + i)) & 1;
    const TCouleur c = CouleurDuClic(image.Vue(), x, y);
    if (c == 0) continue;
    n.Numerise(image.Vue(), c, x, y);
    if (t.NbPoints < 0 || static_cast<std::size_t>(t.NbPoints) > t.Traj.size()) __builtin_trap();
    const TResultat r = etendu.Numerise(image.Vue(), c, x, y, TSuivi::Etendu);
    for (std::size_t k = 0; k < r.Points.size(); ++k) {
      const TPoint p = r.Points[k];
      if (p.x < 0 || p.y < 0 || p.x >= largeur || p.y >= hauteur || image.Pixel(p.x, p.y) != c)
        __builtin_trap();
      if (k > 0 && (p == r.Points[k - 1] || std::abs(p.x - r.Points[k - 1].x) > 1 ||
                    std::abs(p.y - r.Points[k - 1].y) > 1))
        __builtin_trap();
    }
  }
  return 0;
}
