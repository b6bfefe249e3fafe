// Arbitrary bytes to the picture loader, then the tracer from a few points
// of whatever loads, as a click in the window would do.
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "imageio/fichier_image.h"
#include "measures/mesures.h"
#include "raster/image.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "tracer/traceur.h"

namespace {

// Small, so that a forged header cannot spend the run allocating.
constexpr int64_t LimiteFuzz = int64_t{1} << 18;

void Trace(const traject::TVueImage& bmp, traject::TTraceur& traceur, traject::TTrajectoire& t, int32_t x,
           int32_t y) {
  using namespace traject;
  TMireCouleurs autour;
  LitMireCouleurs(bmp, x, y, autour);
  const TCouleur c = PremiereCouleur(autour);
  if (c == 0) return;
  traceur.CouleurTraj = c;
  t.NumeroPoint = 0;
  t.PrepareListing();
  traceur.Numeriser(bmp, x, y);
  int32_t debut = 0;
  long double surface = 0, perimetre = 0;
  Surface(t.Traj, t.NbPoints, debut, surface);
  Perimetre2(t.Traj, t.NbPoints, debut, perimetre);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  const QByteArrayView octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  QImage image;
  QString raison;
  if (!ChargeImageMemoire(octets, false, image, raison, LimiteFuzz)) {
    if (raison.isEmpty()) __builtin_trap();  // every refusal gives its reason
    return 0;
  }
  if (image.format() != QImage::Format_BGR888 || image.isNull()) __builtin_trap();
  const TVueImage bmp{image.constBits(), image.width(), image.height(), image.bytesPerLine()};

  TTrajectoire t;
  t.FixeCapacite(2 * (static_cast<std::size_t>(bmp.Largeur) + bmp.Hauteur));
  TRapportsEnregistres rapports;
  rapports.Test = true;
  TTraceur traceur(t, rapports);
  // The first coloured pixel, the centre and a corner.
  for (int32_t y = 0, trouve = 0; y < bmp.Hauteur && !trouve; ++y)
    for (int32_t x = 0; x < bmp.Largeur && !trouve; ++x)
      if (CouleurPixel(bmp, x, y) != 0) {
        Trace(bmp, traceur, t, x, y);
        trouve = 1;
      }
  Trace(bmp, traceur, t, bmp.Largeur / 2, bmp.Hauteur / 2);
  Trace(bmp, traceur, t, bmp.Largeur - 1, bmp.Hauteur - 1);
  return 0;
}
