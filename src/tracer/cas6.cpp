// Neighbourhoods of 6 marked cells.
#include "traceur.h"

namespace traject {

void TTraceur::Traite6(TCourse&) {
  // Not resolved yet: on in the direction of the last move.
}

}  // namespace traject
