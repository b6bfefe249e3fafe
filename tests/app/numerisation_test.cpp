// SPDX-License-Identifier: GPL-3.0-or-later
// Picture input and the digitization run, driven with the mouse.
#include <unistd.h>

#include <QCompleter>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeView>
#include <QWindow>
#include <cstring>

#include "app/demarrage.h"
#include "common/droits_stricts.h"
#include "common/fichiers_casses.h"
#include "common/spirale.h"
#include "fenetre_test.h"
#include "imageio/vue_image.h"
#include "raster/rapports_enregistres.h"

using namespace traject;
using namespace traject::test;

namespace {

// A diamond of four 45° sides, 80 pixels, closed: every neighbourhood
// holds two neighbours. Below the welcome screen's texts. Its list has 81
// points: the start closes it.
void TraceLosange(TF_Contour& f) {
  Trace(f, {QPoint(100, 380), QPoint(120, 400), QPoint(100, 420), QPoint(80, 400), QPoint(100, 380)});
}

QStringList Libelles(TF_Contour& f) {
  const TAccesFenetre v(f);
  QStringList r;
  for (const QLabel* l : {v.labNBPoints, v.labXE1, v.labYE1, v.labXE2, v.labYE2, v.LblPoint0, v.LblPointN,
                          v.LblPerimetre, v.LblSurface, v.labChrono})
    r << l->text();
  return r;
}

// An 8-bit palette BMP written byte by byte: black, with a horizontal run
// of palette entry 1 (red 200, green 100, blue 50) on row 10, x 5 to 34.
QByteArray Bmp8Bits() {
  const int w = 40, h = 20, ligne = 40, palette = 256 * 4, debut = 14 + 40 + palette;
  QByteArray b(debut + ligne * h, '\0');
  auto* p = reinterpret_cast<uchar*>(b.data());
  auto e32 = [&](int pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[pos + i] = static_cast<uchar>(v >> (8 * i));
  };
  p[0] = 'B';
  p[1] = 'M';
  e32(2, static_cast<uint32_t>(b.size()));
  e32(10, debut);
  e32(14, 40);
  e32(18, w);
  e32(22, h);
  p[26] = 1;
  p[28] = 8;
  e32(46, 256);
  // Entry 1 in the order blue, green, red, 0.
  p[54 + 4] = 50;
  p[54 + 5] = 100;
  p[54 + 6] = 200;
  const int rangee = h - 1 - 10;  // rows are stored from the bottom
  for (int x = 5; x < 35; ++x) p[debut + rangee * ligne + x] = 1;
  return b;
}

// White, with a red stroke 5 pixels wide (rows 10 to 14) from x 8 to
// longueur - 9, but for columns 30 and 31, a darker red (200, 0, 0) some
// 30 from it in OKLab: a tolerance of 0 stops there, 60 goes through.
QImage TraitEpais(int longueur = 60) {
  QImage img(longueur, 26, QImage::Format_BGR888);
  img.fill(Qt::white);
  for (int y = 10; y <= 14; ++y)
    for (int x = 8; x < longueur - 8; ++x)
      img.setPixelColor(x, y, x == 30 || x == 31 ? QColor(200, 0, 0) : QColor(255, 0, 0));
  return img;
}

// A yellow cross of one-pixel lines on black, and a branch off its
// horizontal arm: a crossing and a fork.
QImage Croix() {
  QImage img(50, 40, QImage::Format_BGR888);
  img.fill(Qt::black);
  for (int x = 5; x < 45; ++x) img.setPixelColor(x, 20, QColor(255, 255, 0));
  for (int y = 3; y < 37; ++y) img.setPixelColor(25, y, QColor(255, 255, 0));
  for (int y = 21; y < 32; ++y) img.setPixelColor(38, y, QColor(255, 255, 0));
  return img;
}

// What a run leaves in the window, to compare two windows.
struct TEtatFenetre {
  QStringList Libelles;  // the chrono left out
  QString Info, Mire;
  std::vector<std::string> Listing;
  std::vector<TPoint> Points;
  QImage Affichee, Travail;
  TCouleur CouleurTraj;
  bool operator==(const TEtatFenetre&) const = default;
};

TEtatFenetre Etat(TF_Contour& f) {
  const TAccesFenetre v(f);
  QStringList libelles = Libelles(f);
  libelles.removeLast();
  return {libelles,
          v.labInfos->toolTip(),
          v.editX->text() + QLatin1Char(',') + v.editY->text(),
          v.Trajectoire.Listing.Lignes(),
          {v.Trajectoire.Traj.begin(), v.Trajectoire.Traj.begin() + v.Trajectoire.NbPoints},
          v.Image1->Image(),
          *v.BmpTravail(),
          v.Traceur.CouleurTraj};
}

struct TPeintures : QObject {
  int Nombre = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Nombre;
    return false;
  }
};

}  // namespace

class TestNumerisation : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;

 private slots:
  void initTestCase() { app::PrepareApplication(*qApp); }

  void runOnDrawnCurve() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    QCOMPARE(v.Trajectoire.NbPoints, 0);
    QCOMPARE(v.Trajectoire.Traj.size(),
             std::size_t(2 * (v.BmpTravail()->width() + v.BmpTravail()->height())));

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Clique(*f, 100, 380);
    QLocale::setDefault(QLocale::system());
    QCOMPARE(v.Trajectoire.NbPoints, 81);
    QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : 81"));
    QCOMPARE(v.LblPointN->text(), QStringLiteral("à : 80"));
    QCOMPARE(v.LblPoint0->text(), QStringLiteral("Point : 0"));
    QVERIFY(QRegularExpression(QStringLiteral("^mis : \\d+ ms$")).match(v.labChrono->text()).hasMatch());
    QCOMPARE(static_cast<double>(v.ValSurface), 800.0);
    QCOMPARE(v.LblSurface->text(), QStringLiteral("Surface :   800,00"));
    // 80 diagonal steps: 80 * sqrt(2).
    QCOMPARE(v.LblPerimetre->text(), QStringLiteral("Périmètre :   113,14"));
    QCOMPARE(v.Trajectoire.Listing.NbLignes(), std::size_t(83));
    QCOMPARE(v.Trajectoire.Listing.Ligne(0), std::string_view("Trajectoire :"));
    QCOMPARE(v.Trajectoire.Listing.Ligne(1), std::string_view("n\u00B0  X   Y"));
    // The control trace lands in the working picture, which is the display.
    for (int i = 0; i < 81; ++i) {
      const TPoint p = v.Trajectoire.Traj[i];
      QCOMPARE(CouleurTravail(*f, p.x, p.y), clVertCitron);
    }
    QVERIFY(!v.NumerisationEnCours);

    // A second click follows the lime curve again, in lime.
    Clique(*f, 100, 380);
    QCOMPARE(v.Traceur.CouleurTraj, clVertCitron);
    QCOMPARE(v.Trajectoire.NbPoints, 81);
  }

  // The information line shows what the last run said, and nothing older.
  void infoLineBelongsToLastRun() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    Trace(*f, {QPoint(20, 500), QPoint(60, 500)});
    Clique(*f, 100, 380);
    QCOMPARE(v.labInfos->text(), QStringLiteral("Traj en circuit fermé"));
    Clique(*f, 30, 500);
    QCOMPARE(v.Trajectoire.NbPoints, 40);
    QCOMPARE(v.labInfos->text(), QStringLiteral("*"));
  }

  // A line covers its first pixel and stops one short of its end; a press
  // and release without a move draws nothing but ends the last results.
  void drawWithRightButton() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    Trace(*f, {QPoint(20, 300), QPoint(60, 300)});
    QCOMPARE(CouleurAffichee(*f, 20, 300), clJaune);
    QCOMPARE(CouleurAffichee(*f, 59, 300), clJaune);
    QCOMPARE(CouleurAffichee(*f, 60, 300), clNoir);
    Clique(*f, 30, 300);
    QCOMPARE(v.Trajectoire.NbPoints, 40);

    const QImage avant = v.Image1->Image();
    Survole(*f, 200, 350);  // black: no run at the release
    QTest::mousePress(v.Image1, Qt::RightButton, {}, QPoint(200, 350));
    QCOMPARE(v.labCoor->text(), QString());
    QTest::mouseRelease(v.Image1, Qt::RightButton, {}, QPoint(200, 350));
    QCOMPARE(v.Image1->Image(), avant);
    QCOMPARE(v.Trajectoire.NbPoints, 0);
    QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : "));
    QCOMPARE(v.LblSurface->text(), QStringLiteral("Surface : "));
  }

  // A stroke begun on a curve: its release first installs the drawing, then
  // runs with the colour found before the stroke, from the release point.
  void releaseAfterStrokeStartedOnCurve() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    Trace(*f, {QPoint(20, 500), QPoint(121, 500)});
    Survole(*f, 80, 500);
    QCOMPARE(v.CouleurSouris, clJaune);
    Trace(*f, {QPoint(120, 500), QPoint(141, 500)});  // on from the curve's end
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    QCOMPARE(v.Traceur.CouleurTraj, clJaune);
    QCOMPARE(v.Trajectoire.NbPoints, 121);  // the curve and the stroke: x 20 to 140
    QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : 121"));
    QCOMPARE(CouleurTravail(*f, 140, 500), clVertCitron);
  }

  void eraserCutsTheCurve() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    Trace(*f, {QPoint(20, 500), QPoint(121, 500)});
    QTest::mouseClick(v.Btn_Gomme, Qt::LeftButton);
    Trace(*f, {QPoint(70, 490), QPoint(70, 511)});
    QTest::mouseClick(v.Btn_Gomme, Qt::LeftButton);
    for (int x = 68; x <= 72; ++x) QCOMPARE(CouleurAffichee(*f, x, 500), clNoir);
    Clique(*f, 30, 500);
    // x 20 to 66: the eraser's six pixels take 67 to 72.
    QCOMPARE(v.Trajectoire.NbPoints, 47);
    for (int i = 0; i < v.Trajectoire.NbPoints; ++i) QVERIFY(v.Trajectoire.Traj[i].x < 67);
  }

  void noRunOnBlack() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    Clique(*f, 100, 380);
    const QStringList libelles = Libelles(*f);
    const auto lignes = v.Trajectoire.Listing.Lignes();
    Clique(*f, 300, 300);
    QCOMPARE(v.CouleurSouris, 0);
    QCOMPARE(Libelles(*f), libelles);
    QCOMPARE(v.Trajectoire.Listing.Lignes(), lignes);
    QCOMPARE(v.Trajectoire.NbPoints, 81);
  }

  // Palette indexes become their colours; the tracer reads those.
  void paletteBmp() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QString chemin = dossier_.filePath(QStringLiteral("palette.bmp"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(Bmp8Bits());
    fichier.close();
    ChargeParDialogue(*f, chemin);
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    QCOMPARE(v.BmpTravail()->format(), QImage::Format_BGR888);
    QCOMPARE(v.BmpTravail()->size(), QSize(40, 20));
    QCOMPARE(v.Trajectoire.Traj.size(), std::size_t(2 * (40 + 20)));
    const TCouleur brique = RVB(200, 100, 50);
    QCOMPARE(CouleurTravail(*f, 5, 10), brique);
    Clique(*f, 10, 10);
    QCOMPARE(v.Traceur.CouleurTraj, brique);
    QCOMPARE(v.Trajectoire.NbPoints, 30);
    QCOMPARE(CouleurTravail(*f, 20, 10), clVertCitron);
  }

  // On a demonstration page the control trace stays out of the working picture.
  void demonstrationPage() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    QVERIFY(v.BmpTravail() != &v.Image1->Image());
    QVERIFY(QFile::exists(app::CheminImageDemo()));
    QPoint jaune(-1, -1);
    for (int y = 185; y < v.Image1->height() && jaune.x() < 0; ++y)
      for (int x = 0; x < v.Image1->width(); ++x)
        if (CouleurTravail(*f, x, y) == clJaune) {
          jaune = QPoint(x, y);
          break;
        }
    QVERIFY(jaune.x() >= 0);
    Clique(*f, jaune.x(), jaune.y());
    QVERIFY(v.Trajectoire.NbPoints > 0);
    for (int i = 0; i < v.Trajectoire.NbPoints; ++i) {
      const TPoint p = v.Trajectoire.Traj[i];
      QCOMPARE(CouleurAffichee(*f, p.x, p.y), clVertCitron);
      QCOMPARE(CouleurTravail(*f, p.x, p.y), clJaune);
    }
    // Drawing then makes the display, lime trace included, the working picture.
    Trace(*f, {QPoint(5, 5), QPoint(6, 5)});
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    const TPoint p = v.Trajectoire.Traj[0];
    QCOMPARE(CouleurTravail(*f, p.x, p.y), clVertCitron);
  }

  void loadCancelled() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    Clique(*f, 100, 380);
    const QImage image = v.Image1->Image();
    const QImage* travail = v.BmpTravail();
    const QStringList libelles = Libelles(*f);
    QString titre, dossier, suffixe;
    QStringList filtres;
    QuandModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d) return;
      titre = d->windowTitle();
      dossier = d->directory().absolutePath();
      filtres = d->nameFilters();
      suffixe = d->defaultSuffix();
      d->reject();
    });
    QTest::mouseClick(v.btnChargerBMP, Qt::LeftButton);
    QCOMPARE(titre, QStringLiteral(" Sélectionner fichier trajectoire"));
    QCOMPARE(dossier, QDir::current().canonicalPath());  // not the program's folder
    QCOMPARE(filtres, QStringList({QStringLiteral("images (*.bmp *.png *.pbm *.pgm *.ppm *.jpg *.jpeg)"),
                                   QStringLiteral("fichiers (*.bmp)"), QStringLiteral("tous (*.*)")}));
    QCOMPARE(suffixe, QStringLiteral("bmp"));
    QCOMPARE(v.Image1->Image(), image);
    QCOMPARE(v.BmpTravail(), travail);
    QCOMPARE(Libelles(*f), libelles);
    QCOMPARE(v.Trajectoire.NbPoints, 81);
  }

  // The dialog starts in the current folder, then where it was last left,
  // always with an empty name box: a bare name typed there is a file of
  // that folder.
  void openDialogRemembersTheFolder() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QTemporaryDir ailleurs;
    const QImage un = ImageDe({"YYYY"}), deux = ImageDe({"RR", "RR"});
    QString raison;
    QVERIFY(SauveBmp24(un, ailleurs.filePath(QStringLiteral("un.bmp")), raison));
    QVERIFY(SauveBmp24(deux, ailleurs.filePath(QStringLiteral("deux.bmp")), raison));
    struct TVu {
      QString Dossier, Nom;
    };
    QList<TVu> vus;
    const auto ouvre = [&](const QString& tape) {
      QuandModal([&vus, tape](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nom) return d ? d->reject() : void();
        vus << TVu{d->directory().absolutePath(), nom->text()};
        if (tape.isEmpty()) return d->reject();
        QTest::keyClicks(nom, tape);
        TapeNomEtValide(d, nom, tape);
      });
      QTest::mouseClick(v.btnChargerBMP, Qt::LeftButton);
    };
    ouvre(ailleurs.filePath(QStringLiteral("un.bmp")));
    QCOMPARE(v.Image1->Image(), un);
    ouvre(QStringLiteral("deux.bmp"));
    QCOMPARE(v.Image1->Image(), deux);
    ouvre(QString());
    QCOMPARE(vus.size(), 3);
    QCOMPARE(vus[0].Dossier, QDir::current().canonicalPath());
    for (const TVu& vu : vus) QCOMPARE(vu.Nom, QString());
    QCOMPARE(vus[1].Dossier, QDir(ailleurs.path()).absolutePath());
    QCOMPARE(vus[2].Dossier, QDir(ailleurs.path()).absolutePath());
  }

  // The dialog is reused: the file picked last must not stay selected, or a
  // name typed while the focus is elsewhere in the dialog (it is not active
  // yet on a loaded machine) selects its file beside the old one, and the
  // old one is loaded.
  void openDialogForgetsTheLastFile() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QImage un = ImageDe({"YYYY"}), deux = ImageDe({"RR", "RR"});
    QString raison;
    QVERIFY(SauveBmp24(un, dossier_.filePath(QStringLiteral("oubli_un.bmp")), raison));
    QVERIFY(SauveBmp24(deux, dossier_.filePath(QStringLiteral("oubli_deux.bmp")), raison));
    // The second opens in their folder, and the folder stays for the third.
    ChargeParDialogue(*f, dossier_.filePath(QStringLiteral("oubli_un.bmp")));
    ChargeParDialogue(*f, dossier_.filePath(QStringLiteral("oubli_deux.bmp")));
    QCOMPARE(v.Image1->Image(), deux);
    bool ailleurs = false;
    QuandModal([this, &ailleurs](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      auto* dossiers = d ? d->findChild<QWidget*>(QStringLiteral("lookInCombo")) : nullptr;
      auto* boutons = d ? d->findChild<QDialogButtonBox*>() : nullptr;
      if (!nom || !dossiers || !boutons || !boutons->button(QDialogButtonBox::Open))
        return d ? d->reject() : void();
      dossiers->setFocus();
      ailleurs = QTest::qWaitFor([&] { return dossiers->hasFocus(); });
      nom->setText(dossier_.filePath(QStringLiteral("oubli_un.bmp")));
      boutons->button(QDialogButtonBox::Open)->click();
    });
    QTest::mouseClick(v.btnChargerBMP, Qt::LeftButton);
    QVERIFY(ailleurs);
    QCOMPARE(v.Image1->Image(), un);
  }

  // Started from its own folder (a copy beside its pictures, or bin/), the
  // first dialog opens in the home folder instead.
  void openDialogAvoidsTheProgramFolder() {
    const QString avant = QDir::currentPath();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    auto f = FenetreMontree();
    QString dossier;
    QuandModal([&](QWidget* w) {
      if (auto* d = qobject_cast<QFileDialog*>(w)) {
        dossier = d->directory().absolutePath();
        d->reject();
      }
    });
    if (f) QTest::mouseClick(TAccesFenetre(*f).btnChargerBMP, Qt::LeftButton);
    QDir::setCurrent(avant);
    QVERIFY(f);
    QCOMPARE(dossier, QDir::homePath());
  }

  // Qt's translation leaves types, sizes and dates to English and the
  // system's locale: the list shows them in French.
  void openDialogListsInFrench() {
    auto f = FenetreMontree();
    QVERIFY(f);
    QTemporaryDir ailleurs;
    QVERIFY(QDir(ailleurs.path()).mkdir(QStringLiteral("sous-dossier")));
    QFile fichier(ailleurs.filePath(QStringLiteral("image.bmp")));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(3000, 'x'));
    fichier.close();
    const QDateTime date(QDate(2024, 3, 5), QTime(14, 7));
    QVERIFY(fichier.open(QIODevice::ReadWrite) &&
            fichier.setFileTime(date, QFileDevice::FileModificationTime));
    fichier.close();
    QMap<QString, QStringList> lignes;
    QuandModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d) return;
      d->setDirectory(ailleurs.path());
      d->selectNameFilter(QStringLiteral("tous (*.*)"));
      auto* vue = d->findChild<QTreeView*>(QStringLiteral("treeView"));
      const auto lit = [&] {
        lignes.clear();
        const QAbstractItemModel* m = vue->model();
        for (int i = 0; i < m->rowCount(vue->rootIndex()); ++i) {
          QStringList cellules;
          for (int c = 0; c < 4; ++c) cellules << m->index(i, c, vue->rootIndex()).data().toString();
          lignes[cellules[0]] = cellules;
        }
        return lignes.size() == 2;
      };
      QTRY_VERIFY(lit());
      d->reject();
    });
    QTest::mouseClick(TAccesFenetre(*f).btnChargerBMP, Qt::LeftButton);
    QCOMPARE(lignes.value(QStringLiteral("sous-dossier")).value(2), QStringLiteral("Dossier"));
    QCOMPARE(lignes.value(QStringLiteral("image.bmp")),
             QStringList({QStringLiteral("image.bmp"), QStringLiteral("2,9 ko"),
                          QStringLiteral("Fichier bmp"), QStringLiteral("05/03/2024 14:07")}));
  }

  // The completion popup goes with the dialog, even when the dialog was
  // accepted while the popup was shown.
  void completionPopupClosesWithTheDialog() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QString raison;
    QVERIFY(SauveBmp24(ImageDe({"YYYY"}), dossier_.filePath(QStringLiteral("complete.bmp")), raison));
    QPointer<QWidget> popup;
    QuandModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (!nom || !nom->completer()) return d ? d->reject() : void();
      d->setDirectory(dossier_.path());
      nom->setText(dossier_.filePath(QStringLiteral("complete.bmp")));
      nom->completer()->setCompletionPrefix(QStringLiteral("comp"));
      nom->completer()->complete();
      popup = nom->completer()->popup();
      QTRY_VERIFY(popup->isVisible());
      auto* boutons = d->findChild<QDialogButtonBox*>();
      QVERIFY(boutons && boutons->button(QDialogButtonBox::Open));
      boutons->button(QDialogButtonBox::Open)->click();
    });
    QTest::mouseClick(v.btnChargerBMP, Qt::LeftButton);
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QCOMPARE(v.Image1->Image(), ImageDe({"YYYY"}));
  }

  // Every broken file of the loader's table, chosen in the dialog: the box
  // names the file and its reason, and nothing changes.
  void loadFails_data() {
    QTest::addColumn<int>("cas");
    const auto& table = test::CasCasses();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) QTest::newRow(table[i].Nom) << i;
    QTest::newRow("BMP à palette tronqué") << -1;
  }
  void loadFails() {
    QFETCH(int, cas);
    const test::TCasCasse tronque{"", "palette.bmp", [] { return Bmp8Bits().left(1200); },
                                  "données de pixels tronquées"};
    const test::TCasCasse& c = cas < 0 ? tronque : test::CasCasses()[static_cast<std::size_t>(cas)];
    // The open dialog returns neither a folder (it goes into it) nor a file
    // that does not exist.
    if (std::string_view(c.Nom) == "dossier" || std::string_view(c.Nom) == "introuvable")
      QSKIP("the open dialog cannot return this");
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    Clique(*f, 100, 380);
    const QImage image = v.Image1->Image();
    const QImage* travail = v.BmpTravail();
    const QStringList libelles = Libelles(*f);
    const TTraj traj = v.Trajectoire.Traj;
    const QString chemin = dossier_.filePath(QString::fromUtf8(c.NomFichier));
    QFile::remove(chemin);
    if (c.Contenu) {
      QFile fichier(chemin);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write(c.Contenu());
    }
    if (c.Preparation) QVERIFY(c.Preparation(chemin));

    TBoitesCapturees boites;
    {
      // As a user loads it, root included: a file without read permission is refused.
      const test::TDroitsStrictsDuFil droits;
      QVERIFY(droits.Tenu());
      ChargeParDialogue(*f, chemin);
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(chemin);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY2(boites.Boites[0].Texte.contains(chemin) &&
                 boites.Boites[0].Texte.contains(QString::fromUtf8(c.Raison)),
             qPrintable(boites.Boites[0].Texte));
    QCOMPARE(v.Image1->Image(), image);
    QCOMPARE(v.BmpTravail(), travail);
    QCOMPARE(Libelles(*f), libelles);
    QVERIFY(v.Trajectoire.Traj == traj);
    QCOMPARE(v.Trajectoire.NbPoints, 81);
  }

  // The tracer's test-mode messages appear only with "Mode Test" checked.
  void testModeMessages() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    Trace(*f, {QPoint(0, 450), QPoint(50, 450)});
    // A release on the end at the left edge: its first step reports it.
    TBoitesCapturees boites;
    Clique(*f, 0, 450);
    QCOMPARE(boites.Boites.size(), std::size_t(0));
    QTest::mouseClick(v.ChkTest, Qt::LeftButton);
    Clique(*f, 0, 450);
    QVERIFY2(boites.Textes().contains(QStringLiteral("Deb/bord gauche")),
             qPrintable(boites.Textes().join('|')));
    QCOMPARE(v.Trajectoire.NbPoints, 50);
  }

  void slowDownDelay_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("delai");
    QTest::newRow("vide") << "" << 0;
    QTest::newRow("négatif") << "-5" << 0;
    QTest::newRow("blancs puis chiffres") << "  12x" << 12;
    QTest::newRow("au-dessus du maximum") << "5000" << 1000;
    QTest::newRow("énorme") << "99999999999999" << 1000;
    QTest::newRow("énorme négatif") << "-99999999999999" << 0;
  }
  void slowDownDelay() {
    QFETCH(QString, texte);
    QFETCH(int, delai);
    QCOMPARE(app::DelaiRalenti(texte), delai);
  }

  // A picture on white checks "Suivi étendu" at the automatic tolerance,
  // and a release follows the stroke the extended way with the spin box's
  // tolerance: its centreline, drawn in lime over the picture, which stays
  // as it was loaded; the labels show the run as an exact one does.
  void extendedRunWalksTheCentreline() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QImage image = TraitEpais();
    QVERIFY(ChargeImageTest(*f, image, dossier_.path(), QStringLiteral("trait.bmp")));
    QVERIFY(v.ChkEtendu->isChecked());
    QVERIFY(v.SpinTolerance->isEnabled());
    QCOMPARE(v.SpinTolerance->text(), QStringLiteral("auto"));
    QVERIFY2(v.labInfos->toolTip().contains(QStringLiteral("« Suivi étendu » coché, tolérance automatique")),
             qPrintable(v.labInfos->toolTip()));

    for (const int tolerance : {ToleranceAuto, 0, 60}) {
      v.SpinTolerance->setValue(tolerance);
      QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
      Clique(*f, 20, 11);
      QLocale::setDefault(QLocale::system());
      // The engine's run on the same picture, for what the labels show.
      TRapportsEnregistres rapports;
      TNumeriseur attendu(rapports);
      const TResultat r = attendu.NumeriseEtendu(VueDe(image), 20, 11, tolerance);
      QVERIFY(r.Aminci);
      const int32_t n = v.Trajectoire.NbPoints;
      QCOMPARE(n, static_cast<int32_t>(r.Points.size()));
      int xMax = 0;
      for (int32_t i = 0; i < n; ++i) {
        const TPoint p = v.Trajectoire.Traj[i];
        QCOMPARE(p, r.Points[i]);
        QCOMPARE(p.y, 12);
        xMax = std::max(xMax, p.x);
        QCOMPARE(CouleurAffichee(*f, p.x, p.y), clVertCitron);
      }
      // Through the darker columns only within 60, or automatically.
      QVERIFY2(tolerance == 0 ? xMax < 30 : xMax > 40, qPrintable(QString::number(xMax)));
      QCOMPARE(v.labInfos->toolTip().contains(QStringLiteral("Tolérance automatique : ")),
               tolerance == ToleranceAuto);
      QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : %1").arg(n));
      QCOMPARE(v.labXE1->text(), QString::fromStdString(rapports.Etiquettes[TEtiquette::labXE1]));
      QCOMPARE(v.labYE2->text(), QString::fromStdString(rapports.Etiquettes[TEtiquette::labYE2]));
      QCOMPARE(v.LblPointN->text(), QStringLiteral("à : %1").arg(n - 1));
      QVERIFY(QRegularExpression(QStringLiteral("^mis : \\d+ ms$")).match(v.labChrono->text()).hasMatch());
      QCOMPARE(static_cast<double>(v.ValSurface), static_cast<double>(r.Mesures.Surface));
      QVERIFY(v.LblSurface->text().startsWith(QStringLiteral("Surface : ")));
      QVERIFY(v.LblPerimetre->text().contains(QLatin1Char(',')));
      QCOMPARE(v.labInfos->toolTip(), QString::fromStdString(rapports.TexteInfo));
      QCOMPARE(v.Trajectoire.Listing.Lignes(), attendu.Trajectoire.Listing.Lignes());
      // The working picture is the picture loaded, pixel for pixel; the
      // display is that picture and the lime traces.
      QVERIFY(v.BmpTravail() != &v.Image1->Image());
      QCOMPARE(*v.BmpTravail(), image);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (CouleurAffichee(*f, x, y) != clVertCitron)
            QCOMPARE(CouleurAffichee(*f, x, y), CouleurTravail(*f, x, y));
      QVERIFY(!v.NumerisationEnCours);
    }
  }

  // The extended following walks straight through the crossing and
  // reports the arms it left on the information line; a release on black beside a
  // curve runs too. Unchecked, the lime traces go and a release runs
  // exactly as in a window that never followed the extended way.
  void extendedThenExactIsAFreshExactRun() {
    const QImage image = Croix();
    auto frais = FenetreMontree();
    QVERIFY(frais);
    QVERIFY(ChargeImageTest(*frais, image, dossier_.path(), QStringLiteral("croix.bmp")));
    Clique(*frais, 5, 20);
    QVERIFY(TAccesFenetre(*frais).Trajectoire.NbPoints > 0);
    const TEtatFenetre exact = Etat(*frais);
    frais.reset();

    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QVERIFY(ChargeImageTest(*f, image, dossier_.path(), QStringLiteral("croix.bmp")));
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    Clique(*f, 5, 22);  // two pixels below the arm's end, on black
    QCOMPARE(v.CouleurSouris, 0);
    QVERIFY(v.Trajectoire.NbPoints >= 40);
    for (int32_t i = 0; i < v.Trajectoire.NbPoints; ++i) QCOMPARE(v.Trajectoire.Traj[i].y, 20);
    // The vertical arms and the branch are left, each by its first pixel.
    QVERIFY2(
        v.labInfos->toolTip() == QStringLiteral("3 branches laissées : x=25, y=21 ; x=25, y=19 ; x=38, y=21"),
        qPrintable(v.labInfos->toolTip()));
    QCOMPARE(CouleurAffichee(*f, 30, 20), clVertCitron);
    QCOMPARE(*v.BmpTravail(), image);
    QVERIFY(Etat(*f) != exact);

    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QVERIFY(!v.ChkEtendu->isChecked());
    QCOMPARE(v.Image1->Image(), image);
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    Clique(*f, 5, 20);
    QCOMPARE(Etat(*f), exact);
  }

  // The following suits each picture loaded: checked on a picture on white,
  // unchecked again on a drawing on black (or a page) unless the user chose
  // it. Unchecked on a real picture, an exact run the tables cannot resolve
  // says so and what to try, never "Traj en circuit fermé" for 2 points.
  void followingSuitsThePicture() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QVERIFY(ChargeImageTest(*f, TraitEpais(), dossier_.path(), QStringLiteral("blanc.bmp")));
    QVERIFY(v.ChkEtendu->isChecked());
    QVERIFY(ChargeImageTest(*f, Croix(), dossier_.path(), QStringLiteral("noir.bmp")));
    QVERIFY(!v.ChkEtendu->isChecked());
    QVERIFY(!v.SpinTolerance->isEnabled());
    QCOMPARE(v.labInfos->toolTip(), QStringLiteral("Fond noir : suivi exact"));

    QVERIFY(ChargeImageTest(*f, TraitEpais(), dossier_.path(), QStringLiteral("blanc.bmp")));
    QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    QVERIFY(!v.ChkEtendu->isChecked());

    // Chosen by the user, it stays.
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QVERIFY(ChargeImageTest(*f, Croix(), dossier_.path(), QStringLiteral("noir.bmp")));
    QVERIFY(v.ChkEtendu->isChecked());

    QVERIFY(ChargeImageTest(*f, TraitEpais(), dossier_.path(), QStringLiteral("blanc.bmp")));
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QVERIFY(!v.ChkEtendu->isChecked());
    for (const QPoint clic : {QPoint(20, 12), QPoint(20, 3)}) {  // on the stroke, on the white
      Clique(*f, clic.x(), clic.y());
      const QString info = v.labInfos->toolTip();
      QVERIFY2(info.contains(QStringLiteral("essayer « Suivi étendu »")), qPrintable(info));
      QVERIFY2(!info.contains(QStringLiteral("circuit fermé")), qPrintable(info));
    }
  }

  // In test mode the extended following's messages come in boxes, as the
  // engine gives them.
  void extendedTestModeMessages() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QImage image = Croix();
    QVERIFY(ChargeImageTest(*f, image, dossier_.path(), QStringLiteral("croix.bmp")));
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QTest::mouseClick(v.ChkTest, Qt::LeftButton);
    TBoitesCapturees boites;
    Clique(*f, 5, 20);
    TRapportsEnregistres rapports;
    rapports.Test = true;
    TNumeriseur attendu(rapports);
    attendu.NumeriseEtendu(VueDe(image), 5, 20, 0);
    QVERIFY(!rapports.Messages.empty());
    QStringList messages;
    for (const std::string& m : rapports.Messages) messages << QString::fromStdString(m);
    QCOMPARE(boites.Textes(), messages);
  }

  // The slowed trace of an extended run stops on Échap as an exact one's
  // does, and leaves the working picture as it was.
  void slowedExtendedTraceStops() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QImage image = TraitEpais(460);
    QVERIFY(ChargeImageTest(*f, image, dossier_.path(), QStringLiteral("long.bmp")));
    QVERIFY(v.ChkEtendu->isChecked());
    v.SpinTolerance->setValue(60);
    QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    v.EditRalenti->setText(QStringLiteral("20"));
    bool enCours = false;
    QTimer::singleShot(150, f.get(), [&] {
      enCours = v.NumerisationEnCours;
      Touche(*f, Qt::Key_Escape);
    });
    Clique(*f, 100, 12);
    QVERIFY(enCours);
    QVERIFY(!v.NumerisationEnCours);
    const int32_t n = v.Trajectoire.NbPoints;
    QVERIFY(n > 400);
    int lime = 0;
    for (int32_t i = 0; i < n; ++i) lime += CouleurAffichee(*f, v.Trajectoire.Traj[i].x, 12) == clVertCitron;
    QVERIFY2(lime > 0 && lime < n, qPrintable(QString::number(lime)));
    QVERIFY2(v.labInfos->toolTip().endsWith(
                 QStringLiteral("Tracé de contrôle arrêté au point %1 sur %2").arg(lime).arg(n)),
             qPrintable(v.labInfos->toolTip()));
    QCOMPARE(*v.BmpTravail(), image);
  }

  // With the slow-down each point is painted at once; without it nothing is
  // painted until the handler has returned.
  void controlTrace() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    TraceLosange(*f);
    QTest::qWait(20);
    Survole(*f, 100, 380);
    QTest::qWait(20);
    TPeintures peintures;
    v.Image1->installEventFilter(&peintures);
    QTest::mousePress(v.Image1, Qt::LeftButton, {}, QPoint(100, 380));
    QTest::mouseRelease(v.Image1, Qt::LeftButton, {}, QPoint(100, 380));
    QCOMPARE(v.Trajectoire.NbPoints, 81);
    QCOMPARE(peintures.Nombre, 0);
    QTRY_VERIFY(peintures.Nombre >= 1);

    QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    v.EditRalenti->setText(QStringLiteral("-5"));
    Survole(*f, 100, 380);  // the curve is lime now
    QTest::qWait(20);
    peintures.Nombre = 0;
    QTest::mousePress(v.Image1, Qt::LeftButton, {}, QPoint(100, 380));
    QTest::mouseRelease(v.Image1, Qt::LeftButton, {}, QPoint(100, 380));
    QCOMPARE(v.Trajectoire.NbPoints, 81);
    QVERIFY(peintures.Nombre >= 81);
    v.Image1->removeEventFilter(&peintures);
  }

  // A slowed trace of 400 points at 20 ms each is stopped a little after
  // it began, by Échap, Quitter or the close box. Until then the window
  // keeps out the inspection, drawing and a second run; after it the
  // points drawn so far stay lime, the rest yellow, the results are the
  // run's and the information line says where the trace stopped.
  void slowedTraceStops_data() {
    QTest::addColumn<int>("geste");
    QTest::newRow("Échap") << 0;
    QTest::newRow("Quitter") << 1;
    QTest::newRow("case de fermeture") << 2;
  }
  void slowedTraceStops() {
    QFETCH(int, geste);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    Trace(*f, {QPoint(20, 500), QPoint(420, 500)});
    QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    v.EditRalenti->setText(QStringLiteral("20"));
    Survole(*f, 30, 500);
    bool enCours = false, inchange = false;
    QTimer::singleShot(150, f.get(), [&] {
      enCours = v.NumerisationEnCours;
      const QString avant = v.labCoor->text() + v.editX->text() + v.editY->text();
      // What a user does meanwhile reaches nothing.
      QTest::mouseMove(v.Image1, QPoint(300, 300));
      QTest::mouseClick(v.Image1, Qt::RightButton, {}, QPoint(300, 300));
      Trace(*f, {QPoint(200, 600), QPoint(240, 600)});
      QTest::mouseClick(v.btnExemples, Qt::LeftButton);
      Touche(*f, Qt::Key_Left);
      inchange = avant == v.labCoor->text() + v.editX->text() + v.editY->text();
      if (geste == 0) Touche(*f, Qt::Key_Escape);
      if (geste == 1) QTest::mouseClick(v.BtnQuitter, Qt::LeftButton);
      if (geste == 2) f->windowHandle()->close();
    });
    QTest::mousePress(v.Image1, Qt::LeftButton, {}, QPoint(30, 500));
    QTest::mouseRelease(v.Image1, Qt::LeftButton, {}, QPoint(30, 500));
    QVERIFY(enCours);
    QVERIFY(inchange);
    QVERIFY(!v.NumerisationEnCours);
    QCOMPARE(v.Trajectoire.NbPoints, 400);
    QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : 400"));
    int lime = 0;
    for (int i = 0; i < 400; ++i) {
      const TPoint p = v.Trajectoire.Traj[i];
      const TCouleur c = CouleurAffichee(*f, p.x, p.y);
      QCOMPARE(c, i < lime + 1 && c == clVertCitron ? clVertCitron : clJaune);
      if (c == clVertCitron) ++lime;
    }
    QVERIFY2(lime > 0 && lime < 400, qPrintable(QString::number(lime)));
    QCOMPARE(v.labInfos->toolTip(), QStringLiteral("Tracé de contrôle arrêté au point %1 sur 400").arg(lime));
    for (int x = 200; x < 240; ++x) QCOMPARE(CouleurAffichee(*f, x, 600), clNoir);
    QCOMPARE(f->isVisible(), geste == 0);
  }

  // A curve of a million points: the control trace is painted in one go,
  // once the handler has returned.
  void millionPointsInOnePaint() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const auto spirale = bench::Spirale(2048, 300);
    QImage image(2048, 2048, QImage::Format_BGR888);
    std::memcpy(image.bits(), spirale.Image.Vue().Octets, std::size_t(2048) * 2048 * 3);
    QVERIFY(ChargeImageTest(*f, image, dossier_.path(), QStringLiteral("spirale.bmp")));
    const TPoint bout = spirale.Points.front();
    Survole(*f, bout.x, bout.y);
    QTest::qWait(20);
    TPeintures peintures;
    v.Image1->installEventFilter(&peintures);
    QTest::mousePress(v.Image1, Qt::LeftButton, {}, QPoint(bout.x, bout.y));
    QTest::mouseRelease(v.Image1, Qt::LeftButton, {}, QPoint(bout.x, bout.y));
    QCOMPARE(v.Trajectoire.NbPoints, static_cast<int32_t>(spirale.Points.size()));
    QCOMPARE(peintures.Nombre, 0);
    QTRY_COMPARE(peintures.Nombre, 1);
    QTest::qWait(50);
    QCOMPARE(peintures.Nombre, 1);
    QCOMPARE(CouleurTravail(*f, bout.x, bout.y), clVertCitron);
    v.Image1->removeEventFilter(&peintures);
  }
};

QTEST_MAIN(TestNumerisation)
#include "numerisation_test.moc"
