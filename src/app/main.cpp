// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/demarrage.h"
#include "app/fenetre.h"

int main(int argc, char** argv) {
  // Before Qt, which needs a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "traject " TRAJECT_VERSION "\n";
    return 0;
  }
  traject::app::PrepareDossierExecution();
  QApplication app(argc, argv);
  traject::app::PrepareApplication(app);
  traject::app::TF_Contour fenetre;
  traject::app::F_Contour = &fenetre;
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QString erreur;
  if (!fenetre.OuvreArguments(arguments, erreur)) {
    std::fprintf(stderr, "traject : %s\nUsage : traject [--] [FICHIER]\n", erreur.toUtf8().constData());
    return 2;
  }
  fenetre.show();
  const int code = QApplication::exec();
  traject::app::F_Contour = nullptr;
  return code;
}
