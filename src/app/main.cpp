// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/demarrage.h"
#include "app/fenetre.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  traject::app::PrepareApplication(app);
  traject::app::TF_Contour fenetre;
  traject::app::F_Contour = &fenetre;
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  QString erreur;
  if (!fenetre.OuvreArguments(arguments, erreur)) {
    std::fprintf(stderr, "traject : %s\nUsage : traject [--] [FICHIER]\n", erreur.toLocal8Bit().constData());
    return 2;
  }
  fenetre.show();
  const int code = QApplication::exec();
  traject::app::F_Contour = nullptr;
  return code;
}
