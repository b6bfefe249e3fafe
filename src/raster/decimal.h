// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integers as decimal text, for the listing and the command line's output,
// which write millions of them.
#include <cstdint>

namespace traject {

// Decimal, minus sign when negative, no padding; two digits per division.
// At most 11 bytes written at p; returns their end. Kept over
// std::to_chars, which made BM_ListingEnTexte a quarter slower with GCC 12
// (it counts the digits by dividing).
inline char* EcritDecimal(char* p, int32_t v) {
  static constexpr char Paires[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint32_t u = static_cast<uint32_t>(v);
  if (v < 0) {
    *p++ = '-';
    u = 0u - u;
  }
  // Digits first, so they can be written from the end in place.
  const int n = u < 10           ? 1
                : u < 100        ? 2
                : u < 1000       ? 3
                : u < 10000      ? 4
                : u < 100000     ? 5
                : u < 1000000    ? 6
                : u < 10000000   ? 7
                : u < 100000000  ? 8
                : u < 1000000000 ? 9
                                 : 10;
  char* q = p + n;
  while (u >= 100) {
    const uint32_t k = (u % 100) * 2;
    u /= 100;
    *--q = Paires[k + 1];
    *--q = Paires[k];
  }
  if (u >= 10) {
    *--q = Paires[u * 2 + 1];
    *--q = Paires[u * 2];
  } else {
    *--q = static_cast<char>('0' + u);
  }
  p += n;
  return p;
}

}  // namespace traject
