// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The OCR library (traject_ocr.so, Tesseract behind it) loaded on first
// use with dlopen: programs that never read a label never load it, nor
// Tesseract's libraries and data.
#include <memory>
#include <string>
#include <vector>

#include "repere/axes_auto.h"

namespace traject {

class TLecteurOcr : public TLecteurTexte {
 public:
  TLecteurOcr();
  ~TLecteurOcr() override;
  TLecteurOcr(const TLecteurOcr&) = delete;
  TLecteurOcr& operator=(const TLecteurOcr&) = delete;

  // Loads the library and starts the OCR the first time; false with the
  // French reason when it cannot (not installed, no data).
  bool Lit(const TImageGrise& image, std::vector<TMot>& mots, std::string& pourquoi) override;

  // Where the library is looked for, in order: $TRAJECT_OCR, beside the
  // program (../lib/traject/ocr/ from its folder, as installed), the build's
  // own folder.
  static std::vector<std::string> Chemins();

 private:
  struct TBibliotheque;
  std::unique_ptr<TBibliotheque> B_;
};

}  // namespace traject
