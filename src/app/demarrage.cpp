// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/demarrage.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "demos/canevas.h"
#include "imageio/ecriture_fichier.h"

namespace traject::app {

void PrepareDossierExecution() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const uid_t uid = ::geteuid();
  const passwd* compte = ::getpwuid(uid);
  const QString utilisateur =
      compte && compte->pw_name ? QFile::decodeName(compte->pw_name) : QString::number(uid);
  const QByteArray chemin = QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + utilisateur);
  ::mkdir(chemin.constData(), 0700);
  struct stat etat {};
  if (::lstat(chemin.constData(), &etat) != 0 || !S_ISDIR(etat.st_mode) || etat.st_uid != uid) return;
  if ((etat.st_mode & 07777) != 0700 && ::chmod(chemin.constData(), 0700) != 0) return;
  qputenv("XDG_RUNTIME_DIR", chemin);
}

// Names the application, loads Qt's French texts, then installs the fonts, all on an existing
// QApplication that ends up owning the translator.
bool ChargeTraductionQt(QApplication& app) {
  auto traduction = std::make_unique<QTranslator>();
  if (!traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  // Qt keeps only a pointer here, so ownership must still pass to a parent.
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
