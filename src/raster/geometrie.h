// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pixels as points and as the steps between them: the arithmetic, the two
// products, the squared distance and the 8-neighbourhood, written once.
// Products and distances are taken in 64 bits, so that no two points of
// 32-bit coordinates overflow them.
#include <cstdint>

namespace traject {

// A pixel, or the step from one pixel to another.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

constexpr TPoint operator+(TPoint a, TPoint b) { return {a.x + b.x, a.y + b.y}; }
constexpr TPoint operator-(TPoint a, TPoint b) { return {a.x - b.x, a.y - b.y}; }
constexpr TPoint operator-(TPoint a) { return {-a.x, -a.y}; }
constexpr TPoint operator*(int32_t k, TPoint a) { return {k * a.x, k * a.y}; }
constexpr TPoint& operator+=(TPoint& a, TPoint b) { return a = a + b; }
constexpr TPoint& operator-=(TPoint& a, TPoint b) { return a = a - b; }

constexpr int64_t Scalaire(TPoint a, TPoint b) { return int64_t{a.x} * b.x + int64_t{a.y} * b.y; }
// a.x b.y - a.y b.x: positive when b turns clockwise from a on the screen,
// where y grows downwards.
constexpr int64_t Vectoriel(TPoint a, TPoint b) { return int64_t{a.x} * b.y - int64_t{a.y} * b.x; }

// The squared distance, unsigned: two points at opposite corners of the
// 32-bit plane are further apart than a signed square holds.
constexpr uint64_t CarreDistance(TPoint a, TPoint b) {
  const auto dx = static_cast<uint64_t>(int64_t{a.x} - b.x), dy = static_cast<uint64_t>(int64_t{a.y} - b.y);
  return dx * dx + dy * dy;
}

// Distinct and touching by a side or a corner.
constexpr bool SontVoisins8(TPoint a, TPoint b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return a != b && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}

}  // namespace traject
