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

// The plain step: for a centre with mask m entered from direction venue
// (the way back to the previous pixel), the way on, or Station when the
// centre needs a decision. Plain means at most three marked neighbours, two
// once bridged diagonals are set aside, one of them the way back. With it,
// the marked diagonal the step reaches by its corner pixel, or Station: one
// table, so a plain step costs one look-up.
struct TPasSimple {
  uint8_t Pas = Station;
  uint8_t Diagonale = Station;
};

constexpr std::array<std::array<TPasSimple, 9>, 256> ConstruitPasSimples() {
  std::array<std::array<TPasSimple, 9>, 256> t{};
  for (uint32_t m = 0; m < 256; ++m) {
    const TMasque r = Reduit(static_cast<TMasque>(m));
    if (NombreDeBits(static_cast<TMasque>(m)) > 3 || NombreDeBits(r) != 2) continue;
    for (uint8_t venue = 1; venue <= 8; ++venue) {
      if (!(r & Bit(static_cast<TDirection>(venue)))) continue;
      uint8_t n = Station;
      for (uint8_t d = 1; d <= 8; ++d)
        if (d != venue && (r & Bit(static_cast<TDirection>(d)))) n = d;
      t[m][venue].Pas = n;
      if (n % 2 == 0) continue;
      const uint8_t cotes[2] = {static_cast<uint8_t>(n == Nord ? NordEst : n - 1),
                                static_cast<uint8_t>(n + 1)};
      for (const uint8_t d : cotes)
        if (d != venue && (m & Bit(static_cast<TDirection>(d)))) t[m][venue].Diagonale = d;
    }
  }
  return t;
}

inline constexpr auto PasSimples = ConstruitPasSimples();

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
