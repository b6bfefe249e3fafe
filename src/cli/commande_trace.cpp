// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace: one digitization run on a picture file, as the window
// makes it on a click, reported as one JSON object.
#include <QFile>
#include <QImage>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/commandes.h"
#include "cli/executions.h"
#include "cli/options.h"
#include "cli/sortie_trace.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"

namespace traject::cli {

namespace {

bool LitEntier(const std::string& s, int32_t& v) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin;
}

}  // namespace

int CommandeTrace(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  TOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string pourquoi;
    if (args[i].rfind("--", 0) != 0)
      positions.push_back(args[i]);
    else if (!LitOption(args, i, pTrace, options, pourquoi))
      return Usage(pourquoi);
  }
  if (positions.size() != 3) return Usage("trace attend IMAGE X Y");
  int32_t x, y;
  if (!LitEntier(positions[1], x) || !LitEntier(positions[2], y))
    return Usage("X et Y doivent être des entiers");

  const QString chemin = QFile::decodeName(QByteArray::fromStdString(positions[0]));
  QImage image;
  QString raison;
  if (!ChargeImage(chemin, image, raison)) {
    std::cerr << MessageEchecLecture(chemin, raison).toStdString() << "\n";
    return SortieFichier;
  }
  const TVueImage bmp = VueDe(image);

  TExecutionTrace e;
  Execute(e, bmp, x, y, options);
  if (e.Couleur == 0) {
    TSortieJson sortie(stdout);
    EcritSansCouleur(sortie);
    return TermineSortie(sortie) ? SortieSansCouleur : SortieFichier;
  }
  const TTrajectoire& t = e.Numeriseur.Trajectoire;

  if (!options.Listing.empty()) {
    const std::string octets = t.Listing.TexteWindows1252();
    const QString chemin = QFile::decodeName(QByteArray::fromStdString(options.Listing));
    QString pourquoi;
    if (!EcritFichier(chemin, QByteArray(octets.data(), static_cast<qsizetype>(octets.size())), pourquoi)) {
      std::cerr << MessageEchecEcriture(chemin, pourquoi).toStdString() << "\n";
      return SortieFichier;
    }
  }

  TSortieJson sortie(stdout);
  EcritTrace(sortie, e.Couleur, e.Resultat, e.Rapports, t);
  return TermineSortie(sortie) ? SortieOk : SortieFichier;
}

}  // namespace traject::cli
