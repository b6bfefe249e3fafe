// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes read as a picture file, from seeds that are JPEG files,
// then clicked as a real picture is: exactly at the first pixel off the
// background, and the extended way with the tolerance the last byte gives,
// at the centre and at that pixel. Every refusal gives its reason; the
// exact run keeps to the picture and the frame around it, the extended
// runs give a chain of 8-neighbours on the stroke.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/executions.h"
#include "commun_fuzz.h"
#include "imageio/fichier_image.h"
#include "raster/pixels.h"

namespace {

// Small, so that a forged header cannot spend the run allocating.
constexpr int64_t LimiteFuzz = int64_t{1} << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  using namespace traject::fuzz;
  if (taille < 2) return 0;
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  TImageLue image;
  std::string raison;
  if (!ChargeImageMemoire(octets, image, raison, LimiteFuzz)) {
    Verifie(!raison.empty() && image.Vide());
    return 0;
  }
  Verifie(!image.Vide());
  const TVueImage bmp = image.Vue();
  // The first pixel of another colour than the top left one.
  TPoint autre{bmp.Largeur / 2, bmp.Hauteur / 2};
  const TCouleur coin = CouleurPixel(bmp, 0, 0);
  for (int32_t k = 0; k < bmp.Largeur * bmp.Hauteur; ++k)
    if (CouleurPixel(bmp, k % bmp.Largeur, k / bmp.Largeur) != coin) {
      autre = {k % bmp.Largeur, k / bmp.Largeur};
      break;
    }
  cli::TExecutionTrace e;
  cli::TOptions exact;
  cli::Execute(e, bmp, autre.x, autre.y, exact);
  if (e.Trouvee) VerifiePasExacts(e.Resultat.Points, bmp.Largeur, bmp.Hauteur);
  cli::TOptions etendu;
  etendu.Etendu = etendu.ToleranceDonnee = true;
  etendu.Tolerance = donnees[taille - 1];
  for (const TPoint clic : {TPoint{bmp.Largeur / 2, bmp.Hauteur / 2}, autre}) {
    cli::Execute(e, bmp, clic.x, clic.y, etendu);
    if (!e.Trouvee) continue;
    Verifie(!e.Resultat.Points.empty());
    const TTraitEtTrous trait(e.Numeriseur.Preparateur.PixelsTrait(), bmp.Largeur, bmp.Hauteur);
    VerifieChaine(e.Resultat.Points, bmp.Largeur, bmp.Hauteur, &trait);
  }
  return 0;
}
