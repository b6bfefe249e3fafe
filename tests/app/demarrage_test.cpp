// SPDX-License-Identifier: GPL-3.0-or-later
// Start, the layout, the toggles, the popup menu, quitting, the messages
// and the guard around handlers.
#include "app/demarrage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

#include "app/haut_bas.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

bool Panel1Contient(const TAccesFenetre& v, const QWidget* w) {
  return v.Panel1->contentsRect().contains(w->geometry());
}

}  // namespace

class TestDemarrage : public QObject {
  Q_OBJECT

  // The user's data folder, where pages go when the program's folder is shut.
  QTemporaryDir donnees_;

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", donnees_.path().toLocal8Bit());
    app::PrepareApplication(*qApp);
  }

  void stateAtStart() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QCOMPARE(f->windowTitle(), QStringLiteral("F_Contour"));
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    QCOMPARE(v.labInfos->text(), QStringLiteral("*"));
    QCOMPARE(v.labChrono->text(), QStringLiteral("Chrono"));
    QCOMPARE(v.labCoor->text(), QString());
    const std::pair<QLabel*, const char*> libelles[] = {{v.labNBPoints, "Nb Points : "},
                                                        {v.labXE1, "xE1 : "},
                                                        {v.labYE1, "yE1 : "},
                                                        {v.labXE2, "xE2 : "},
                                                        {v.labYE2, "yE2 : "},
                                                        {v.LblPoint0, "Point : "},
                                                        {v.LblPointN, "à : "},
                                                        {v.LblPerimetre, "Périmètre : "},
                                                        {v.LblSurface, "Surface : "}};
    for (const auto& [l, t] : libelles) QCOMPARE(l->text(), QString::fromUtf8(t));
    QVERIFY(!v.EditRalenti->isEnabled());
    QCOMPARE(v.EditRalenti->text(), QStringLiteral("1"));
    QVERIFY(!v.ChkTest->isChecked());
    QVERIFY(!v.CheckBoxRalenti->isChecked());
    QCOMPARE(v.ChkEtendu->text(), QStringLiteral("Suivi étendu"));
    QVERIFY(!v.ChkEtendu->isChecked());
    QCOMPARE(v.LblTolerance->text(), QStringLiteral("Tolérance :"));
    QCOMPARE(v.LblTolerance->buddy(), v.SpinTolerance);
    // It starts on "auto", below 0.
    QCOMPARE(v.SpinTolerance->value(), ToleranceAuto);
    QCOMPARE(v.SpinTolerance->text(), QStringLiteral("auto"));
    QCOMPARE(v.SpinTolerance->minimum(), ToleranceAuto);
    QCOMPARE(v.SpinTolerance->maximum(), 255);
    QVERIFY(!v.SpinTolerance->isEnabled());
    QCOMPARE(v.editX->text(), QStringLiteral("0"));
    QCOMPARE(v.editY->text(), QStringLiteral("0"));
    QCOMPARE(v.Traceur.CouleurTraj, clJaune);
    QCOMPARE(v.CouleurControle, clVertCitron);
    QCOMPARE(v.Trajectoire.NbPoints, 0);
    QCOMPARE(v.ProcessusNotePad, int64_t{0});

    // The welcome screen is a working picture of its own; the display holds a copy.
    QVERIFY(v.BmpTravail() != &v.Image1->Image());
    const QImage& travail = *v.BmpTravail();
    QCOMPARE(v.Image1->Image(), travail);
    QCOMPARE(v.Trajectoire.Traj.size(), std::size_t(4 * (travail.width() + travail.height())));
    // Black over the control's extent, white beyond it.
    const int Wi = v.Image1->width(), Hi = v.Image1->height();
    QVERIFY(travail.width() >= Wi && travail.height() >= Hi);
    QCOMPARE(CouleurTravail(*f, Wi - 1, Hi - 1), clNoir);
    if (travail.width() > Wi) QCOMPARE(CouleurTravail(*f, Wi, 0), clBlanc);
    if (travail.height() > Hi) QCOMPARE(CouleurTravail(*f, 0, Hi), clBlanc);
  }

  // Until the welcome screen is drawn there is no working picture to run on.
  void noWorkingPictureBeforeStart() {
    TF_Contour f;
    QVERIFY(!TAccesFenetre(f).BmpTravail());
  }

  // The three outer controls share the client area; Quitter keeps its
  // distance from the right edge. A window shorter than the left column
  // scrolls the column, whose bar then comes before the picture control,
  // and every control of the column can be brought into view.
  void alignmentOnResize_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<bool>("defile");
    QTest::newRow("assez haute") << QSize(1000, 700) << false;
    QTest::newRow("700 x 500") << QSize(700, 500) << true;
    QTest::newRow("1000 x 650") << QSize(1000, 650) << true;
  }
  void alignmentOnResize() {
    QFETCH(QSize, taille);
    QFETCH(bool, defile);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    f->setWindowState(Qt::WindowNoState);
    f->resize(taille);
    QTRY_COMPARE(f->size(), taille);
    const int hauteur = taille.height() - 51;
    auto* defilement = qobject_cast<QScrollArea*>(v.Panel1->parentWidget()->parentWidget());
    QVERIFY(defilement);
    QScrollBar* barre = defilement->verticalScrollBar();
    const int decalage = defile ? barre->width() : 0;
    QCOMPARE(barre->isVisible(), defile);
    QCOMPARE(defilement->geometry(), QRect(0, 0, 109 + decalage, hauteur));
    QCOMPARE(v.Panel1->width(), 109);
    QCOMPARE(v.Panel1->height(), defile ? 621 : hauteur);
    QCOMPARE(v.Image1->geometry(), QRect(109 + decalage, 0, taille.width() - 109 - decalage, hauteur));
    QCOMPARE(v.Panel2->geometry(), QRect(0, hauteur, taille.width(), 51));
    QCOMPARE(v.Panel2->width() - v.BtnQuitter->x(), 1228 - 1096);
    QCOMPARE(v.BtnQuitter->y(), 16);
    const QRect vue = defilement->viewport()->rect();
    const auto montre = [&](QWidget* c, int position) {
      barre->setValue(position);
      return vue.contains(QRect(c->mapTo(defilement->viewport(), QPoint(0, 0)), c->size()));
    };
    for (QWidget* c :
         std::initializer_list<QWidget*>{v.btnChargerBMP, v.plMire, v.PanelRalenti, v.UpDownRalenti})
      QVERIFY(montre(c, 0) || montre(c, barre->maximum()));
    if (defile) QVERIFY(!montre(v.PanelRalenti, 0));
  }

  // A page drawn for the maximized control before the window manager
  // framed it is a few rows taller than the control: while maximized it
  // gets no bars; in a smaller window it scrolls over the part it was drawn
  // for, no further.
  void pageScrollsOnlyInASmallerWindow() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    const QSize page = v.Image1->size() + QSize(0, 20);
    QImage image(page + QSize(109, 51), QImage::Format_BGR888);
    image.fill(Qt::white);
    v.InstallePage(image, page);
    QVERIFY(!v.Image1->BarreH()->isVisible() && !v.Image1->BarreV()->isVisible());
    f->setWindowState(Qt::WindowNoState);
    f->resize(page.width() + 109 - 100, page.height() + 51);
    QTRY_VERIFY(v.Image1->BarreH()->isVisible());
    QCOMPARE(v.Image1->Etendue(), page - QSize(0, 20));  // the rows a maximized window showed
    QCOMPARE(v.Image1->BarreH()->maximum(), page.width() - v.Image1->Vue().width());
  }

  // Restored from maximized, the window fits in the screen's free area,
  // frame and title bar included, at its designed size where there is room.
  void restoredWindowFitsTheScreen() {
    auto f = FenetreMontree();
    QVERIFY(f);
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    f->setWindowState(Qt::WindowNoState);
    const QRect libre = f->screen()->availableGeometry();
    QTRY_VERIFY2(libre.contains(f->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(f->frameGeometry().x())
                                                                    .arg(f->frameGeometry().y())
                                                                    .arg(f->frameGeometry().width())
                                                                    .arg(f->frameGeometry().height())));
    const QSize cadre = f->frameGeometry().size() - f->size();
    QCOMPARE(f->size(), QSize(1228, 675).boundedTo(libre.size() - cadre));
  }

  // The layout table, row by row: parent, place, size, hint and font.
  // Labels size themselves to their caption, so only their place counts.
  void controls_data() {
    QTest::addColumn<QWidget*>("controle");
    QTest::addColumn<QWidget*>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("bulle");
    QTest::addColumn<QString>("police");
    auto f = Fenetre();
    const TAccesFenetre v(*f);
    auto ligne = [&](const char* nom, QWidget* c, QWidget* p, QRect r, const char* bulle,
                     const char* police) {
      QTest::newRow(nom) << c << p << r << QString::fromUtf8(bulle) << QString::fromUtf8(police);
    };
    const char* ms = "MS Sans Serif";
    const char* petite = "Small Fonts";
    const char* nombre = "Nombre de points de la trajectoire";
    ligne("btnChargerBMP", v.btnChargerBMP, v.Panel1, {8, 8, 93, 20}, "", ms);
    ligne("btnExemples", v.btnExemples, v.Panel1, {8, 31, 93, 20}, "", ms);
    ligne("btnCas", v.btnCas, v.Panel1, {8, 53, 93, 20}, "Click = souris-Droite", ms);
    ligne("BtnSauve", v.BtnSauve, v.Panel1, {8, 77, 93, 20}, "Click = souris-Droite", ms);
    ligne("Label7", v.Label7, v.Panel1, {12, 116, 0, 0}, "", ms);
    ligne("Btn_Gomme", v.Btn_Gomme, v.Panel1, {72, 151, 23, 22}, "", ms);
    ligne("labInfos", v.labInfos, v.Panel1, {12, 173, 96, 52}, "", ms);
    ligne("labChrono", v.labChrono, v.Panel1, {12, 227, 0, 0}, "", ms);
    ligne("plTraject", v.plTraject, v.Panel1, {8, 247, 93, 226}, "Trajectoire", ms);
    ligne("plMire", v.plMire, v.Panel1, {8, 487, 93, 56}, "Mire", ms);
    ligne("PanelRalenti", v.PanelRalenti, v.Panel1, {8, 552, 93, 61},
          "Affichage ralenti pour vérif visuelle de la bonne continuté de la numérisation", ms);
    ligne("Label4", v.Label4, v.plTraject, {5, 6, 0, 0}, "", "MS Sans Serif bold");
    ligne("labNBPoints", v.labNBPoints, v.plTraject, {6, 25, 0, 0}, nombre, petite);
    ligne("labXE1", v.labXE1, v.plTraject, {6, 39, 0, 0}, "1ère extrémité de la trajectoire", petite);
    ligne("labYE1", v.labYE1, v.plTraject, {6, 53, 0, 0}, "1ère extrémité de la trajectoire", petite);
    ligne("labXE2", v.labXE2, v.plTraject, {6, 66, 0, 0}, "2ème extrémité de la trajectoire", petite);
    ligne("labYE2", v.labYE2, v.plTraject, {6, 80, 0, 0}, "2ème extrémité de la trajectoire", petite);
    ligne("Label6", v.Label6, v.plTraject, {5, 102, 0, 0}, "", "MS Sans Serif bold");
    ligne("LblPoint0", v.LblPoint0, v.plTraject, {6, 121, 0, 0}, nombre, petite);
    ligne("LblPointN", v.LblPointN, v.plTraject, {25, 137, 0, 0}, nombre, petite);
    ligne("LblPerimetre", v.LblPerimetre, v.plTraject, {6, 153, 0, 0}, nombre, petite);
    ligne("LblSurface", v.LblSurface, v.plTraject, {6, 169, 0, 0}, nombre, petite);
    ligne("Label1", v.Label1, v.plMire, {44, 2, 0, 0}, "", petite);
    ligne("Label2", v.Label2, v.plMire, {44, 18, 0, 0}, "", petite);
    ligne("Label3", v.Label3, v.plMire, {44, 38, 0, 0}, "", petite);
    ligne("plNO", v.plNO, v.plMire, {8, 14, 10, 10}, "", ms);
    ligne("plN", v.plN, v.plMire, {19, 14, 10, 10}, "", ms);
    ligne("plNE", v.plNE, v.plMire, {30, 14, 10, 10}, "", ms);
    ligne("plO", v.plO, v.plMire, {8, 26, 10, 10}, "", ms);
    ligne("plMi", v.plMi, v.plMire, {19, 26, 10, 10}, "", ms);
    ligne("plE", v.plE, v.plMire, {30, 26, 10, 10}, "", ms);
    ligne("plSO", v.plSO, v.plMire, {8, 37, 10, 10}, "", ms);
    ligne("plS", v.plS, v.plMire, {19, 37, 10, 10}, "", ms);
    ligne("plSE", v.plSE, v.plMire, {30, 37, 10, 10}, "", ms);
    ligne("editX", v.editX, v.plMire, {55, 15, 29, 19}, "", petite);
    ligne("editY", v.editY, v.plMire, {55, 34, 29, 19}, "", petite);
    ligne("Label5", v.Label5, v.PanelRalenti, {6, 4, 0, 0}, "", petite);
    ligne("CheckBoxRalenti", v.CheckBoxRalenti, v.PanelRalenti, {8, 20, 53, 13}, "", petite);
    ligne("EditRalenti", v.EditRalenti, v.PanelRalenti, {8, 36, 31, 19}, "", petite);
    ligne("UpDownRalenti", v.UpDownRalenti, v.PanelRalenti, {39, 36, 12, 19}, "", ms);
    ligne("ChkTest", v.ChkTest, v.Panel2, {16, 16, 97, 17}, "", ms);
    const char* tolerance =
        "Écart admis entre la couleur d'un pixel et la couleur suivie, de 0 à 255\n"
        "(distance perceptuelle OKLab) : 0 = exactement la couleur suivie ;\n"
        "auto = choisie d'après les couleurs de l'image (fond, encre suivie, autres encres)";
    ligne("ChkEtendu", v.ChkEtendu, v.Panel2, {120, 16, 97, 17},
          "Suit la courbe à travers les angles, les jonctions, les croisements et les rebroussements ;\n"
          "suit aussi les courbes épaisses et anticrénelées, sur tout fond, le long de leur ligne médiane",
          ms);
    ligne("LblTolerance", v.LblTolerance, v.Panel2, {224, 18, 0, 0}, tolerance, ms);
    ligne("SpinTolerance", v.SpinTolerance, v.Panel2, {284, 13, 49, 23}, tolerance, ms);
    Fenetres_.push_back(std::move(f));
  }
  void controls() {
    QFETCH(QWidget*, controle);
    QFETCH(QWidget*, parent);
    QFETCH(QRect, place);
    QFETCH(QString, bulle);
    QFETCH(QString, police);
    QCOMPARE(controle->parentWidget(), parent);
    QCOMPARE(controle->pos(), place.topLeft());
    if (!place.size().isNull()) QCOMPARE(controle->size(), place.size());  // labels size to their text
    QCOMPARE(controle->toolTip(), bulle);
    const QFont fonte = controle->font();
    QCOMPARE(fonte.family() + (fonte.bold() ? QStringLiteral(" bold") : QString()), police);
    QCOMPARE(fonte.pixelSize(), police.startsWith(QStringLiteral("Small")) ? 9 : 11);
  }

  // The largest values a picture of 2^28 pixels can give: 2^28 points and
  // the closing one, coordinates up to 2^28 - 1 on a one-row picture, a
  // surface up to 2^28 and a perimeter up to 2^28 diagonal steps; the
  // chrono's 32-bit count. Each label shows its whole text within its
  // panel, and its tooltip holds it after the hint.
  void largestResultsShowWhole() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    v.Etiquette(TEtiquette::labNBPoints, "Nb Points : 268435457");
    v.Etiquette(TEtiquette::labXE1, "xExt1 = 268435455");
    v.Etiquette(TEtiquette::labYE1, "yExt1 = 268435455");
    v.Etiquette(TEtiquette::labXE2, "xExt2 = -268435455");
    v.Etiquette(TEtiquette::labYE2, "yExt2 = 268435455");
    v.AfficheResultats({268435456, 268435456.0L, 379625062.5L}, 4294967295u, 268435457);
    QLocale::setDefault(QLocale::system());
    const std::pair<QLabel*, const char*> attendus[] = {{v.labNBPoints, "Nb Points : 268435457"},
                                                        {v.labXE1, "xExt1 = 268435455"},
                                                        {v.labYE1, "yExt1 = 268435455"},
                                                        {v.labXE2, "xExt2 = -268435455"},
                                                        {v.labYE2, "yExt2 = 268435455"},
                                                        {v.LblPoint0, "Point : 268435456"},
                                                        {v.LblPointN, "à : 268435456"},
                                                        {v.LblSurface, "Surface : 268435456,00"},
                                                        {v.LblPerimetre, "Périmètre : 379625062,50"},
                                                        {v.labChrono, "mis : 4294967295 ms"}};
    for (const auto& [l, t] : attendus) {
      const QString texte = QString::fromUtf8(t);
      QCOMPARE(l->text(), texte);
      QVERIFY2(l->parentWidget()->contentsRect().contains(l->geometry()), t);
      QVERIFY2(l->sizeHint().width() <= l->width(), t);
      QVERIFY2(l->font().pixelSize() >= 7, t);
      QVERIFY2(l->toolTip().endsWith(texte), t);
    }
    QCOMPARE(v.LblSurface->toolTip(),
             QStringLiteral("Nombre de points de la trajectoire\nSurface : 268435456,00"));

    // A new picture brings back the captions in their own font.
    QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    QCOMPARE(v.LblPerimetre->text(), QStringLiteral("Périmètre : "));
    QCOMPARE(v.LblPerimetre->font().family(), QStringLiteral("Small Fonts"));
    QCOMPARE(v.LblPerimetre->toolTip(), QStringLiteral("Nombre de points de la trajectoire"));
  }

  // The information line wraps within its box, paths between folders; every
  // line is whole and the tooltip holds the text.
  void infoLineShowsWhole_data() {
    QTest::addColumn<QString>("texte");
    QTest::newRow("court") << "*";
    QTest::newRow("circuit fermé") << "Traj en circuit fermé";
    QTest::newRow("mire recentrée") << "Mire recentrée sur traj en x=268435455 y=0";
    QTest::newRow("chemin")
        << "Page enregistrée dans /home/utilisateur/.local/share/traject/TrajExemples.bmp";
  }
  void infoLineShowsWhole() {
    QFETCH(QString, texte);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    v.Info(texte);
    QString affiche = v.labInfos->text();
    const QRect r = QFontMetrics(v.labInfos->font())
                        .boundingRect(QRect(0, 0, v.labInfos->width(), 1000), Qt::TextWordWrap, affiche);
    QVERIFY2(r.width() <= v.labInfos->width() && r.height() <= v.labInfos->height(), qPrintable(affiche));
    QCOMPARE(affiche.remove(QChar(0x200B)), texte);
    QCOMPARE(v.labInfos->toolTip(), texte);
    QVERIFY(Panel1Contient(v, v.labInfos));
    // It never reaches the chrono below it.
    QVERIFY(v.labInfos->geometry().bottom() < v.labChrono->y());
  }

  // The extended following's controls sit right of "Mode Test", apart from
  // one another and from Quitter, each showing its whole text, the spin
  // box its largest value too.
  void extendedControlsShowWhole() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QWidget* rangee[] = {v.ChkTest, v.ChkEtendu, v.LblTolerance, v.SpinTolerance, v.BtnQuitter};
    for (std::size_t i = 0; i < std::size(rangee); ++i) {
      const QWidget* w = rangee[i];
      QVERIFY2(v.Panel2->contentsRect().contains(w->geometry()), w->metaObject()->className());
      if (w != v.BtnQuitter) QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(QString::number(i)));
      if (i > 0) QVERIFY2(rangee[i - 1]->geometry().right() < w->x(), qPrintable(QString::number(i)));
    }
    QVERIFY(v.LblTolerance->sizeHint().height() <= v.LblTolerance->height());
    QVERIFY(v.SpinTolerance->sizeHint().height() <= v.SpinTolerance->height());
    v.SpinTolerance->setValue(255);
    QCOMPARE(v.SpinTolerance->text(), QStringLiteral("255"));
    QStyleOptionSpinBox o;
    o.initFrom(v.SpinTolerance);
    o.subControls = QStyle::SC_SpinBoxEditField;
    const QRect champ = v.SpinTolerance->style()->subControlRect(
        QStyle::CC_SpinBox, &o, QStyle::SC_SpinBoxEditField, v.SpinTolerance);
    QVERIFY(QFontMetrics(v.SpinTolerance->font()).horizontalAdvance(QStringLiteral("255")) <= champ.width());
  }

  // What can be typed in the slow-down's box is seen whole, sign included;
  // the panel's boxes take a narrower face rather than hide a digit.
  void typedValuesShowWhole_data() {
    QTest::addColumn<int>("boite");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("garde");
    QTest::newRow("ralenti négatif") << 0 << "-99999"
                                     << "-999";
    QTest::newRow("ralenti maximum") << 0 << "1000"
                                     << "1000";
    QTest::newRow("x négatif") << 1 << "-1"
                               << "-1";
    QTest::newRow("x à cinq chiffres") << 1 << "16383"
                                       << "16383";
    QTest::newRow("y négatif à quatre chiffres") << 2 << "-9999"
                                                 << "-9999";
  }
  void typedValuesShowWhole() {
    QFETCH(int, boite);
    QFETCH(QString, tape);
    QFETCH(QString, garde);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QLineEdit* const e = boite == 0 ? v.EditRalenti : boite == 1 ? v.editX : v.editY;
    if (boite == 0) QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, tape);
    QCOMPARE(e->text(), garde);
    const int cadre = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    QVERIFY(QFontMetrics(e->font()).horizontalAdvance(e->text()) <= e->width() - 2 * cadre - 4);
  }

  void toggles() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    QVERIFY(v.CheckBoxRalenti->isChecked());
    QVERIFY(v.EditRalenti->isEnabled());
    v.EditRalenti->setText(QStringLiteral("7"));
    QTest::mouseClick(v.CheckBoxRalenti, Qt::LeftButton);
    QVERIFY(!v.EditRalenti->isEnabled());
    QCOMPARE(v.EditRalenti->text(), QStringLiteral("7"));

    // The spinner stays usable and writes its position, within 1 to 1000.
    QTest::mouseClick(v.UpDownRalenti->BoutonHaut(), Qt::LeftButton);
    QCOMPARE(v.EditRalenti->text(), QStringLiteral("8"));
    v.EditRalenti->setText(QStringLiteral("1"));
    QTest::mouseClick(v.UpDownRalenti->BoutonBas(), Qt::LeftButton);
    QCOMPARE(v.EditRalenti->text(), QStringLiteral("1"));
    v.EditRalenti->setText(QStringLiteral("999"));
    QTest::mouseClick(v.UpDownRalenti->BoutonHaut(), Qt::LeftButton);
    QTest::mouseClick(v.UpDownRalenti->BoutonHaut(), Qt::LeftButton);
    QCOMPARE(v.EditRalenti->text(), QStringLiteral("1000"));  // the slow-down's longest delay

    QTest::mouseClick(v.Btn_Gomme, Qt::LeftButton);
    QVERIFY(v.Btn_Gomme->isChecked());
    QVERIFY(v.ModeGomme);
    QTest::mouseClick(v.Btn_Gomme, Qt::LeftButton);
    QVERIFY(!v.Btn_Gomme->isChecked());
    QVERIFY(!v.ModeGomme);
    QVERIFY(!v.Btn_Gomme->icon().isNull());
    QCOMPARE(v.Btn_Gomme->icon().pixmap(16, 16).size(), QSize(16, 16));

    QTest::mouseClick(v.ChkTest, Qt::LeftButton);
    QVERIFY(v.ModeTest);
    QTest::mouseClick(v.ChkTest, Qt::LeftButton);
    QVERIFY(!v.ModeTest);

    // The tolerance matters to the extended following only.
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QVERIFY(v.ChkEtendu->isChecked());
    QVERIFY(v.SpinTolerance->isEnabled());
    v.SpinTolerance->setValue(60);
    QTest::mouseClick(v.ChkEtendu, Qt::LeftButton);
    QVERIFY(!v.SpinTolerance->isEnabled());
    QCOMPARE(v.SpinTolerance->value(), 60);
  }

  void limitCasesMenu() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QList<QAction*> commandes = v.PopupCasLimites->actions();
    QCOMPARE(commandes.size(), 2);
    QCOMPARE(commandes[0]->text(), QStringLiteral("Pointes d'angles"));
    QCOMPARE(commandes[1]->text(), QStringLiteral("Croisements"));

    QTest::mouseClick(v.btnCas, Qt::LeftButton);
    QTRY_VERIFY(v.PopupCasLimites->isVisible());
    QCOMPARE(v.PopupCasLimites->pos(), v.btnCas->mapToGlobal(QPoint(0, 0)));
    v.PopupCasLimites->hide();

    // A right click, as the window system delivers it, opens it at the mouse.
    const QPoint ici = v.btnCas->mapTo(f.get(), QPoint(30, 7));
    QTest::mouseClick(f->windowHandle(), Qt::RightButton, {}, ici);
    QTRY_VERIFY(v.PopupCasLimites->isVisible());
    QCOMPARE(v.PopupCasLimites->pos(), f->mapToGlobal(ici));
    v.PopupCasLimites->hide();
  }

  // Each command draws its page, saves it beside the program and installs it.
  void limitCasePages_data() {
    QTest::addColumn<int>("commande");
    QTest::newRow("Pointes d'angles") << 0;
    QTest::newRow("Croisements") << 1;
  }
  void limitCasePages() {
    QFETCH(int, commande);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QFile::remove(app::CheminImageDemo());
    Trace(*f, {QPoint(10, 10), QPoint(40, 10)});  // a drawn picture first
    QCOMPARE(v.BmpTravail(), &v.Image1->Image());
    v.PopupCasLimites->actions()[commande]->trigger();
    QVERIFY(v.BmpTravail() != &v.Image1->Image());
    QCOMPARE(v.Image1->Image(), *v.BmpTravail());
    QCOMPARE(v.Trajectoire.NbPoints, 0);
    QImage sauvee(app::CheminImageDemo());
    QVERIFY(!sauvee.isNull());
    QCOMPARE(sauvee.convertToFormat(QImage::Format_BGR888), *v.BmpTravail());
  }

  // The page goes beside the program, else into the user's data folder,
  // and the information line says where. Only when both fail does a box
  // name both places with their reasons; the page is shown all the same.
  void pageSaveFallsBack_data() {
    QTest::addColumn<bool>("premierEchoue");
    QTest::addColumn<bool>("secondEchoue");
    QTest::newRow("à côté du programme") << false << false;
    QTest::newRow("dans le dossier de données") << true << false;
    QTest::newRow("nulle part") << true << true;
  }
  void pageSaveFallsBack() {
    QFETCH(bool, premierEchoue);
    QFETCH(bool, secondEchoue);
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QString premier = app::CheminImageDemo(), second = app::CheminImageDemoSecours();
    QVERIFY(second.startsWith(donnees_.path()));
    QDir(premier).removeRecursively();
    QDir(second).removeRecursively();
    QFile::remove(premier);
    QFile::remove(second);
    // A folder of the file's name: it cannot be created there.
    if (premierEchoue) QVERIFY(QDir().mkpath(premier));
    if (secondEchoue) QVERIFY(QDir().mkpath(second));
    Trace(*f, {QPoint(10, 10), QPoint(40, 10)});
    TBoitesCapturees boites;
    QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    const bool premierEcrit = QFileInfo(premier).isFile(), secondEcrit = QFileInfo(second).isFile();
    QDir(premier).removeRecursively();
    QDir(second).removeRecursively();
    QCOMPARE(premierEcrit, !premierEchoue);
    QCOMPARE(secondEcrit, premierEchoue && !secondEchoue);
    if (secondEchoue) {
      QCOMPARE(boites.Boites.size(), std::size_t(1));
      QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
      QCOMPARE(boites.Boites[0].Texte,
               QStringLiteral("Impossible de créer le fichier « %1 » : c'est un dossier.\n"
                              "Impossible de créer le fichier « %2 » : c'est un dossier.")
                   .arg(premier, second));
      QCOMPARE(v.labInfos->toolTip(), QStringLiteral("Page non enregistrée"));
    } else {
      QVERIFY2(boites.Boites.empty(), qPrintable(boites.Textes().join('|')));
      QCOMPARE(v.labInfos->toolTip(),
               QStringLiteral("Page enregistrée dans ") + (premierEchoue ? second : premier));
    }
    QVERIFY(v.BmpTravail() != &v.Image1->Image());
    QCOMPARE(v.Image1->Image(), *v.BmpTravail());
    QCOMPARE(v.Trajectoire.NbPoints, 0);
    QCOMPARE(v.labNBPoints->text(), QStringLiteral("Nb Points : "));
  }

  // Installed, the program's folder is read-only: each page goes to the
  // data folder, created when missing, with no box.
  void pageInReadOnlyFolder() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString chemin = app::CheminImageDemo(), secours = app::CheminImageDemoSecours();
    QFile::remove(chemin);
    QDir(QFileInfo(secours).path()).removeRecursively();
    const std::string pourquoi = test::RendLectureSeule(dossier.toStdString());
    if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    TBoitesCapturees boites;
    QTest::mouseClick(v.btnExemples, Qt::LeftButton);
    const QString info = v.labInfos->toolTip();
    v.PointesDAngles->trigger();
    v.Croisements->trigger();
    test::RendInscriptible(dossier.toStdString());
    QVERIFY2(boites.Boites.empty(), qPrintable(boites.Textes().join('|')));
    QVERIFY(!QFile::exists(chemin));
    QCOMPARE(info, QStringLiteral("Page enregistrée dans ") + secours);
    QImage sauvee(secours);
    QCOMPARE(sauvee.convertToFormat(QImage::Format_BGR888), *v.BmpTravail());  // the last page
    QVERIFY(v.BmpTravail() != &v.Image1->Image());
    QCOMPARE(v.Image1->Image(), *v.BmpTravail());
  }

  void quit() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    QTest::mouseClick(v.BtnQuitter, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QCOMPARE(v.ProcessusNotePad, int64_t{0});  // no editor to close
  }

  // An exception in a handler ends that handler only, shown once.
  void exceptionInHandler() {
    TBoitesCapturees boites;
    bool suite = false;
    app::Protege(nullptr, [] { throw std::runtime_error("Échec simulé"); });
    suite = true;
    QVERIFY(suite);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QCOMPARE(boites.Boites[0].Texte, QStringLiteral("Échec simulé"));
  }

  // Connections made through Relie run inside the guard, a member handler
  // with the signal's arguments as a plain callable: each throw ends in one
  // box and the next signal is handled again.
  void guardedConnections() {
    struct TRecepteur : QWidget {
      QStringList Recus;
      void Recoit(const QString& texte) {
        Recus << texte;
        throw std::runtime_error(texte.toStdString());
      }
    } recepteur;
    QLineEdit saisie;
    QAction action(&recepteur);
    int appels = 0;
    app::Relie(&saisie, &QLineEdit::textChanged, &recepteur, &TRecepteur::Recoit);
    app::Relie(&action, &QAction::triggered, &recepteur, [&] {
      ++appels;
      throw std::runtime_error("Échec simulé");
    });
    TBoitesCapturees boites;
    saisie.setText(QStringLiteral("un"));
    saisie.setText(QStringLiteral("deux"));
    action.trigger();
    action.trigger();
    QCOMPARE(recepteur.Recus, QStringList({QStringLiteral("un"), QStringLiteral("deux")}));
    QCOMPARE(appels, 2);
    QCOMPARE(boites.Textes(), QStringList({QStringLiteral("un"), QStringLiteral("deux"),
                                           QStringLiteral("Échec simulé"), QStringLiteral("Échec simulé")}));
  }

  // The real typed box: caption, icon and its one button "OK".
  void typedBox() {
    QString titre, bouton;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    int boutons = 0;
    QuandModal([&](QWidget* w) {
      auto* b = qobject_cast<QMessageBox*>(w);
      if (!b) return;
      titre = b->windowTitle();
      icone = b->icon();
      boutons = static_cast<int>(b->buttons().size());
      bouton = b->buttons().value(0)->text();
      b->buttons().value(0)->click();
    });
    app::Avertissement(nullptr, QStringLiteral("Pas de trajectoire à afficher"));
    QCOMPARE(titre, QStringLiteral("Avertissement"));
    QCOMPARE(icone, QMessageBox::Warning);
    QCOMPARE(boutons, 1);
    QCOMPARE(bouton, QStringLiteral("OK"));
  }

  // A test-mode box with a short message is still wide enough for its title
  // and the window manager's buttons.
  void shortBoxShowsItsTitle() {
    int largeur = 0, attendue = 0;
    QString titre;
    QuandModal([&](QWidget* w) {
      auto* b = qobject_cast<QMessageBox*>(w);
      if (!b) return;
      titre = b->windowTitle();
      largeur = b->width();
      attendue = app::LargeurTitre(*b, titre);
      b->buttons().value(0)->click();
    });
    app::MontreBoite(nullptr, app::TTypeBoite::Information, QStringLiteral("Deb/bord gauche"));
    QCOMPARE(titre, QStringLiteral("traject"));
    QVERIFY2(largeur >= attendue, qPrintable(QStringLiteral("%1 < %2").arg(largeur).arg(attendue)));
  }

  // Without XDG_RUNTIME_DIR, the folder Qt falls back to is made as Qt
  // wants it and named, so that Qt has nothing to say on standard error;
  // a path that cannot be ours is left to Qt.
  void runtimeFolderWithoutXdg_data() {
    QTest::addColumn<int>("avant");
    QTest::addColumn<bool>("pris");
    QTest::newRow("absent") << 0 << true;
    QTest::newRow("déjà là, 0700") << 1 << true;
    QTest::newRow("déjà là, 0755") << 2 << true;
    QTest::newRow("lien vers un dossier") << 3 << false;
    QTest::newRow("fichier") << 4 << false;
  }
  void runtimeFolderWithoutXdg() {
    QFETCH(int, avant);
    QFETCH(bool, pris);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray tmpdir = qgetenv("TMPDIR"), xdg = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString dossier = temp.path() + QStringLiteral("/runtime-") + QFileInfo(temp.path()).owner();
    const QFileDevice::Permissions prives = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser | QFileDevice::ExeUser;
    if (avant == 1 || avant == 2) QVERIFY(QDir().mkdir(dossier));
    if (avant == 1) QVERIFY(QFile::setPermissions(dossier, prives));
    if (avant == 2)
      QVERIFY(QFile::setPermissions(dossier, prives | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther));
    if (avant == 3)
      QVERIFY(QDir().mkdir(temp.path() + QStringLiteral("/ailleurs")) &&
              QFile::link(temp.path() + QStringLiteral("/ailleurs"), dossier));
    if (avant == 4) {
      QFile f(dossier);
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    app::PrepareDossierExecution();
    const QString nomme = qEnvironmentVariable("XDG_RUNTIME_DIR");
    static QStringList dits;
    dits.clear();
    const QtMessageHandler precedent =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { dits << m; });
    const QString qt = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(precedent);
    qputenv("TMPDIR", tmpdir);
    if (xdg.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", xdg);
    if (tmpdir.isEmpty()) qunsetenv("TMPDIR");
    if (!pris) {
      QCOMPARE(nomme, QString());
      return;
    }
    QCOMPARE(nomme, dossier);
    QVERIFY(QFileInfo(dossier).isDir());
    QCOMPARE(QFileInfo(dossier).permissions(), prives);
    QCOMPARE(qt, dossier);
    QCOMPARE(dits, QStringList());
  }

  void qtDialogsInFrench() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
  }

 private:
  static std::unique_ptr<TF_Contour> Fenetre() { return FenetreMontree(); }
  std::vector<std::unique_ptr<TF_Contour>> Fenetres_;
};

QTEST_MAIN(TestDemarrage)
#include "demarrage_test.moc"
