// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text the window shows for a colour.
#include <QString>

#include "raster/couleur.h"

namespace traject::app {

// The toolkit's name for the twenty named colours; otherwise three lines
// "R=", "G=", "B=" with the components in decimal.
QString TexteCouleur(TCouleur c);

}  // namespace traject::app
