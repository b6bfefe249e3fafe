// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Direction codes, counter-clockwise from north with y growing downwards,
// and the one-pixel move.
//
// The 3 x 3 square is numbered five ways, each for a reason: the direction
// code d is the program's own; a neighbourhood mask (TMasque) gives d bit
// d - 1, so that a rule is a byte; TCellule is the flat index the panel and
// TMire use, the west column first; a TVoisinage is the nine pixels in
// reading order, as three rows of bytes are read; the preparation's ring
// (preparation/anneau.h) goes round from the east, so that sides are even.
//
//   direction d   TMasque bit   TCellule   TVoisinage bit   anneau
//    2  1  8       1  0  7      0  3  6      0  1  2       3  2  1
//    3  .  7       2  .  6      1  4  7      3  4  5       4  .  0
//    4  5  6       3  4  5      2  5  8      6  7  8       5  6  7
//
// tests/raster/geometrie_test.cpp holds this diagram against the tables,
// anneau.h its own column.
#include <cstdint>
#include <string_view>

namespace traject {

enum TDirection : uint8_t {
  Station = 0,
  Nord = 1,
  NordOuest = 2,
  Ouest = 3,
  SudOuest = 4,
  Sud = 5,
  SudEst = 6,
  Est = 7,
  NordEst = 8,
};

// Steps per code; codes above 8 do not move.
inline constexpr int8_t DxDirection[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr int8_t DyDirection[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};

struct TPas {
  int32_t dx = 0, dy = 0;
};

// The move of any code, the ones above 8 included.
constexpr TPas Pas(uint8_t d) { return d <= 8 ? TPas{DxDirection[d], DyDirection[d]} : TPas{}; }

// Moves (x, y) one pixel towards d and remembers d as the last move.
inline void Deplace(uint8_t d, int32_t& x, int32_t& y, TDirection& DirPrec) {
  const TPas p = Pas(d);
  x += p.dx;
  y += p.dy;
  DirPrec = static_cast<TDirection>(d);
}

// Only the low seven bits count; anything but 1..8 has no opposite.
constexpr TDirection Oppose(uint8_t d) {
  const uint8_t c = d & 0x7F;
  if (c < 1 || c > 8) return Station;
  return static_cast<TDirection>((c + 3) % 8 + 1);
}

std::string_view NomDirection(uint8_t d);

}  // namespace traject
