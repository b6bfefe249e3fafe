// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the pages name are Windows fonts. Liberation Sans has Arial's
// metrics and stays legible at Small Fonts' 7 points (its cell there is 10
// pixels high, under the 12 that the crossing labels need to clear their
// segments); Liberation Sans Narrow, drawn bold, has Impact's narrow heavy
// look.
#include "demos/polices.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "demos/renomme_police.h"

namespace traject::demos {

namespace {

struct TPoliceIntegree {
  const char* Fichier;
  QLatin1String Famille;
};

const TPoliceIntegree PolicesIntegrees[] = {
    {"LiberationSans-Regular.ttf", FamilleSans},
    {"LiberationSans-Bold.ttf", FamilleSans},
    {"LiberationSansNarrow-Regular.ttf", FamilleEtroite},
    {"LiberationSansNarrow-Bold.ttf", FamilleEtroite},
};

void ChargePolices() {
  // Ids of the fonts loaded so far, so that a second call loads nothing again.
  static std::vector<int> Charges;
  const auto presente = [](int id) { return !QFontDatabase::applicationFontFamilies(id).isEmpty(); };
  if (Charges.size() == std::size(PolicesIntegrees) && std::all_of(Charges.begin(), Charges.end(), presente))
    return;
  Charges.clear();
  const QString dossier = DossierPolices();
  for (const TPoliceIntegree& p : PolicesIntegrees) {
    const QString chemin = dossier + QLatin1Char('/') + QLatin1String(p.Fichier);
    QFile f(chemin);
    const QByteArray donnees =
        f.open(QIODevice::ReadOnly) ? RenommePolice(f.readAll(), QString(p.Famille)) : QByteArray();
    const int id = donnees.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(donnees);
    if (id < 0) {
      qWarning("traject : police des pages illisible : %s", qUtf8Printable(chemin));
      continue;
    }
    Charges.push_back(id);
  }
}

// Qt takes the autohinter from fontconfig's answer for the font, which
// follows the desktop's settings: the autohinter draws other glyphs than the
// fonts' own hinting. A rule added last wins over every configuration file.
// Antialiasing and the hinting style are the QFont's business (TCanevas).
void FixeRenduFontconfig() {
  QByteArray regles =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
  for (QLatin1String famille : {FamilleSans, FamilleEtroite})
    regles += "<match target=\"font\"><test target=\"pattern\" name=\"family\"><string>" +
              QByteArray(famille.data(), famille.size()) +
              "</string></test><edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit></match>\n";
  regles += "</fontconfig>\n";
  FcConfig* config = FcConfigGetCurrent();
  if (!config ||
      !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(regles.constData()), FcTrue))
    qWarning("traject : règles de rendu des polices refusées par fontconfig");
}

}  // namespace

QString DossierPolices() {
  // Installed: share/traject/polices beside bin/, wherever the prefix is
  // (traject-demo, traject-cli's helper, runs from libexec/traject/);
  // then the prefix the build was configured for; then the source tree,
  // for the programs and tests run from the build folder.
  const QString candidats[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/traject/polices"),
      QCoreApplication::applicationDirPath() + QStringLiteral("/../../share/traject/polices"),
      QStringLiteral(TRAJECT_POLICES_INSTALLEES),
      QStringLiteral(TRAJECT_POLICES_SOURCES),
  };
  for (const QString& d : candidats)
    if (QFile::exists(d + QLatin1Char('/') + QLatin1String(PolicesIntegrees[0].Fichier)))
      return QDir::cleanPath(d);
  return QStringLiteral(TRAJECT_POLICES_SOURCES);
}

QString FamillePolice(const QString& face) {
  if (face == QLatin1String("Arial") || face == QLatin1String("MS Sans Serif") ||
      face == QLatin1String("Small Fonts"))
    return QString(FamilleSans);
  if (face == QLatin1String("Impact") || face == QLatin1String("Arial Narrow"))
    return QString(FamilleEtroite);
  return face;
}

void InstallePolices() {
  ChargePolices();
  FixeRenduFontconfig();
  // The window asks for the faces by name; the pages ask FamillePolice.
  for (const char* face : {"Arial", "MS Sans Serif", "Small Fonts", "Impact", "Arial Narrow"}) {
    const QString f = QString::fromLatin1(face);
    QFont::removeSubstitutions(f);  // calling twice changes nothing
    QFont::insertSubstitution(f, FamillePolice(f));
  }
}

}  // namespace traject::demos
