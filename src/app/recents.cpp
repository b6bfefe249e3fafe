// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recents.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace traject::app {

namespace {

const QString Cle = QStringLiteral("fichiers/recents");

QStringList Lus() {
  const QSettings reglages(CheminReglages(), QSettings::IniFormat);
  return reglages.value(Cle).toStringList();
}

void Ecrit(const QStringList& liste) {
  QSettings reglages(CheminReglages(), QSettings::IniFormat);
  reglages.setValue(Cle, liste);
}

}  // namespace

QString CheminReglages() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/traject/traject.conf");
}

QStringList FichiersRecents() {
  QStringList r;
  for (const QString& c : Lus())
    if (QFileInfo(c).isFile() && r.size() < NombreRecents) r << c;
  return r;
}

void AjouteRecent(const QString& chemin) {
  const QString absolu = QFileInfo(chemin).absoluteFilePath();
  QStringList liste = Lus();
  liste.removeAll(absolu);
  liste.prepend(absolu);
  while (liste.size() > NombreRecents) liste.removeLast();
  Ecrit(liste);
}

void RetireRecent(const QString& chemin) {
  QStringList liste = Lus();
  if (liste.removeAll(QFileInfo(chemin).absoluteFilePath()) > 0) Ecrit(liste);
}

}  // namespace traject::app
