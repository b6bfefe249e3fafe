// SPDX-License-Identifier: GPL-3.0-or-later
// traject-demo PAGE W H WI HI FICHIER: the helper traject-cli demo starts to
// draw a page with Qt's text and write it as a 24-bit BMP. traject-cli has
// checked the arguments; its exit code is the command's.
#include <QFile>
#include <QGuiApplication>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "demos/pages.h"
#include "imageio/fichier_image_qt.h"

namespace {

bool LitEntier(const char* s, int& v) {
  const char* fin = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, fin, v);
  return ec == std::errc{} && p == fin && v > 0;
}

// What Qt says about its platform or the runtime folder is none of the
// user's business here; the command reports its own failures.
void Silence(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "traject-demo : %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace traject;
  int W, H, Wi, Hi;
  void (*dessine)(demos::TCanevas&) = nullptr;
  if (argc == 7) {
    const std::string page = argv[1];
    if (page == "accueil") dessine = demos::DessineAccueil;
    if (page == "exemples") dessine = demos::DessineExemples;
    if (page == "pointes") dessine = demos::DessinePointesDAngles;
    if (page == "croisements") dessine = demos::DessineCroisements;
  }
  if (!dessine || !LitEntier(argv[2], W) || !LitEntier(argv[3], H) || !LitEntier(argv[4], Wi) ||
      !LitEntier(argv[5], Hi)) {
    std::cerr << "traject-demo : lancé par traject-cli demo, voir « traject-cli --help ».\n";
    return 2;
  }
  qInstallMessageHandler(Silence);
  // Text needs Qt's font machinery, hence an application; no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  demos::InstallePolices();

  QImage image = demos::ImageNoire(W, H, Wi, Hi);
  demos::TCanevas canevas(image);
  dessine(canevas);

  const QString chemin = QFile::decodeName(argv[6]);
  QString raison;
  if (!SauveBmp24(image, chemin, raison)) {
    std::cerr << MessageEchecEcriture(chemin, raison).toStdString() << "\n";
    return 1;
  }
  return 0;
}
