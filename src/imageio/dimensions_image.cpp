// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/dimensions_image.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "imageio/fichier_image.h"

namespace traject {

namespace {

uint32_t Petit32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint32_t Gros32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

bool Bmp(const uint8_t* t, int64_t n, TDimensionsImage& d) {
  if (n < 26 || t[0] != 'B' || t[1] != 'M') return false;
  if (Petit32(t + 14) == 12) {
    d.Largeur = t[18] | (t[19] << 8);
    d.Hauteur = t[20] | (t[21] << 8);
  } else {
    d.Largeur = static_cast<int32_t>(Petit32(t + 18));
    d.Hauteur = static_cast<int32_t>(Petit32(t + 22));
  }
  if (d.Hauteur < 0) d.Hauteur = -d.Hauteur;
  return true;
}

bool Png(const uint8_t* t, int64_t n, TDimensionsImage& d) {
  if (n < 24 || t[0] != 0x89 || t[1] != 'P' || t[2] != 'N' || t[3] != 'G') return false;
  d.Largeur = Gros32(t + 16);
  d.Hauteur = Gros32(t + 20);
  return true;
}

// P1 to P6: the magic, then width and height, blanks and comments between.
bool Pnm(const uint8_t* t, int64_t n, TDimensionsImage& d) {
  if (n < 3 || t[0] != 'P' || t[1] < '1' || t[1] > '6') return false;
  int64_t i = 2;
  int64_t valeurs[2] = {0, 0};
  for (int64_t& v : valeurs) {
    for (;;) {
      while (i < n && std::isspace(t[i])) ++i;
      if (i < n && t[i] == '#')
        while (i < n && t[i] != '\n') ++i;
      else
        break;
    }
    if (i >= n || !std::isdigit(t[i])) return true;  // said nothing usable: zeros
    for (; i < n && std::isdigit(t[i]) && v < (int64_t{1} << 40); ++i) v = v * 10 + (t[i] - '0');
  }
  d.Largeur = valeurs[0];
  d.Hauteur = valeurs[1];
  return true;
}

// The first frame header (SOF0 to SOF15 but DHT, JPG and DAC), segment by
// segment from the start.
void Jpeg(int fd, int64_t taille, TDimensionsImage& d) {
  int64_t position = 2;
  for (int segments = 0; segments < 1000 && position + 4 <= taille; ++segments) {
    uint8_t s[9];
    if (!LitA(fd, s, 4, position) || s[0] != 0xFF) return;
    if (s[1] == 0xFF) {  // a fill byte before the marker
      ++position;
      continue;
    }
    const uint8_t marque = s[1];
    const int64_t longueur = (s[2] << 8) | s[3];
    if (marque >= 0xC0 && marque <= 0xCF && marque != 0xC4 && marque != 0xC8 && marque != 0xCC) {
      if (!LitA(fd, s, 9, position)) return;
      d.Hauteur = (s[5] << 8) | s[6];
      d.Largeur = (s[7] << 8) | s[8];
      return;
    }
    if (marque == 0xDA || marque == 0xD9 || longueur < 2) return;  // scans before any frame: not ours to read
    position += 2 + longueur;
  }
}

}  // namespace

bool LitA(int fd, uint8_t* dest, int64_t n, int64_t position) {
  while (n > 0) {
    const ssize_t lu = ::pread(fd, dest, static_cast<std::size_t>(n), position);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    dest += lu;
    n -= lu;
    position += lu;
  }
  return true;
}

void DimensionsTete(const uint8_t* tete, int64_t n, int fd, int64_t taille, TDimensionsImage& d) {
  TDimensionsImage lue;
  if (n >= 3 && !Bmp(tete, n, lue) && !Png(tete, n, lue) && !Pnm(tete, n, lue) && tete[0] == 0xFF &&
      tete[1] == 0xD8)
    Jpeg(fd, taille, lue);
  if (lue.Largeur > 0 && lue.Hauteur > 0) {
    d.Largeur = lue.Largeur;
    d.Hauteur = lue.Hauteur;
  }
}

TDimensionsImage DimensionsImage(const std::string& chemin) { return TFichierImage(chemin).Dimensions(); }

}  // namespace traject
