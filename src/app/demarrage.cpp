#include "app/demarrage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "demos/canevas.h"

namespace traject::app {

bool ChargeTraductionQt(QApplication& app) {
  auto* traduction = new QTranslator(&app);
  if (!traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete traduction;
    return false;
  }
  QCoreApplication::installTranslator(traduction);
  return true;
}

void PrepareApplication(QApplication& app) {
  QCoreApplication::setApplicationName(QStringLiteral("traject"));
  ChargeTraductionQt(app);
  demos::InstallePolices();
}

}  // namespace traject::app
