// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows bitmaps built byte by byte, so a test can break exactly one field.
#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace traject::test {

// Turns a plain description of a bitmap into the bytes of a file, without checking the fields
// against each other, so a contradictory description still gives a file. Octets collects the image
// header in one buffer and the loose masks and palette in another, because the file header written
// ahead of them needs both sizes. The small writers put the low byte first, as the format wants.
struct TBmp {
  uint32_t TailleEntete = 40;  // 12 (OS/2), 40, 108, 124
  int32_t Largeur = 1;
  int32_t Hauteur = 1;
  uint16_t Plans = 1;
  uint16_t Bits = 24;
  uint32_t Compression = 0;
  std::vector<QRgb> Palette;
  std::optional<uint32_t> CouleursUtilisees;  // default: the palette's size
  std::vector<uint32_t> Masques;              // BI_BITFIELDS, after a 40-byte header
  QByteArray Pixels;                          // as stored: rows from the bottom, padded
  std::optional<uint32_t> DebutPixels;        // default: right after the palette
};

inline void Ecrit16(QByteArray& o, uint32_t v) {
  o.append(static_cast<char>(v & 0xFF));
  o.append(static_cast<char>((v >> 8) & 0xFF));
}
inline void Ecrit32(QByteArray& o, uint32_t v) {
  Ecrit16(o, v & 0xFFFF);
  Ecrit16(o, v >> 16);
}

inline QByteArray Octets(const TBmp& b) {
  QByteArray entete;
  if (b.TailleEntete == 12) {
    Ecrit16(entete, static_cast<uint16_t>(b.Largeur));
    Ecrit16(entete, static_cast<uint16_t>(b.Hauteur));
    Ecrit16(entete, b.Plans);
    Ecrit16(entete, b.Bits);
  } else {
    Ecrit32(entete, static_cast<uint32_t>(b.Largeur));
    Ecrit32(entete, static_cast<uint32_t>(b.Hauteur));
    Ecrit16(entete, b.Plans);
    Ecrit16(entete, b.Bits);
    Ecrit32(entete, b.Compression);
    Ecrit32(entete, static_cast<uint32_t>(b.Pixels.size()));
    Ecrit32(entete, 2835);
    Ecrit32(entete, 2835);
    Ecrit32(entete, b.CouleursUtilisees.value_or(static_cast<uint32_t>(b.Palette.size())));
    Ecrit32(entete, 0);
    // Headers above 40 bytes hold the masks themselves; at exactly 40 they go to suite below.
    for (std::size_t i = 0; i < b.Masques.size() && b.TailleEntete > 40; ++i) Ecrit32(entete, b.Masques[i]);
    // The size field is written separately, hence the 4 less: a 108-byte header with four masks
    // has 52 bytes here and is zero-filled to 104.
    entete.resize(b.TailleEntete - 4, '\0');
  }
  QByteArray suite;
  for (std::size_t i = 0; i < b.Masques.size() && b.TailleEntete == 40; ++i) Ecrit32(suite, b.Masques[i]);
  for (QRgb c : b.Palette) {
    suite.append(static_cast<char>(qBlue(c)));
    suite.append(static_cast<char>(qGreen(c)));
    suite.append(static_cast<char>(qRed(c)));
    if (b.TailleEntete != 12) suite.append('\0');
  }
  // The 4 is the header's own size field: a 24-bit picture without palette starts at 14 + 4 + 36 =
  // 54.
  const uint32_t debut = b.DebutPixels.value_or(static_cast<uint32_t>(14 + 4 + entete.size() + suite.size()));
  QByteArray o("BM");
  Ecrit32(o, static_cast<uint32_t>(14 + 4 + entete.size() + suite.size() + b.Pixels.size()));
  Ecrit32(o, 0);
  Ecrit32(o, debut);
  Ecrit32(o, b.TailleEntete);
  o += entete;
  o += suite;
  o += b.Pixels;
  return o;
}

inline QByteArray OctetsBruts(std::initializer_list<int> valeurs) {
  QByteArray o;
  for (int v : valeurs) o.append(static_cast<char>(v));
  return o;
}

}  // namespace traject::test
