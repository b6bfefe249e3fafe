// SPDX-License-Identifier: GPL-3.0-or-later
// Windows bitmaps of every depth the check admits, rows from either end, RLE
// and bit fields, decoded as Qt 6.4 decodes them (the tests hold both side
// by side), but for transparency: an alpha mask of a V4 or V5 header lays
// the picture over white.
#include <algorithm>
#include <bit>
#include <cstring>

#include "imageio/decodeurs.h"

namespace traject::decodage {

namespace {

uint32_t Lit32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Lit16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// One channel of a bit-field pixel: its bits, widened to 8 by a shift (a
// 5-bit 31 gives 248, as Qt gives).
struct TCanal {
  uint32_t Masque = 0;
  int Decalage = 0, Elargit = 0;
  explicit TCanal(uint32_t masque = 0) : Masque(masque) {
    if (masque == 0) return;
    Decalage = std::countr_zero(masque);
    Elargit = 8 - std::popcount(masque);
  }
  uint32_t De(uint32_t pixel) const { return ((pixel & Masque) >> Decalage) << Elargit; }
};

struct TEnteteBmp {
  int64_t Largeur = 0, Hauteur = 0;
  bool DeHautEnBas = false;
  int Bits = 0;
  uint32_t Compression = 0;
  uint32_t Entete = 0;
  const uint8_t* Palette = nullptr;
  int TaillePaletteEntree = 4;
  uint32_t NbCouleurs = 0;
  TCanal Rouge, Vert, Bleu, Alpha;
  int64_t DebutPixels = 0;
};

TEnteteBmp LitEntete(const uint8_t* p) {
  TEnteteBmp e;
  e.Entete = Lit32(p + 14);
  e.DebutPixels = Lit32(p + 10);
  int64_t finEntetes = 14 + int64_t{e.Entete};
  uint32_t couleursUtilisees = 0;
  if (e.Entete == 12) {
    e.Largeur = static_cast<int16_t>(Lit16(p + 18));
    e.Hauteur = static_cast<int16_t>(Lit16(p + 20));
    e.Bits = Lit16(p + 24);
    e.TaillePaletteEntree = 3;
  } else {
    e.Largeur = static_cast<int32_t>(Lit32(p + 18));
    e.Hauteur = static_cast<int32_t>(Lit32(p + 22));
    e.Bits = Lit16(p + 28);
    e.Compression = Lit32(p + 30);
    couleursUtilisees = Lit32(p + 46);
  }
  e.DeHautEnBas = e.Hauteur < 0;
  if (e.DeHautEnBas) e.Hauteur = -e.Hauteur;
  // Headers of 56 bytes and more name an alpha mask; Qt reads it at 32
  // bits, and with bit fields at 16.
  const uint32_t alpha = e.Entete >= 56 ? Lit32(p + 66) : 0;
  if (e.Compression == 3) {
    if (e.Entete == 40) finEntetes += 12;
    e.Rouge = TCanal(Lit32(p + 54));
    e.Vert = TCanal(Lit32(p + 58));
    e.Bleu = TCanal(Lit32(p + 62));
    e.Alpha = TCanal(alpha);
  } else if (e.Bits == 16) {
    e.Rouge = TCanal(0x7C00);
    e.Vert = TCanal(0x03E0);
    e.Bleu = TCanal(0x001F);
  } else if (e.Bits == 32) {
    e.Rouge = TCanal(0xFF0000);
    e.Vert = TCanal(0xFF00);
    e.Bleu = TCanal(0xFF);
    // Unchecked without bit fields: used only where it is one run of bits
    // in the byte the colours leave.
    const uint32_t run = alpha >> (alpha == 0 ? 0 : std::countr_zero(alpha));
    if ((alpha & 0xFFFFFFu) == 0 && (run & (run + 1)) == 0) e.Alpha = TCanal(alpha);
  }
  if (e.Bits <= 8) {
    e.NbCouleurs = couleursUtilisees != 0 ? couleursUtilisees : 1u << e.Bits;
    e.Palette = p + finEntetes;
  }
  return e;
}

void EcritCouleur(uint8_t* d, const uint8_t* bgr) {
  d[0] = bgr[0];
  d[1] = bgr[1];
  d[2] = bgr[2];
}

// Row y of the picture (from the top) is row Ligne(e, y) of the file.
int64_t LigneFichier(const TEnteteBmp& e, int64_t y) { return e.DeHautEnBas ? y : e.Hauteur - 1 - y; }

void DecodeIndices(const TEnteteBmp& e, const uint8_t* pixels, int64_t octetsLigne, TImageLue& image) {
  const int parOctet = 8 / e.Bits;
  const auto masque = static_cast<uint8_t>((1u << e.Bits) - 1);
  for (int64_t y = 0; y < e.Hauteur; ++y) {
    const uint8_t* s = pixels + LigneFichier(e, y) * octetsLigne;
    uint8_t* d = image.Ligne(y);
    for (int64_t x = 0; x < e.Largeur; ++x, d += 3) {
      const int decalage = 8 - e.Bits * static_cast<int>(x % parOctet + 1);
      const uint32_t i = (s[x / parOctet] >> decalage) & masque;
      EcritCouleur(d, e.Palette + i * e.TaillePaletteEntree);
    }
  }
}

// Pixels the data skips (a move, a line or the picture ended early) keep
// palette index 0, as in a fresh bitmap.
void DecodeRle(const TEnteteBmp& e, const uint8_t* p, int64_t n, TImageLue& image) {
  for (int64_t y = 0; y < e.Hauteur; ++y) {
    uint8_t* d = image.Ligne(y);
    for (int64_t x = 0; x < e.Largeur; ++x) EcritCouleur(d + 3 * x, e.Palette);
  }
  auto pose = [&](int64_t x, int64_t y, uint32_t indice) {
    EcritCouleur(image.Ligne(e.Hauteur - 1 - y) + 3 * x, e.Palette + indice * e.TaillePaletteEntree);
  };
  int64_t i = 0, x = 0, y = 0;
  while (i + 2 <= n && y < e.Hauteur) {
    const uint8_t compte = p[i], valeur = p[i + 1];
    i += 2;
    if (compte > 0) {
      for (int k = 0; k < compte; ++k)
        pose(x + k, y, e.Bits == 8 ? valeur : (k % 2 == 0 ? valeur >> 4 : valeur & 15u));
      x += compte;
    } else if (valeur == 0) {
      x = 0;
      ++y;
    } else if (valeur == 1) {
      return;
    } else if (valeur == 2) {
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      for (int k = 0; k < valeur; ++k)
        pose(x + k, y, e.Bits == 8 ? p[i + k] : (k % 2 == 0 ? p[i + k / 2] >> 4 : p[i + k / 2] & 15u));
      const int64_t octets = e.Bits == 8 ? valeur : (valeur + 1) / 2;
      i += octets + (octets & 1);
      x += valeur;
    }
  }
}

uint32_t PixelChamps(const uint8_t* s, int bits) { return bits == 16 ? Lit16(s) : Lit32(s); }

void DecodeChamps(const TEnteteBmp& e, const uint8_t* pixels, int64_t octetsLigne, TImageLue& image) {
  const int pas = e.Bits / 8;
  // A mask whose every alpha is 0 is a writer's habit, not a picture
  // nobody could see: it is drawn opaque, as viewers draw it.
  bool transparent = false;
  if (e.Alpha.Masque != 0)
    for (int64_t y = 0; y < e.Hauteur && !transparent; ++y) {
      const uint8_t* s = pixels + y * octetsLigne;
      for (int64_t x = 0; x < e.Largeur && !transparent; ++x)
        transparent = (PixelChamps(s + x * pas, e.Bits) & e.Alpha.Masque) != 0;
    }
  for (int64_t y = 0; y < e.Hauteur; ++y) {
    const uint8_t* s = pixels + LigneFichier(e, y) * octetsLigne;
    uint8_t* d = image.Ligne(y);
    for (int64_t x = 0; x < e.Largeur; ++x, s += pas, d += 3) {
      const uint32_t v = PixelChamps(s, e.Bits);
      const uint32_t r = e.Rouge.De(v), g = e.Vert.De(v), b = e.Bleu.De(v);
      if (transparent) {
        const uint32_t a = e.Alpha.De(v);
        d[0] = SurBlanc(b, a);
        d[1] = SurBlanc(g, a);
        d[2] = SurBlanc(r, a);
      } else {
        d[0] = static_cast<uint8_t>(b);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(r);
      }
    }
  }
}

}  // namespace

bool DecodeBmp(std::string_view octets, TImageLue& image, std::string& raison) {
  const auto* p = reinterpret_cast<const uint8_t*>(octets.data());
  const TEnteteBmp e = LitEntete(p);
  if (!image.Alloue(static_cast<int32_t>(e.Largeur), static_cast<int32_t>(e.Hauteur))) {
    raison = MemoireInsuffisante;
    return false;
  }
  const uint8_t* pixels = p + e.DebutPixels;
  const int64_t octetsLigne = ((e.Largeur * e.Bits + 31) / 32) * 4;
  if (e.Compression == 1 || e.Compression == 2) {
    DecodeRle(e, pixels, static_cast<int64_t>(octets.size()) - e.DebutPixels, image);
  } else if (e.Bits <= 8) {
    DecodeIndices(e, pixels, octetsLigne, image);
  } else if (e.Bits == 24) {
    for (int64_t y = 0; y < e.Hauteur; ++y)
      std::memcpy(image.Ligne(y), pixels + LigneFichier(e, y) * octetsLigne,
                  static_cast<std::size_t>(e.Largeur) * 3);
  } else {
    DecodeChamps(e, pixels, octetsLigne, image);
  }
  return true;
}

}  // namespace traject::decodage
