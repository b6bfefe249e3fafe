#pragma once
// Texts the window shows for colours and reads from edit boxes.
#include <QString>
#include <cstdint>

#include "raster/couleur.h"

namespace traject::app {

// The toolkit's name for the twenty named colours; otherwise three lines
// "R=", "G=", "B=" with the components in decimal.
QString TexteCouleur(TCouleur c);

// Leading blanks skipped, an optional sign and the digits after it; reading
// stops at the first other character; no digit gives 0. Saturates instead of
// overflowing, so no typed text can wrap around.
int32_t ValeurTexte(const QString& texte);

}  // namespace traject::app
