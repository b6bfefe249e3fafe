// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "demos/canevas.h"
#include "imageio/ecriture_fichier.h"

namespace traject::app {

bool ChargeTraductionQt(QApplication& app) {
  auto traduction = std::make_unique<QTranslator>();
  if (!traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(traduction.get());
  traduction.release()->setParent(&app);  // lives as long as the application
  return true;
}

void PrepareApplication(QApplication& app) {
  QCoreApplication::setApplicationName(QStringLiteral("traject"));
  ChargeTraductionQt(app);
  demos::InstallePolices();
  IgnoreLimiteTaille();
}

}  // namespace traject::app
