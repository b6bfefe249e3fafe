// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace-all: every trajectory of a picture file, one JSON
// object per line, in the engine's order; a summary on standard error.
#include <cstdio>
#include <iostream>

#include "cli/commandes.h"
#include "cli/executions.h"
#include "cli/options.h"
#include "cli/sortie_trace.h"
#include "cli/texte_decimal.h"
#include "imageio/fichier_image.h"

namespace traject::cli {

// Runs trace-all from its argument list to its exit code, and words the summary it ends with.
// CommandeToutes checks the arguments, loads the picture, then hands ExecuteToutes a callback that
// writes each trajectory to standard output as it is found. The counts that come back go through
// TexteBilanToutes to standard error, so the JSON lines stay unmixed with text.
std::string Compte(int64_t n, std::string_view nom) {
  // Singular for 0 and 1, as in French: 0 gives "0 trait", 2 gives "2 traits".
  return std::to_string(n) + " " + std::string(nom) + (n > 1 ? "s" : "");
}

std::string TexteCouleur(TCouleur c) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%06X", static_cast<unsigned>(c));
  return t;
}

std::string TexteBilanToutes(const TBilanToutes& b, const TOptions& o, const TSuiviSortie& suivi) {
  // Strokes set aside are said, so that a short or empty output is explained.
  const std::string ecartes =
      Compte(b.Ecartes, "trait") + (b.Ecartes > 1 ? " écartés" : " écarté") + " (moins de " +
      std::to_string(TaillePoussiere) + " pixels, mélange de deux encres, ou " +
      (b.Ecartes > 1 ? "trop proches" : "trop proche") + " du fond pour la tolérance)";
  if (b.Trajectoires == 0 && b.Ecartes > 0) return "aucune trajectoire : " + ecartes;
  if (b.Trajectoires == 0 && suivi.Prepare)
    return o.Couleur != 0
               ? "aucune trajectoire : pas de trait proche de la couleur " + TexteCouleur(o.Couleur)
               : "aucune trajectoire : pas de trait hors du fond";
  if (b.Trajectoires == 0)
    return o.Couleur != 0 ? "aucune trajectoire : pas de pixel de la couleur " + TexteCouleur(o.Couleur)
                          : "aucune trajectoire : pas de pixel autre que noir";
  const std::string duree =
      DecimalesFrancaises(std::chrono::duration<double, std::milli>(b.Duree).count(), 1) + " ms";
  return Compte(b.Trajectoires, "trajectoire") + " sur " + Compte(b.Courbes, "courbe") + " (" +
         Compte(b.Suivis, "suivi") + "), " + Compte(b.Pixels, "pixel") + ", en " + duree +
         (suivi.Genres ? TexteGenres(b, o.Tout) : "") + (b.Ecartes > 0 ? " ; " + ecartes : "");
}

std::string TexteGenres(const TBilanToutes& b, bool tout) {
  static constexpr std::string_view Noms[NbGenres] = {"série", "texte", "grille", "axe", "légende", "marque"};
  std::string t;
  for (int g = 1; g < NbGenres; ++g) {
    if (b.Genres[g] == 0) continue;
    t += (t.empty() ? "" : ", ") + Compte(b.Genres[g], Noms[g]);
  }
  if (t.empty()) return tout ? "" : " ; rien à mettre à part";
  return (tout ? " ; hors des séries : " : " ; mis à part : ") + t;
}

int CommandeToutes(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  TOptions options;
  if (std::string pourquoi; !LitArguments(args, pToutes, options, positions, pourquoi))
    return Usage(pourquoi);
  if (positions.size() != 1) return Usage("trace-all attend IMAGE");

  const std::string& chemin = positions[0];
  TImageLue image;
  std::string raison;
  if (!ChargeImage(chemin, image, raison)) {
    std::cerr << MessageEchecLecture(chemin, raison) << "\n";
    return SortieFichier;
  }
  TSortieJson sortie(stdout);
  TExecutionToutes toutes;
  const TSuiviSortie suivi = SuiviToutes(options, image.Vue());
  const TBilanToutes bilan = ExecuteToutes(toutes, image.Vue(), options, [&](const TTrajectoireTrouvee& t) {
    EcritTrouvee(sortie, t, suivi);
    sortie.Caractere('\n');
  });
  if (!TermineSortie(sortie)) return SortieFichier;
  std::cerr << "traject-cli trace-all : " << TexteBilanToutes(bilan, options, suivi) << ".\n";
  return SortieOk;
}

}  // namespace traject::cli
