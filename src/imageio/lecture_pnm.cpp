// SPDX-License-Identifier: GPL-3.0-or-later
// PBM, PGM and PPM, text and binary, at any maximum value, scaled to 8 bits
// as Qt 6.4 scales them. A sample past the maximum the header gives is
// refused: what Qt made of one depended on the form.
#include <cstring>

#include "imageio/decodeurs.h"

namespace traject::decodage {

namespace {

bool Blanc(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

struct TLecteurPnm {
  const uint8_t* P;
  int64_t Taille, I = 2;

  void SauteBlancs() {
    while (I < Taille) {
      if (P[I] == '#') {
        while (I < Taille && P[I] != '\n') ++I;
      } else if (Blanc(P[I])) {
        ++I;
      } else {
        break;
      }
    }
  }
  // A number the check has seen whole; values past 32 bits saturate.
  uint64_t Nombre() {
    SauteBlancs();
    uint64_t v = 0;
    while (I < Taille && P[I] >= '0' && P[I] <= '9') {
      if (v < (uint64_t{1} << 32)) v = v * 10 + (P[I] - '0');
      ++I;
    }
    return v;
  }
};

}  // namespace

bool DecodePnm(std::string_view octets, TImageLue& image, std::string& raison) {
  TLecteurPnm l{reinterpret_cast<const uint8_t*>(octets.data()), static_cast<int64_t>(octets.size())};
  const char sorte = static_cast<char>(l.P[1]);
  const bool binaire = sorte >= '4', bitmap = sorte == '1' || sorte == '4';
  const bool couleur = sorte == '3' || sorte == '6';
  const auto largeur = static_cast<int32_t>(l.Nombre()), hauteur = static_cast<int32_t>(l.Nombre());
  const uint32_t maximum = bitmap ? 1 : static_cast<uint32_t>(l.Nombre());
  if (binaire) ++l.I;  // the one blank before the samples
  if (!image.Alloue(largeur, hauteur)) {
    raison = MemoireInsuffisante;
    return false;
  }
  const int canaux = couleur ? 3 : 1;
  const bool large = maximum > 255;
  auto echantillon = [&]() -> uint64_t {
    if (!binaire) return l.Nombre();
    const uint8_t* s = l.P + l.I;
    l.I += large ? 2 : 1;
    return large ? (uint32_t{s[0]} << 8) | s[1] : s[0];
  };
  // Grey is scaled straight to 8 bits, truncated; colour through 16 bits,
  // rounded.
  auto gris = [&](uint64_t v) { return static_cast<uint8_t>(v * 255 / maximum); };
  auto canal = [&](uint64_t v) {
    const uint64_t w = v * 65535 / maximum;
    return static_cast<uint8_t>((w * 255 + 32767) / 65535);
  };
  for (int32_t y = 0; y < hauteur; ++y) {
    uint8_t* d = image.Ligne(y);
    if (sorte == '4') {
      const uint8_t* s = l.P + l.I;
      for (int32_t x = 0; x < largeur; ++x)
        std::memset(d + 3 * x, (s[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255, 3);
      l.I += (largeur + 7) / 8;
      continue;
    }
    for (int32_t x = 0; x < largeur; ++x, d += 3) {
      uint64_t v[3];
      for (int c = 0; c < canaux; ++c) {
        v[c] = echantillon();
        if (v[c] > maximum) {
          image = TImageLue();
          raison = bitmap ? "valeur de pixel PBM autre que 0 ou 1 (" + std::to_string(v[c]) + ")"
                          : "valeur de pixel PNM au-delà du maximum annoncé (" + std::to_string(v[c]) +
                                " > " + std::to_string(maximum) + ")";
          return false;
        }
      }
      if (bitmap) {
        std::memset(d, v[0] ? 0 : 255, 3);
      } else if (couleur) {
        d[0] = canal(v[2]);
        d[1] = canal(v[1]);
        d[2] = canal(v[0]);
      } else {
        std::memset(d, gris(v[0]), 3);
      }
    }
  }
  return true;
}

}  // namespace traject::decodage
