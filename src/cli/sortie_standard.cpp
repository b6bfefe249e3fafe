// SPDX-License-Identifier: GPL-3.0-or-later
// The end of standard output, for every command.
#include <iostream>

#include "cli/commandes.h"
#include "imageio/ecriture_fichier.h"

namespace traject::cli {

std::string MessageEchecSortie(int erreur) {
  return "traject-cli : impossible d'écrire la sortie standard : " + RaisonSysteme(erreur) + ".";
}

bool TermineSortie(TSortieJson& sortie) {
  if (sortie.Termine()) return true;
  std::cerr << MessageEchecSortie(sortie.Erreur()) << "\n";
  return false;
}

}  // namespace traject::cli
