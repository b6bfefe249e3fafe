// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/repere_auto.h"

#include "repere/axes_auto.h"
#include "repere/lecteur_ocr.h"

namespace traject::cli {

TCalibration RepereAuto(const TVueImage& bmp) {
  // One OCR per thread, started on its first picture.
  thread_local TLecteurOcr lecteur;
  TAxesTrouves a = TrouveAxes(bmp, lecteur);
  TCalibration c;
  c.Source = "auto";
  if (a.Repere)
    c.Repere = std::move(a.Repere);
  else
    c.Erreur = a.Erreur;
  return c;
}

}  // namespace traject::cli
