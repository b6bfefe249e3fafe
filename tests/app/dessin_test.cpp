// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on the picture: undo and redo of the strokes, the history's
// bounds, and the eraser in the picture's background colour.
#include "app/demarrage.h"
#include "app/historique_dessin.h"
#include "demos/canevas.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

QImage Unie(int l, int h, QColor c) {
  QImage img(l, h, QImage::Format_BGR888);
  img.fill(c);
  return img;
}

// Paints a filled rectangle as a stroke would, the history told first.
void Peint(app::THistoriqueDessin& h, QImage& image, QRect r, QColor c) {
  h.AvantModification(image, r);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) image.setPixelColor(x, y, c);
}

}  // namespace

class TestDessin : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

  // A dialog closed leaves no window active on the offscreen platform.
  // Opened as "traject FILE" opens it: keys come next, and a dialog
  // closing would leave the window's activation to chance.
  bool Ouvre(const QImage& image, const QString& nom) {
    const QString chemin = dossier_.filePath(nom);
    QString raison;
    if (!SauveBmp24(image, chemin, raison) || !f_->OuvreArguments({chemin}, raison)) return false;
    return QTest::qWaitFor([&] { return v_->Image1->Image() == image; });
  }

  void Active() {
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }

  void CtrlZ(bool maj = false) {
    QTest::keyClick(f_->windowHandle(), Qt::Key_Z,
                    maj ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
  }

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  void init() { Active(); }

  // Ctrl+Z takes the strokes back one by one, pen and eraser alike, to the
  // very pixels before each; Ctrl+Shift+Z brings them again. The picture
  // undone is the working one, and the run before it is over.
  void undoAndRedoStrokes() {
    const QImage depart = ImageDe({"", "", "   YYYYYYYYYYYYYYYYYYYYYYYY"}, 60, 30);
    QVERIFY(Ouvre(depart, QStringLiteral("dessin.bmp")));
    QList<QImage> etats{depart};
    // From black, so that no release after a stroke starts a run.
    Survole(*f_, 59, 29);
    Trace(*f_, {QPoint(5, 10), QPoint(40, 10), QPoint(40, 25)});
    etats << v_->Image1->Image();
    QTest::mouseClick(v_->Btn_Gomme, Qt::LeftButton);
    Trace(*f_, {QPoint(10, 0), QPoint(10, 20)});
    QTest::mouseClick(v_->Btn_Gomme, Qt::LeftButton);
    etats << v_->Image1->Image();
    Trace(*f_, {QPoint(50, 2), QPoint(50, 28)});
    etats << v_->Image1->Image();
    for (int i = 1; i < etats.size(); ++i) QVERIFY(etats[i] != etats[i - 1]);
    Clique(*f_, 50, 10);
    QVERIFY(v_->Trajectoire.NbPoints > 0);
    // The run's lime trace on the last stroke goes and comes back with it.
    etats.back() = v_->Image1->Image();

    for (int i = etats.size() - 2; i >= 0; --i) {
      CtrlZ();
      QCOMPARE(v_->Image1->Image(), etats[i]);
      QCOMPARE(v_->BmpTravail(), &v_->Image1->Image());
      QCOMPARE(v_->Trajectoire.NbPoints, 0);
    }
    {
      TBoitesCapturees boites;
      CtrlZ();
      QCOMPARE(v_->Image1->Image(), depart);
      QCOMPARE(v_->labInfos->text(), QStringLiteral("Rien à annuler"));
      QCOMPARE(boites.Boites.size(), std::size_t(0));
    }
    for (int i = 1; i < etats.size(); ++i) {
      CtrlZ(true);
      QCOMPARE(v_->Image1->Image(), etats[i]);
    }
    // A new stroke after an undo: what was undone can no longer be redone.
    CtrlZ();
    Trace(*f_, {QPoint(20, 20), QPoint(30, 20)});
    const QImage apres = v_->Image1->Image();
    CtrlZ(true);
    QCOMPARE(v_->Image1->Image(), apres);
    QCOMPARE(v_->labInfos->text(), QStringLiteral("Rien à rétablir"));
    CtrlZ();
    QCOMPARE(v_->Image1->Image(), etats[2]);
  }

  // In an edit box Ctrl+Z undoes the typing, never a stroke; a new picture
  // forgets the strokes of the old.
  void undoBelongsToThePicture() {
    QVERIFY(Ouvre(Unie(40, 20, Qt::black), QStringLiteral("noire.bmp")));
    Trace(*f_, {QPoint(5, 5), QPoint(30, 5)});
    const QImage dessinee = v_->Image1->Image();
    v_->editX->setFocus();
    QTRY_VERIFY(v_->editX->hasFocus());
    CtrlZ();
    QCOMPARE(v_->Image1->Image(), dessinee);
    f_->setFocus();
    QVERIFY(Ouvre(Unie(40, 20, Qt::blue), QStringLiteral("bleue.bmp")));
    CtrlZ();
    QCOMPARE(v_->Image1->Image(), Unie(40, 20, Qt::blue));
  }

  // On a white plot the eraser paints white; on a grey one grey; on the
  // program's black pages black, as ever.
  void eraserPaintsTheBackground_data() {
    QTest::addColumn<QColor>("fond");
    QTest::newRow("blanc") << QColor(Qt::white);
    QTest::newRow("gris") << QColor(200, 200, 200);
    QTest::newRow("noir") << QColor(Qt::black);
  }
  void eraserPaintsTheBackground() {
    QFETCH(QColor, fond);
    QImage image = Unie(80, 40, fond);
    for (int x = 0; x < 80; ++x) image.setPixelColor(x, 20, QColor(255, 0, 0));
    QVERIFY(ChargeImageTest(*f_, image, dossier_.path(), QStringLiteral("fond.bmp")));
    QTest::mouseClick(v_->Btn_Gomme, Qt::LeftButton);
    Trace(*f_, {QPoint(40, 10), QPoint(40, 30)});
    QTest::mouseClick(v_->Btn_Gomme, Qt::LeftButton);
    const TCouleur attendue = RVB(static_cast<uint8_t>(fond.red()), static_cast<uint8_t>(fond.green()),
                                  static_cast<uint8_t>(fond.blue()));
    for (int x = 38; x <= 42; ++x) QCOMPARE(CouleurTravail(*f_, x, 20), attendue);
    QCOMPARE(CouleurTravail(*f_, 20, 20), RVB(255, 0, 0));
  }

  // A stroke keeps only the tiles it touched: a short one on a large
  // picture costs a few tiles, not the picture.
  void strokeKeepsItsTilesOnly() {
    QImage image = Unie(2000, 1500, Qt::black);
    app::THistoriqueDessin h;
    h.Reinitialise(image);
    Peint(h, image, QRect(100, 100, 10, 1), Qt::yellow);
    Peint(h, image, QRect(105, 100, 10, 1), Qt::yellow);  // the same tiles again
    h.FinTrait();
    QCOMPARE(h.Annulables(), std::size_t(1));
    const std::size_t tuile = 16 * 16 * 3 + sizeof(int32_t);
    QCOMPARE(h.Octets(), 2 * tuile);  // x 100 to 114 spans tiles 6 and 7 of row 6
    // A click without a move makes no step.
    h.FinTrait();
    QCOMPARE(h.Annulables(), std::size_t(1));

    // A long diagonal keeps the tiles along it, not those of its box (125
    // x 94 tiles), and its undo gives the picture back, eraser's width and all.
    const QImage avant = image;
    h.AvantSegment(image, QPoint(0, 0), QPoint(1999, 1499), 6);
    demos::TCanevas canevas(image);
    canevas.CouleurStylo(clBlanc);
    canevas.EpaisseurStylo(6);
    canevas.DeplaceVers(0, 0);
    canevas.LigneVers(1999, 1499);
    h.FinTrait();
    const std::size_t tuiles = (h.Octets() - 2 * tuile) / tuile;
    QVERIFY2(tuiles >= 125 && tuiles <= 3 * 125, qPrintable(QString::number(tuiles)));
    QRect zone;
    QVERIFY(h.Annule(image, zone));
    QCOMPARE(image, avant);
  }

  // At least 50 steps: 100 are kept, the oldest forgotten beyond; over the
  // budget the oldest go first, redoable ones before them, but the stroke
  // being drawn stays whole.
  void historyBounds() {
    const QImage depart = Unie(160, 160, Qt::black);
    QImage image = depart;
    app::THistoriqueDessin h;
    h.Reinitialise(image);
    QList<QImage> etats{image};
    for (int i = 0; i < 101; ++i) {
      Peint(h, image, QRect(i, i / 2, 20, 3), i % 2 ? Qt::yellow : Qt::red);
      h.FinTrait();
      etats << image;
    }
    QCOMPARE(h.Annulables(), std::size_t(100));
    QRect zone;
    for (int i = 101; i >= 2; --i) {
      QVERIFY(h.Annule(image, zone));
      QVERIFY2(image == etats[i - 1], qPrintable(QString::number(i)));
    }
    QVERIFY(!h.Annule(image, zone));
    QCOMPARE(image, etats[1]);  // the very first stroke was forgotten

    // A budget of three tiles' worth: each stroke of two tiles pushes out
    // the oldest; a stroke of nine tiles is kept whole, alone.
    const std::size_t tuile = 16 * 16 * 3 + sizeof(int32_t);
    image = depart;
    h.Reinitialise(image, 3 * tuile + 1);
    Peint(h, image, QRect(0, 0, 32, 1), Qt::red);
    h.FinTrait();
    const QImage apresPremier = image;
    Peint(h, image, QRect(0, 40, 32, 1), Qt::red);
    h.FinTrait();
    QCOMPARE(h.Annulables(), std::size_t(1));
    QVERIFY(h.Octets() <= h.Budget());
    QVERIFY(h.Annule(image, zone));
    QCOMPARE(zone, QRect(0, 32, 32, 16));
    Peint(h, image, QRect(0, 100, 48, 48), Qt::blue);
    h.FinTrait();
    QCOMPARE(h.Annulables(), std::size_t(1));
    QCOMPARE(h.Retablissables(), std::size_t(0));
    QVERIFY(h.Annule(image, zone));
    QCOMPARE(image, apresPremier);  // the first stroke, forgotten, stays drawn
  }
};

QTEST_MAIN(TestDessin)
#include "dessin_test.moc"
