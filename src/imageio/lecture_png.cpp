// SPDX-License-Identifier: GPL-3.0-or-later
// PNG through libpng, row by row into the picture: no second copy of the
// picture is ever held, but for interlaced files. Samples are widened or
// narrowed to 8 bits as Qt 6.4 does; transparency is laid over white.
// libpng stops on errors with a longjmp: the function that calls setjmp
// holds plain data only, everything it allocates lives in TPng. libpng is
// loaded when the first PNG is read (bibliotheques.h).
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "imageio/bibliotheques.h"
#include "imageio/decodeurs.h"

namespace traject::decodage {

namespace {

struct TPng {
  explicit TPng(const TFonctionsPng& f) : F(f) {}
  TPng(const TPng&) = delete;
  TPng& operator=(const TPng&) = delete;
  const TFonctionsPng& F;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::jmp_buf Retour;
  const uint8_t* Octets = nullptr;
  std::size_t Taille = 0, Lus = 0;
  bool MemoireEpuisee = false;
  uint8_t* Tampon = nullptr;  // one row, or every row of an interlaced file

  ~TPng() {
    std::free(Tampon);
    if (Png) F.png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  }
};

// The decode this thread runs: libpng's callbacks reach it here rather
// than through libpng's own accessors.
thread_local TPng* Courant = nullptr;

// libpng would print both in English on standard error.
[[noreturn]] void Erreur(png_structp, png_const_charp) { std::longjmp(Courant->Retour, 1); }
void Avertissement(png_structp, png_const_charp) {}

png_voidp Alloue(png_structp, png_alloc_size_t n) {
  void* p = std::malloc(n);
  if (!p) Courant->MemoireEpuisee = true;
  return p;
}
void Libere(png_structp, png_voidp p) { std::free(p); }

void Lit(png_structp png, png_bytep dest, png_size_t n) {
  TPng& e = *Courant;
  if (n > e.Taille - e.Lus) e.F.png_error(png, "court");  // the check has seen IEND: not reached
  std::memcpy(dest, e.Octets + e.Lus, n);
  e.Lus += n;
}

// 16-bit samples to 8, rounded, as Qt converts its 64-bit pictures.
uint8_t Huit(const uint8_t* s) {
  const uint32_t v = (uint32_t{s[0]} << 8) | s[1];
  return static_cast<uint8_t>((v * 255 + 32767) / 65535);
}

// One decoded row (grey or RGB, with or without alpha, 8 or 16 bits) into
// one row of the picture. The common forms get loops of their own.
void Convertit(const uint8_t* s, int canaux, bool seize, int32_t largeur, uint8_t* d) {
  if (!seize && canaux == 1) {
    for (int32_t x = 0; x < largeur; ++x, d += 3) d[0] = d[1] = d[2] = s[x];
    return;
  }
  if (!seize && canaux == 4) {
    for (int32_t x = 0; x < largeur; ++x, d += 3, s += 4) {
      d[0] = SurBlanc(s[2], s[3]);
      d[1] = SurBlanc(s[1], s[3]);
      d[2] = SurBlanc(s[0], s[3]);
    }
    return;
  }
  const int pas = seize ? 2 : 1;
  for (int32_t x = 0; x < largeur; ++x, d += 3, s += canaux * pas) {
    uint32_t c[4];
    for (int k = 0; k < canaux; ++k) c[k] = seize ? Huit(s + 2 * k) : s[k];
    if (canaux <= 2) {
      const uint8_t g = canaux == 2 ? SurBlanc(c[0], c[1]) : static_cast<uint8_t>(c[0]);
      d[0] = d[1] = d[2] = g;
    } else if (canaux == 4) {
      d[0] = SurBlanc(c[2], c[3]);
      d[1] = SurBlanc(c[1], c[3]);
      d[2] = SurBlanc(c[0], c[3]);
    } else {
      d[0] = static_cast<uint8_t>(c[2]);
      d[1] = static_cast<uint8_t>(c[1]);
      d[2] = static_cast<uint8_t>(c[0]);
    }
  }
}

enum class TIssue { Lue, Invalide, Memoire };

TIssue Decode(TPng& e, TImageLue& image) {
  if (setjmp(e.Retour)) return e.MemoireEpuisee ? TIssue::Memoire : TIssue::Invalide;
  e.F.png_set_read_fn(e.Png, &e, Lit);
  // The loader's own limit has been checked; libpng's default (a million
  // pixels a side) would refuse a long strip.
  e.F.png_set_user_limits(e.Png, 0x7FFFFFFF, 0x7FFFFFFF);
  e.F.png_read_info(e.Png, e.Info);
  const png_uint_32 largeur = e.F.png_get_image_width(e.Png, e.Info);
  const png_uint_32 hauteur = e.F.png_get_image_height(e.Png, e.Info);
  const int type = e.F.png_get_color_type(e.Png, e.Info);
  if (type == PNG_COLOR_TYPE_PALETTE) e.F.png_set_palette_to_rgb(e.Png);
  if (type == PNG_COLOR_TYPE_GRAY && e.F.png_get_bit_depth(e.Png, e.Info) < 8)
    e.F.png_set_expand_gray_1_2_4_to_8(e.Png);
  if (e.F.png_get_valid(e.Png, e.Info, PNG_INFO_tRNS)) e.F.png_set_tRNS_to_alpha(e.Png);
  const int passes = e.F.png_set_interlace_handling(e.Png);
  // Colour of 8 bits comes out as the picture's own bytes: libpng puts
  // them in place, every pass of an interlaced file included.
  const bool direct = (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_PALETTE) &&
                      e.F.png_get_bit_depth(e.Png, e.Info) <= 8 &&
                      !e.F.png_get_valid(e.Png, e.Info, PNG_INFO_tRNS);
  if (direct) e.F.png_set_bgr(e.Png);
  e.F.png_read_update_info(e.Png, e.Info);
  const int canaux = e.F.png_get_channels(e.Png, e.Info);
  const bool seize = e.F.png_get_bit_depth(e.Png, e.Info) == 16;
  const std::size_t octetsLigne = e.F.png_get_rowbytes(e.Png, e.Info);

  if (!image.Alloue(static_cast<int32_t>(largeur), static_cast<int32_t>(hauteur))) return TIssue::Memoire;
  if (direct) {
    for (int passe = 0; passe < passes; ++passe)
      for (png_uint_32 y = 0; y < hauteur; ++y) e.F.png_read_row(e.Png, image.Ligne(y), nullptr);
    return TIssue::Lue;
  }
  const std::size_t lignesTampon = passes > 1 ? hauteur : 1;
  if (octetsLigne != 0 && lignesTampon > SIZE_MAX / octetsLigne) return TIssue::Memoire;
  e.Tampon = static_cast<uint8_t*>(std::malloc(octetsLigne * lignesTampon));
  if (!e.Tampon) return TIssue::Memoire;
  const auto l = static_cast<int32_t>(largeur);
  if (passes > 1) {
    for (int passe = 0; passe < passes; ++passe)
      for (png_uint_32 y = 0; y < hauteur; ++y) e.F.png_read_row(e.Png, e.Tampon + y * octetsLigne, nullptr);
    for (png_uint_32 y = 0; y < hauteur; ++y)
      Convertit(e.Tampon + y * octetsLigne, canaux, seize, l, image.Ligne(y));
  } else {
    for (png_uint_32 y = 0; y < hauteur; ++y) {
      e.F.png_read_row(e.Png, e.Tampon, nullptr);
      Convertit(e.Tampon, canaux, seize, l, image.Ligne(y));
    }
  }
  return TIssue::Lue;
}

}  // namespace

bool DecodePng(std::string_view octets, TImageLue& image, std::string& raison) {
  const TFonctionsPng* f = FonctionsPng(raison);
  if (!f) return false;
  TPng e(*f);
  e.Octets = reinterpret_cast<const uint8_t*>(octets.data());
  e.Taille = octets.size();
  struct TCourant {
    TPng* Avant;
    explicit TCourant(TPng* e) : Avant(std::exchange(Courant, e)) {}
    ~TCourant() { Courant = Avant; }
  } courant(&e);
  e.Png = f->png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &e, Erreur, Avertissement, &e, Alloue, Libere);
  if (e.Png) e.Info = f->png_create_info_struct(e.Png);
  if (!e.Png || !e.Info) {
    raison = MemoireInsuffisante;
    return false;
  }
  switch (Decode(e, image)) {
    case TIssue::Lue: return true;
    case TIssue::Memoire: raison = MemoireInsuffisante; break;
    // The chunks held, so the compressed pixels are short or bad.
    case TIssue::Invalide: raison = "données PNG invalides ou incomplètes (pixels compressés)"; break;
  }
  image = TImageLue();
  return false;
}

}  // namespace traject::decodage
