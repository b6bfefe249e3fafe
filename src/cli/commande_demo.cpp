// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli demo: one demonstration page written as a 24-bit BMP, drawn by
// the same code as the window's pages.
#include <QFile>
#include <QGuiApplication>
#include <charconv>
#include <iostream>
#include <memory>

#include "cli/commandes.h"
#include "demos/pages.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"

namespace traject::cli {

namespace {

// "WxH" with two positive integers.
bool LitTaille(const std::string& s, int& w, int& h) {
  const auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  const char* debut = s.data();
  const char* fin = s.data() + s.size();
  auto [p1, e1] = std::from_chars(debut, debut + x, w);
  auto [p2, e2] = std::from_chars(debut + x + 1, fin, h);
  return e1 == std::errc{} && e2 == std::errc{} && p1 == debut + x && p2 == fin && w > 0 && h > 0;
}

}  // namespace

int CommandeDemo(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  int W = 1240, H = 700, Wi = -1, Hi = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--size" || a == "--visible") {
      if (i + 1 >= args.size()) return Usage(a + " attend une taille LxH");
      int w, h;
      if (!LitTaille(args[++i], w, h)) return Usage(a + " attend une taille LxH, par exemple 1240x700");
      (a == "--size" ? W : Wi) = w;
      (a == "--size" ? H : Hi) = h;
    } else if (a.rfind("--", 0) == 0) {
      return Usage("option inconnue « " + a + " »");
    } else {
      positions.push_back(a);
    }
  }
  if (positions.size() != 2) return Usage("demo attend PAGE FICHIER");
  const std::string& page = positions[0];
  void (*dessine)(demos::TCanevas&) = nullptr;
  if (page == "accueil") dessine = demos::DessineAccueil;
  if (page == "exemples") dessine = demos::DessineExemples;
  if (page == "pointes") dessine = demos::DessinePointesDAngles;
  if (page == "croisements") dessine = demos::DessineCroisements;
  if (!dessine) return Usage("page inconnue " + page + " (accueil, exemples, pointes ou croisements)");
  if (Wi < 0) {
    Wi = W;
    Hi = H;
  }
  if (Wi > W || Hi > H) return Usage("--visible doit tenir dans --size");
  if (int64_t{W} * H > LimitePixels) return Usage("image trop grande");

  // Text needs Qt's font machinery, hence an application; no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "traject-cli";
  static char* argv[] = {nom, nullptr};
  QGuiApplication application(argc, argv);
  demos::InstallePolices();

  QImage image = demos::ImageNoire(W, H, Wi, Hi);
  demos::TCanevas canevas(image);
  dessine(canevas);

  const QString chemin = QFile::decodeName(QByteArray::fromStdString(positions[1]));
  QString raison;
  if (!SauveBmp24(image, chemin, raison)) {
    std::cerr << MessageEchecEcriture(chemin, raison).toStdString() << "\n";
    return SortieFichier;
  }
  return SortieOk;
}

}  // namespace traject::cli
