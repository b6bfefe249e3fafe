// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a 3 x 3 neighbourhood says about the curve through its centre, as
// tables indexed by the mask of marked neighbours (bit d-1 for direction d).
#include <array>
#include <cstdint>

#include "raster/directions.h"
#include "raster/pixels.h"

namespace traject::suivi {

// The neighbours left once every diagonal bridged by a marked side
// neighbour is set aside: through an L-corner the walk takes the corner
// pixel, so a 4-connected staircase is as plain as an 8-connected line.
constexpr TMasque Reduit(TMasque m) {
  TMasque r = m;
  for (uint8_t d = NordOuest; d <= NordEst; d = static_cast<uint8_t>(d + 2)) {
    const uint8_t avant = static_cast<uint8_t>(d - 1),
                  apres = static_cast<uint8_t>(d == NordEst ? Nord : d + 1);
    if (m & (Bit(static_cast<TDirection>(avant)) | Bit(static_cast<TDirection>(apres))))
      r = static_cast<TMasque>(r & ~Bit(static_cast<TDirection>(d)));
  }
  return r;
}

constexpr int NombreDeBits(TMasque m) {
  int n = 0;
  for (; m; m = static_cast<TMasque>(m & (m - 1))) ++n;
  return n;
}

// The walk along an edge: for a centre of mask m entered from venue (the
// direction back to the pixel before), the way on when the centre is plain
// (two neighbours once bridged diagonals are set aside, venue one of them),
// else Station. One look-up per step.
constexpr std::array<std::array<uint8_t, 9>, 256> ConstruitSuites() {
  std::array<std::array<uint8_t, 9>, 256> t{};
  for (uint32_t m = 0; m < 256; ++m) {
    const TMasque r = Reduit(static_cast<TMasque>(m));
    if (NombreDeBits(r) != 2) continue;
    for (uint8_t venue = 1; venue <= 8; ++venue) {
      if (!(r & Bit(static_cast<TDirection>(venue)))) continue;
      for (uint8_t d = 1; d <= 8; ++d)
        if (d != venue && (r & Bit(static_cast<TDirection>(d)))) t[m][venue] = d;
    }
  }
  return t;
}

inline constexpr auto Suites = ConstruitSuites();

// The same step read from the 3 x 3 square itself (bit (dy + 1) * 3 + dx +
// 1, TVoisinage) and the move that came in: the way on in the low four
// bits (Station when the centre is not plain), then whether the centre
// tops a 2 x 2 block (PasBloc) and whether it is an end (PasBout). One
// load per step, nothing computed.
inline constexpr uint8_t PasBloc = 16, PasBout = 32;

constexpr std::array<std::array<uint8_t, 9>, 512> ConstruitPas() {
  std::array<std::array<uint8_t, 9>, 512> t{};
  for (uint32_t v = 0; v < 512; ++v) {
    TMasque m = 0;
    for (uint8_t d = 1; d <= 8; ++d) {
      const int b = (DyDirection[d] + 1) * 3 + DxDirection[d] + 1;
      if ((v >> b) & 1) m = static_cast<TMasque>(m | Bit(static_cast<TDirection>(d)));
    }
    const TMasque r = Reduit(m);
    for (uint8_t arrivee = 1; arrivee <= 8; ++arrivee) {
      const uint8_t venue = static_cast<uint8_t>((arrivee + 3) % 8 + 1);
      uint8_t e = 0;
      if (NombreDeBits(r) == 2 && (r & Bit(static_cast<TDirection>(venue))))
        for (uint8_t d = 1; d <= 8; ++d)
          if (d != venue && (r & Bit(static_cast<TDirection>(d)))) e = d;
      const TMasque b = Bit(Est) | Bit(Sud) | Bit(SudEst);
      if ((m & b) == b) e |= PasBloc;
      if (NombreDeBits(r) <= 1) e |= PasBout;
      t[v][arrivee] = e;
    }
  }
  return t;
}

inline constexpr auto Pas9 = ConstruitPas();

// A pixel's neighbours once bridged diagonals are set aside: 1 an end, 2
// plain, 3 or more a junction.
constexpr std::array<uint8_t, 256> ConstruitDegres() {
  std::array<uint8_t, 256> t{};
  for (uint32_t m = 0; m < 256; ++m)
    t[m] = static_cast<uint8_t>(NombreDeBits(Reduit(static_cast<TMasque>(m))));
  return t;
}

inline constexpr auto Degres = ConstruitDegres();

// Whether the pixel is the top left of a 2 x 2 block of the colour: each
// block is counted once, from that pixel.
constexpr bool HautGaucheDeBloc(TMasque m) {
  const TMasque b = Bit(Est) | Bit(Sud) | Bit(SudEst);
  return (m & b) == b;
}

// The direction of a one-pixel move, Station when it is none.
constexpr std::array<uint8_t, 9> ConstruitDirectionsDesPas() {
  std::array<uint8_t, 9> t{};
  for (uint8_t d = 1; d <= 8; ++d) t[(DyDirection[d] + 1) * 3 + DxDirection[d] + 1] = d;
  return t;
}

inline constexpr auto DirectionsDesPas = ConstruitDirectionsDesPas();

constexpr TDirection DirectionDuPas(int32_t dx, int32_t dy) {
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return Station;
  return static_cast<TDirection>(DirectionsDesPas[(dy + 1) * 3 + dx + 1]);
}

}  // namespace traject::suivi
