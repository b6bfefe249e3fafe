// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/rapports.h"

namespace traject {

// Makes text from an enum label, empty for a value no case lists, and from a 3 x 3 square.
std::string_view NomEtiquette(TEtiquette e) {
  switch (e) {
    case TEtiquette::labNBPoints: return "labNBPoints";
    case TEtiquette::labXE1: return "labXE1";
    case TEtiquette::labYE1: return "labYE1";
    case TEtiquette::labXE2: return "labXE2";
    case TEtiquette::labYE2: return "labYE2";
  }
  return {};
}

std::string TexteMireTest(const TMire& m, int32_t x, int32_t y) {
  auto f = [&](TCellule c) { return static_cast<char>('0' + (m.Cellule[c] ? 1 : 0)); };
  std::string t = "x=" + std::to_string(x) + "\r\ny=" + std::to_string(y) + "\r\n";
  // Cells are stored column by column, so naming them here puts the north row first; any nonzero
  // cell prints as 1.
  t += {f(cNO), f(cN), f(cNE), '\r', '\n', f(cO), f(cMi), f(cE), '\r', '\n', f(cSO), f(cS), f(cSE)};
  t += "\r\nS=" + std::to_string(m.S);
  return t;
}

}  // namespace traject
