// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures written as ASCII art for tests: one string per row.
//   '.' or ' ' black, '#' or 'Y' yellow (the trajectory colour by default),
//   'R' red, 'L' lime, 'A' aqua, 'W' white, digits 1..9 grey levels.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "common/impression.h"
#include "raster/image.h"

namespace traject::test {

inline TCouleur CouleurAscii(char c) {
  switch (c) {
    case '#':
    case 'Y': return clJaune;
    case 'R': return 0x000000FF;
    case 'L': return clVertCitron;
    case 'A': return clBleuClair;
    case 'W': return clBlanc;
    default:
      if (c >= '1' && c <= '9') {
        const uint8_t g = static_cast<uint8_t>((c - '0') * 25);
        return RVB(g, g, g);
      }
      return clNoir;
  }
}

// Rows of any string type: literals in a braced list, or a vector of strings.
template <class TLignes>
TImage24 ImageAscii(const TLignes& lignes) {
  int32_t w = 0;
  for (const auto& l : lignes) w = std::max(w, static_cast<int32_t>(std::size(l)));
  TImage24 img(w, static_cast<int32_t>(std::size(lignes)));
  int32_t y = 0;
  for (const auto& l : lignes) {
    for (int32_t x = 0; x < static_cast<int32_t>(std::size(l)); ++x) img.Pixel(x, y, CouleurAscii(l[x]));
    ++y;
  }
  return img;
}

inline TImage24 ImageAscii(std::initializer_list<std::string_view> lignes) {
  return ImageAscii<std::initializer_list<std::string_view>>(lignes);
}

}  // namespace traject::test
