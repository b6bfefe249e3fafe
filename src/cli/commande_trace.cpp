// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace: one digitization run on a picture file, as the window
// makes it on a click, reported as one JSON object.
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/commandes.h"
#include "cli/executions.h"
#include "cli/options.h"
#include "cli/sortie_trace.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "raster/trajectoire.h"

namespace traject::cli {

namespace {

bool LitEntier(const std::string& s, int32_t& v) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin;
}

// Writes the file whole, or says why it could not on standard error (and
// leaves no part of it).
bool Ecrit(const std::string& chemin, const std::string& octets) {
  std::string pourquoi;
  if (EcritFichier(chemin, octets, pourquoi)) return true;
  std::cerr << MessageEchecEcriture(chemin, pourquoi) << "\n";
  return false;
}

}  // namespace

int CommandeTrace(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  TOptions options;
  if (std::string pourquoi; !LitArguments(args, pTrace, options, positions, pourquoi)) return Usage(pourquoi);
  if (positions.size() != 3) return Usage("trace attend IMAGE X Y");
  int32_t x, y;
  if (!LitEntier(positions[1], x) || !LitEntier(positions[2], y))
    return Usage("X et Y doivent être des entiers");

  const std::string& chemin = positions[0];
  TImageLue image;
  std::string raison;
  if (!ChargeImage(chemin, image, raison)) {
    std::cerr << MessageEchecLecture(chemin, raison) << "\n";
    return SortieFichier;
  }
  const TVueImage bmp = image.Vue();

  TExecutionTrace e;
  Execute(e, bmp, x, y, options);
  if (!e.Trouvee) {
    TSortieJson sortie(stdout);
    EcritSansCouleurSuivi(sortie, e.Resultat, e.Suivi);
    return TermineSortie(sortie) ? SortieSansCouleur : SortieFichier;
  }
  const TTrajectoire& t = e.Numeriseur.Trajectoire;

  // The listing, as ever, before the output: when it cannot be written,
  // there is no output.
  if (!options.Listing.empty() && !Ecrit(options.Listing, t.Listing.TexteWindows1252())) return SortieFichier;
  // The points as CSV: when they cannot be written the output still comes,
  // whole, and the exit code says the file failed.
  const bool csv = options.Csv.empty() || Ecrit(options.Csv, TexteCsv(e.Resultat.Points));

  TSortieJson sortie(stdout);
  EcritTrace(sortie, e.Couleur, e.Resultat, e.Rapports, t, e.Suivi);
  return TermineSortie(sortie) && csv ? SortieOk : SortieFichier;
}

}  // namespace traject::cli
