// SPDX-License-Identifier: GPL-3.0-or-later
// The kept curves: keeping, naming, deleting, joining, every trajectory at
// once, their CSV, the picture saved with them, and their file beside the
// picture.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "app/demarrage.h"
#include "app/fichier_courbes.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"
#include "imageio/vue_image.h"
#include "numerisation/toutes.h"

using namespace traject;
using namespace traject::app;
using namespace traject::test;

Q_DECLARE_METATYPE(std::vector<traject::TPoint>)

namespace {

using TPoints = std::vector<TPoint>;

// Three curves on black: two pieces of one line broken by a gap of 3
// pixels on row 2, x 2 to 11 and 15 to 22, and a red line on row 16, far
// from both.
QImage TroisTraits() {
  QImage img = ImageDe({"", "", "  YYYYYYYYYY   YYYYYYYY"}, 40, 20);
  for (int x = 4; x < 20; ++x) img.setPixelColor(x, 16, QColor(255, 0, 0));
  return img;
}

TPoints Ligne(int x0, int x1, int y) {
  TPoints r;
  for (int x = x0; x0 <= x1 ? x <= x1 : x >= x1; x += x0 <= x1 ? 1 : -1) r.push_back({x, y});
  return r;
}

TPoints Concat(TPoints a, const TPoints& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Stands in for a calibration: X twice the column, Y the row upwards.
struct TAxesEssai : TConversionAxes {
  QPointF VersTrace(QPointF p) const override { return {2 * p.x(), 100 - p.y()}; }
};

QByteArray Lit(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestCourbes : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_, donnees_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

  void Active() {
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    f_->setFocus();
  }

  // A fresh picture from a file of its own folder, so no curves are read.
  void Charge(const QImage& image, const QString& nom) {
    QFile::remove(dossier_.filePath(QFileInfo(nom).completeBaseName() + ".courbes.json"));
    QVERIFY(ChargeImageTest(*f_, image, dossier_.path(), nom));
    Active();
  }

  // Through the real save dialog, the name typed.
  void EnregistreCourbes(const QString& chemin) {
    QuandModal([chemin](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (!nom) return d ? d->reject() : void();
      TapeNomEtValide(d, nom, chemin);
    });
    QTest::mouseClick(v_->BtnEnregistrerCourbes, Qt::LeftButton);
  }

  TPoints Run() const {
    return {v_->Trajectoire.Traj.begin(), v_->Trajectoire.Traj.begin() + v_->Trajectoire.NbPoints};
  }

  QStringList Noms() const {
    QStringList r;
    for (int i = 0; i < v_->ListeCourbes->count(); ++i) r << v_->ListeCourbes->item(i)->text();
    return r;
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", donnees_.path().toLocal8Bit());
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  void init() { Active(); }

  // Garder and Entrée keep the run once, in a colour of its own, listed
  // in a panel that appears right of the picture and leaves it uncovered;
  // a blank name keeps the old; deleting the last hides the panel.
  void keepNameDelete() {
    Charge(TroisTraits(), QStringLiteral("trois.bmp"));
    const int largeur = v_->Image1->width();
    QVERIFY(v_->PanelCourbes->isHidden());
    {
      TBoitesCapturees boites;
      QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
      QCOMPARE(boites.Textes(), QStringList{QStringLiteral("Pas de trajectoire à garder")});
    }
    Clique(*f_, 5, 2);
    const TPoints premier = Run();
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 8, 16);
    QTest::keyClick(f_->windowHandle(), Qt::Key_Return);
    QTest::keyClick(f_->windowHandle(), Qt::Key_Return);  // already kept
    QCOMPARE(v_->labInfos->text(), QStringLiteral("Trajectoire déjà gardée"));
    QCOMPARE(Noms(), QStringList({"Courbe 1", "Courbe 2"}));
    const auto& l = v_->Courbes.Liste();
    QCOMPARE(l[0].Points, premier);
    QCOMPARE(l[1].Points.size(), std::size_t(16));
    QVERIFY(l[0].Couleur != l[1].Couleur);
    for (const TCourbe& c : l)
      for (TCouleur interdite : {clVertCitron, clJaune, clNoir, clBleuClair}) QVERIFY(c.Couleur != interdite);
    // Beside the picture, not over it; drawn over the picture, not in it.
    QVERIFY(v_->PanelCourbes->isVisible());
    QCOMPARE(v_->Image1->width(), largeur - v_->PanelCourbes->width());
    QVERIFY(!v_->PanelCourbes->geometry().intersects(v_->Image1->geometry()));
    QCOMPARE(v_->Image1->Calque().size(), std::size_t(2));
    QCOMPARE(v_->Image1->Calque()[1].Points, l[1].Points);
    const QImage vue = v_->Image1->grab(QRect(v_->Image1->PositionDe(QPoint(8, 16)), QSize(1, 1))).toImage();
    QCOMPARE(vue.pixelColor(0, 0), QColor(Rouge(l[1].Couleur), Vert(l[1].Couleur), Bleu(l[1].Couleur)));
    QCOMPARE(CouleurAffichee(*f_, 8, 16), clVertCitron);

    v_->ListeCourbes->item(1)->setText(QStringLiteral("  Vitesse "));
    v_->ListeCourbes->item(0)->setText(QStringLiteral("   "));
    QCOMPARE(Noms(), QStringList({"Courbe 1", "Vitesse"}));
    v_->ListeCourbes->setCurrentRow(0);
    QTest::mouseClick(v_->BtnSupprimer, Qt::LeftButton);
    QCOMPARE(Noms(), QStringList{QStringLiteral("Vitesse")});
    // The next name follows the count, never one still in use.
    Clique(*f_, 5, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    QCOMPARE(Noms(), QStringList({"Vitesse", "Courbe 2"}));
    for (int i = 0; i < 2; ++i) {
      v_->ListeCourbes->setCurrentRow(0);
      QTest::mouseClick(v_->BtnSupprimer, Qt::LeftButton);
    }
    QVERIFY(v_->PanelCourbes->isHidden());
    QCOMPARE(v_->Image1->width(), largeur);
    QVERIFY(v_->Image1->Calque().empty());
  }

  // Points continue a curve after its end or before its start, forwards
  // or backwards, whichever ends are nearest; a shared end pixel is not
  // repeated; ends more than 10 pixels apart do not join.
  void joinRules_data() {
    QTest::addColumn<TPoints>("courbe");
    QTest::addColumn<TPoints>("ajout");
    QTest::addColumn<TPoints>("jointe");  // empty: no join
    const TPoints c = Ligne(0, 9, 0);
    QTest::newRow("après, dans l'ordre") << c << Ligne(12, 15, 0) << Concat(c, Ligne(12, 15, 0));
    QTest::newRow("après, à rebours") << c << Ligne(15, 12, 0) << Concat(c, Ligne(12, 15, 0));
    QTest::newRow("avant, dans l'ordre") << c << Ligne(-6, -2, 0) << Concat(Ligne(-6, -2, 0), c);
    QTest::newRow("avant, à rebours") << c << Ligne(-2, -6, 0) << Concat(Ligne(-6, -2, 0), c);
    QTest::newRow("extrémité partagée") << c << Ligne(9, 14, 0) << Concat(c, Ligne(10, 14, 0));
    QTest::newRow("en diagonale, 10 pixels")
        << c << TPoints{{15, 8}, {16, 9}} << Concat(c, {{15, 8}, {16, 9}});
    QTest::newRow("trop loin") << c << Ligne(20, 25, 0) << TPoints{};
  }
  void joinRules() {
    QFETCH(TPoints, courbe);
    QFETCH(TPoints, ajout);
    QFETCH(TPoints, jointe);
    TCourbesGardees g;
    g.Garde(Ligne(100, 110, 50));  // far from everything
    g.Garde(courbe);
    const auto j = g.Prolongee(ajout);
    QCOMPARE(j.has_value(), !jointe.empty());
    if (!j) return;
    QCOMPARE(j->Courbe, std::size_t(1));
    g.Joint(*j, ajout);
    QCOMPARE(g.Liste()[1].Points, jointe);
    QCOMPARE(g.Liste()[0].Points, Ligne(100, 110, 50));
    // A curve is not its own continuation.
    QVERIFY(!g.Prolongee(g.Liste()[1].Points, std::size_t(1)));
  }

  // Joindre puts the run, not kept yet, into the curve it continues; a
  // kept curve chosen in the list goes into the one it continues; with
  // nothing near, a warning and nothing changes.
  void joinInTheWindow() {
    Charge(TroisTraits(), QStringLiteral("joindre.bmp"));
    Clique(*f_, 5, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 8, 16);
    {
      TBoitesCapturees boites;
      QTest::mouseClick(v_->BtnJoindre, Qt::LeftButton);
      QCOMPARE(boites.Boites.size(), std::size_t(1));
      QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Avertissement"));
    }
    QCOMPARE(Noms(), QStringList{QStringLiteral("Courbe 1")});
    Clique(*f_, 17, 2);
    QTest::mouseClick(v_->BtnJoindre, Qt::LeftButton);
    QCOMPARE(Noms(), QStringList{QStringLiteral("Courbe 1")});
    // One line from end to end, whichever way each run went.
    TPoints jointe = v_->Courbes.Liste()[0].Points;
    if (jointe.front().x > jointe.back().x) std::reverse(jointe.begin(), jointe.end());
    QCOMPARE(jointe, Concat(Ligne(2, 11, 2), Ligne(15, 22, 2)));
    // Joined, the run is kept: Garder does not keep it twice.
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    QCOMPARE(v_->Courbes.Taille(), std::size_t(1));

    // Two kept pieces, the second chosen: it goes into the first.
    Charge(TroisTraits(), QStringLiteral("joindre2.bmp"));
    Clique(*f_, 20, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 3, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    v_->ListeCourbes->setCurrentRow(1);
    QTest::mouseClick(v_->BtnJoindre, Qt::LeftButton);
    QCOMPARE(Noms(), QStringList{QStringLiteral("Courbe 1")});
    QCOMPARE(v_->Courbes.Liste()[0].Points.size(), std::size_t(18));
  }

  // One CSV for every kept curve: serie,n,x,y, a name with a comma or a
  // quote quoted; X,Y too once a calibration is set.
  void csvOfAllCurves() {
    TCourbe a{QStringLiteral("a, \"b\""), 0, {{1, 2}, {3, 4}}};
    TCourbe b{QStringLiteral("Vitesse"), 0, {{5, 6}}};
    QCOMPARE(QByteArray::fromStdString(TexteCsvCourbes({a, b})),
             QByteArray("serie,n,x,y\n\"a, \"\"b\"\"\",0,1,2\n\"a, \"\"b\"\"\",1,3,4\nVitesse,0,5,6\n"));
    const TAxesEssai axes;
    QCOMPARE(QByteArray::fromStdString(TexteCsvCourbes({b}, &axes)),
             QByteArray("serie,n,x,y,X,Y\nVitesse,0,5,6,10,94\n"));

    Charge(TroisTraits(), QStringLiteral("csv.bmp"));
    {
      TBoitesCapturees boites;
      QTest::mouseClick(v_->BtnEnregistrerCourbes, Qt::LeftButton);
      QCOMPARE(boites.Textes(), QStringList{QStringLiteral("Pas de courbe gardée à enregistrer")});
    }
    Clique(*f_, 5, 2);
    const TPoint p = Run().front();
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 8, 16);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    v_->FixeAxes(&axes);
    const QString chemin = dossier_.filePath(QStringLiteral("sortie.csv"));
    EnregistreCourbes(chemin);
    v_->FixeAxes(nullptr);
    const QList<QByteArray> lignes = Lit(chemin).split('\n');
    QCOMPARE(lignes.size(), 1 + 10 + 16 + 1);
    QCOMPARE(lignes[0], QByteArray("serie,n,x,y,X,Y"));
    QCOMPARE(lignes[1], QStringLiteral("Courbe 1,0,%1,2,%2,98").arg(p.x).arg(2 * p.x).toUtf8());
    QCOMPARE(lignes[11].left(11), QByteArray("Courbe 2,0,"));
    QCOMPARE(v_->labInfos->toolTip(), QStringLiteral("Enregistré dans ") + chemin);
  }

  // "Enregistrer l'image…" saves the picture with the kept curves only,
  // in their colours: the control trace of a run not kept is not there.
  void savedPictureHasKeptCurvesOnly() {
    const QImage image = TroisTraits();
    Charge(image, QStringLiteral("image.bmp"));
    Clique(*f_, 5, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 8, 16);  // traced, not kept
    const QString chemin = dossier_.filePath(QStringLiteral("avec_courbes.bmp"));
    QuandModal([chemin](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (!nom) return d ? d->reject() : void();
      TapeNomEtValide(d, nom, chemin);
    });
    v_->EnregistrerImage->trigger();
    QImage lue;
    QString raison;
    QVERIFY2(ChargeImage(chemin, lue, raison), qPrintable(raison));
    QImage attendue = image;
    const TCouleur c = v_->Courbes.Liste()[0].Couleur;
    for (int x = 2; x <= 11; ++x) attendue.setPixelColor(x, 2, QColor(Rouge(c), Vert(c), Bleu(c)));
    QCOMPARE(lue, attendue);
  }

  // Every trajectory at once is what the engine finds on the picture as
  // it was, without the lime of the runs before; on a light picture it
  // asks for the extended following, which then keeps every stroke.
  void everyTrajectory() {
    const QImage image = TroisTraits();
    Charge(image, QStringLiteral("toutes.bmp"));
    Clique(*f_, 5, 2);  // a lime trace in the working picture
    QTest::mouseClick(v_->BtnToutes, Qt::LeftButton);
    TToutesTrajectoires toutes;
    std::vector<TPoints> attendues;
    toutes.Numerise(VueDe(image), 0, [&](const TTrajectoireTrouvee& t) {
      attendues.emplace_back(t.Resultat.Points.begin(), t.Resultat.Points.end());
    });
    QCOMPARE(attendues.size(), std::size_t(3));
    QCOMPARE(v_->Courbes.Taille(), attendues.size());
    for (std::size_t i = 0; i < attendues.size(); ++i) QCOMPARE(v_->Courbes.Liste()[i].Points, attendues[i]);
    QVERIFY(v_->labInfos->toolTip().startsWith(
        QStringLiteral("3 trajectoires gardées, de 3 courbes (34 pixels)")));

    // A page is a picture of what the view shows, drawn for the view
    // without the curves' panel: its white margin beyond, a region
    // thousands of pixels large, is no curve.
    QTest::mouseClick(v_->btnExemples, Qt::LeftButton);
    const QRect vue(QPoint(0, 0), v_->Image1->Etendue());
    QTest::mouseClick(v_->BtnToutes, Qt::LeftButton);
    QVERIFY(v_->Courbes.Taille() > 100);
    // The panel shown since narrows the view, not the page, which scrolls.
    QCOMPARE(v_->Image1->Etendue(), vue.size());
    QVERIFY(v_->Image1->BarreH()->isVisible());
    QVERIFY(v_->BmpTravail()->size() != vue.size());
    for (const TCourbe& c : v_->Courbes.Liste())
      for (const TPoint& q : c.Points) QVERIFY(vue.contains(q.x, q.y));

    QImage blanche(80, 40, QImage::Format_BGR888);
    blanche.fill(Qt::white);
    for (int y = 10; y < 14; ++y)
      for (int x = 5; x < 70; ++x) blanche.setPixelColor(x, y, Qt::red);
    for (int y = 25; y < 28; ++y)
      for (int x = 5; x < 70; ++x) blanche.setPixelColor(x, y, Qt::blue);
    Charge(blanche, QStringLiteral("blanche.bmp"));
    // Loaded checked, as a picture not on black is; unchecked, it is said.
    QVERIFY(v_->ChkEtendu->isChecked());
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    {
      TBoitesCapturees boites;
      QTest::mouseClick(v_->BtnToutes, Qt::LeftButton);
      QCOMPARE(boites.Boites.size(), std::size_t(1));
      QVERIFY(boites.Boites[0].Texte.contains(QStringLiteral("Suivi étendu")));
    }
    QVERIFY(v_->Courbes.Vide());
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    v_->SpinTolerance->setValue(60);
    QTest::mouseClick(v_->BtnToutes, Qt::LeftButton);
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    QCOMPARE(v_->Courbes.Taille(), std::size_t(2));
    // Along each stroke's middle.
    for (const TPoint& q : v_->Courbes.Liste()[0].Points) QVERIFY(q.y >= 11 && q.y <= 12);
    for (const TPoint& q : v_->Courbes.Liste()[1].Points) QCOMPARE(q.y, 26);
  }

  // The curves last with the picture: written beside it at each change and
  // read again when it is opened, names, colours and points; in the data
  // folder when its own folder cannot be written.
  void curvesLastWithThePicture_data() {
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("à côté de l'image") << false;
    QTest::newRow("dossier en lecture seule") << true;
  }
  void curvesLastWithThePicture() {
    QFETCH(bool, lectureSeule);
    QTemporaryDir ici;
    const QString image = ici.filePath(QStringLiteral("plan.v2.bmp"));
    QString raison;
    QVERIFY(SauveBmp24(TroisTraits(), image, raison));
    if (lectureSeule) {
      const std::string pourquoi = test::RendLectureSeule(ici.path().toStdString());
      if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    }
    ChargeParDialogue(*f_, image);
    Active();
    QVERIFY(v_->Courbes.Vide());
    Clique(*f_, 5, 2);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    Clique(*f_, 8, 16);
    QTest::mouseClick(v_->BtnGarder, Qt::LeftButton);
    v_->ListeCourbes->item(0)->setText(QStringLiteral("Été"));
    const std::vector<TCourbe> gardees = v_->Courbes.Liste();
    const QString beside = ici.filePath(QStringLiteral("plan.v2.courbes.json"));
    const QString secours = CheminCourbesSecours(image);
    QCOMPARE(QFile::exists(beside), !lectureSeule);
    QCOMPARE(QFile::exists(secours), lectureSeule);
    QVERIFY(secours.startsWith(donnees_.path()));

    QVERIFY(ChargeImageTest(*f_, ImageDe({"Y"}), dossier_.path(), QStringLiteral("autre.bmp")));
    QVERIFY(v_->Courbes.Vide());
    QVERIFY(v_->PanelCourbes->isHidden());
    auto f = FenetreMontree();
    QVERIFY(f);
    ChargeParDialogue(*f, image);
    const TAccesFenetre v(*f);
    QCOMPARE(v.Courbes.Liste(), gardees);
    QCOMPARE(v.ListeCourbes->item(0)->text(), QStringLiteral("Été"));
    QCOMPARE(v.Image1->Calque().size(), std::size_t(2));
    if (lectureSeule) test::RendInscriptible(ici.path().toStdString());
    QFile::remove(secours);
  }

  // A curves file that cannot be read: a warning saying why, the picture
  // opens without curves, and the file is set aside, not overwritten.
  void unreadableCurvesFile_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("raison");
    QTest::newRow("pas du JSON") << QByteArray("{courbes") << "JSON invalide";
    QTest::newRow("autre format") << QByteArray("{\"format\":\"autre\"}") << "pas un fichier de courbes";
    QTest::newRow("autre taille")
        << QByteArray(
               "{\"format\":\"traject-courbes\",\"version\":1,\"largeur\":5,\"hauteur\":5,\"courbes\":[]}")
        << "image de 5 x 5 pixels, celle-ci en a 40 x 20";
    QTest::newRow("point hors de l'image")
        << QByteArray(
               "{\"format\":\"traject-courbes\",\"version\":1,\"largeur\":40,\"hauteur\":20,"
               "\"courbes\":[{\"nom\":\"a\",\"couleur\":\"#ff0000\",\"points\":[[40,0]]}]}")
        << "courbe 1 mal formée";
  }
  void unreadableCurvesFile() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, raison);
    const QString json = dossier_.filePath(QStringLiteral("casse.courbes.json"));
    QFile::remove(json + QStringLiteral(".illisible"));
    QString r;
    QVERIFY(SauveBmp24(TroisTraits(), dossier_.filePath(QStringLiteral("casse.bmp")), r));
    QFile f(json);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    f.close();
    TBoitesCapturees boites;
    ChargeParDialogue(*f_, dossier_.filePath(QStringLiteral("casse.bmp")));
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Avertissement"));
    QVERIFY2(boites.Boites[0].Texte.contains(json) && boites.Boites[0].Texte.contains(raison),
             qPrintable(boites.Boites[0].Texte));
    QCOMPARE(v_->Image1->Image(), TroisTraits());
    QVERIFY(v_->Courbes.Vide());
    QVERIFY(!QFile::exists(json));
    QCOMPARE(Lit(json + QStringLiteral(".illisible")), contenu);
  }
};

QTEST_MAIN(TestCourbes)
#include "courbes_test.moc"
