// SPDX-License-Identifier: GPL-3.0-or-later
// The OCR library: Tesseract's LSTM engine, English data, digits and the
// signs of numbers only.
#include "repere/ocr/traject_ocr.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

struct TrajectOcr {
  tesseract::TessBaseAPI Api;
};

extern "C" {

int traject_ocr_version(void) { return TRAJECT_OCR_VERSION; }

TrajectOcr* traject_ocr_ouvre(const char** erreur) {
  auto ocr = std::make_unique<TrajectOcr>();
  // Its warnings ("Estimating resolution...") would land on our stderr.
  ocr->Api.SetVariable("debug_file", "/dev/null");
  if (ocr->Api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0) {
    if (erreur != nullptr)
      *erreur = "Tesseract ne trouve pas ses données anglaises (paquet tesseract-ocr-eng)";
    return nullptr;
  }
  ocr->Api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  ocr->Api.SetVariable("tessedit_char_whitelist", "0123456789.,-+xe");
  ocr->Api.SetVariable("debug_file", "/dev/null");
  return ocr.release();
}

char* traject_ocr_lit(TrajectOcr* ocr, const unsigned char* gris, int largeur, int hauteur,
                      int octetsParLigne) {
  if (ocr == nullptr || gris == nullptr || largeur <= 0 || hauteur <= 0) return nullptr;
  ocr->Api.SetImage(gris, largeur, hauteur, 1, octetsParLigne);
  ocr->Api.SetSourceResolution(300);
  if (ocr->Api.Recognize(nullptr) != 0) return nullptr;
  std::string sortie;
  std::unique_ptr<tesseract::ResultIterator> it(ocr->Api.GetIterator());
  if (it) {
    do {
      std::unique_ptr<char[]> mot(it->GetUTF8Text(tesseract::RIL_SYMBOL));
      int g, h, d, b;
      if (!mot || !it->BoundingBox(tesseract::RIL_SYMBOL, &g, &h, &d, &b)) continue;
      sortie += std::to_string(g) + " " + std::to_string(d) + " " + mot.get() + "\n";
    } while (it->Next(tesseract::RIL_SYMBOL));
  }
  char* texte = static_cast<char*>(std::malloc(sortie.size() + 1));
  if (texte != nullptr) std::memcpy(texte, sortie.c_str(), sortie.size() + 1);
  return texte;
}

void traject_ocr_libere(char* texte) { std::free(texte); }

void traject_ocr_ferme(TrajectOcr* ocr) { std::unique_ptr<TrajectOcr> libere(ocr); }

}  // extern "C"
