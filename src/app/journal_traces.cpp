// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/journal_traces.h"

#include "raster/couleur.h"

namespace traject::app {

void TJournalTraces::Retire(QImage& image) const {
  const auto largeur = static_cast<uint32_t>(image.width());
  const auto taille = static_cast<uint64_t>(largeur) * static_cast<uint64_t>(image.height());
  if (largeur == 0) return;
  uchar* bits = image.bits();
  const qsizetype parLigne = image.bytesPerLine();
  for (auto it = Ecritures_.rbegin(); it != Ecritures_.rend(); ++it) {
    if (it->Index >= taille) continue;
    uchar* p = bits + parLigne * (it->Index / largeur) + 3 * (it->Index % largeur);
    if (LitPixel(p) == it->Apres) EcritPixel(p, it->Avant);
  }
}

}  // namespace traject::app
