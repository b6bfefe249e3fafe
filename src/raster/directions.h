// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Direction codes, counter-clockwise from north with y growing downwards,
// and the one-pixel move.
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
