// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/directions.h"

namespace traject {

// Looks a direction code up in a table of literals, so the view never dangles; codes above 8 give
// an empty one.
std::string_view NomDirection(uint8_t d) {
  static constexpr std::string_view Noms[9] = {"Station", "Nord",   "NordOuest", "Ouest",  "SudOuest",
                                               "Sud",     "SudEst", "Est",       "NordEst"};
  return d <= 8 ? Noms[d] : std::string_view{};
}

}  // namespace traject
