// SPDX-License-Identifier: GPL-3.0-or-later
// EcritFichier, the one way every file is written: the new bytes whole or
// the old file untouched, with the modes a plain write would give.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "imageio/ecriture_fichier.h"

namespace traject {
namespace {

std::string Lit(const QString& chemin) {
  std::ifstream f(QFile::encodeName(chemin).toStdString(), std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void Pose(const QString& chemin, const std::string& contenu) {
  std::ofstream(QFile::encodeName(chemin).toStdString(), std::ios::binary) << contenu;
}

mode_t Mode(const QString& chemin) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(chemin).constData(), &st), 0);
  return st.st_mode;
}

// The folder holds these names and nothing else: no temporary file left.
std::string Noms(const QTemporaryDir& d) {
  return QDir(d.path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
      .join(' ')
      .toStdString();
}

// The writer on a Qt path, as the tests name their files.
bool Ecrit(const QString& chemin, std::string_view octets, std::string& raison) {
  return EcritFichier(QFile::encodeName(chemin).toStdString(), octets, raison);
}

class Umask {
 public:
  explicit Umask(mode_t m) : Avant_(::umask(m)) {}
  ~Umask() { ::umask(Avant_); }

 private:
  mode_t Avant_;
};

TEST(EcritFichier, NewAndReplacedFilesKeepTheModesAPlainWriteGives) {
  QTemporaryDir d;
  const QString nouveau = d.filePath("nouveau.txt"), ancien = d.filePath("ancien.txt");
  std::string raison;
  for (const mode_t masque : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    SCOPED_TRACE(masque);
    QFile::remove(nouveau);
    const Umask u(masque);
    ASSERT_TRUE(Ecrit(nouveau, std::string_view("abc"), raison)) << raison;
    EXPECT_EQ(Mode(nouveau) & 07777, 0666 & ~masque);
  }
  // A replaced file keeps its own mode, whatever the umask.
  Pose(ancien, "ancien contenu, plus long que le nouveau\n");
  ASSERT_EQ(::chmod(QFile::encodeName(ancien).constData(), 0640), 0);
  {
    const Umask u(077);
    ASSERT_TRUE(Ecrit(ancien, std::string_view("neuf\n"), raison)) << raison;
  }
  EXPECT_EQ(Lit(ancien), "neuf\n");
  EXPECT_EQ(Mode(ancien) & 07777, 0640u);
  EXPECT_EQ(Noms(d), "ancien.txt nouveau.txt");
}

// A link stays a link: what it points to gets the new bytes, in its own
// folder, through a chain of links, relative ones included.
TEST(EcritFichier, ALinkKeepsPointingAtTheReplacedFile) {
  QTemporaryDir d;
  ASSERT_TRUE(QDir(d.path()).mkdir("ailleurs"));
  const QString cible = d.filePath("ailleurs/vrai.txt");
  Pose(cible, "ancien");
  ASSERT_EQ(::symlink("ailleurs/vrai.txt", QFile::encodeName(d.filePath("lien1")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(d.filePath("lien1")).constData(),
                      QFile::encodeName(d.filePath("lien2")).constData()),
            0);
  std::string raison;
  ASSERT_TRUE(Ecrit(d.filePath("lien2"), std::string_view("nouveau"), raison)) << raison;
  EXPECT_EQ(Lit(cible), "nouveau");
  EXPECT_TRUE(S_ISLNK(Mode(d.filePath("lien1"))));
  EXPECT_TRUE(S_ISLNK(Mode(d.filePath("lien2"))));
  EXPECT_EQ(QDir(d.filePath("ailleurs")).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
            "vrai.txt");
  // A device is written as it is, never replaced.
  ASSERT_TRUE(Ecrit(QStringLiteral("/dev/null"), std::string_view("rien"), raison));
  EXPECT_TRUE(S_ISCHR(Mode(QStringLiteral("/dev/null"))));
}

// Each way a write can fail says why, leaves the old file as it was and
// no temporary file beside it.
TEST(EcritFichier, AFailedWriteLeavesTheOldFileAndNothingElse) {
  IgnoreLimiteTaille();  // as main() does
  struct TCas {
    const char* Nom;
    std::function<void(const QString& cible)> Prepare;
    const char* Raison;
    std::function<void()> Defait = [] {};
  };
  const std::string ancien = "l'ancien contenu, que rien ne doit toucher\n";
  rlimit limiteAvant{};
  ::getrlimit(RLIMIT_FSIZE, &limiteAvant);
  std::vector<TCas> cas = {
      {"the file-size limit stops it halfway",
       [&](const QString&) {
         const rlimit l{4096, limiteAvant.rlim_max};
         ::setrlimit(RLIMIT_FSIZE, &l);
       },
       "fichier trop grand", [&] { ::setrlimit(RLIMIT_FSIZE, &limiteAvant); }},
  };
  // Root writes through permissions.
  if (::geteuid() != 0)
    cas.push_back({"the file is read-only",
                   [](const QString& cible) { ::chmod(QFile::encodeName(cible).constData(), 0444); },
                   "permission refusée"});
  const std::string neuf(100000, 'n');
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QTemporaryDir d;
    const QString cible = d.filePath("cible.txt");
    Pose(cible, ancien);
    c.Prepare(cible);
    std::string raison;
    const bool ecrit = Ecrit(cible, neuf, raison);
    c.Defait();
    EXPECT_FALSE(ecrit);
    EXPECT_EQ(raison, c.Raison);
    EXPECT_EQ(Lit(cible), ancien);
    EXPECT_EQ(Noms(d), "cible.txt");
  }
  // Where there is no file to keep, the reason alone.
  QTemporaryDir d;
  std::string raison;
  EXPECT_FALSE(Ecrit(d.filePath("absent/x.txt"), std::string_view("x"), raison));
  EXPECT_EQ(raison, "dossier introuvable");
  ASSERT_TRUE(QDir(d.path()).mkdir("dossier"));
  EXPECT_FALSE(Ecrit(d.filePath("dossier"), std::string_view("x"), raison));
  EXPECT_EQ(raison, "c'est un dossier");
  EXPECT_EQ(Noms(d), "dossier");
}

}  // namespace
}  // namespace traject
