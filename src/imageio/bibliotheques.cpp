// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/bibliotheques.h"

#include <dlfcn.h>

namespace traject::decodage {

namespace {

// The sonames the headers were written for.
static_assert(PNG_LIBPNG_VER_SONUM == 16, "libpng16.so.16 below");
static_assert(JPEG_LIB_VERSION == 62, "libjpeg.so.62 below");

template <class TFonctions>
struct TChargee {
  TFonctions Fonctions;
  bool Chargee = false;
};

void* Symbole(void* bibliotheque, const char* nom, bool& tous) {
  void* s = bibliotheque ? ::dlsym(bibliotheque, nom) : nullptr;
  tous = tous && s;
  return s;
}

// Kept loaded for the whole run: their functions are called from any
// thread at any time.
TChargee<TFonctionsPng> ChargePng() {
  TChargee<TFonctionsPng> c;
  void* b = ::dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
  bool tous = b != nullptr;
#define TRAJECT_PNG(f) c.Fonctions.f = reinterpret_cast<decltype(&::f)>(Symbole(b, #f, tous));
#include "imageio/fonctions_png.inc"
#undef TRAJECT_PNG
  c.Chargee = tous;
  return c;
}

TChargee<TFonctionsJpeg> ChargeJpeg() {
  TChargee<TFonctionsJpeg> c;
  void* b = ::dlopen("libjpeg.so.62", RTLD_NOW | RTLD_LOCAL);
  bool tous = b != nullptr;
#define TRAJECT_JPEG(f) c.Fonctions.f = reinterpret_cast<decltype(&::f)>(Symbole(b, #f, tous));
#include "imageio/fonctions_jpeg.inc"
#undef TRAJECT_JPEG
  c.Chargee = tous;
  return c;
}

}  // namespace

const TFonctionsPng* FonctionsPng(std::string& raison) {
  static const TChargee<TFonctionsPng> png = ChargePng();
  if (png.Chargee) return &png.Fonctions;
  raison =
      "bibliothèque libpng16.so.16 introuvable ou incomplète, sans laquelle une image PNG ne peut être lue "
      "(paquet libpng16-16)";
  return nullptr;
}

const TFonctionsJpeg* FonctionsJpeg(std::string& raison) {
  static const TChargee<TFonctionsJpeg> jpeg = ChargeJpeg();
  if (jpeg.Chargee) return &jpeg.Fonctions;
  raison =
      "bibliothèque libjpeg.so.62 introuvable ou incomplète, sans laquelle une image JPEG ne peut être lue "
      "(paquet libjpeg62-turbo)";
  return nullptr;
}

}  // namespace traject::decodage
