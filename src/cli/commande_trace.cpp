// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace: one digitization run on a picture file, as the window
// makes it on a click, reported as one JSON object.
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/commandes.h"
#include "cli/donnees.h"
#include "cli/executions.h"
#include "cli/options.h"
#include "cli/repere_auto.h"
#include "cli/sortie_trace.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "raster/trajectoire.h"

namespace traject::cli {

namespace {

// X or Y: any decimal integer, however long; false for other text. One
// beyond int32 sets hors.
bool LitCoordonnee(const std::string& s, int32_t& v, bool& hors) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  if (ec == std::errc::result_out_of_range) {
    hors = true;
    const auto chiffres = s.find_first_not_of('-') == 1 ? s.substr(1) : s;
    return !chiffres.empty() && chiffres.find_first_not_of("0123456789") == std::string::npos;
  }
  return ec == std::errc{} && p == fin;
}

// Writes the file whole, or says why it could not on standard error (and
// leaves the old one as it was).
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
  TPointDemande point;
  bool hors = false;
  if (!LitCoordonnee(positions[1], point.x, hors) || !LitCoordonnee(positions[2], point.y, hors))
    return Usage("X et Y doivent être des entiers");
  if (hors) point.Hors = "(" + positions[1] + ", " + positions[2] + ")";
  if (options.PasX > 0 && options.NbPoints > 0) return Usage("--pas-x et --points ne vont pas ensemble");
  // A calibration file is read before anything: a bad one writes nothing.
  TCalibration calibration;
  if (!options.Repere.empty() && options.Repere != "auto") {
    TRepere r;
    std::string message;
    bool lisible = true;
    if (!ChargeRepere(options.Repere, r, message, lisible)) {
      std::cerr << "traject-cli : " << message << "\n";
      return lisible ? SortieUsage : SortieFichier;
    }
    calibration = {r, "fichier", {}};
  }

  const std::string& chemin = positions[0];
  TImageLue image;
  std::string raison;
  if (!ChargeImage(chemin, image, raison)) {
    std::cerr << MessageEchecLecture(chemin, raison) << "\n";
    return SortieFichier;
  }
  const TVueImage bmp = image.Vue();
  // As batch refuses it: the engine is never asked for a point it cannot reach.
  if (const std::string pourquoi = HorsImage(bmp, point); !pourquoi.empty()) return Usage(pourquoi);

  TExecutionTrace e;
  Execute(e, bmp, point.x, point.y, options);
  if (!e.Trouvee) {
    TSortieJson sortie(stdout);
    EcritSansCouleurSuivi(sortie, e.Resultat, e.Suivi);
    return TermineSortie(sortie) ? SortieSansCouleur : SortieFichier;
  }
  const TTrajectoire& t = e.Numeriseur.Trajectoire;

  TDonnees donnees;
  bool donneesFaites = true;
  if (options.Donnees()) {
    if (options.Repere == "auto") calibration = RepereAuto(bmp);
    calibration = AccrocheSurImage(calibration, bmp);
    if (calibration.Repere) {
      if (const std::string a = AvertissementResidu(*calibration.Repere); !a.empty())
        std::cerr << "traject-cli : " << a << "\n";
    }
    donneesFaites = CalculeDonnees(bmp, e.Resultat, calibration, options, donnees);
    if (!donneesFaites) std::cerr << "traject-cli : " << donnees.Erreur << "\n";
  }

  // The listing, as ever, before the output: when it cannot be written,
  // there is no output.
  if (!options.Listing.empty() && !Ecrit(options.Listing, t.Listing.TexteWindows1252())) return SortieFichier;
  // The points as CSV: when they cannot be written the output still comes,
  // whole, and the exit code says the file failed. Data in plot units, or
  // resampled, or with decimal commas, take the data's columns.
  const bool colonnes = options.Donnees() || options.Separateur != ',';
  if (colonnes && !options.Donnees()) CalculeDonnees(bmp, e.Resultat, calibration, options, donnees);
  const bool csv = options.Csv.empty() || !donneesFaites ||
                   Ecrit(options.Csv, colonnes ? TexteCsvDonnees(donnees, calibration.Repere.has_value(),
                                                                 options.Separateur)
                                               : TexteCsv(e.Resultat.Points));

  TSortieJson sortie(stdout);
  if (options.Donnees()) {
    sortie.Brut("{");
    EcritChampsTrace(sortie, e.Couleur, e.Resultat, e.Rapports, t, e.Suivi.Listing);
    EcritChampsSuivi(sortie, e.Resultat, e.Suivi);
    EcritChampsDonnees(sortie, donnees, calibration, e.Resultat);
    EcritRaccords(sortie, e.Resultat, e.Suivi);
    sortie.Brut("}\n");
  } else {
    EcritTrace(sortie, e.Couleur, e.Resultat, e.Rapports, t, e.Suivi);
  }
  if (!TermineSortie(sortie) || !csv) return SortieFichier;
  return donneesFaites ? SortieOk : SortieSansDonnees;
}

}  // namespace traject::cli
