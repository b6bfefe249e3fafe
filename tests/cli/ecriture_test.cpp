// SPDX-License-Identifier: GPL-3.0-or-later
// The files traject-cli writes, under a full disk and a kill: the old file
// stays whole, or the new one is there whole, never a mix.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/banc_cli.h"

namespace traject {
namespace {

using test::LanceCli;
using test::LitFichier;

// One curve through every other row, joined at alternate ends: a long run,
// one point per pixel of the curve.
TImage24 Serpent(int32_t cote) {
  TImage24 img(cote, cote);
  for (int32_t y = 1; y + 1 < cote; y += 2) {
    for (int32_t x = 1; x + 1 < cote; ++x) img.Pixel(x, y, clJaune);
    if (y + 3 < cote) img.Pixel((y / 2) % 2 == 0 ? cote - 2 : 1, y + 1, clJaune);
  }
  return img;
}

void Pose(const std::string& chemin, const std::string& contenu) {
  std::ofstream(chemin, std::ios::binary) << contenu;
}

// Names in the folder beside the files a test put there.
std::vector<std::string> Noms(const std::string& dossier) {
  std::vector<std::string> v;
  if (DIR* d = ::opendir(dossier.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) v.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(v.begin(), v.end());
  return v;
}

class Ecriture : public test::TBancCli {};

// A disk that fills while a listing or a CSV is written, in trace and in
// batch: the command says why, and the old file is as it was, alone.
TEST_F(Ecriture, AFullDiskLeavesTheOldFileWhole) {
  if (::geteuid() != 0 || std::getenv("TRAJECT_ESPACE_PRIVE") == nullptr)
    GTEST_SKIP() << "a small tmpfs needs root in a private mount namespace (espace_prive.sh)";
  const std::string image = Ecrit("serpent.bmp", Serpent(200));  // about 300 KB of listing
  const std::string petit = Dossier() + "/petit";
  ASSERT_EQ(::mkdir(petit.c_str(), 0755), 0);
  ASSERT_EQ(::mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  const std::string ancien = "l'ancien fichier\r\n";
  struct TCas {
    std::string Nom, Option;
    bool Lot;
  };
  for (const TCas& c : std::vector<TCas>{{"trace --listing", "listing", false},
                                         {"trace --csv", "csv", false},
                                         {"batch listing", "listing", true},
                                         {"batch csv", "csv", true}}) {
    SCOPED_TRACE(c.Nom);
    const std::string fichier = petit + "/Trajectoire.txt";
    Pose(fichier, ancien);
    const test::TSortieCli s =
        c.Lot ? LanceCli({"batch", "-"}, R"({"image": ")" + image + R"(", "x": 1, "y": 1, ")" + c.Option +
                                             R"(": ")" + fichier + "\"}\n")
              : LanceCli({"trace", image, "1", "1", "--" + c.Option, fichier});
    const std::string message =
        "Impossible d'écrire le fichier « " + fichier + " » : plus de place sur le disque.";
    if (c.Lot) {
      EXPECT_EQ(s.code, 4) << s.err;
      EXPECT_EQ(nlohmann::json::parse(s.out)["erreur"], message);
    } else {
      EXPECT_EQ(s.code, 1) << s.err;
      EXPECT_EQ(s.err, message + "\n");
    }
    EXPECT_EQ(LitFichier(fichier), ancien);
    EXPECT_EQ(Noms(petit), std::vector<std::string>{"Trajectoire.txt"}) << "a temporary file left";
  }
  ::umount2(petit.c_str(), MNT_DETACH);
}

// kill -9 at any moment of a large listing's write: the file holds the old
// listing or the new one, never a part of either; what a kill leaves
// beside it is a temporary file a later look can tell for one.
TEST_F(Ecriture, AKillMidWriteLeavesTheOldFileOrTheNewOne) {
  const std::string image = Ecrit("serpent.bmp", Serpent(1000));  // about 9 MB of listing
  const std::string attendu = Dossier() + "/attendu.txt";
  {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(TRAJECT_CLI),
            {"trace", QString::fromStdString(image), "1", "1", "--listing", QString::fromStdString(attendu)});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
  }
  const std::string nouveau = LitFichier(attendu);
  ASSERT_GT(nouveau.size(), 5'000'000u);
  const std::string dossier = Dossier() + "/ecrit";
  ASSERT_EQ(::mkdir(dossier.c_str(), 0755), 0);
  const std::string fichier = dossier + "/Trajectoire.txt";
  const std::string ancien(1000, 'a');
  int pendant = 0;  // kills while the write was under way
  for (int essai = 0; essai < 6; ++essai) {
    SCOPED_TRACE(essai);
    Pose(fichier, ancien);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(TRAJECT_CLI),
            {"trace", QString::fromStdString(image), "1", "1", "--listing", QString::fromStdString(fichier)});
    ASSERT_TRUE(p.waitForStarted());
    // The kill comes as soon as the write shows, in the folder or in the
    // file; the last trials let it go further first.
    bool vu = false;
    while (p.state() == QProcess::Running && !vu) {
      struct stat st {};
      vu = Noms(dossier).size() > 1 || (::stat(fichier.c_str(), &st) == 0 && st.st_size != 1000);
      if (!vu) ::usleep(100);
    }
    if (vu && essai >= 4) ::usleep(static_cast<useconds_t>(1000 * (essai - 3)));
    if (p.state() == QProcess::Running) {
      ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
      pendant += vu;
    }
    p.waitForFinished();
    const std::string lu = LitFichier(fichier);
    EXPECT_TRUE(lu == ancien || lu == nouveau) << lu.size() << " bytes: a mix";
    for (const std::string& nom : Noms(dossier))
      EXPECT_TRUE(nom == "Trajectoire.txt" || nom.rfind(".Trajectoire.txt.traject-", 0) == 0) << nom;
  }
  EXPECT_GT(pendant, 0) << "no kill landed while the listing was being written";
}

}  // namespace
}  // namespace traject
