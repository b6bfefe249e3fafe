// SPDX-License-Identifier: GPL-3.0-or-later
// The view's scale: its steps and fit, nearest-neighbour pixels, positions
// in picture pixels at any scale, scrolling by keys, and the loupe.
#include <QScrollBar>
#include <QWheelEvent>

#include "app/demarrage.h"
#include "app/echelle.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::app;
using namespace traject::test;

Q_DECLARE_METATYPE(traject::app::TEchelle)

namespace {

// Every pixel a different colour, so that a wrong pixel shows: red from x,
// green from y, blue from both.
QImage Damier(int l, int h) {
  QImage img(l, h, QImage::Format_BGR888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < l; ++x)
      img.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
  return img;
}

// A black picture larger than the view, with a yellow L: down x = 40 from
// y = 20 to 120, then right along y = 120 to x = 200: 101 + 160 points.
QImage ImageL() {
  QImage img(2000, 1500, QImage::Format_BGR888);
  img.fill(Qt::black);
  for (int y = 20; y <= 120; ++y) img.setPixelColor(40, y, QColor(255, 255, 0));
  for (int x = 41; x <= 200; ++x) img.setPixelColor(x, 120, QColor(255, 255, 0));
  return img;
}

void MoletteCtrl(TF_Contour& f, QPoint ou, int crans) {
  QWidget* image = TAccesFenetre(f).Image1;
  QWheelEvent e(ou, image->mapToGlobal(ou), QPoint(), QPoint(0, 120 * crans), Qt::NoButton,
                Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(image, &e);
}

}  // namespace

class TestZoom : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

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
    f_->setFocus();
  }

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  void init() { Active(); }

  // The steps from 1/8 to 32, from a step or from between two; the fit
  // within the range; view and picture pixels that always agree.
  void scaleArithmetic() {
    QCOMPARE(EchelleVoisine({1, 1}, +1), (TEchelle{3, 2}));
    QCOMPARE(EchelleVoisine({1, 1}, -1), (TEchelle{2, 3}));
    QCOMPARE(EchelleVoisine({7, 10}, -1), (TEchelle{2, 3}));  // between 2/3 and 1
    QCOMPARE(EchelleVoisine({7, 10}, +1), (TEchelle{1, 1}));
    QCOMPARE(EchelleVoisine(EchelleMax, +1), EchelleMax);
    QCOMPARE(EchelleVoisine(EchelleMin, -1), EchelleMin);
    QCOMPARE(EchelleAjustee(QSize(6000, 4000), QSize(1000, 800)), (TEchelle{1, 6}));
    QCOMPARE(EchelleAjustee(QSize(100, 300), QSize(1000, 600)), (TEchelle{2, 1}));
    QCOMPARE(EchelleAjustee(QSize(20000, 100), QSize(1000, 600)), EchelleMin);
    QCOMPARE(EchelleAjustee(QSize(3, 2), QSize(1000, 600)), EchelleMax);
    for (const TEchelle e :
         {TEchelle{1, 8}, TEchelle{2, 3}, TEchelle{3, 2}, TEchelle{7, 1}, TEchelle{217, 1000}})
      for (int64_t v = -50; v < 500; ++v) {
        const int64_t p = e.VersImage(v);
        QVERIFY2(e.VersVue(p) <= v && v < e.VersVue(p + 1),
                 qPrintable(QStringLiteral("%1/%2 v=%3").arg(e.Num).arg(e.Den).arg(v)));
      }
  }

  // Each view pixel shows the one picture pixel under it, exactly: no
  // blend at any scale, scrolled or not.
  void nearestNeighbour_data() {
    QTest::addColumn<TEchelle>("echelle");
    QTest::addColumn<QPoint>("defilement");
    QTest::newRow("1/3") << TEchelle{1, 3} << QPoint(0, 0);
    QTest::newRow("2/3 défilé") << TEchelle{2, 3} << QPoint(37, 11);
    QTest::newRow("3/2 défilé") << TEchelle{3, 2} << QPoint(101, 45);
    QTest::newRow("4") << TEchelle{4, 1} << QPoint(5, 3);
    QTest::newRow("32") << TEchelle{32, 1} << QPoint(1000, 700);
  }
  void nearestNeighbour() {
    QFETCH(TEchelle, echelle);
    QFETCH(QPoint, defilement);
    const QImage damier = Damier(700, 500);
    QVERIFY(ChargeImageTest(*f_, damier, dossier_.path(), QStringLiteral("damier.bmp")));
    TControleImage* image = v_->Image1;
    image->FixeEchelle(echelle);
    image->BarreH()->setValue(defilement.x());
    image->BarreV()->setValue(defilement.y());
    const QImage rendu = image->grab(QRect(QPoint(0, 0), image->Vue())).toImage();
    const QPoint d(image->BarreH()->isVisible() ? image->BarreH()->value() : 0,
                   image->BarreV()->isVisible() ? image->BarreV()->value() : 0);
    int comptes = 0;
    for (int y = 0; y < rendu.height(); y += 3)
      for (int x = 0; x < rendu.width(); x += 3) {
        const int64_t px = echelle.VersImage(x + d.x()), py = echelle.VersImage(y + d.y());
        if (px >= damier.width() || py >= damier.height()) continue;
        QCOMPARE(rendu.pixelColor(x, y), damier.pixelColor(static_cast<int>(px), static_cast<int>(py)));
        ++comptes;
      }
    QVERIFY(comptes > 1000);
  }

  // Zoomed in with Ctrl+wheel, the pixel under the cursor stays there;
  // the caption, the nine cells, a click and a stroke all speak of picture
  // pixels, and the run is the one a click at scale 1 makes.
  void positionsStayInPicturePixels_data() {
    QTest::addColumn<int>("crans");
    QTest::newRow("x 3") << 4;  // 1, 3/2, 2, 3, 4: four notches to 4
    QTest::newRow("x 2/3") << -1;
  }
  void positionsStayInPicturePixels() {
    QFETCH(int, crans);
    QVERIFY(ChargeImageTest(*f_, ImageL(), dossier_.path(), QStringLiteral("l.bmp")));
    TControleImage* image = v_->Image1;
    const QPoint ou(45, 70);
    const QPoint sous = image->PixelSous(ou);
    MoletteCtrl(*f_, ou, crans);
    QCOMPARE(image->Echelle(), crans > 0 ? (TEchelle{4, 1}) : (TEchelle{2, 3}));
    QCOMPARE(v_->LblEchelle->text(),
             crans > 0 ? QStringLiteral("400\u00A0%") : QStringLiteral("66,7\u00A0%"));
    if (crans > 0) QCOMPARE(image->PixelSous(ou), sous);

    Survole(*f_, 40, 60);
    QCOMPARE(v_->labCoor->text(), QStringLiteral("x=40\ny=60\nclYellow"));
    QCOMPARE(v_->editX->text(), QStringLiteral("40"));
    QCOMPARE(v_->editY->text(), QStringLiteral("60"));
    QCOMPARE(v_->labCoor->pos(), image->pos() + image->PositionDe(QPoint(40, 60)) + QPoint(20, 0));
    Clique(*f_, 40, 60);
    QCOMPARE(v_->Trajectoire.NbPoints, 101 + 160);
    QCOMPARE(CouleurAffichee(*f_, 200, 120), clVertCitron);
    // On black, so that the stroke's release starts no run; at 2/3 every
    // pixel shown, 60 and 81 among them, is under some view pixel.
    Survole(*f_, 60, 90);
    Trace(*f_, {QPoint(60, 90), QPoint(81, 90)});
    for (int x = 60; x < 81; ++x) QCOMPARE(CouleurAffichee(*f_, x, 90), clJaune);
    QCOMPARE(CouleurAffichee(*f_, 81, 90), clNoir);
    QCOMPARE(CouleurAffichee(*f_, 70, 91), clNoir);
    image->FixeEchelle({1, 1});
  }

  // The buttons and keys: steps to both ends of the range, "Ajuster" fits
  // the whole picture without a bar, "100 %" comes back to 1; a new
  // picture is shown at 1.
  void buttonsAndRange() {
    QImage grande(4000, 3000, QImage::Format_BGR888);
    grande.fill(Qt::black);
    QVERIFY(Ouvre(grande, QStringLiteral("grande.bmp")));
    TControleImage* image = v_->Image1;
    for (int i = 0; i < 20; ++i) QTest::mouseClick(v_->BtnZoomMoins, Qt::LeftButton);
    QCOMPARE(image->Echelle(), EchelleMin);
    QCOMPARE(v_->LblEchelle->text(), QStringLiteral("12,5\u00A0%"));
    for (int i = 0; i < 30; ++i) QTest::keyClick(f_->windowHandle(), Qt::Key_Plus);
    QCOMPARE(image->Echelle(), EchelleMax);
    QCOMPARE(v_->LblEchelle->text(), QStringLiteral("3\u202F200\u00A0%"));
    QTest::keyClick(f_->windowHandle(), Qt::Key_Minus);
    QCOMPARE(image->Echelle(), (TEchelle{24, 1}));
    QTest::mouseClick(v_->BtnAjuster, Qt::LeftButton);
    QVERIFY(!image->BarreH()->isVisible() && !image->BarreV()->isVisible());
    const TEchelle e = image->Echelle();
    QVERIFY(e.Longueur(4000) <= image->width() && e.Longueur(3000) <= image->height());
    QVERIFY(e.Longueur(4000) == image->width() || e.Longueur(3000) == image->height());
    QTest::mouseClick(v_->BtnTailleReelle, Qt::LeftButton);
    QCOMPARE(image->Echelle(), (TEchelle{1, 1}));
    QCOMPARE(v_->LblEchelle->text(), QStringLiteral("100\u00A0%"));
    image->FixeEchelle({3, 1});
    QVERIFY(ChargeImageTest(*f_, ImageL(), dossier_.path(), QStringLiteral("l.bmp")));
    QCOMPARE(image->Echelle(), (TEchelle{1, 1}));
    QCOMPARE(v_->LblEchelle->text(), QStringLiteral("100\u00A0%"));
  }

  // PageUp and PageDown scroll a page, Home and End to the top and the
  // bottom; with Shift sideways. In an edit box Home and End move the caret.
  void keysScroll() {
    QImage grande(3000, 2400, QImage::Format_BGR888);
    grande.fill(Qt::black);
    QVERIFY(Ouvre(grande, QStringLiteral("defile.bmp")));
    QScrollBar* h = v_->Image1->BarreH();
    QScrollBar* v = v_->Image1->BarreV();
    const auto touche = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      QTest::keyClick(f_->windowHandle(), k, m);
      return QPoint(h->value(), v->value());
    };
    QCOMPARE(touche(Qt::Key_PageDown), QPoint(0, v->pageStep()));
    QCOMPARE(touche(Qt::Key_PageDown), QPoint(0, 2 * v->pageStep()));
    QCOMPARE(touche(Qt::Key_PageUp), QPoint(0, v->pageStep()));
    QCOMPARE(touche(Qt::Key_End), QPoint(0, v->maximum()));
    QCOMPARE(touche(Qt::Key_PageDown, Qt::ShiftModifier), QPoint(h->pageStep(), v->maximum()));
    QCOMPARE(touche(Qt::Key_End, Qt::ShiftModifier), QPoint(h->maximum(), v->maximum()));
    QCOMPARE(touche(Qt::Key_Home), QPoint(h->maximum(), 0));
    QCOMPARE(touche(Qt::Key_Home, Qt::ShiftModifier), QPoint(0, 0));
    v_->editX->setFocus();
    QTRY_VERIFY(v_->editX->hasFocus());
    v_->editX->setText(QStringLiteral("123"));
    v_->editX->setCursorPosition(1);
    QCOMPARE(touche(Qt::Key_End), QPoint(0, 0));
    QCOMPARE(v_->editX->cursorPosition(), 3);
  }

  // L shows the loupe beside the cursor: 15 x 15 pixels around it, 8 view
  // pixels each, the control trace among them; L again hides it.
  void loupe() {
    QVERIFY(Ouvre(ImageL(), QStringLiteral("l.bmp")));
    TControleImage* image = v_->Image1;
    Clique(*f_, 40, 120);  // the corner, traced in lime
    QCOMPARE(CouleurAffichee(*f_, 40, 120), clVertCitron);
    Survole(*f_, 42, 118);
    QVERIFY(!image->Loupe());
    QTest::keyClick(f_->windowHandle(), Qt::Key_L);
    QVERIFY(image->Loupe());
    QCOMPARE(image->CentreLoupe(), QPoint(42, 118));
    const QRect r = image->RectLoupe();
    QCOMPARE(r.size(), QSize(15 * 8 + 2, 15 * 8 + 2));
    QVERIFY(QRect(QPoint(0, 0), image->Vue()).contains(r));
    QVERIFY(!r.contains(image->PositionDe(QPoint(42, 118))));
    const QImage rendu = image->grab(r).toImage();
    for (int j = 0; j < 15; ++j)
      for (int i = 0; i < 15; ++i) {
        const QPoint p(42 - 7 + i, 118 - 7 + j);
        const TCouleur c = CouleurAffichee(*f_, p.x(), p.y());
        // The middle of each cell, off the frame drawn round the centre one.
        QCOMPARE(rendu.pixelColor(1 + i * 8 + 4, 1 + j * 8 + 4), QColor(Rouge(c), Vert(c), Bleu(c)));
      }
    QTest::keyClick(f_->windowHandle(), Qt::Key_L);
    QVERIFY(!image->Loupe());
    const QImage sans = image->grab(r).toImage();
    const QPoint coin = image->PixelSous(r.topLeft() + QPoint(4, 4));
    const TCouleur c = CouleurAffichee(*f_, coin.x(), coin.y());
    QCOMPARE(sans.pixelColor(4, 4), QColor(Rouge(c), Vert(c), Bleu(c)));
  }
};

QTEST_MAIN(TestZoom)
#include "zoom_test.moc"
