// SPDX-License-Identifier: GPL-3.0-or-later
// The smaller faults a new user met: the cursor's caption on a light
// picture, a window too small for its bottom strip, the edit boxes'
// shortcuts, an extended run's results outliving its trace, and a write
// error that did not say which folder.
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>

#include "app/demarrage.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

double Luminance(QColor c) { return 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue(); }

// Left half white, right half black with a dark blue-grey (10, 20, 30)
// dot and a yellow one: the caption meets light and dark colours.
QImage ImageClaire() {
  QImage img(400, 200, QImage::Format_BGR888);
  img.fill(Qt::white);
  for (int y = 0; y < 200; ++y)
    for (int x = 200; x < 400; ++x) img.setPixelColor(x, y, Qt::black);
  img.setPixelColor(240, 40, QColor(10, 20, 30));
  img.setPixelColor(270, 40, QColor(255, 255, 0));
  return img;
}

}  // namespace

class TestDefauts : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }

  void init() {
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }

  // The caption is written in the colour under the cursor, on a box of the
  // opposite lightness: white on a white picture was invisible.
  void captionReadableOnAnyBackground_data() {
    QTest::addColumn<QPoint>("curseur");
    QTest::addColumn<QColor>("texte");
    QTest::newRow("blanc sur blanc") << QPoint(100, 60) << QColor(Qt::white);
    QTest::newRow("bleu sombre") << QPoint(240, 40) << QColor(10, 20, 30);
    QTest::newRow("jaune") << QPoint(270, 40) << QColor(255, 255, 0);
    QTest::newRow("noir : légende en bleu clair") << QPoint(300, 100) << QColor(0, 255, 255);
  }
  void captionReadableOnAnyBackground() {
    QFETCH(QPoint, curseur);
    QFETCH(QColor, texte);
    QVERIFY(ChargeImageTest(*f_, ImageClaire(), dossier_.path(), QStringLiteral("claire.bmp")));
    Survole(*f_, curseur.x(), curseur.y());
    QCOMPARE(v_->labCoor->palette().color(QPalette::WindowText), texte);
    const QImage rendu = v_->labCoor->grab().toImage();
    QVERIFY(rendu.width() > 10 && rendu.height() > 10);
    // Inside the border, the box; somewhere, the glyphs in the text's colour.
    const QColor boite = rendu.pixelColor(1, 1);
    QVERIFY2(std::abs(Luminance(boite) - Luminance(texte)) >= 100,
             qPrintable(boite.name() + QLatin1Char(' ') + texte.name()));
    // Somewhere, glyphs: pixels nearer the text's colour than the box's.
    int glyphes = 0;
    for (int y = 2; y < rendu.height() - 2; ++y)
      for (int x = 2; x < rendu.width() - 2; ++x) {
        const double l = Luminance(rendu.pixelColor(x, y));
        glyphes += std::abs(l - Luminance(texte)) < std::abs(l - Luminance(boite));
      }
    QVERIFY2(glyphes >= 20, qPrintable(QString::number(glyphes)));
  }

  // An empty caption (after a press of the right button) paints no box.
  void emptyCaptionPaintsNothing() {
    QVERIFY(ChargeImageTest(*f_, ImageClaire(), dossier_.path(), QStringLiteral("claire.bmp")));
    Survole(*f_, 60, 60);
    const QRect ou = v_->labCoor->geometry();
    QTest::mousePress(v_->Image1, Qt::RightButton, {}, SurControle(*f_, QPoint(60, 60)));
    QTest::mouseRelease(v_->Image1, Qt::RightButton, {}, SurControle(*f_, QPoint(60, 60)));
    QCOMPARE(v_->labCoor->text(), QString());
    const QImage fenetre = f_->grab(ou).toImage();
    for (int y = 0; y < fenetre.height(); ++y)
      for (int x = 0; x < fenetre.width(); ++x) QCOMPARE(fenetre.pixelColor(x, y), QColor(Qt::white));
  }

  // At 300 x 200 Quitter covered "Suivi étendu" and "Tolérance": the window
  // keeps a size at which no control of the bottom strip covers another.
  void minimumSizeKeepsTheStripApart() {
    f_->setWindowState(Qt::WindowNoState);
    f_->resize(300, 200);
    QTRY_COMPARE(f_->size(), f_->minimumSize());
    QVERIFY(f_->minimumWidth() > 300);
    const QList<QWidget*> bande = v_->Panel2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(bande.contains(v_->BtnQuitter) && bande.contains(v_->SpinTolerance));
    for (QWidget* a : bande) {
      if (!a->isVisible()) continue;
      QVERIFY2(v_->Panel2->rect().contains(a->geometry()), qPrintable(a->objectName()));
      for (QWidget* b : bande)
        if (a != b && b->isVisible())
          QVERIFY2(!a->geometry().intersects(b->geometry()),
                   qPrintable(QString::fromLatin1(a->metaObject()->className()) + QLatin1Char('/') +
                              QString::fromLatin1(b->metaObject()->className())));
    }
    // The picture and the column keep some room.
    QVERIFY(v_->Image1->width() >= 100 && v_->Image1->height() >= 100);
    f_->showMaximized();
  }

  // The editing shortcuts reach the boxes; a paste keeps only what the
  // filter lets through. Each key release rewrites the box with its value.
  void editShortcuts_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("presse");  // in the clipboard before
    QTest::addColumn<QString>("gestes");  // A C V X: Ctrl+letter; other characters typed
    QTest::addColumn<QString>("resultat");
    QTest::addColumn<QString>("copie");  // in the clipboard after
    QTest::newRow("tout choisir puis taper") << "1"
                                             << ""
                                             << "A3"
                                             << "3"
                                             << "";
    QTest::newRow("copier") << "42"
                            << ""
                            << "AC"
                            << "42"
                            << "42";
    QTest::newRow("couper") << "42"
                            << ""
                            << "AX"
                            << "0"
                            << "42";
    QTest::newRow("coller filtré") << ""
                                   << "7a8 "
                                   << "V"
                                   << "78"
                                   << "7a8 ";
    QTest::newRow("coller sur la sélection") << "55"
                                             << "-12"
                                             << "AV"
                                             << "-12"
                                             << "-12";
  }
  void editShortcuts() {
    QFETCH(QString, depart);
    QFETCH(QString, presse);
    QFETCH(QString, gestes);
    QFETCH(QString, resultat);
    QFETCH(QString, copie);
    QGuiApplication::clipboard()->setText(presse);
    QLineEdit* e = v_->editX;
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->setText(depart);
    e->end(false);
    for (QChar g : gestes) {
      const char c = g.toLatin1();
      if (c >= 'A' && c <= 'Z')
        QTest::keyClick(f_->windowHandle(), static_cast<Qt::Key>(Qt::Key_A + (c - 'A')), Qt::ControlModifier);
      else
        QTest::keyClick(f_->windowHandle(), c);
    }
    QCOMPARE(e->text(), resultat);
    QCOMPARE(QGuiApplication::clipboard()->text(), copie);
  }

  // Unchecking "Suivi étendu" takes the extended run's trace away, and now
  // its results too: nothing exports a run the picture no longer shows. An
  // exact run's results stay.
  void uncheckingExtendedClearsItsRun() {
    QImage image(60, 30, QImage::Format_BGR888);
    image.fill(Qt::white);
    for (int y = 10; y <= 14; ++y)
      for (int x = 8; x < 52; ++x) image.setPixelColor(x, y, Qt::red);
    QVERIFY(ChargeImageTest(*f_, image, dossier_.path(), QStringLiteral("epais.bmp")));
    // A picture not on black checks it.
    QVERIFY(v_->ChkEtendu->isChecked());
    Clique(*f_, 20, 12);
    QVERIFY(v_->Trajectoire.NbPoints > 30);
    QVERIFY(v_->labNBPoints->text() != QStringLiteral("Nb Points : "));
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    QCOMPARE(v_->Trajectoire.NbPoints, 0);
    QCOMPARE(v_->labNBPoints->text(), QStringLiteral("Nb Points : "));
    QCOMPARE(v_->LblSurface->text(), QStringLiteral("Surface : "));
    QCOMPARE(v_->labChrono->text(), QStringLiteral("Chrono"));
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Textes(), QStringList{QStringLiteral("Pas de trajectoire à afficher")});

    QVERIFY(ChargeImageTest(*f_, ImageDe({"", "  YYYYYYYY"}), dossier_.path(), QStringLiteral("exact.bmp")));
    Clique(*f_, 4, 1);
    QCOMPARE(v_->Trajectoire.NbPoints, 8);
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    QCOMPARE(v_->Trajectoire.NbPoints, 8);
    QCOMPARE(v_->labNBPoints->text(), QStringLiteral("Nb Points : 8"));
  }

  // "Trajectoire.txt" goes to the current folder: a failed write names it
  // with its folder.
  void writeErrorNamesTheFullPath() {
    QTemporaryDir courant;
    const QString avant = QDir::currentPath();
    QDir::setCurrent(courant.path());
    QVERIFY(QDir().mkdir(QStringLiteral("Trajectoire.txt")));
    QVERIFY(ChargeImageTest(*f_, ImageDe({"", "  YYYYYYYY"}), dossier_.path(), QStringLiteral("exact.bmp")));
    Clique(*f_, 4, 1);
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QDir::setCurrent(avant);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    const QString chemin = QDir(courant.path()).absoluteFilePath(QStringLiteral("Trajectoire.txt"));
    QVERIFY2(boites.Boites[0].Texte.contains(QStringLiteral("« ") + chemin + QStringLiteral(" »")),
             qPrintable(boites.Boites[0].Texte));
  }
};

QTEST_MAIN(TestDefauts)
#include "defauts_test.moc"
