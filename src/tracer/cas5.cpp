// Neighbourhoods of 5 marked cells.
#include "traceur.h"

namespace traject {

void TTraceur::Traite5(TCourse&) {
  // Not resolved yet: on in the direction of the last move.
}

}  // namespace traject
