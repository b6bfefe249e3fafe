// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight neighbours of a pixel as a ring, for the preparation's tables:
// bit i of a neighbourhood mask is neighbour i, in ring order from the
// east, counter-clockwise; the even ones share a side with the centre.
// raster/directions.h draws it beside the square's other numberings.
#include <cstdint>

namespace traject::anneau {

inline constexpr int32_t Dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
inline constexpr int32_t Dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The ring as raster/directions.h draws it, row by row from the top.
constexpr bool CommeLeDessin() {
  constexpr int dessin[3][3] = {{3, 2, 1}, {4, -1, 0}, {5, 6, 7}};
  for (int i = 0; i < 8; ++i)
    if (dessin[Dy[i] + 1][Dx[i] + 1] != i) return false;
  return true;
}
static_assert(CommeLeDessin());

// Whether neighbour i (any integer, taken round the ring) is marked in m.
constexpr bool Marque(int m, int i) { return ((m >> (((i % 8) + 8) % 8)) & 1) != 0; }

// The 8-connected groups the marked neighbours of m make among themselves.
constexpr int Groupes8(int m) {
  int groupe[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  auto racine = [&groupe](int i) {
    while (groupe[i] != i) i = groupe[i];
    return i;
  };
  for (int i = 0; i < 8; ++i) {
    if (!Marque(m, i)) continue;
    if (Marque(m, i + 1)) groupe[racine(i)] = racine((i + 1) % 8);
    // Two side neighbours touch by a corner.
    if (i % 2 == 0 && Marque(m, i + 2)) groupe[racine(i)] = racine((i + 2) % 8);
  }
  int n = 0;
  for (int i = 0; i < 8; ++i) n += Marque(m, i) && racine(i) == i;
  return n;
}

}  // namespace traject::anneau
