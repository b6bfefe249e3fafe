// Neighbourhoods of 4 marked cells.
#include "traceur.h"

namespace traject {

void TTraceur::Traite4(TCourse&) {
  // Not resolved yet: on in the direction of the last move.
}

}  // namespace traject
