// traject-cli trace: one digitization run on a picture file, as the window
// makes it on a click, reported as one JSON object.
#include <QFile>
#include <QImage>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "cli/commandes.h"
#include "cli/sortie_trace.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject::cli {

namespace {

bool LitEntier(const std::string& s, int32_t& v) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin;
}

// A full disk or a closed pipe would otherwise leave a script with half an
// object and a success.
bool Termine(TSortieJson& sortie) {
  if (sortie.Termine()) return true;
  std::cerr << "traject-cli : impossible d'écrire la sortie standard : "
            << RaisonSysteme(sortie.Erreur()).toStdString() << ".\n";
  return false;
}

}  // namespace

int CommandeTrace(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  bool modeTest = false;
  std::string listing;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--test") {
      modeTest = true;
    } else if (a == "--listing") {
      if (i + 1 >= args.size()) return Usage("--listing attend un nom de fichier");
      listing = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      return Usage("option inconnue " + a);
    } else {
      positions.push_back(a);
    }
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

  const TCouleur couleur = CouleurDuClic(bmp, x, y);
  if (couleur == 0) {
    TSortieJson sortie(stdout);
    EcritSansCouleur(sortie);
    return Termine(sortie) ? SortieSansCouleur : SortieFichier;
  }

  TRapportsEnregistres rapports;
  rapports.Test = modeTest;
  TNumeriseur numeriseur(rapports);
  const TResultat r = numeriseur.Numerise(bmp, couleur, x, y);
  const TTrajectoire& t = numeriseur.Trajectoire;

  if (!listing.empty()) {
    const std::string octets = t.Listing.TexteWindows1252();
    const QString chemin = QFile::decodeName(QByteArray::fromStdString(listing));
    QString pourquoi;
    if (!EcritFichier(chemin, QByteArray(octets.data(), static_cast<qsizetype>(octets.size())), pourquoi)) {
      std::cerr << MessageEchecEcriture(chemin, pourquoi).toStdString() << "\n";
      return SortieFichier;
    }
  }

  TSortieJson sortie(stdout);
  EcritTrace(sortie, couleur, r, rapports, t);
  return Termine(sortie) ? SortieOk : SortieFichier;
}

}  // namespace traject::cli
