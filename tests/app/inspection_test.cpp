// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor inspection, the nine-cell panel and the keyboard.
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWindow>

#include "app/demarrage.h"
#include "app/texte_couleur.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

// Yellow at (50, 50); yellow at (60, 50) with red at its NO; a grey-blue
// (10, 20, 30) alone at (100, 60); yellow at (5, 0) on the top row.
QImage ImageInspection() {
  QImage img(200, 120, QImage::Format_BGR888);
  img.fill(Qt::black);
  img.setPixelColor(50, 50, QColor(255, 255, 0));
  img.setPixelColor(60, 50, QColor(255, 255, 0));
  img.setPixelColor(59, 49, QColor(255, 0, 0));
  img.setPixelColor(100, 60, QColor(10, 20, 30));
  img.setPixelColor(5, 0, QColor(255, 255, 0));
  return img;
}

TCouleur CouleurDe(const QWidget* w, QPalette::ColorRole role) {
  const QColor c = w->palette().color(role);
  return RVB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

// Paint rectangles a widget receives.
struct TPeintures : QObject {
  QVector<QRect> Zones;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Zones << static_cast<QPaintEvent*>(e)->rect();
    return false;
  }
};

// Larger than any control: yellow at (2500, 2000) with red at its NO; a
// yellow L from (200, 2300) up to (200, 300), then right to (2900, 300),
// both of whose ends are out of the unscrolled view.
QImage GrandeImage() {
  QImage img(3000, 2400, QImage::Format_BGR888);
  img.fill(Qt::black);
  img.setPixelColor(2500, 2000, QColor(255, 255, 0));
  img.setPixelColor(2499, 1999, QColor(255, 0, 0));
  for (int y = 300; y <= 2300; ++y) img.setPixelColor(200, y, QColor(255, 255, 0));
  for (int x = 201; x <= 2900; ++x) img.setPixelColor(x, 300, QColor(255, 255, 0));
  return img;
}

}  // namespace

class TestInspection : public QObject {
  Q_OBJECT

  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;
  QTemporaryDir dossier_;

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
  }

  void init() {
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
  }

  void colourUnderCursor_data() {
    QTest::addColumn<QPoint>("curseur");
    QTest::addColumn<int>("couleur");
    QTest::addColumn<QString>("legende");
    QTest::newRow("noir") << QPoint(20, 20) << 0 << "x=20\ny=20\nclBlack";
    QTest::newRow("jaune dans la cellule E") << QPoint(49, 50) << clJaune << "x=49\ny=50\nclYellow";
    QTest::newRow("rouge en NO avant le centre") << QPoint(60, 50) << 0x000000FF << "x=60\ny=50\nclRed";
    QTest::newRow("couleur sans nom")
        << QPoint(100, 60) << RVB(10, 20, 30) << "x=100\ny=60\nR=10\nG=20\nB=30";
  }
  void colourUnderCursor() {
    QFETCH(QPoint, curseur);
    QFETCH(int, couleur);
    QFETCH(QString, legende);
    Survole(*f_, curseur.x(), curseur.y());
    QCOMPARE(v_->CouleurSouris, couleur);
    QCOMPARE(v_->labCoor->text(), legende);
    QCOMPARE(CouleurDe(v_->labCoor, QPalette::WindowText), couleur != 0 ? couleur : clBleuClair);
    // The panel follows the cursor and shows the nine colours.
    QCOMPARE(v_->editX->text(), QString::number(curseur.x()));
    QCOMPARE(v_->editY->text(), QString::number(curseur.y()));
    QCOMPARE(CouleurDe(v_->plMi, QPalette::Window), CouleurAffichee(*f_, curseur.x(), curseur.y()));
    QCOMPARE(CouleurDe(v_->plNO, QPalette::Window), CouleurAffichee(*f_, curseur.x() - 1, curseur.y() - 1));
    QCOMPARE(CouleurDe(v_->plE, QPalette::Window), CouleurAffichee(*f_, curseur.x() + 1, curseur.y()));
  }

  // A new picture, a page or a loaded file, clears the cursor's caption and
  // shows the nine colours of the new picture at the panel's place.
  void newPictureForgetsCursor_data() {
    QTest::addColumn<int>("geste");
    QTest::newRow("page d'exemples") << 0;
    QTest::newRow("pointes d'angles") << 1;
    QTest::newRow("fichier chargé") << 2;
  }
  void newPictureForgetsCursor() {
    QFETCH(int, geste);
    TF_Contour& f = *f_;
    const TAccesFenetre& v = *v_;
    Survole(f, 50, 50);
    QCOMPARE(v.labCoor->text(), QStringLiteral("x=50\ny=50\nclYellow"));
    QCOMPARE(CouleurDe(v.plMi, QPalette::Window), clJaune);
    if (geste == 0) QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    if (geste == 1) v.PointesDAngles->trigger();
    if (geste == 2) {
      QImage rouge(30, 60, QImage::Format_BGR888);
      rouge.fill(Qt::red);
      QVERIFY(ChargeImageTest(f, rouge, dossier_.path(), QStringLiteral("rouge.bmp")));
    }
    QCOMPARE(v.labCoor->text(), QString());
    QCOMPARE(v.editX->text(), QStringLiteral("50"));
    if (geste == 2) {
      // Off the 30 pixels of width, as a read outside the picture is: black.
      for (int i = 0; i < 9; ++i) QCOMPARE(CouleurDe(v.Cellules[i], QPalette::Window), clNoir);
      v.PositionneMire(20, 50);
      QCOMPARE(CouleurDe(v.plMi, QPalette::Window), RVB(255, 0, 0));
    } else {
      for (int i = 0; i < 9; ++i)
        QCOMPARE(CouleurDe(v.Cellules[i], QPalette::Window), CouleurAffichee(f, 49 + i / 3, 49 + i % 3));
      QCOMPARE(CouleurDe(v.plMi, QPalette::Window), clNoir);
    }
    // The other tests read the inspection picture.
    QVERIFY(ChargeImageTest(f, ImageInspection(), dossier_.path()));
  }

  void colourNames() {
    QCOMPARE(app::TexteCouleur(0x00C0DCC0), QStringLiteral("clMoneyGreen"));
    QCOMPARE(app::TexteCouleur(0x00F0FBFF), QStringLiteral("clCream"));
    QCOMPARE(app::TexteCouleur(0x00800080), QStringLiteral("clPurple"));
    QCOMPARE(app::TexteCouleur(0x00C0C0C1), QStringLiteral("R=193\nG=192\nB=192"));
  }

  // Near the right and bottom edges of the control the label goes to the
  // other side of the cursor.
  void labelPlacement_data() {
    QTest::addColumn<int>("depuisDroite");
    QTest::addColumn<int>("depuisBas");
    QTest::addColumn<int>("decalageX");
    QTest::addColumn<int>("decalageY");
    QTest::newRow("loin des bords") << 100 << 100 << 20 << 0;
    QTest::newRow("50 de la droite") << 50 << 100 << -40 << 0;
    QTest::newRow("80 de la droite") << 80 << 100 << 20 << 0;
    QTest::newRow("79 de la droite") << 79 << 100 << -40 << 0;
    QTest::newRow("20 du bas") << 100 << 20 << 20 << -30;
    QTest::newRow("coin") << 10 << 10 << -40 << -30;
  }
  void labelPlacement() {
    QFETCH(int, depuisDroite);
    QFETCH(int, depuisBas);
    QFETCH(int, decalageX);
    QFETCH(int, decalageY);
    const QRect image = v_->Image1->geometry();
    const int x = image.width() - depuisDroite, y = image.height() - depuisBas;
    Survole(*f_, x, y);
    QCOMPARE(v_->labCoor->pos(), QPoint(image.left() + x + decalageX, image.top() + y + decalageY));
  }

  // A move repaints the label and the cells, never the whole picture.
  void repaintsOnlyTheLabel() {
    Survole(*f_, 150, 80);
    QTest::qWait(20);
    const QRect avant = v_->labCoor->geometry();
    TPeintures peintures;
    v_->Image1->installEventFilter(&peintures);
    QTest::mouseMove(v_->Image1, QPoint(152, 81));
    QTest::qWait(20);
    v_->Image1->removeEventFilter(&peintures);
    const QRect libelle = avant.united(v_->labCoor->geometry()).translated(-v_->Image1->pos());
    QVERIFY(!peintures.Zones.isEmpty());
    for (const QRect& r : peintures.Zones)
      QVERIFY2(
          libelle.contains(r),
          qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
  }

  // Only backspace, "-", "." and digits reach the boxes; every key release
  // rewrites editX and editY with their values.
  void characterFilter_data() {
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("resultat");
    QTest::newRow("lettre") << "12"
                            << "x"
                            << "12";
    QTest::newRow("blanc") << "12"
                           << " "
                           << "12";
    QTest::newRow("chiffre") << "12"
                             << "9"
                             << "912";
    QTest::newRow("moins") << "5"
                           << "-"
                           << "-5";
    QTest::newRow("point") << "12"
                           << "."
                           << "0";
  }
  void characterFilter() {
    QFETCH(QString, depart);
    QFETCH(QString, tape);
    QFETCH(QString, resultat);
    v_->editX->setFocus();
    QTRY_VERIFY(v_->editX->hasFocus());
    v_->editX->setText(depart);
    v_->editX->setCursorPosition(0);
    Tape(*f_, qPrintable(tape));
    QCOMPARE(v_->editX->text(), resultat);
  }

  void clearingTheBox() {
    v_->editX->setFocus();
    v_->editX->setText(QStringLiteral("34"));
    v_->editX->end(false);
    Touche(*f_, Qt::Key_Backspace);
    Touche(*f_, Qt::Key_Backspace);
    QCOMPARE(v_->editX->text(), QStringLiteral("0"));
  }

  void slowDownFilter() {
    QTest::mouseClick(v_->CheckBoxRalenti, Qt::LeftButton);
    v_->EditRalenti->setFocus();
    QTRY_VERIFY(v_->EditRalenti->hasFocus());
    v_->EditRalenti->setText(QStringLiteral("1"));
    v_->EditRalenti->end(false);
    Tape(*f_, "a5,");
    QCOMPARE(v_->EditRalenti->text(), QStringLiteral("15"));
    QTest::mouseClick(v_->CheckBoxRalenti, Qt::LeftButton);
  }

  // The arrows move the panel wherever the focus is, even off the picture.
  void arrowKeys_data() {
    QTest::addColumn<bool>("focusDansEditX");
    QTest::addColumn<int>("touche");
    QTest::addColumn<QPoint>("resultat");
    QTest::newRow("haut") << false << int(Qt::Key_Up) << QPoint(5, -1);
    QTest::newRow("bas") << false << int(Qt::Key_Down) << QPoint(5, 1);
    QTest::newRow("gauche, focus dans editX") << true << int(Qt::Key_Left) << QPoint(4, 0);
    QTest::newRow("droite") << false << int(Qt::Key_Right) << QPoint(6, 0);
    QTest::newRow("autre touche") << false << int(Qt::Key_F5) << QPoint(5, 0);
  }
  void arrowKeys() {
    QFETCH(bool, focusDansEditX);
    QFETCH(int, touche);
    QFETCH(QPoint, resultat);
    if (focusDansEditX)
      v_->editX->setFocus();
    else
      v_->btnChargerBMP->window()->setFocus();
    v_->PositionneMire(5, 0);
    Touche(*f_, static_cast<Qt::Key>(touche));
    QCOMPARE(v_->editX->text(), QString::number(resultat.x()));
    QCOMPARE(v_->editY->text(), QString::number(resultat.y()));
    if (resultat.y() == -1) {
      // Centre above the picture: the top rows are black, the bottom row shows row 0.
      for (QFrame* c : {v_->plNO, v_->plN, v_->plNE, v_->plO, v_->plMi, v_->plE})
        QCOMPARE(CouleurDe(c, QPalette::Window), clNoir);
      QCOMPARE(CouleurDe(v_->plS, QPalette::Window), clJaune);
    }
  }

  void panelAtCorner() {
    v_->editX->setText(QStringLiteral("0"));
    v_->editY->setText(QStringLiteral("0"));
    for (QFrame* c : {v_->plNO, v_->plO, v_->plSO, v_->plN, v_->plNE})
      QCOMPARE(CouleurDe(c, QPalette::Window), clNoir);
  }

  // A picture larger than the control gets bars that reach its far edges;
  // the wheel scrolls down, Shift+wheel sideways; a page gets none.
  void bigPictureScrolls() {
    QVERIFY(ChargeImageTest(*f_, GrandeImage(), dossier_.path(), QStringLiteral("grande.bmp")));
    const app::TControleImage* image = v_->Image1;
    QVERIFY(image->BarreH()->isVisible() && image->BarreV()->isVisible());
    QCOMPARE(image->Decalage(), QPoint(0, 0));
    QCOMPARE(image->Vue(), image->size() - QSize(image->BarreV()->width(), image->BarreH()->height()));
    QCOMPARE(image->BarreH()->maximum(), 3000 - image->Vue().width());
    QCOMPARE(image->BarreV()->maximum(), 2400 - image->Vue().height());
    Molette(*f_, -2);
    QCOMPARE(image->Decalage(), QPoint(0, 120));
    Molette(*f_, -3, true);
    QCOMPARE(image->Decalage(), QPoint(180, 120));
    Molette(*f_, 50);
    QCOMPARE(image->Decalage(), QPoint(180, 0));
    QTest::mouseClick(v_->btnExemples, Qt::LeftButton);
    QVERIFY(!image->BarreH()->isVisible() && !image->BarreV()->isVisible());
    QCOMPARE(image->Decalage(), QPoint(0, 0));
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
  }

  // Scrolled, the cursor's caption, the panel, its boxes and the arrows all
  // speak of pixels of the picture; the caption sits by the cursor.
  void inspectionAfterScrolling() {
    QVERIFY(ChargeImageTest(*f_, GrandeImage(), dossier_.path(), QStringLiteral("grande.bmp")));
    v_->Image1->BarreH()->setValue(2200);
    v_->Image1->BarreV()->setValue(1600);
    QCOMPARE(v_->Image1->Decalage(), QPoint(2200, 1600));
    Survole(*f_, 2500, 2000);
    QCOMPARE(v_->CouleurSouris, RVB(255, 0, 0));  // the NO cell comes first
    QCOMPARE(v_->labCoor->text(), QStringLiteral("x=2500\ny=2000\nclRed"));
    QCOMPARE(v_->labCoor->pos(), v_->Image1->pos() + QPoint(300 + 20, 400));
    QCOMPARE(v_->editX->text(), QStringLiteral("2500"));
    QCOMPARE(v_->editY->text(), QStringLiteral("2000"));
    QCOMPARE(CouleurDe(v_->plMi, QPalette::Window), clJaune);
    QCOMPARE(CouleurDe(v_->plNO, QPalette::Window), RVB(255, 0, 0));
    Touche(*f_, Qt::Key_Right);
    QCOMPARE(v_->editX->text(), QStringLiteral("2501"));
    QCOMPARE(CouleurDe(v_->plO, QPalette::Window), clJaune);
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
  }

  // A stroke drawn in a scrolled view lands on the pixels under the mouse,
  // and only their rectangle of the view is repainted.
  void drawingAfterScrolling() {
    QVERIFY(ChargeImageTest(*f_, GrandeImage(), dossier_.path(), QStringLiteral("grande.bmp")));
    v_->Image1->BarreH()->setValue(2200);
    v_->Image1->BarreV()->setValue(1600);
    QTest::qWait(20);
    // The cursor's caption, cleared by the press, is repainted where it was.
    const QRect legende = v_->labCoor->geometry().translated(-v_->Image1->pos());
    TPeintures peintures;
    v_->Image1->installEventFilter(&peintures);
    Trace(*f_, {QPoint(2550, 2100), QPoint(2590, 2100)});
    QTest::qWait(20);
    v_->Image1->removeEventFilter(&peintures);
    for (int x = 2550; x < 2590; ++x) QCOMPARE(CouleurAffichee(*f_, x, 2100), clJaune);
    QCOMPARE(CouleurAffichee(*f_, 350, 500), clNoir);
    QVERIFY(!peintures.Zones.isEmpty());
    for (const QRect& r : peintures.Zones)
      QVERIFY(QRect(340, 490, 60, 20).contains(r) || legende.contains(r));
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
  }

  // A run whose first point is out of sight brings it into the view.
  void runShowsItsFirstPoint() {
    QVERIFY(ChargeImageTest(*f_, GrandeImage(), dossier_.path(), QStringLiteral("grande.bmp")));
    const app::TControleImage* image = v_->Image1;
    QCOMPARE(image->Decalage(), QPoint(0, 0));
    Clique(*f_, 200, 500);
    QCOMPARE(v_->Trajectoire.NbPoints, 2001 + 2700);
    const TPoint premier = v_->Trajectoire.Traj[0];
    QVERIFY(premier == (TPoint{200, 2300}) || premier == (TPoint{2900, 300}));
    QVERIFY(QRect(image->Decalage(), image->Vue()).contains(premier.x, premier.y));
    QCOMPARE(CouleurAffichee(*f_, 2900, 300), clVertCitron);
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
  }

  // The key c lists the nine colours around the cursor in test mode.
  void panelDump() {
    TBoitesCapturees boites;
    f_->setFocus();
    QCursor::setPos(v_->Image1->mapToGlobal(QPoint(60, 50)));
    Tape(*f_, "c");
    QCOMPARE(boites.Boites.size(), std::size_t(0));  // test mode off

    QTest::mouseClick(v_->ChkTest, Qt::LeftButton);
    Tape(*f_, "C");
    QCOMPARE(boites.Boites.size(), std::size_t(0));
    v_->editX->setFocus();
    v_->editX->setText(QStringLiteral("7"));
    v_->editX->setCursorPosition(0);
    Tape(*f_, "c");
    QCOMPARE(v_->editX->text(), QStringLiteral("7"));  // the box's filter drops it
    QTest::mouseClick(v_->ChkTest, Qt::LeftButton);
    const QStringList textes = boites.Textes();
    QCOMPARE(textes.size(), 9);
    QCOMPARE(textes[0], QStringLiteral("mireCL \nco=-1\nli=-1\nclRed"));
    QCOMPARE(textes[4], QStringLiteral("mireCL \nco=0\nli=0\nclYellow"));
    QCOMPARE(textes[8], QStringLiteral("mireCL \nco=1\nli=1\nclBlack"));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("traject"));
  }

  // A picture with NAME.repere.json beside it: the caption gives the plot's
  // units too, and the next picture without one takes them away.
  void calibratedPictureCaptionGivesPlotUnits() {
    QFile repere(dossier_.path() + QStringLiteral("/cal.repere.json"));
    QVERIFY(repere.open(QIODevice::WriteOnly));
    repere.write(R"({"points": [{"px": 0, "py": 20, "x": 0}, {"px": 10, "py": 20, "x": 1},
                                {"px": 0, "py": 20, "y": 0}, {"px": 0, "py": 10, "y": 100}]})");
    repere.close();
    QImage rouge(40, 30, QImage::Format_BGR888);
    rouge.fill(Qt::red);
    QVERIFY(ChargeImageTest(*f_, rouge, dossier_.path(), QStringLiteral("cal.bmp")));
    Survole(*f_, 5, 15);
    QCOMPARE(v_->labCoor->text(), QStringLiteral("x=5\ny=15\nclRed\nX=0,5\nY=50"));
    Survole(*f_, 30, 25);
    QCOMPARE(v_->labCoor->text(), QStringLiteral("x=30\ny=25\nclRed\nX=3\nY=-50"));
    QVERIFY(ChargeImageTest(*f_, ImageInspection(), dossier_.path()));
    Survole(*f_, 60, 50);
    QCOMPARE(v_->labCoor->text(), QStringLiteral("x=60\ny=50\nclRed"));
  }
};

QTEST_MAIN(TestInspection)
#include "inspection_test.moc"
