// Start, the layout, the toggles, the popup menu, quitting, the messages
// and the guard around handlers.
#include "app/demarrage.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

#include "app/haut_bas.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

class TestDemarrage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { app::PrepareApplication(*qApp); }

  void stateAtStart() {
    auto f = FenetreMontree();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("F_Contour"));
    QVERIFY(f->windowState() & Qt::WindowMaximized);
    QCOMPARE(f->labInfos->text(), QStringLiteral("*"));
    QCOMPARE(f->labChrono->text(), QStringLiteral("Chrono"));
    QCOMPARE(f->labCoor->text(), QString());
    const std::pair<QLabel*, const char*> libelles[] = {{f->labNBPoints, "Nb Points : "},
                                                        {f->labXE1, "xE1 : "},
                                                        {f->labYE1, "yE1 : "},
                                                        {f->labXE2, "xE2 : "},
                                                        {f->labYE2, "yE2 : "},
                                                        {f->LblPoint0, "Point : "},
                                                        {f->LblPointN, "à : "},
                                                        {f->LblPerimetre, "Périmètre : "},
                                                        {f->LblSurface, "Surface : "}};
    for (const auto& [l, t] : libelles) QCOMPARE(l->text(), QString::fromUtf8(t));
    QVERIFY(!f->EditRalenti->isEnabled());
    QCOMPARE(f->EditRalenti->text(), QStringLiteral("1"));
    QVERIFY(!f->ChkTest->isChecked());
    QVERIFY(!f->CheckBoxRalenti->isChecked());
    QCOMPARE(f->editX->text(), QStringLiteral("0"));
    QCOMPARE(f->editY->text(), QStringLiteral("0"));
    QCOMPARE(f->Traceur.CouleurTraj, clJaune);
    QCOMPARE(f->CouleurControle, clVertCitron);
    QCOMPARE(f->Trajectoire.NbPoints, 0);
    QCOMPARE(f->ProcessusNotePad, int64_t{0});

    // The welcome screen is a working picture of its own; the display holds a copy.
    QVERIFY(f->BmpTravail != &f->Image1->Image());
    const QImage& travail = *f->BmpTravail;
    QCOMPARE(f->Image1->Image(), travail);
    QCOMPARE(f->Trajectoire.Traj.size(), std::size_t(4 * (travail.width() + travail.height())));
    // Black over the control's extent, white beyond it.
    const int Wi = f->Image1->width(), Hi = f->Image1->height();
    QVERIFY(travail.width() >= Wi && travail.height() >= Hi);
    QCOMPARE(CouleurTravail(*f, Wi - 1, Hi - 1), clNoir);
    if (travail.width() > Wi) QCOMPARE(CouleurTravail(*f, Wi, 0), clBlanc);
    if (travail.height() > Hi) QCOMPARE(CouleurTravail(*f, 0, Hi), clBlanc);
  }

  // The three outer controls share the client area; Quitter keeps its
  // distance from the right edge.
  void alignmentOnResize() {
    auto f = FenetreMontree();
    QVERIFY(f);
    for (const QSize taille : {QSize(700, 500), QSize(1000, 650)}) {
      f->setWindowState(Qt::WindowNoState);
      f->resize(taille);
      QTRY_COMPARE(f->size(), taille);
      QCOMPARE(f->Panel1->geometry(), QRect(0, 0, 109, taille.height() - 51));
      QCOMPARE(f->Panel2->geometry(), QRect(0, taille.height() - 51, taille.width(), 51));
      QCOMPARE(f->Image1->geometry(), QRect(109, 0, taille.width() - 109, taille.height() - 51));
      QCOMPARE(f->Panel2->width() - f->BtnQuitter->x(), 1228 - 1096);
      QCOMPARE(f->BtnQuitter->y(), 16);
    }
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
    auto ligne = [&](const char* nom, QWidget* c, QWidget* p, QRect r, const char* bulle,
                     const char* police) {
      QTest::newRow(nom) << c << p << r << QString::fromUtf8(bulle) << QString::fromUtf8(police);
    };
    const char* ms = "MS Sans Serif";
    const char* petite = "Small Fonts";
    const char* nombre = "Nombre de points de la trajectoire";
    ligne("btnChargerBMP", f->btnChargerBMP, f->Panel1, {8, 8, 93, 20}, "", ms);
    ligne("btnExemples", f->btnExemples, f->Panel1, {8, 31, 93, 20}, "", ms);
    ligne("btnCas", f->btnCas, f->Panel1, {8, 53, 93, 20}, "Click = souris-Droite", ms);
    ligne("BtnSauve", f->BtnSauve, f->Panel1, {8, 77, 93, 20}, "Click = souris-Droite", ms);
    ligne("Label7", f->Label7, f->Panel1, {12, 116, 0, 0}, "", ms);
    ligne("Btn_Gomme", f->Btn_Gomme, f->Panel1, {72, 151, 23, 22}, "", ms);
    ligne("labInfos", f->labInfos, f->Panel1, {12, 212, 0, 0}, "", ms);
    ligne("labChrono", f->labChrono, f->Panel1, {12, 227, 0, 0}, "", ms);
    ligne("plTraject", f->plTraject, f->Panel1, {8, 247, 93, 226}, "Trajectoire", ms);
    ligne("plMire", f->plMire, f->Panel1, {8, 487, 93, 56}, "Mire", ms);
    ligne("PanelRalenti", f->PanelRalenti, f->Panel1, {8, 552, 93, 61},
          "Affichage ralenti pour vérif visuelle de la bonne continuté de la numérisation", ms);
    ligne("Label4", f->Label4, f->plTraject, {5, 6, 0, 0}, "", "MS Sans Serif bold");
    ligne("labNBPoints", f->labNBPoints, f->plTraject, {6, 25, 0, 0}, nombre, petite);
    ligne("labXE1", f->labXE1, f->plTraject, {6, 39, 0, 0}, "1ère extrémité de la trajectoire", petite);
    ligne("labYE1", f->labYE1, f->plTraject, {6, 53, 0, 0}, "1ère extrémité de la trajectoire", petite);
    ligne("labXE2", f->labXE2, f->plTraject, {6, 66, 0, 0}, "2ème extrémité de la trajectoire", petite);
    ligne("labYE2", f->labYE2, f->plTraject, {6, 80, 0, 0}, "2ème extrémité de la trajectoire", petite);
    ligne("Label6", f->Label6, f->plTraject, {5, 102, 0, 0}, "", "MS Sans Serif bold");
    ligne("LblPoint0", f->LblPoint0, f->plTraject, {6, 121, 0, 0}, nombre, petite);
    ligne("LblPointN", f->LblPointN, f->plTraject, {25, 137, 0, 0}, nombre, petite);
    ligne("LblPerimetre", f->LblPerimetre, f->plTraject, {6, 153, 0, 0}, nombre, petite);
    ligne("LblSurface", f->LblSurface, f->plTraject, {6, 169, 0, 0}, nombre, petite);
    ligne("Label1", f->Label1, f->plMire, {44, 2, 0, 0}, "", petite);
    ligne("Label2", f->Label2, f->plMire, {44, 18, 0, 0}, "", petite);
    ligne("Label3", f->Label3, f->plMire, {44, 38, 0, 0}, "", petite);
    ligne("plNO", f->plNO, f->plMire, {8, 14, 10, 10}, "", ms);
    ligne("plN", f->plN, f->plMire, {19, 14, 10, 10}, "", ms);
    ligne("plNE", f->plNE, f->plMire, {30, 14, 10, 10}, "", ms);
    ligne("plO", f->plO, f->plMire, {8, 26, 10, 10}, "", ms);
    ligne("plMi", f->plMi, f->plMire, {19, 26, 10, 10}, "", ms);
    ligne("plE", f->plE, f->plMire, {30, 26, 10, 10}, "", ms);
    ligne("plSO", f->plSO, f->plMire, {8, 37, 10, 10}, "", ms);
    ligne("plS", f->plS, f->plMire, {19, 37, 10, 10}, "", ms);
    ligne("plSE", f->plSE, f->plMire, {30, 37, 10, 10}, "", ms);
    ligne("editX", f->editX, f->plMire, {55, 15, 29, 19}, "", petite);
    ligne("editY", f->editY, f->plMire, {55, 34, 29, 19}, "", petite);
    ligne("Label5", f->Label5, f->PanelRalenti, {6, 4, 0, 0}, "", petite);
    ligne("CheckBoxRalenti", f->CheckBoxRalenti, f->PanelRalenti, {8, 20, 53, 13}, "", petite);
    ligne("EditRalenti", f->EditRalenti, f->PanelRalenti, {8, 36, 31, 19}, "", petite);
    ligne("UpDownRalenti", f->UpDownRalenti, f->PanelRalenti, {39, 36, 12, 19}, "", ms);
    ligne("ChkTest", f->ChkTest, f->Panel2, {16, 16, 97, 17}, "", ms);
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

  void toggles() {
    auto f = FenetreMontree();
    QVERIFY(f);
    QTest::mouseClick(f->CheckBoxRalenti, Qt::LeftButton);
    QVERIFY(f->CheckBoxRalenti->isChecked());
    QVERIFY(f->EditRalenti->isEnabled());
    f->EditRalenti->setText(QStringLiteral("7"));
    QTest::mouseClick(f->CheckBoxRalenti, Qt::LeftButton);
    QVERIFY(!f->EditRalenti->isEnabled());
    QCOMPARE(f->EditRalenti->text(), QStringLiteral("7"));

    // The spinner stays usable and writes its position, within 1 to 1000.
    QTest::mouseClick(f->UpDownRalenti->BoutonHaut(), Qt::LeftButton);
    QCOMPARE(f->EditRalenti->text(), QStringLiteral("8"));
    f->EditRalenti->setText(QStringLiteral("1"));
    QTest::mouseClick(f->UpDownRalenti->BoutonBas(), Qt::LeftButton);
    QCOMPARE(f->EditRalenti->text(), QStringLiteral("1"));

    QTest::mouseClick(f->Btn_Gomme, Qt::LeftButton);
    QVERIFY(f->Btn_Gomme->isChecked());
    QVERIFY(f->ModeGomme);
    QTest::mouseClick(f->Btn_Gomme, Qt::LeftButton);
    QVERIFY(!f->Btn_Gomme->isChecked());
    QVERIFY(!f->ModeGomme);
    QVERIFY(!f->Btn_Gomme->icon().isNull());
    QCOMPARE(f->Btn_Gomme->icon().pixmap(16, 16).size(), QSize(16, 16));

    QTest::mouseClick(f->ChkTest, Qt::LeftButton);
    QVERIFY(f->ModeTest);
    QTest::mouseClick(f->ChkTest, Qt::LeftButton);
    QVERIFY(!f->ModeTest);
  }

  void limitCasesMenu() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const QList<QAction*> commandes = f->PopupCasLimites->actions();
    QCOMPARE(commandes.size(), 2);
    QCOMPARE(commandes[0]->text(), QStringLiteral("Pointes d'angles"));
    QCOMPARE(commandes[1]->text(), QStringLiteral("Croisements"));

    QTest::mouseClick(f->btnCas, Qt::LeftButton);
    QTRY_VERIFY(f->PopupCasLimites->isVisible());
    QCOMPARE(f->PopupCasLimites->pos(), f->btnCas->mapToGlobal(QPoint(0, 0)));
    f->PopupCasLimites->hide();

    // A right click, as the window system delivers it, opens it at the mouse.
    const QPoint ici = f->btnCas->mapTo(f.get(), QPoint(30, 7));
    QTest::mouseClick(f->windowHandle(), Qt::RightButton, {}, ici);
    QTRY_VERIFY(f->PopupCasLimites->isVisible());
    QCOMPARE(f->PopupCasLimites->pos(), f->mapToGlobal(ici));
    f->PopupCasLimites->hide();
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
    QFile::remove(app::CheminImageDemo());
    Trace(*f, {QPoint(10, 10), QPoint(40, 10)});  // a drawn picture first
    QCOMPARE(f->BmpTravail, &f->Image1->Image());
    f->PopupCasLimites->actions()[commande]->trigger();
    QVERIFY(f->BmpTravail != &f->Image1->Image());
    QCOMPARE(f->Image1->Image(), *f->BmpTravail);
    QCOMPARE(f->Trajectoire.NbPoints, 0);
    QImage sauvee(app::CheminImageDemo());
    QVERIFY(!sauvee.isNull());
    QCOMPARE(sauvee.convertToFormat(QImage::Format_BGR888), *f->BmpTravail);
  }

  // A save that fails names the file and the reason; the page is still shown.
  void pageSaveFails() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const QString chemin = app::CheminImageDemo();
    QFile::remove(chemin);
    QVERIFY(QDir().mkdir(chemin));
    Trace(*f, {QPoint(10, 10), QPoint(40, 10)});
    TBoitesCapturees boites;
    QTest::mouseClick(f->btnExemples, Qt::LeftButton);
    QDir().rmdir(chemin);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY2(boites.Boites[0].Texte.contains(chemin), qPrintable(boites.Boites[0].Texte));
    QVERIFY(f->BmpTravail != &f->Image1->Image());
    QCOMPARE(f->Image1->Image(), *f->BmpTravail);
    QCOMPARE(f->Trajectoire.NbPoints, 0);
    QCOMPARE(f->labNBPoints->text(), QStringLiteral("Nb Points : "));
  }

  // Installed, the program's folder is read-only: the page is shown all the
  // same, the box names the file and the system's reason, nothing is lost.
  void pageInReadOnlyFolder() {
    auto f = FenetreMontree();
    QVERIFY(f);
    const QString dossier = QCoreApplication::applicationDirPath();
    const QString chemin = app::CheminImageDemo();
    QFile::remove(chemin);
    const std::string pourquoi = test::RendLectureSeule(dossier.toStdString());
    if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    TBoitesCapturees boites;
    QTest::mouseClick(f->btnExemples, Qt::LeftButton);
    test::RendInscriptible(dossier.toStdString());
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY2(boites.Boites[0].Texte.contains(chemin) &&
                 boites.Boites[0].Texte.contains(QString::fromUtf8(test::RaisonLectureSeule())),
             qPrintable(boites.Boites[0].Texte));
    QVERIFY(!QFile::exists(chemin));
    QVERIFY(f->BmpTravail != &f->Image1->Image());
    QCOMPARE(f->Image1->Image(), *f->BmpTravail);
    QCOMPARE(f->labNBPoints->text(), QStringLiteral("Nb Points : "));
  }

  void quit() {
    auto f = FenetreMontree();
    QVERIFY(f);
    QTest::mouseClick(f->BtnQuitter, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->ProcessusNotePad, int64_t{0});  // no editor to close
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

  void qtDialogsInFrench() {
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
  }

 private:
  static std::unique_ptr<TF_Contour> Fenetre() { return FenetreMontree(); }
  std::vector<std::unique_ptr<TF_Contour>> Fenetres_;
};

QTEST_MAIN(TestDemarrage)
#include "demarrage_test.moc"
