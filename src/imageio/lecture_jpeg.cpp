// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG through libjpeg-turbo with the settings Qt 6.4 reads with (the
// library's defaults: accurate integer transform, smooth upsampling), the
// rows decoded straight into the picture. A warning of the decoder is a
// refusal: it fills what it could not decode with grey. libjpeg stops on
// errors with a longjmp: the function that calls setjmp holds plain data
// only, everything it allocates lives in TJpeg. libjpeg is loaded when the
// first JPEG is read (bibliotheques.h).
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>

#include "imageio/bibliotheques.h"
#include "imageio/decodeurs.h"

namespace traject::decodage {

namespace {

struct TJpeg {
  explicit TJpeg(const TFonctionsJpeg& f) : F(f) {}
  TJpeg(const TJpeg&) = delete;
  TJpeg& operator=(const TJpeg&) = delete;
  const TFonctionsJpeg& F;
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Erreurs{};
  std::jmp_buf Retour;
  bool Cree = false;
  int Avertissements = 0;
  bool MemoireEpuisee = false;
  uint8_t* Tampon = nullptr;  // one row of CMYK samples

  ~TJpeg() {
    std::free(Tampon);
    if (Cree) F.jpeg_destroy_decompress(&Info);
  }
};

TJpeg& Etat(j_common_ptr info) { return *static_cast<TJpeg*>(info->client_data); }

[[noreturn]] void Erreur(j_common_ptr info) {
  TJpeg& e = Etat(info);
  if (info->err->msg_code == JERR_OUT_OF_MEMORY) e.MemoireEpuisee = true;
  std::longjmp(e.Retour, 1);
}

// Nothing reaches standard error; warnings are counted.
void Message(j_common_ptr info, int niveau) {
  if (niveau <= 0) ++Etat(info).Avertissements;
}

enum class TIssue { Lue, Avertie, Invalide, Memoire };

// Adobe's inverted CMYK, as Qt converts it.
void DepuisCmyk(const uint8_t* s, int32_t largeur, uint8_t* d) {
  for (int32_t x = 0; x < largeur; ++x, s += 4, d += 3) {
    const uint32_t k = s[3];
    d[0] = static_cast<uint8_t>(k * s[2] / 255);
    d[1] = static_cast<uint8_t>(k * s[1] / 255);
    d[2] = static_cast<uint8_t>(k * s[0] / 255);
  }
}

TIssue Decode(TJpeg& e, std::string_view octets, TImageLue& image) {
  if (setjmp(e.Retour)) return e.MemoireEpuisee ? TIssue::Memoire : TIssue::Invalide;
  e.F.jpeg_CreateDecompress(&e.Info, JPEG_LIB_VERSION, sizeof e.Info);
  e.Cree = true;
  e.F.jpeg_mem_src(&e.Info, reinterpret_cast<const unsigned char*>(octets.data()),
                   static_cast<unsigned long>(octets.size()));
  e.F.jpeg_read_header(&e.Info, TRUE);
  const bool cmyk = e.Info.jpeg_color_space == JCS_CMYK || e.Info.jpeg_color_space == JCS_YCCK;
  if (e.Info.jpeg_color_space == JCS_UNKNOWN) return TIssue::Invalide;
  e.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  e.F.jpeg_start_decompress(&e.Info);
  const auto largeur = static_cast<int32_t>(e.Info.output_width);
  if (!image.Alloue(largeur, static_cast<int32_t>(e.Info.output_height))) return TIssue::Memoire;
  if (cmyk) {
    e.Tampon = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(largeur) * 4));
    if (!e.Tampon) return TIssue::Memoire;
  }
  while (e.Info.output_scanline < e.Info.output_height) {
    const JDIMENSION y = e.Info.output_scanline;
    JSAMPROW ligne = cmyk ? e.Tampon : image.Ligne(y);
    e.F.jpeg_read_scanlines(&e.Info, &ligne, 1);
    if (cmyk) DepuisCmyk(e.Tampon, largeur, image.Ligne(y));
  }
  e.F.jpeg_finish_decompress(&e.Info);
  return e.Avertissements > 0 ? TIssue::Avertie : TIssue::Lue;
}

}  // namespace

bool DecodeJpeg(std::string_view octets, TImageLue& image, std::string& raison) {
  const TFonctionsJpeg* f = FonctionsJpeg(raison);
  if (!f) return false;
  TJpeg e(*f);
  e.Info.err = f->jpeg_std_error(&e.Erreurs);
  e.Erreurs.error_exit = Erreur;
  e.Erreurs.emit_message = Message;
  e.Info.client_data = &e;
  switch (Decode(e, octets, image)) {
    case TIssue::Lue: return true;
    case TIssue::Memoire: raison = MemoireInsuffisante; break;
    // The structure held, so the coded data itself is bad somewhere.
    case TIssue::Avertie:
      raison = "données JPEG corrompues (le décodage a signalé des données invalides)";
      break;
    case TIssue::Invalide: raison = "données JPEG invalides (le décodage a échoué)"; break;
  }
  image = TImageLue();
  return false;
}

}  // namespace traject::decodage
