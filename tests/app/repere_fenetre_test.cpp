// SPDX-License-Identifier: GPL-3.0-or-later
// The axes' calibration in the window: "Repère" mode and its dialog, the
// points drawn over the picture, the file beside the picture, plot units in
// the cursor's caption and the result panel.
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/conversion_repere.h"
#include "app/demarrage.h"
#include "app/dialogue_donnees.h"
#include "app/dialogue_repere.h"
#include "common/axes_dessines.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::app;
using namespace traject::test;

namespace {

// A plot on white, 100 x 50:
//
//        |- Y=30 (row 5)
//        |- Y=20 (row 15)            the red line from (30, 30) to (50, 20)
//        |- Y=10 (row 25)
//        |- Y=0  (row 35)
//        +---------------------------  the x axis on row 40, from column 10
//          |    |    |    |            ticks X = 0, 5, 10, 15 at columns
//                                      20, 40, 60, 80, 3 pixels below it
//
// so that X = (x - 20) / 4 and Y = 35 - y.
QImage Trace() {
  QImage img(100, 50, QImage::Format_BGR888);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  p.drawLine(10, 40, 95, 40);
  p.drawLine(10, 2, 10, 40);
  for (int x = 20; x <= 80; x += 20) p.drawLine(x, 41, x, 43);
  for (int y = 5; y <= 35; y += 10) p.drawLine(7, y, 9, y);
  p.setPen(Qt::red);
  p.drawLine(30, 30, 50, 20);
  return img;
}

// Plot units as the window gives them, to a twentieth of a pixel (X
// counts 4 pixels a unit): the marks are found to that.
bool Proche(const std::optional<QPointF>& lu, QPointF attendu) {
  return lu && std::abs(lu->x() - attendu.x()) < 0.02 && std::abs(lu->y() - attendu.y()) < 0.02;
}

// One entry of the point dialog: its kind ("typeX", "typeY", "typeXY"),
// the values typed, the log axes.
struct TSaisie {
  QString Genre;
  QString X, Y;
  bool LogX = false, LogY = false;
  bool Supprimer = false;
};

// What the dialog showed: its values when opened, and its message when it
// stayed open after Valider (it is then cancelled).
struct TVu {
  bool Ouvert = false;
  QString X, Y, Message;
};

// Fills the next point dialog as a user does and presses Valider.
void Saisit(const TSaisie& s, TVu* vu = nullptr) {
  QuandModal([s, vu](QWidget* w) {
    auto* d = dynamic_cast<TDialogueRepere*>(w);
    if (!d) return;
    auto* x = d->findChild<QLineEdit*>(QStringLiteral("valeurX"));
    auto* y = d->findChild<QLineEdit*>(QStringLiteral("valeurY"));
    if (vu) *vu = {true, x->text(), y->text(), {}};
    if (s.Supprimer) return d->findChild<QPushButton*>(QStringLiteral("supprimer"))->click();
    d->findChild<QRadioButton*>(s.Genre)->setChecked(true);
    x->setText(s.X);
    y->setText(s.Y);
    d->findChild<QComboBox*>(QStringLiteral("echelleX"))->setCurrentIndex(s.LogX ? 1 : 0);
    d->findChild<QComboBox*>(QStringLiteral("echelleY"))->setCurrentIndex(s.LogY ? 1 : 0);
    d->findChild<QPushButton*>(QStringLiteral("valider"))->click();
    if (d->isVisible()) {
      if (vu) vu->Message = d->findChild<QLabel*>(QStringLiteral("message"))->text();
      d->reject();
    }
  });
}

// The finder's plot, its ticks at columns 80 to 320 and rows 240 to 60.
QImage TraceAxes() {
  const TTrace t;
  const TVueImage v = t.Image.Vue();
  QImage img(v.Largeur, v.Hauteur, QImage::Format_BGR888);
  for (int y = 0; y < v.Hauteur; ++y) std::copy_n(v.Ligne(y), 3 * v.Largeur, img.scanLine(y));
  return img;
}

// Its labels as the reader gives them: x left to right, then y top down.
std::unique_ptr<TLecteurScripte> Lecteur(std::vector<std::string> textes = {"100", "200", "300", "400", "600",
                                                                            "500", "400", "300"}) {
  return std::make_unique<TLecteurScripte>(std::move(textes));
}

// Answers the next questions, keeping their texts and the calibration drawn
// over the picture while each was asked.
struct TQuestions {
  bool Reponse;
  QStringList Textes;
  std::vector<TCalqueRepere> Calques;
  TQuestions(bool reponse, const TControleImage* image) : Reponse(reponse) {
    RepondQuestions = [this, image](const QString& t) {
      Textes << t;
      Calques.push_back(image->CalqueRepere());
      return Reponse;
    };
  }
  ~TQuestions() { RepondQuestions = nullptr; }
};

// Fills the data dialog ("tous", "parPas" or "parNombre" and its value),
// then types chemin in the save dialog. The data dialog's message when it
// stayed open (it is then cancelled).
void EnregistreDonnees(const TControles& c, const QString& choix, const QString& valeur, bool pointVirgule,
                       const QString& chemin, QString* message = nullptr) {
  QuandModal([=](QWidget* w) {
    auto* d = dynamic_cast<TDialogueDonnees*>(w);
    if (!d) return;
    d->findChild<QRadioButton*>(choix)->setChecked(true);
    if (choix == QStringLiteral("parPas")) d->findChild<QLineEdit*>(QStringLiteral("pas"))->setText(valeur);
    if (choix == QStringLiteral("parNombre"))
      d->findChild<QSpinBox*>(QStringLiteral("nombre"))->setValue(valeur.toInt());
    d->findChild<QCheckBox*>(QStringLiteral("pointVirgule"))->setChecked(pointVirgule);
    QuandModal([chemin](QWidget* w) {
      auto* f = qobject_cast<QFileDialog*>(w);
      auto* nom = f ? f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (!nom) return f ? f->reject() : void();
      TapeNomEtValide(f, nom, chemin);
    });
    d->findChild<QPushButton*>(QStringLiteral("valider"))->click();
    if (d->isVisible()) {
      if (message) *message = d->findChild<QLabel*>(QStringLiteral("message"))->text();
      d->reject();
    }
  });
  c.EnregistrerDonnees->trigger();
}

// The CSV's rows, its header first, its columns split.
std::vector<QStringList> Lignes(const QByteArray& csv, QChar separateur) {
  std::vector<QStringList> r;
  for (const QString& l : QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    r.push_back(l.split(separateur));
  return r;
}

QByteArray Lit(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestRepere : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_, donnees_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

  // A point given in "Repère" mode by a click at (x, y).
  void Point(int x, int y, const TSaisie& s, TVu* vu = nullptr) {
    Saisit(s, vu);
    Clique(*f_, x, y);
  }

  // The four ticks, each clicked a pixel or two off its mark.
  void QuatreGraduations() {
    Point(21, 42, {QStringLiteral("typeX"), QStringLiteral("0"), {}});
    Point(79, 41, {QStringLiteral("typeX"), QStringLiteral("15"), {}});
    Point(9, 36, {QStringLiteral("typeY"), {}, QStringLiteral("0")});
    Point(8, 4, {QStringLiteral("typeY"), {}, QStringLiteral("30")});
  }

  // The caption's plot units over (x, y), none when it has only pixels.
  std::optional<QPointF> Unites(int x, int y) {
    Survole(*f_, x, y);
    const QStringList lignes = v_->labCoor->text().split(QLatin1Char('\n'));
    if (lignes.size() != 5) return std::nullopt;
    auto nombre = [](QString t) { return t.mid(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
    return QPointF(nombre(lignes[3]), nombre(lignes[4]));
  }

  void Charge(const QString& dossier, const QString& nom) {
    QVERIFY(ChargeImageTest(*f_, Trace(), dossier, nom));
    if (!v_->BtnRepere->isChecked()) QTest::mouseClick(v_->BtnRepere, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", donnees_.path().toLocal8Bit());
    app::PrepareApplication(*qApp);
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  void init() {
    for (const QString& n : QDir(dossier_.path()).entryList({QStringLiteral("*.json*")}, QDir::Files))
      QFile::remove(dossier_.filePath(n));
  }

  // Four ticks clicked a pixel off: each moves onto its mark, and the
  // caption gives exact plot units anywhere; three are not enough and say
  // so. The points, their values, residuals and the two axis lines are
  // drawn over the picture at any zoom, the picture itself untouched; a
  // click in the mode gives a point, not a run; once it is left, a run's
  // extremities show in plot units in the result panel.
  void clickedTicksGivePlotUnitsEverywhere() {
    Charge(dossier_.path(), QStringLiteral("trace.bmp"));
    Point(21, 42, {QStringLiteral("typeX"), QStringLiteral("0"), {}});
    Point(79, 41, {QStringLiteral("typeX"), QStringLiteral("15"), {}});
    Point(9, 36, {QStringLiteral("typeY"), {}, QStringLiteral("0")});
    QVERIFY(!Unites(50, 30));
    QVERIFY2(v_->labInfos->toolTip().contains(QStringLiteral("il faut au moins deux points de Y")),
             qPrintable(v_->labInfos->toolTip()));
    Point(8, 4, {QStringLiteral("typeY"), {}, QStringLiteral("3e1")});
    QCOMPARE(v_->Trajectoire.NbPoints, 0);
    const TCalqueRepere& calque = v_->Image1->CalqueRepere();
    const std::pair<QPointF, const char*> attendues[] = {{{20, 40}, "X=0  0,00 px"},
                                                         {{80, 40}, "X=15  0,00 px"},
                                                         {{10, 35}, "Y=0  0,00 px"},
                                                         {{10, 5}, "Y=30  0,00 px"}};
    QVERIFY(calque.Marques.size() >= 4);
    for (std::size_t i = 0; i < 4; ++i) {
      const TCalqueRepere::TMarque& m = calque.Marques[i];
      QVERIFY(m.Majeure);
      QCOMPARE(m.Texte, QString::fromUtf8(attendues[i].second));
      QVERIFY2(QLineF(m.Position, attendues[i].first).length() < 0.05, attendues[i].second);
    }
    QVERIFY(Proche(Unites(50, 30), {7.5, 5}));
    QVERIFY(Proche(Unites(0, 49), {-5, -14}));
    // The ticks between, found from the clicked ones.
    QCOMPARE(calque.Marques.size(), std::size_t(8));
    // The x axis on row 40 and the y axis on column 10, across the picture.
    QCOMPARE(calque.Segments.size(), std::size_t(2));
    for (double y : {calque.Segments[0].A.y(), calque.Segments[0].B.y()}) QVERIFY(std::abs(y - 40) < 0.05);
    for (double x : {calque.Segments[1].A.x(), calque.Segments[1].B.x()}) QVERIFY(std::abs(x - 10) < 0.05);

    for (const int pas : {0, 3}) {
      for (int i = 0; i < pas; ++i) QTest::mouseClick(v_->BtnZoomPlus, Qt::LeftButton);
      const QImage vue = v_->Image1->grab().toImage();
      const QPointF ici = v_->Image1->VersControle(QPointF(80, 40));
      const QColor c = vue.pixelColor(qRound(ici.x() + 4), qRound(ici.y()));  // the cross's arm
      QVERIFY2(c.blue() > 200 && c.red() < 60, qPrintable(c.name()));
      QCOMPARE(v_->Image1->Image(), Trace());
    }
    QTest::mouseClick(v_->BtnTailleReelle, Qt::LeftButton);

    QTest::mouseClick(v_->BtnRepere, Qt::LeftButton);
    QCOMPARE(v_->LblPlanE1->text(), QString());
    QVERIFY(v_->ChkEtendu->isChecked());  // as a picture not on black loads
    Clique(*f_, 40, 25);
    QVERIFY(v_->Trajectoire.NbPoints > 10);
    // Its ends (30, 30) and (50, 20), in either order.
    std::vector<QPointF> extremites;
    for (QLabel* l : {v_->LblPlanE1, v_->LblPlanE2}) {
      const QStringList t =
          l->text().mid(5).replace(QLatin1Char(','), QLatin1Char('.')).split(QStringLiteral(" ; "));
      QCOMPARE(t.size(), 2);
      extremites.emplace_back(t[0].toDouble(), t[1].toDouble());
    }
    QVERIFY(v_->LblPlanE1->text().startsWith(QStringLiteral("E1 : ")));
    if (extremites[0].x() > extremites[1].x()) std::swap(extremites[0], extremites[1]);
    QVERIFY(Proche(extremites[0], {2.5, 5}) && Proche(extremites[1], {7.5, 15}));
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    QCOMPARE(v_->LblPlanE1->text(), QString());
  }

  // Typed values a number cannot be made of, or that a log axis cannot
  // take, are said in the dialog, which stays open: once cancelled, no
  // point was added.
  void badValuesAreSaidInTheDialog_data() {
    QTest::addColumn<QString>("x");
    QTest::addColumn<bool>("logX");
    QTest::addColumn<QString>("message");
    QTest::newRow("vide") << "" << false << "Tapez la valeur de X.";
    QTest::newRow("lettres") << "abc" << false << "« abc » n'est pas un nombre";
    QTest::newRow("deux virgules") << "1,2,3" << false << "« 1,2,3 » n'est pas un nombre";
    QTest::newRow("O pour zéro") << "1O" << false << "« 1O » n'est pas un nombre";
    QTest::newRow("zéro sur un axe log") << "0" << true << "doit être plus grand que 0";
    QTest::newRow("négatif sur un axe log") << "-2,5" << true << "doit être plus grand que 0";
  }
  void badValuesAreSaidInTheDialog() {
    QFETCH(QString, x);
    QFETCH(bool, logX);
    QFETCH(QString, message);
    Charge(dossier_.path(), QStringLiteral("saisie.bmp"));
    TVu vu;
    TSaisie s{QStringLiteral("typeX"), x, {}};
    s.LogX = logX;
    Point(21, 42, s, &vu);
    QVERIFY(vu.Ouvert);
    QVERIFY2(vu.Message.contains(message), qPrintable(vu.Message));
    QVERIFY(v_->Image1->CalqueRepere().Vide());
    QVERIFY(!QFile::exists(dossier_.filePath(QStringLiteral("saisie.repere.json"))));
  }

  // A log axis cannot be chosen while another point has a value <= 0 on it.
  void logAxisRefusedForAPointBelowZero() {
    Charge(dossier_.path(), QStringLiteral("log.bmp"));
    Point(21, 42, {QStringLiteral("typeX"), QStringLiteral("0"), {}});
    TVu vu;
    TSaisie s{QStringLiteral("typeX"), QStringLiteral("15"), {}};
    s.LogX = true;
    Point(79, 41, s, &vu);
    QVERIFY2(vu.Message.contains(QStringLiteral("ne peut pas être logarithmique")), qPrintable(vu.Message));
    QCOMPARE(v_->Image1->CalqueRepere().Marques.size(), std::size_t(1));
  }

  // The values a tick label is written with.
  void typedValuesReadAsLabelsAre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("valeur");
    QTest::newRow("virgule") << "-0,5" << -0.5;
    QTest::newRow("point") << "0.25" << 0.25;
    QTest::newRow("exposant") << "1e3" << 1000.0;
    QTest::newRow("puissance de dix") << "10^-2" << 0.01;
    QTest::newRow("produit") << "2,5x10^3" << 2500.0;
    QTest::newRow("point médian") << "2,5·10^3" << 2500.0;
    QTest::newRow("milliers") << "1\u202F000" << 1000.0;
    QTest::newRow("signe moins") << "\u22123" << -3.0;
  }
  void typedValuesReadAsLabelsAre() {
    QFETCH(QString, texte);
    QFETCH(double, valeur);
    const std::optional<double> lu = TDialogueRepere::LitValeur(texte);
    QVERIFY(lu);
    QCOMPARE(*lu, valeur);
  }

  // A change that would break a calibration that holds (a second tick of
  // X = 0) is refused with the reason; the calibration, its file and the
  // caption stay as they were. A point clicked again opens with its values,
  // and can be removed; "Effacer le repère" clears it all, file included.
  void changesEditsAndClearing() {
    Charge(dossier_.path(), QStringLiteral("change.bmp"));
    QuatreGraduations();
    const QString fichier = dossier_.filePath(QStringLiteral("change.repere.json"));
    const QByteArray avant = Lit(fichier);
    QVERIFY(avant.contains("\"graduation\": true"));
    TBoitesCapturees boites;
    TVu vu;
    Point(80, 40, {QStringLiteral("typeX"), QStringLiteral("0"), {}}, &vu);
    QCOMPARE(vu.X, QStringLiteral("15"));  // the point clicked again, as it was
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QVERIFY2(boites.Textes()[0].contains(QStringLiteral("valeurs de X toutes égales")),
             qPrintable(boites.Textes()[0]));
    QCOMPARE(Lit(fichier), avant);
    QVERIFY(Proche(Unites(50, 30), {7.5, 5}));

    TSaisie supprime;
    supprime.Supprimer = true;
    Point(9, 5, supprime, &vu);
    QCOMPARE(vu.Y, QStringLiteral("30"));
    QVERIFY(!Unites(50, 30));
    QCOMPARE(v_->Image1->CalqueRepere().Segments.size(), std::size_t(0));
    QVERIFY(!Lit(fichier).contains("30"));
    Point(10, 5, {QStringLiteral("typeY"), {}, QStringLiteral("30")});
    QVERIFY(Proche(Unites(50, 30), {7.5, 5}));

    v_->EffacerRepere->trigger();
    QVERIFY(!Unites(50, 30));
    QVERIFY(v_->Image1->CalqueRepere().Vide());
    QVERIFY(!QFile::exists(fichier));
    QCOMPARE(boites.Boites.size(), std::size_t(1));
  }

  // The calibration lasts with the picture: written beside it, or in the
  // data folder when that folder cannot be written, and read back with it
  // (not with another picture).
  void calibrationLastsWithThePicture_data() {
    QTest::addColumn<bool>("lectureSeule");
    QTest::newRow("à côté de l'image") << false;
    QTest::newRow("dossier en lecture seule") << true;
  }
  void calibrationLastsWithThePicture() {
    QFETCH(bool, lectureSeule);
    QTemporaryDir ici;
    const QString image = ici.filePath(QStringLiteral("plot.v2.bmp"));
    QString raison;
    QVERIFY(SauveBmp24(Trace(), image, raison));
    if (lectureSeule) {
      const std::string pourquoi = test::RendLectureSeule(ici.path().toStdString());
      if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    }
    TBoitesCapturees boites;
    ChargeParDialogue(*f_, image);
    if (!v_->BtnRepere->isChecked()) QTest::mouseClick(v_->BtnRepere, Qt::LeftButton);
    QuatreGraduations();
    QVERIFY(boites.Boites.empty());
    const QString beside = ici.filePath(QStringLiteral("plot.v2.repere.json"));
    const QString secours = CheminRepereSecours(image);
    QCOMPARE(QFile::exists(beside), !lectureSeule);
    QCOMPARE(QFile::exists(secours), lectureSeule);
    QVERIFY(secours.startsWith(donnees_.path()));

    Charge(dossier_.path(), QStringLiteral("autre.bmp"));
    QVERIFY(!Unites(50, 30));
    QVERIFY(v_->Image1->CalqueRepere().Vide());
    ChargeParDialogue(*f_, image);
    QVERIFY(Proche(Unites(50, 30), {7.5, 5}));
    QCOMPARE(v_->Image1->CalqueRepere().Segments.size(), std::size_t(2));
    QVERIFY(boites.Boites.empty());
    if (lectureSeule) test::RendInscriptible(ici.path().toStdString());
    QFile::remove(secours);
  }

  // A file that cannot be read: a warning saying why, the picture opens
  // uncalibrated, and the file is set aside rather than written over. One
  // that reads but does not fit keeps its points, shown, and says why.
  void unreadableOrUnfitCalibrationFile_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<bool>("misDeCote");
    QTest::newRow("pas du JSON") << QByteArray("{points") << "JSON" << true;
    QTest::newRow("échelle inconnue")
        << QByteArray(R"({"x": {"echelle": "cubique"}, "points": []})") << "cubique" << true;
    QTest::newRow("valeurs égales")
        << QByteArray(R"({"points": [{"px": 20, "py": 40, "x": 1}, {"px": 80, "py": 40, "x": 1},
                                     {"px": 10, "py": 35, "y": 0}, {"px": 10, "py": 5, "y": 30}]})")
        << "valeurs de X toutes égales" << false;
  }
  void unreadableOrUnfitCalibrationFile() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, raison);
    QFETCH(bool, misDeCote);
    const QString json = dossier_.filePath(QStringLiteral("casse.repere.json"));
    QFile f(json);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenu);
    f.close();
    TBoitesCapturees boites;
    QVERIFY(ChargeImageTest(*f_, Trace(), dossier_.path(), QStringLiteral("casse.bmp")));
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Avertissement"));
    QVERIFY2(boites.Boites[0].Texte.contains(json) && boites.Boites[0].Texte.contains(raison),
             qPrintable(boites.Boites[0].Texte));
    QVERIFY(!Unites(50, 30));
    QCOMPARE(QFile::exists(json), !misDeCote);
    QCOMPARE(v_->Image1->CalqueRepere().Marques.size(), misDeCote ? std::size_t(0) : std::size_t(4));
    if (misDeCote) QCOMPARE(Lit(json + QStringLiteral(".illisible")), contenu);
  }

  // The run's data from the save menu: every point or resampled, by step
  // along X in plot units or by count, in plot units beside the picture's,
  // with commas or semicolons and decimal commas.
  void runDataSavedResampledInPlotUnits_data() {
    QTest::addColumn<QString>("choix");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<bool>("pointVirgule");
    QTest::addColumn<QStringList>("colonneX");  // the X column, its rows sorted
    QTest::newRow("tous") << "tous"
                          << "" << false << QStringList();
    QTest::newRow("3 points") << "parNombre"
                              << "3" << false << QStringList({"2.5", "5", "7.5"});
    // X runs from 2,5 to 7,5 to a hundredth: the multiples of 0,4 between.
    QTest::newRow("pas de 0,4 en X ;")
        << "parPas"
        << "0,4" << true
        << QStringList({"2,8", "3,2", "3,6", "4", "4,4", "4,8", "5,2", "5,6", "6", "6,4", "6,8", "7,2"});
  }
  void runDataSavedResampledInPlotUnits() {
    QFETCH(QString, choix);
    QFETCH(QString, valeur);
    QFETCH(bool, pointVirgule);
    QFETCH(QStringList, colonneX);
    Charge(dossier_.path(), QStringLiteral("donnees.bmp"));
    QuatreGraduations();
    QTest::mouseClick(v_->BtnRepere, Qt::LeftButton);
    QVERIFY(v_->ChkEtendu->isChecked());  // as a picture not on black loads
    Clique(*f_, 40, 25);
    const QString csv = dossier_.filePath(QStringLiteral("donnees.csv"));
    QFile::remove(csv);
    EnregistreDonnees(*v_, choix, valeur, pointVirgule, csv);
    const int32_t n = v_->Trajectoire.NbPoints;
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    const QChar sep = pointVirgule ? QLatin1Char(';') : QLatin1Char(',');
    const std::vector<QStringList> lignes = Lignes(Lit(csv), sep);
    QVERIFY(!lignes.empty());
    QCOMPARE(lignes[0], QStringList({"n", "x", "y", "X", "Y"}));
    if (colonneX.isEmpty()) {
      QCOMPARE(lignes.size(), std::size_t(n) + 1);
      return;
    }
    QStringList x;
    for (std::size_t i = 1; i < lignes.size(); ++i) {
      // Each row's X from its x, and on the line within its half-pixel steps.
      const double px = QString(lignes[i][1]).replace(',', '.').toDouble();
      const double X = QString(lignes[i][3]).replace(',', '.').toDouble();
      const double Y = QString(lignes[i][4]).replace(',', '.').toDouble();
      QVERIFY(std::abs(X - (px - 20) / 4) < 0.02);
      // A pixel is 1 in Y.
      QVERIFY2(std::abs(Y - (5 + 2 * (X - 2.5))) <= 0.55, qPrintable(lignes[i].join(sep)));
      QVERIFY2(!pointVirgule || !lignes[i].join(sep).contains(QLatin1Char('.')),
               qPrintable(lignes[i].join(sep)));
      x << QString::number(std::round(X * 100) / 100).replace('.', pointVirgule ? ',' : '.');
    }
    x.sort();
    colonneX.sort();
    QCOMPARE(x, colonneX);
  }

  // Uncalibrated, the data are the picture's; a step along x on a curve
  // that turns back is refused with the reason, a step that is no number is
  // said in the dialog: nothing is written.
  void runDataRefusedOrInPixels() {
    const QImage c = ImageDe({"", "   YYYYY", "  Y", "  Y", "  Y", "   YYYYY"}, 12, 8);
    QVERIFY(ChargeImageTest(*f_, c, dossier_.path(), QStringLiteral("c.bmp")));
    if (v_->BtnRepere->isChecked()) QTest::mouseClick(v_->BtnRepere, Qt::LeftButton);
    Clique(*f_, 5, 1);
    QVERIFY(v_->Trajectoire.NbPoints >= 12);
    const QString csv = dossier_.filePath(QStringLiteral("c.csv"));
    TBoitesCapturees boites;
    QString message;
    EnregistreDonnees(*v_, QStringLiteral("parPas"), QStringLiteral("un"), false, csv, &message);
    QVERIFY2(message.contains(QStringLiteral("« un » n'est pas un nombre")), qPrintable(message));
    EnregistreDonnees(*v_, QStringLiteral("parPas"), QStringLiteral("1"), false, csv);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QVERIFY2(boites.Textes()[0].contains(QStringLiteral("par pas en x")), qPrintable(boites.Textes()[0]));
    QVERIFY(!QFile::exists(csv));
    EnregistreDonnees(*v_, QStringLiteral("parNombre"), QStringLiteral("2"), false, csv);
    const std::vector<QStringList> lignes = Lignes(Lit(csv), QLatin1Char(','));
    QCOMPARE(lignes.size(), std::size_t(3));
    QCOMPARE(lignes[0], QStringList({"n", "x", "y"}));
    const TPoint premier = v_->Trajectoire.Traj[0],
                 dernier = v_->Trajectoire.Traj[v_->Trajectoire.NbPoints - 1];
    QCOMPARE(lignes[1], QStringList({"0", QString::number(premier.x), QString::number(premier.y)}));
    QCOMPARE(lignes[2], QStringList({"1", QString::number(dernier.x), QString::number(dernier.y)}));
  }

  // The axes found alone are drawn over the picture, their labels read
  // said, and kept only when accepted: then the calibration holds and is
  // saved as one made by hand is; rejected, nothing changes.
  void foundAxesAreShownThenAcceptedOrRejected_data() {
    QTest::addColumn<bool>("accepte");
    QTest::newRow("acceptés") << true;
    QTest::newRow("rejetés") << false;
  }
  void foundAxesAreShownThenAcceptedOrRejected() {
    QFETCH(bool, accepte);
    QVERIFY(ChargeImageTest(*f_, TraceAxes(), dossier_.path(), QStringLiteral("axes.bmp")));
    v_->FixeLecteurAxes(Lecteur());
    TBoitesCapturees boites;
    TQuestions questions(accepte, v_->Image1);
    v_->TrouverAxes->trigger();
    QVERIFY(boites.Boites.empty());
    QCOMPARE(questions.Textes.size(), 1);
    QVERIFY2(questions.Textes[0].contains(QStringLiteral("Axe X (linéaire) : 100 ; 200 ; 300 ; 400")) &&
                 questions.Textes[0].contains(QStringLiteral("Axe Y (linéaire) : 600 ; 500 ; 400 ; 300")),
             qPrintable(questions.Textes[0]));
    // The frame's four sides and the eight ticks with their labels.
    const TCalqueRepere& montre = questions.Calques[0];
    QCOMPARE(montre.Segments.size(), std::size_t(4));
    QStringList textes;
    for (const auto& m : montre.Marques) textes << m.Texte;
    QCOMPARE(textes.join(QLatin1Char(' ')), QStringLiteral("100 200 300 400 600 500 400 300"));

    const QString fichier = dossier_.filePath(QStringLiteral("axes.repere.json"));
    QCOMPARE(QFile::exists(fichier), accepte);
    if (accepte) {
      QVERIFY(Proche(Unites(200, 150), {250, 450}));
      QCOMPARE(v_->Image1->CalqueRepere().Marques.size(), std::size_t(8));
    } else {
      QVERIFY(!Unites(200, 150));
      QVERIFY(v_->Image1->CalqueRepere().Vide());
    }
  }

  // No axes, or labels that do not make a scale: why, in a box, and the
  // calibration there was (from its file) stays, file and all.
  void axesNotFoundSayWhyAndChangeNothing_data() {
    QTest::addColumn<bool>("blanc");
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<QString>("raison");
    QTest::newRow("aucun axe") << true << QStringList() << "aucun axe trouvé";
    QTest::newRow("x lu à l'envers") << false
                                     << QStringList({"400", "300", "200", "100", "600", "500", "400", "300"})
                                     << "graduations illisibles : axe x";
  }
  void axesNotFoundSayWhyAndChangeNothing() {
    QFETCH(bool, blanc);
    QFETCH(QStringList, textes);
    QFETCH(QString, raison);
    const QString fichier = dossier_.filePath(QStringLiteral("rate.repere.json"));
    const QByteArray avant = R"({"points": [{"px": 0, "py": 0, "x": 0}, {"px": 10, "py": 0, "x": 1},
                                            {"px": 0, "py": 0, "y": 0}, {"px": 0, "py": 10, "y": -1}]})";
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(avant);
    f.close();
    QImage image = TraceAxes();
    if (blanc) image.fill(Qt::white);
    QVERIFY(ChargeImageTest(*f_, image, dossier_.path(), QStringLiteral("rate.bmp")));
    std::vector<std::string> lus;
    for (const QString& t : textes) lus.push_back(t.toStdString());
    v_->FixeLecteurAxes(Lecteur(lus));
    TBoitesCapturees boites;
    TQuestions questions(true, v_->Image1);
    v_->TrouverAxes->trigger();
    QVERIFY(questions.Textes.empty());
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QVERIFY2(boites.Textes()[0].contains(raison) && boites.Textes()[0].contains(QStringLiteral("pas changé")),
             qPrintable(boites.Textes()[0]));
    QVERIFY(Proche(Unites(20, 30), {2, -3}));
    QCOMPARE(Lit(fichier), avant);
  }
};

QTEST_MAIN(TestRepere)
#include "repere_fenetre_test.moc"
