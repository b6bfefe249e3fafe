// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a picture comes in: the open dialog's filters, the command
// line, a drop, the clipboard, Ctrl+O and the recent files.
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include "app/demarrage.h"
#include "app/recents.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

QImage Unie(int l, int h, QColor c) {
  QImage img(l, h, QImage::Format_BGR888);
  img.fill(c);
  return img;
}

// What the file list of an open dialog shows, once it has read the folder.
QStringList FichiersListes(QFileDialog* d, int attendus) {
  auto* vue = d->findChild<QTreeView*>(QStringLiteral("treeView"));
  QStringList noms;
  const auto lit = [&] {
    noms.clear();
    const QAbstractItemModel* m = vue->model();
    for (int i = 0; i < m->rowCount(vue->rootIndex()); ++i)
      noms << m->index(i, 0, vue->rootIndex()).data().toString();
    return noms.size() == attendus;
  };
  if (!QTest::qWaitFor(lit, 2000)) noms << QStringLiteral("(liste incomplète)");
  noms.sort();
  return noms;
}

void Depose(TF_Contour& f, QMimeData* donnees) {
  const QPoint ici(f.width() / 2, f.height() / 2);
  QDragEnterEvent entree(ici, Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &entree);
  if (!entree.isAccepted()) return;
  QDropEvent depot(ici, Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &depot);
}

}  // namespace

class TestEntrees : public QObject {
  Q_OBJECT

  QTemporaryDir dossier_;
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

  QString Ecrit(const QString& nom, const QImage& image) {
    const QString chemin = dossier_.filePath(nom);
    QString raison;
    if (!SauveBmp24(image, chemin, raison)) return {};
    return chemin;
  }

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    QFile::remove(app::CheminReglages());
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  void init() {
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    f_->setFocus();
  }

  // The first filter lists every kind the loader reads, whatever the case
  // of the name; the two filters of old follow.
  void dialogShowsEveryPicture() {
    QTemporaryDir ici;
    for (const char* nom : {"a.bmp", "b.png", "c.jpg", "d.jpeg", "e.pbm", "f.pgm", "g.ppm", "H.PNG",
                            "notes.txt", "sans_suffixe"}) {
      QFile fichier(ici.filePath(QString::fromLatin1(nom)));
      QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    QStringList filtres, premiers, bmp;
    QuandModal([&](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d) return;
      filtres = d->nameFilters();
      d->setDirectory(ici.path());
      premiers = FichiersListes(d, 8);
      d->selectNameFilter(filtres.value(1));
      bmp = FichiersListes(d, 1);
      d->reject();
    });
    QTest::keyClick(f_->windowHandle(), Qt::Key_O, Qt::ControlModifier);  // Ctrl+O opens it
    QCOMPARE(filtres.size(), 3);
    QCOMPARE(filtres.mid(1), QStringList({QStringLiteral("fichiers (*.bmp)"), QStringLiteral("tous (*.*)")}));
    QCOMPARE(premiers,
             QStringList({"H.PNG", "a.bmp", "b.png", "c.jpg", "d.jpeg", "e.pbm", "f.pgm", "g.ppm"}));
    QCOMPARE(bmp, QStringList{QStringLiteral("a.bmp")});
  }

  // traject FILE opens it once the window is shown; a relative name is the
  // current folder's, "--" ends the options; bad usage is refused.
  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("erreur");
    QTest::addColumn<QString>("ouvert");  // file name expected open, empty: none
    QTest::newRow("rien") << QStringList{} << ""
                          << "";
    QTest::newRow("relatif") << QStringList{"ligne.bmp"} << ""
                             << "ligne.bmp";
    QTest::newRow("après --") << QStringList{"--", "-tiret.bmp"} << ""
                              << "-tiret.bmp";
    QTest::newRow("option inconnue") << QStringList{"-z"} << "option inconnue : -z"
                                     << "";
    QTest::newRow("deux fichiers") << QStringList{"a.bmp", "b.bmp"} << "un seul fichier à la fois (2 donnés)"
                                   << "";
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, erreur);
    QFETCH(QString, ouvert);
    const QImage ligne = ImageDe({"", "  YYYYY"}), tiret = Unie(7, 5, Qt::red);
    QVERIFY(!Ecrit(QStringLiteral("ligne.bmp"), ligne).isEmpty());
    QVERIFY(!Ecrit(QStringLiteral("-tiret.bmp"), tiret).isEmpty());
    const QString avant = QDir::currentPath();
    QDir::setCurrent(dossier_.path());
    TF_Contour f;
    QString message;
    const bool bon = f.OuvreArguments(arguments, message);
    QDir::setCurrent(avant);
    QCOMPARE(bon, erreur.isEmpty());
    QCOMPARE(message, erreur);
    if (!bon) return;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(20);
    const TAccesFenetre v(f);
    const QImage attendue = ouvert.isEmpty() ? *v.BmpTravail() : ouvert == "ligne.bmp" ? ligne : tiret;
    QCOMPARE(v.Image1->Image(), attendue);
    if (!ouvert.isEmpty()) QCOMPARE(v.BmpTravail(), &v.Image1->Image());
  }

  // A file that cannot be read: its box over the welcome screen, which stays.
  void commandLineBadFile() {
    const QString chemin = dossier_.filePath(QStringLiteral("casse.bmp"));
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write("BM pas une image");
    fichier.close();
    TBoitesCapturees boites;
    TF_Contour f;
    QString message;
    QVERIFY(f.OuvreArguments({chemin}, message));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_COMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY(boites.Boites[0].Texte.contains(chemin));
    const TAccesFenetre v(f);
    QVERIFY(v.BmpTravail() != &v.Image1->Image());  // the welcome screen, a page of its own
  }

  // A file dropped on the window opens; so does a picture dragged from
  // another program; text alone is not taken.
  void drop() {
    const QImage bleue = Unie(9, 4, Qt::blue);
    const QString chemin = Ecrit(QStringLiteral("depose.bmp"), bleue);
    auto fichier = std::make_unique<QMimeData>();
    fichier->setUrls({QUrl::fromLocalFile(chemin)});
    Depose(*f_, fichier.get());
    QCOMPARE(v_->Image1->Image(), bleue);
    QCOMPARE(v_->BmpTravail(), &v_->Image1->Image());

    auto image = std::make_unique<QMimeData>();
    image->setImageData(Unie(5, 6, Qt::green));
    Depose(*f_, image.get());
    QCOMPARE(v_->Image1->Image(), Unie(5, 6, Qt::green));

    auto texte = std::make_unique<QMimeData>();
    texte->setText(QStringLiteral("du texte"));
    Depose(*f_, texte.get());
    QCOMPARE(v_->Image1->Image(), Unie(5, 6, Qt::green));
  }

  // Ctrl+V takes the clipboard's picture, or the file copied in a file
  // manager; with nothing to take it says so and the picture stays. In an
  // edit box Ctrl+V pastes text there instead.
  void paste() {
    const QImage rouge = Unie(8, 3, Qt::red);
    QGuiApplication::clipboard()->setImage(rouge);
    QTest::keyClick(f_->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v_->Image1->Image(), rouge);
    QCOMPARE(v_->BmpTravail(), &v_->Image1->Image());
    QCOMPARE(v_->Trajectoire.NbPoints, 0);

    auto fichier = new QMimeData;
    fichier->setUrls({QUrl::fromLocalFile(Ecrit(QStringLiteral("copie.bmp"), Unie(3, 3, Qt::blue)))});
    QGuiApplication::clipboard()->setMimeData(fichier);
    QTest::keyClick(f_->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v_->Image1->Image(), Unie(3, 3, Qt::blue));

    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    {
      TBoitesCapturees boites;
      QTest::keyClick(f_->windowHandle(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(boites.Textes(), QStringList{QStringLiteral("Le presse-papiers ne contient pas d'image.")});
      QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Avertissement"));
    }
    QCOMPARE(v_->Image1->Image(), Unie(3, 3, Qt::blue));
    v_->editY->setFocus();
    QTRY_VERIFY(v_->editY->hasFocus());
    v_->editY->setText(QString());
    QGuiApplication::clipboard()->setImage(rouge);
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keyClick(f_->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(v_->editY->text(), QStringLiteral("34"));
    QCOMPARE(v_->Image1->Image(), Unie(3, 3, Qt::blue));
  }

  // The right-click menu of "Charger BMP" lists the last 8 files opened,
  // newest first, once each, a deleted one left out; they outlive the window.
  void recentFiles() {
    QFile::remove(app::CheminReglages());
    QStringList chemins;
    for (int i = 0; i < 10; ++i) {
      chemins << Ecrit(QStringLiteral("recent%1.bmp").arg(i), Unie(i + 1, 2, Qt::red));
      QString message;
      QVERIFY(f_->OuvreArguments({chemins.back()}, message));
      QTRY_COMPARE(v_->Image1->Image().width(), i + 1);
    }
    // Opened again, the third file comes first; the ninth is deleted.
    QString message;
    QVERIFY(f_->OuvreArguments({chemins[3]}, message));
    QTRY_COMPARE(v_->Image1->Image().width(), 4);
    QVERIFY(QFile::remove(chemins[8]));
    // Eight kept, the deleted one not shown.
    const QStringList attendus{chemins[3], chemins[9], chemins[7], chemins[6],
                               chemins[5], chemins[4], chemins[2]};
    QCOMPARE(app::FichiersRecents(), attendus);

    auto f = FenetreMontree();
    QVERIFY(f);
    const TAccesFenetre v(*f);
    emit v.btnChargerBMP->customContextMenuRequested(QPoint(2, 2));
    QStringList menu;
    QAction* septieme = nullptr;
    for (QAction* a : v.PopupCharger->actions())
      if (a->data().isValid()) {
        menu << a->data().toString();
        if (menu.size() == 7) septieme = a;
      }
    v.PopupCharger->hide();
    QCOMPARE(menu, attendus);
    QVERIFY(septieme && septieme->text().contains(QStringLiteral("recent2.bmp")));
    septieme->trigger();
    QCOMPARE(v.Image1->Image(), Unie(3, 2, Qt::red));
    QCOMPARE(app::FichiersRecents().front(), chemins[2]);
  }
};

QTEST_MAIN(TestEntrees)
#include "entrees_test.moc"
