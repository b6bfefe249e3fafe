// SPDX-License-Identifier: GPL-3.0-or-later
// A normal user's first run of the installed window: run by
// essai_installe.sh from the bin/ of a scratch prefix that this user cannot
// write, with $HOME as the current folder and XDG_DATA_HOME inside it, as
// a desktop starts the program from its entry.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QStandardPaths>

#include "app/demarrage.h"
#include "app/editeur_texte.h"
#include "demos/polices.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

class TestInstalle : public QObject {
  Q_OBJECT

  QString bin_, prefixe_;

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    bin_ = QCoreApplication::applicationDirPath();
    prefixe_ = QDir(bin_ + QStringLiteral("/..")).canonicalPath();
    // The conditions of an installed program: checked, not assumed.
    QVERIFY2(::access(QFile::encodeName(bin_).constData(), W_OK) != 0, qPrintable(bin_));
    QCOMPARE(QDir::currentPath(), QDir::homePath());
    QVERIFY(qEnvironmentVariable("XDG_DATA_HOME").startsWith(QDir::homePath()));
  }

  // The desktop entry starts the installed program, without a shell.
  void desktopEntryStartsTheProgram() {
    QFile entree(prefixe_ + QStringLiteral("/share/applications/traject.desktop"));
    QVERIFY(entree.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec;
    for (const QString& ligne : QString::fromUtf8(entree.readAll()).split(QLatin1Char('\n')))
      if (ligne.startsWith(QStringLiteral("Exec="))) exec = ligne.mid(5);
    const auto commande = app::CommandeExec(exec, QString());
    QVERIFY(commande);
    QCOMPARE(commande->Programme, bin_ + QStringLiteral("/traject"));
  }

  void frenchAndFontsFound() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    for (const auto& [face, integree] : {std::pair{"MS Sans Serif", demos::FamilleSans},
                                         {"Small Fonts", demos::FamilleSans},
                                         {"Arial Narrow", demos::FamilleEtroite}})
      QCOMPARE(QFontInfo(QFont(QString::fromLatin1(face))).family(), QString(integree));
  }

  // The three pages go to the data folder, without a box, and the
  // information line says so.
  void pagesGoToTheDataFolder() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QString attendu =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/traject/TrajExemples.bmp");
    QCOMPARE(app::CheminImageDemoSecours(), attendu);
    TBoitesCapturees boites;
    for (QAction* page : {static_cast<QAction*>(nullptr), v.PointesDAngles, v.Croisements}) {
      QFile::remove(attendu);
      if (page)
        page->trigger();
      else
        QTest::mouseClick(v.btnExemples, Qt::LeftButton);
      QVERIFY(QFile::exists(attendu));
      QCOMPARE(v.labInfos->toolTip(), QStringLiteral("Page enregistrée dans ") + attendu);
      QImage sauvee(attendu);
      QCOMPARE(sauvee.convertToFormat(QImage::Format_BGR888), *v.BmpTravail());
    }
    QVERIFY2(boites.Boites.empty(), qPrintable(boites.Textes().join('|')));
    QVERIFY(!QFile::exists(bin_ + QStringLiteral("/TrajExemples.bmp")));
  }

  // The open dialog starts at home, not in bin/; "Afficher trajectoire"
  // writes Trajectoire.txt at home and, no editor being installed here,
  // says where it is.
  void dialogAndListingAtHome() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QString dossier;
    QuandModal([&](QWidget* w) {
      if (auto* d = qobject_cast<QFileDialog*>(w)) {
        dossier = d->directory().absolutePath();
        d->reject();
      }
    });
    QTest::mouseClick(v.btnChargerBMP, Qt::LeftButton);
    QCOMPARE(dossier, QDir::homePath());

    Trace(*f, {QPoint(30, 450), QPoint(55, 450)});
    Clique(*f, 40, 450);
    QCOMPARE(v.Trajectoire.NbPoints, 25);
    qputenv("PATH", QFile::encodeName(bin_));  // no editor to start
    TBoitesCapturees boites;
    QTest::mouseClick(v.BtnSauve, Qt::LeftButton);
    const QString listing = QDir::homePath() + QStringLiteral("/Trajectoire.txt");
    QVERIFY(QFile::exists(listing));
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QVERIFY2(boites.Boites[0].Texte.contains(listing), qPrintable(boites.Boites[0].Texte));
  }
};

QTEST_MAIN(TestInstalle)
#include "installe_test.moc"
