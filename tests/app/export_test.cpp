// SPDX-License-Identifier: GPL-3.0-or-later
// The listing file and the text editor, with a stand-in editor first on PATH.
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include "app/demarrage.h"
#include "app/dialogue_fichier.h"
#include "app/editeur_texte.h"
#include "common/lecture_seule.h"
#include "fenetre_test.h"

using namespace traject;
using namespace traject::test;

namespace {

// Notes its pid and arguments, then waits; a quit request is noted too.
// The trap is set before the arguments show, so a quit asked as soon as
// the test sees the editor is never missed.
constexpr const char* ScriptEditeur = R"(#!/bin/sh
j="$TRAJECT_ESSAI_JOURNAL"
trap 'echo quitte > "$j/fin.$$"; exit 0' TERM
for a in "$@"; do printf '%s\n' "$a"; done > "$j/.args.$$"
mv "$j/.args.$$" "$j/args.$$"
while :; do sleep 0.05; done
)";

// Signal 0 delivers nothing and just asks whether the pid exists. The pid > 0 test comes first
// because kill() takes 0 and negative numbers as process groups, so 0, the window's value for "no
// editor", must never reach it.
bool Vivant(int64_t pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

}  // namespace

class TestExport : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> racine_;
  // journal_ and bin_ lie under racine_ and change with each test; dossierInitial_ and
  // pathInitial_ are read once, before any test alters them, so that cleanup() can put them back.
  QString journal_, bin_, dossierInitial_;
  QByteArray pathInitial_;
  // Some tests reset f_ themselves to check what closing the window does; the later reset in
  // cleanup() then has nothing to do.
  std::unique_ptr<TF_Contour> f_;
  std::unique_ptr<TAccesFenetre> v_;

  // A QVERIFY that fails in here marks the test as failed but returns from this helper alone, so
  // the calling test goes on. An existing file is truncated, and missing parent folders are made.
  void Ecrit(const QString& chemin, const QByteArray& contenu, bool executable = false) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile fichier(chemin);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(contenu);
    fichier.close();
    // setPermissions replaces the whole mode, so reading must be granted along with execution: the
    // interpreter of a #! script has to read it.
    if (executable) fichier.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The pids of the stand-in editors started so far.
  QList<int64_t> Editeurs() const {
    // The list is in name order, not start order: args.1000 sorts before args.999. A test that
    // needs the newest editor must remove the pids it already knows.
    QList<int64_t> r;
    // "args." is five characters, so mid(5) turns args.4242 into 4242.
    for (const QString& n : QDir(journal_).entryList({QStringLiteral("args.*")})) r << n.mid(5).toLongLong();
    return r;
  }

  // The script's redirection creates args.<pid> before the first argument is written, so a listed
  // editor can still show an empty or partial list here. Compare the result with QTRY_COMPARE. The
  // final newline would add an empty piece, which SkipEmptyParts drops.
  QStringList Arguments(int64_t pid) const {
    QFile f(journal_ + QStringLiteral("/args.%1").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  // The fin file comes from the script's TERM trap, so it tells an editor that was asked to quit
  // from one that was killed with SIGKILL, which leaves no trace.
  bool AQuitte(int64_t pid) const { return QFile::exists(journal_ + QStringLiteral("/fin.%1").arg(pid)); }

  // Runs a command of BtnSauve's menu through the real save dialog: notes
  // the name it proposes and its folder, then types chemin and Return, or
  // cancels when chemin is empty.
  void Enregistre(int commande, const QString& chemin, QString* propose, QString* dossier) {
    // The handler is set up before the command is triggered, since the dialog holds up the call to
    // trigger(). It copies the pointers propose and dossier, so what they point to must outlive
    // the dialog.
    QuandModal([=](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      // fileNameEdit is the object name of the name field in Qt's own file dialog; a native dialog
      // has no such child. If the field is not found, the dialog is cancelled so that the test
      // doesn't hang in it.
      auto* nom = d ? d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
      if (!nom) return d ? d->reject() : void();
      // The proposed name has to be read before TapeNomEtValide types over it.
      if (propose) *propose = nom->text();
      if (dossier) *dossier = d->directory().absolutePath();
      if (chemin.isEmpty()) return d->reject();
      TapeNomEtValide(d, nom, chemin);
    });
    // commande is the position in the menu: 0 for the points, 1 for the listing, 2 for the
    // picture. saveMenu() checks that order.
    v_->PopupEnregistrer->actions()[commande]->trigger();
  }

  // A run of 25 points on a drawn line.
  void Course25() {
    // The stroke goes from x = 30 to x = 55 at y = 450, and the click at x = 40 lands on it and
    // starts the run. Every point therefore has y = 450, which the expected files below write as a
    // constant.
    Trace(*f_, {QPoint(30, 450), QPoint(55, 450)});
    Clique(*f_, 40, 450);
    // As in Ecrit, a mismatch here ends the helper and not the test that called it.
    QCOMPARE(v_->Trajectoire.NbPoints, 25);
  }

 private slots:
  void initTestCase() {
    app::PrepareApplication(*qApp);
    dossierInitial_ = QDir::currentPath();
    pathInitial_ = qgetenv("PATH");
  }

  // The environment and the working folder are set before the window is created, so nothing it
  // reads at start comes from the machine.
  void init() {
    racine_ = std::make_unique<QTemporaryDir>();
    const QString r = racine_->path();
    journal_ = r + QStringLiteral("/journal");
    bin_ = r + QStringLiteral("/bin");
    QDir().mkpath(journal_);
    QDir().mkpath(r + QStringLiteral("/travail"));
    // No desktop default from this machine: the first common editor is ours.
    Ecrit(bin_ + QStringLiteral("/gnome-text-editor"), ScriptEditeur, true);
    // The old PATH stays behind bin_ because the script itself needs commands such as sleep.
    qputenv("PATH", (bin_ + QLatin1Char(':')).toLocal8Bit() + pathInitial_);
    // These folders don't exist yet, so no desktop entry or default application is found unless a
    // test writes one there, as desktopDefaultEditor() does.
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
      qputenv(v, (r + QStringLiteral("/xdg/") + QString::fromLatin1(v)).toLocal8Bit());
    // The editors inherit this variable and write their journal files to the folder it names.
    qputenv("TRAJECT_ESSAI_JOURNAL", journal_.toLocal8Bit());
    // The listing goes to the relative name Trajectoire.txt, so each test starts in an empty
    // folder of its own.
    QDir::setCurrent(r + QStringLiteral("/travail"));
    f_ = FenetreMontree();
    QVERIFY(f_);
    v_ = std::make_unique<TAccesFenetre>(*f_);
  }

  // The order matters: the accessor goes before the window it was built on, the window before the
  // editors are killed, and the temporary folder last.
  void cleanup() {
    v_.reset();
    f_.reset();
    // The script loops forever, so an editor left running would outlive the test. Its pid is known
    // from the journal, which is why this has to come before racine_ is removed.
    for (int64_t pid : Editeurs())
      if (Vivant(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    // Leave the working folder before it is deleted.
    QDir::setCurrent(dossierInitial_);
    qputenv("PATH", pathInitial_);
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
      qunsetenv(v);
    // fileNotWritable() may have left this folder read-only, and then its contents could not be
    // removed with racine_.
    test::RendInscriptible((racine_->path() + QStringLiteral("/travail")).toStdString());
    QFile::setPermissions(racine_->path() + QStringLiteral("/travail"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    racine_.reset();
  }

  void warningWithoutTrajectory() {
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Type, app::TTypeBoite::Avertissement);
    QCOMPARE(boites.Boites[0].Texte, QStringLiteral("Pas de trajectoire à afficher"));
    QVERIFY(!QFile::exists(QStringLiteral("Trajectoire.txt")));
    QVERIFY(Editeurs().isEmpty());
    QCOMPARE(v_->ProcessusNotePad, int64_t{0});
  }

  // 27 lines in Windows-1252 with CR LF, replacing what was there; the
  // editor gets the name as one argument.
  void fileOfARun() {
    Course25();
    // 5000 bytes are far more than the listing needs, so a write that didn't truncate the file
    // would leave a tail of x behind and fail the comparison.
    Ecrit(QStringLiteral("Trajectoire.txt"), QByteArray(5000, 'x'));
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QVERIFY(boites.Boites.empty());
    QFile fichier(QStringLiteral("Trajectoire.txt"));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    // The escape \xB0 ends at the space after it; a hexadecimal digit there would be taken as part
    // of it.
    QByteArray attendu = "Trajectoire :\r\nn\xB0  X   Y\r\n";
    for (int i = 0; i < 25; ++i) {
      const TPoint p = v_->Trajectoire.Traj[i];
      // This backs the constant 450 in the expected line: with i = 3 and p.x = 43 it reads "3  43
      // 450".
      QCOMPARE(p.y, 450);
      attendu += QByteArray::number(i) + "  " + QByteArray::number(p.x) + "  450\r\n";
    }
    QCOMPARE(octets, attendu);
    // Two heading lines and 25 points make 27, the last one ended by CR LF as well.
    QCOMPARE(octets.count("\r\n"), 27);
    QVERIFY(octets.startsWith("Trajectoire :\r\nn\xB0"));  // the sign is the one byte 0xB0
    QVERIFY(octets.endsWith("24  " + QByteArray::number(v_->Trajectoire.Traj[24].x) + "  450\r\n"));

    QTRY_COMPARE(Editeurs().size(), 1);
    const int64_t pid = Editeurs().first();
    QCOMPARE(v_->ProcessusNotePad, pid);
    QTRY_COMPARE(Arguments(pid), QStringList{QStringLiteral("Trajectoire.txt")});
    // Saving leaves the run as it was.
    QCOMPARE(v_->Trajectoire.NbPoints, 25);
    QCOMPARE(v_->Trajectoire.Listing.NbLignes(), std::size_t(27));
  }

  // An extended run's list is written the same way.
  void fileOfAnExtendedRun() {
    // The box is ticked before the run is made, because the run and its list are what the option
    // acts on.
    QTest::mouseClick(v_->ChkEtendu, Qt::LeftButton);
    Course25();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QFile fichier(QStringLiteral("Trajectoire.txt"));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    QByteArray attendu = "Trajectoire :\r\nn\xB0  X   Y\r\n";
    for (int i = 0; i < 25; ++i)
      attendu += QByteArray::number(i) + "  " + QByteArray::number(v_->Trajectoire.Traj[i].x) + "  450\r\n";
    QCOMPARE(fichier.readAll(), attendu);
    // Besides checking the start, this wait makes sure the pid is in the journal when cleanup()
    // looks for editors to kill.
    QTRY_COMPARE(Editeurs().size(), 1);
  }

  void warningAfterDrawing() {
    Course25();
    Survole(*f_, 300, 600);  // black: the release after the stroke starts no run
    Trace(*f_, {QPoint(300, 500), QPoint(320, 500)});
    // Drawing empties the run but not the listing, so the two disagree here. The warning below
    // shows that the button goes by the run.
    QCOMPARE(v_->Trajectoire.NbPoints, 0);
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Textes(), QStringList{QStringLiteral("Pas de trajectoire à afficher")});
    QCOMPARE(v_->Trajectoire.Listing.NbLignes(), std::size_t(27));  // still the last run
    QVERIFY(!QFile::exists(QStringLiteral("Trajectoire.txt")));
  }

  // Only the last editor is asked to quit; the first stays open.
  void twoClicksThenQuit() {
    Course25();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 1);
    const int64_t premier = Editeurs().first();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 2);
    QList<int64_t> pids = Editeurs();
    // The new pid is found by taking away the first one, since the list's order says nothing about
    // age.
    pids.removeOne(premier);
    const int64_t second = pids.first();
    QCOMPARE(v_->ProcessusNotePad, second);

    QTest::mouseClick(v_->BtnQuitter, Qt::LeftButton);
    f_.reset();
    QTRY_VERIFY(AQuitte(second));
    // That something does not happen can't be polled for. The shell runs its trap once the current
    // sleep of 0.05 s ends, so 200 ms would be enough for a wrongly sent request to show.
    QTest::qWait(200);
    QVERIFY(!AQuitte(premier));
    QVERIFY(Vivant(premier));
  }

  void editorClosedByHand() {
    Course25();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 1);
    const int64_t pid = Editeurs().first();
    ::kill(static_cast<pid_t>(pid), SIGKILL);  // closed by hand
    // kill() returns before the process is gone, so the call is repeated until it reports that
    // there was no editor to close.
    QTRY_VERIFY(!v_->FermeNotePad(pid));
    // Set up only now, so it captures just what closing the window with a dead editor might show.
    TBoitesCapturees boites;
    f_.reset();
    QVERIFY(boites.Boites.empty());
  }

  // No editor at all: a box says where the file was written and that no
  // editor was found; the one started before is forgotten.
  void noEditor() {
    Course25();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 1);
    // The number must be non-zero first, or the check for 0 at the end would prove nothing.
    QCOMPARE(v_->ProcessusNotePad, Editeurs().first());
    QFile::remove(bin_ + QStringLiteral("/gnome-text-editor"));
    // PATH is cut down to bin_, now empty, so that an editor installed on the machine isn't found
    // instead. The editor already running keeps its own copy of PATH.
    qputenv("PATH", bin_.toLocal8Bit());
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Type, app::TTypeBoite::Information);
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("traject"));
    // The save used a relative name, but the box must show the full path.
    const QString chemin = QDir::current().absoluteFilePath(QStringLiteral("Trajectoire.txt"));
    QVERIFY2(boites.Boites[0].Texte.contains(QStringLiteral("« ") + chemin + QStringLiteral(" »")) &&
                 boites.Boites[0].Texte.contains(QStringLiteral("Aucun éditeur de texte")),
             qPrintable(boites.Boites[0].Texte));
    QCOMPARE(v_->ProcessusNotePad, int64_t{0});
    QVERIFY(QFile::exists(QStringLiteral("Trajectoire.txt")));
  }

  // An editor that is found but cannot start: the box names it and says why.
  void editorFailsToStart_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("raison");
    // The file exists and is executable, yet starting it fails because the interpreter on its
    // first line is missing.
    QTest::newRow("interpréteur absent") << QByteArray("#!/chemin/absent/sh\n") << "interpréteur introuvable";
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // \x7f. The bytes start like an ELF program but have no valid header after that.
    QTest::newRow("pas un programme") << QByteArray(
                                             "\x7f"
                                             "ELF tronqué")
                                      << "pas un programme que le système sait lancer";
  }
  void editorFailsToStart() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, raison);
    Course25();
    Ecrit(bin_ + QStringLiteral("/gnome-text-editor"), contenu, true);
    qputenv("PATH", bin_.toLocal8Bit());
    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY2(boites.Boites[0].Texte.contains(bin_ + QStringLiteral("/gnome-text-editor")) &&
                 boites.Boites[0].Texte.contains(raison),
             qPrintable(boites.Boites[0].Texte));
    QCOMPARE(v_->ProcessusNotePad, int64_t{0});
    // The listing is written before the editor is tried, so it stays when the start fails.
    QVERIFY(QFile::exists(QStringLiteral("Trajectoire.txt")));
  }

  // Calls LanceNotePad directly, since the button writes the file first and would never get to a
  // missing one. 0 means that no editor was started.
  void fileNotFound() {
    TBoitesCapturees boites;
    QCOMPARE(v_->LanceNotePad(QStringLiteral("absent.txt")), int64_t{0});
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QCOMPARE(boites.Boites[0].Texte, QStringLiteral("Fichier absent.txt introuvable"));
    QVERIFY(Editeurs().isEmpty());
  }

  // A file that cannot be written: the box names it and the reason; no
  // editor, and the editor's number, the run and the listing stay.
  void fileNotWritable_data() {
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("raison");
    QTest::newRow("un dossier porte le nom") << "dossier"
                                             << "c'est un dossier";
    QTest::newRow("disque plein") << "plein"
                                  << "plus de place sur le disque";
    QTest::newRow("dossier en lecture seule")
        << "lecture seule" << QString::fromUtf8(test::RaisonLectureSeule());
  }
  void fileNotWritable() {
    QFETCH(QString, cas);
    QFETCH(QString, raison);
    Course25();
    // A first save that works gives an editor number and an editor count, which the failed save
    // must leave alone.
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 1);
    const int64_t avant = v_->ProcessusNotePad;
    // The file is removed so that each case can put its own obstacle under that name or on the
    // folder.
    QVERIFY(QFile::remove(QStringLiteral("Trajectoire.txt")));
    if (cas == QStringLiteral("dossier")) QVERIFY(QDir().mkdir(QStringLiteral("Trajectoire.txt")));
    // /dev/full can be opened, but writing to it fails with "no space left", so this case fails at
    // the write and not at the opening.
    if (cas == QStringLiteral("plein"))
      QVERIFY(QFile::link(QStringLiteral("/dev/full"), QStringLiteral("Trajectoire.txt")));
    if (cas == QStringLiteral("lecture seule")) {
      // An empty answer means the folder is now read-only; otherwise it is the reason why that
      // can't be had here, and the case is skipped.
      const std::string pourquoi = test::RendLectureSeule(QDir::currentPath().toStdString());
      if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    }
    // A copy, not a reference, so it can be compared with the listing after the failed save.
    const auto lignes = v_->Trajectoire.Listing.Lignes();

    TBoitesCapturees boites;
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    QVERIFY2(boites.Boites[0].Texte.contains(QStringLiteral("Trajectoire.txt")) &&
                 boites.Boites[0].Texte.contains(raison),
             qPrintable(boites.Boites[0].Texte));
    // Gives an editor started by mistake the time to appear in the journal.
    QTest::qWait(100);
    QCOMPARE(Editeurs().size(), 1);
    QCOMPARE(v_->ProcessusNotePad, avant);
    QCOMPARE(v_->Trajectoire.NbPoints, 25);
    QCOMPARE(v_->Trajectoire.Listing.Lignes(), lignes);
  }

  // The desktop's default for plain text comes first; its Exec line is
  // split without a shell and the file takes the place of %f.
  void desktopDefaultEditor() {
    const QString r = racine_->path();
    // The space in the program's name checks that the quotes in the Exec line keep it in one
    // piece.
    Ecrit(bin_ + QStringLiteral("/editeur essai"), ScriptEditeur, true);
    // The candidates are tried in order: absent.desktop has no file, terminal.desktop needs a
    // terminal, so essai.desktop is taken. autre.desktop stands under added associations and has
    // no file either.
    Ecrit(r + QStringLiteral("/xdg/XDG_CONFIG_HOME/mimeapps.list"),
          "[Added Associations]\ntext/plain=autre.desktop;\n[Default Applications]\n"
          "text/plain=absent.desktop;terminal.desktop;essai.desktop;\n");
    Ecrit(r + QStringLiteral("/xdg/XDG_DATA_HOME/applications/terminal.desktop"),
          "[Desktop Entry]\nType=Application\nExec=vi %f\nTerminal=true\n");
    // The quotes around mot are escaped twice. The file holds \\"mot\\", the desktop file's string
    // rule makes that \"mot\", and the quoting rule of Exec leaves "mot". %i vanishes as the entry
    // has no Icon, and 100%% becomes 100%.
    Ecrit(r + QStringLiteral("/xdg/XDG_DATA_HOME/applications/essai.desktop"),
          "[Desktop Entry]\nType=Application\nName=Essai\n"
          "Exec=\"" +
              bin_.toUtf8() + "/editeur essai\" --titre \"un \\\\\"mot\\\\\"\" %f %i 100%%\n");
    Course25();
    QTest::mouseClick(v_->BtnSauve, Qt::LeftButton);
    QTRY_COMPARE(Editeurs().size(), 1);
    QTRY_COMPARE(Arguments(Editeurs().first()),
                 QStringList({QStringLiteral("--titre"), QStringLiteral("un \"mot\""),
                              QStringLiteral("Trajectoire.txt"), QStringLiteral("100%")}));
  }

  // BtnSauve's right click opens its menu where the mouse is; without a
  // run only the picture can be saved. The run's data (resampled, in plot
  // units once calibrated) come last.
  void saveMenu() {
    const QList<QAction*> commandes = v_->PopupEnregistrer->actions();
    QCOMPARE(commandes.size(), 4);
    QCOMPARE(commandes[0]->text(), QStringLiteral("Enregistrer les points…"));
    QCOMPARE(commandes[1]->text(), QStringLiteral("Enregistrer le listing…"));
    QCOMPARE(commandes[2]->text(), QStringLiteral("Enregistrer l'image…"));
    QCOMPARE(commandes[3]->text(), QStringLiteral("Enregistrer les données…"));
    QCOMPARE(v_->BtnSauve->toolTip(), QStringLiteral("Click = souris-Droite"));
    const QPoint ici = v_->BtnSauve->mapTo(f_.get(), QPoint(30, 7));
    QTest::mouseClick(f_->windowHandle(), Qt::RightButton, {}, ici);
    QTRY_VERIFY(v_->PopupEnregistrer->isVisible());
    QCOMPARE(v_->PopupEnregistrer->pos(), f_->mapToGlobal(ici));
    QVERIFY(!commandes[0]->isEnabled() && !commandes[1]->isEnabled() && commandes[2]->isEnabled() &&
            !commandes[3]->isEnabled());
    v_->PopupEnregistrer->hide();
    Course25();
    QTest::mouseClick(f_->windowHandle(), Qt::RightButton, {}, ici);
    QTRY_VERIFY(v_->PopupEnregistrer->isVisible());
    QVERIFY(commandes[0]->isEnabled() && commandes[1]->isEnabled() && commandes[3]->isEnabled());
    v_->PopupEnregistrer->hide();
  }

  // Each command writes its format where the user typed, with the name it
  // proposed replaced; the run, Trajectoire.txt and the editor stay out.
  void saveEachFormat_data() {
    QTest::addColumn<int>("commande");
    QTest::addColumn<QString>("propose");
    QTest::addColumn<QString>("nom");
    QTest::newRow("points CSV") << 0 << "Trajectoire.csv"
                                << "points.csv";
    QTest::newRow("listing") << 1 << "Trajectoire.txt"
                             << "à lire.txt";
    QTest::newRow("image PNG") << 2 << "Trajectoire.png"
                               << "trace.png";
    QTest::newRow("image BMP") << 2 << "Trajectoire.png"
                               << "trace.bmp";
    QTest::newRow("suffixe ajouté") << 0 << "Trajectoire.csv"
                                    << "sans_suffixe";
  }
  void saveEachFormat() {
    QFETCH(int, commande);
    QFETCH(QString, propose);
    QFETCH(QString, nom);
    Course25();
    const QString dossier = racine_->path() + QStringLiteral("/sorties");
    QVERIFY(QDir().mkpath(dossier));
    QString vuPropose, vuDossier;
    TBoitesCapturees boites;
    Enregistre(commande, dossier + QLatin1Char('/') + nom, &vuPropose, &vuDossier);
    QVERIFY2(boites.Boites.empty(), qPrintable(boites.Textes().join('|')));
    QCOMPARE(vuPropose, propose);
    QCOMPARE(vuDossier, QDir::currentPath());
    const QString chemin =
        dossier + QLatin1Char('/') + (nom == QStringLiteral("sans_suffixe") ? nom + ".csv" : nom);
    QFile fichier(chemin);
    QVERIFY2(fichier.open(QIODevice::ReadOnly), qPrintable(chemin));
    const QByteArray octets = fichier.readAll();
    if (commande == 0) {
      QByteArray attendu = "n,x,y\n";
      for (int i = 0; i < 25; ++i)
        attendu += QByteArray::number(i) + ',' + QByteArray::number(v_->Trajectoire.Traj[i].x) + ",450\n";
      QCOMPARE(octets, attendu);
    } else if (commande == 1) {
      const std::string listing = v_->Trajectoire.Listing.TexteWindows1252();
      QCOMPARE(octets, QByteArray(listing.data(), static_cast<qsizetype>(listing.size())));
      QVERIFY(octets.startsWith("Trajectoire :\r\nn\xB0  X   Y\r\n"));
    } else {
      // The picture without the control trace: the line as it was drawn.
      QImage lue;
      QVERIFY(lue.loadFromData(octets, nom.endsWith(QStringLiteral(".bmp")) ? "BMP" : "PNG"));
      QImage attendue = v_->Image1->Image().copy(QRect(QPoint(0, 0), v_->Image1->Etendue()));
      for (int i = 0; i < 25; ++i)
        attendue.setPixelColor(v_->Trajectoire.Traj[i].x, 450, QColor(255, 255, 0));
      QCOMPARE(lue.convertToFormat(QImage::Format_BGR888), attendue);
      QCOMPARE(LitPixel(lue.convertToFormat(QImage::Format_BGR888).constScanLine(450) + 3 * 40), clJaune);
    }
    QCOMPARE(v_->labInfos->toolTip(), QStringLiteral("Enregistré dans ") + chemin);
    QVERIFY(!QFile::exists(QStringLiteral("Trajectoire.txt")));
    QVERIFY(Editeurs().isEmpty());
    QCOMPARE(v_->Trajectoire.NbPoints, 25);
    // The next save starts where this one went.
    Enregistre(commande, QString(), nullptr, &vuDossier);
    QCOMPARE(vuDossier, dossier);
  }

  // A save that fails names the file and the system's reason; nothing of
  // the run or the picture changes, and no file is left.
  void saveFails_data() {
    QTest::addColumn<int>("commande");
    QTest::newRow("points") << 0;
    QTest::newRow("listing") << 1;
    QTest::newRow("image PNG") << 2;
  }
  void saveFails() {
    QFETCH(int, commande);
    Course25();
    const QString dossier = racine_->path() + QStringLiteral("/fermé");
    QVERIFY(QDir().mkpath(dossier));
    const std::string pourquoi = test::RendLectureSeule(dossier.toStdString());
    if (!pourquoi.empty()) QSKIP(pourquoi.c_str());
    const QImage image = v_->Image1->Image();
    const auto lignes = v_->Trajectoire.Listing.Lignes();
    // The points are given .txt here, and the message must name exactly this path, so a suffix
    // that was typed is kept.
    const QString chemin = dossier + QStringLiteral("/sortie.") + (commande == 2 ? "png" : "txt");
    TBoitesCapturees boites;
    Enregistre(commande, chemin, nullptr, nullptr);
    // Undone before the checks, because a failed one returns at once, and cleanup() restores only
    // the working folder, not this one.
    test::RendInscriptible(dossier.toStdString());
    QCOMPARE(boites.Boites.size(), std::size_t(1));
    QCOMPARE(boites.Boites[0].Titre, QStringLiteral("Erreur"));
    // Both values go into one arg() call, so a % in the path can't be taken for a placeholder.
    QCOMPARE(boites.Boites[0].Texte, QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                         .arg(chemin, QString::fromUtf8(test::RaisonLectureSeule())));
    QVERIFY(!QFile::exists(chemin));
    QCOMPARE(v_->Image1->Image(), image);
    QCOMPARE(v_->Trajectoire.Listing.Lignes(), lignes);
    QCOMPARE(v_->Trajectoire.NbPoints, 25);
  }

  void filterSuffixes_data() {
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QString>("suffixe");
    QTest::newRow("png") << "image PNG (*.png)"
                         << "png";
    // With several patterns the first one gives the suffix.
    QTest::newRow("deux motifs") << "points CSV (*.csv *.txt)"
                                 << "csv";
    QTest::newRow("tous") << "tous (*)"
                          << "";
    // "*.*" looks like a suffix but accepts every name, so nothing may be added.
    QTest::newRow("tous, point") << "tous (*.*)"
                                 << "";
    QTest::newRow("sans motif") << "rien"
                                << "";
  }
  void filterSuffixes() {
    QFETCH(QString, filtre);
    QFETCH(QString, suffixe);
    QCOMPARE(app::SuffixeFiltre(filtre), suffixe);
  }

  void execLineFields_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("arguments");
    // The file name has a space in all these rows and must still arrive as one argument, even
    // though the Exec line is split at spaces.
    QTest::newRow("sans champ: le fichier à la fin")
        << "gnome-text-editor --new" << QStringList{"--new", "a b.txt"};
    QTest::newRow("%F") << "gnome-text-editor %F" << QStringList{"a b.txt"};
    QTest::newRow("%U donne une URL") << "gnome-text-editor %U" << QStringList{"URL"};
    QTest::newRow("%c et %k omis") << "gnome-text-editor %c %k %f" << QStringList{"a b.txt"};
  }
  void execLineFields() {
    QFETCH(QString, exec);
    QFETCH(QStringList, arguments);
    // "URL" is a marker: the real address depends on the temporary working folder and can't be
    // known when the rows are built.
    if (arguments == QStringList{"URL"})
      arguments = QStringList{QUrl::fromLocalFile(QDir::current().absoluteFilePath("a b.txt")).toString()};
    const auto c = app::CommandeExec(exec, QStringLiteral("a b.txt"));
    QVERIFY(c);
    // The bare name is looked up through PATH and comes back as a full path; a program that isn't
    // found gives no command at all, as the last check shows.
    QCOMPARE(c->Programme, bin_ + QStringLiteral("/gnome-text-editor"));
    QCOMPARE(c->Arguments, arguments);
    QVERIFY(!app::CommandeExec(QStringLiteral("programme-absent %f"), QStringLiteral("a.txt")));
  }
};

// The class is declared in a .cpp file, so the code moc generates for it has to be included here,
// after the declaration.
QTEST_MAIN(TestExport)
#include "export_test.moc"
