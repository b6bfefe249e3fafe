// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli demo as a script sees it: a page in, a 24-bit BMP and an exit
// code out.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/banc_cli.h"
#include "common/processus.h"
#include "demos/outils.h"
#include "demos/pages.h"
#include "imageio/fichier_image_qt.h"

namespace traject::demos {
namespace {

// Runs traject-cli demo and checks the picture it writes, its exit code and its error text. One
// test draws four pages in this process by calling their drawing functions and compares them with
// the program's files byte for byte. Another samples pixels on both sides of the visible part's
// edges, and the last checks that wrong arguments give code 2 and leave no file. The pictures go
// to a temporary folder that the fixture owns.
class CliDemo : public ::testing::Test {
 protected:
  QTemporaryDir dossier_;
  std::string Chemin(const char* nom) const { return dossier_.path().toStdString() + "/" + nom; }

  // Standard output is left out, since the page goes to the file named on the command line.
  struct Sortie {
    int code = -1;
    std::string err;
  };
  Sortie Lance(const std::vector<std::string>& args) const {
    const test::TSortie s = test::Lance(TRAJECT_CLI, args);
    return {s.Code, s.Erreur};
  }
};

TEST_F(CliDemo, WritesThePageTheWindowDraws) {
  const std::vector<std::pair<const char*, void (*)(TCanevas&)>> pages = {
      {"accueil", DessineAccueil},
      {"exemples", DessineExemples},
      {"pointes", DessinePointesDAngles},
      {"croisements", DessineCroisements}};
  for (const auto& [nom, dessine] : pages) {
    SCOPED_TRACE(nom);
    // The name is the same for each page, so a run has to replace the previous page whole.
    const std::string fichier = Chemin("page.bmp");
    const Sortie s = Lance({"demo", nom, fichier});
    ASSERT_EQ(s.code, 0) << s.err;
    QFile f(QString::fromStdString(fichier));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tete = f.read(30);
    EXPECT_EQ(tete.left(2), QByteArray("BM"));
    // The bit count sits at offset 28 of a BMP: 14 bytes of file header, then 14 bytes into the
    // information header.
    EXPECT_EQ(static_cast<uchar>(tete[28]), 24);  // bits per pixel
    QImage lue;
    QString raison;
    ASSERT_TRUE(ChargeImage(QString::fromStdString(fichier), lue, raison)) << raison.toStdString();
    // The command was given no --size, so this is also the test of its default, 1240 by 700.
    QImage attendue = ImageNoire(1240, 700, 1240, 700);
    TCanevas c(attendue);
    dessine(c);
    ASSERT_EQ(lue.size(), attendue.size());
    // Rows are compared as raw bytes, three per pixel or 3720 a row. The size check above must
    // come first, or the reads could run past a smaller picture.
    for (int y = 0; y < lue.height(); ++y)
      ASSERT_EQ(std::memcmp(lue.constScanLine(y), attendue.constScanLine(y), 3 * 1240), 0) << "row " << y;
  }
}

TEST_F(CliDemo, SizeAndVisiblePart) {
  const std::string fichier = Chemin("petite.bmp");
  ASSERT_EQ(Lance({"demo", "croisements", fichier, "--size", "300x200", "--visible", "250x150"}).code, 0);
  QImage lue;
  QString raison;
  ASSERT_TRUE(ChargeImage(QString::fromStdString(fichier), lue, raison));
  EXPECT_EQ(lue.size(), QSize(300, 200));
  // The visible part covers x 0 to 249 and y 0 to 149, and the page is white beyond it. (249,60)
  // and (250,60) lie on either side of its right edge, and y = 150 is the first row below it.
  EXPECT_EQ(test::CouleurEn(lue, 0, 0), clNoir);
  EXPECT_EQ(test::CouleurEn(lue, 249, 60), clNoir);
  EXPECT_EQ(test::CouleurEn(lue, 250, 60), clBlanc);
  EXPECT_EQ(test::CouleurEn(lue, 10, 150), clBlanc);
  EXPECT_EQ(test::CouleurEn(lue, 60, 139), clJaune);  // the 90° crossing
}

TEST_F(CliDemo, BadArgumentsAndAnUnwritableFile) {
  const std::string f = Chemin("x.bmp");
  const std::vector<std::vector<std::string>> mauvais = {
      {"demo"},
      {"demo", "exemples"},
      {"demo", "bienvenue", f},
      {"demo", "exemples", f, "--size"},
      {"demo", "exemples", f, "--size", "1240x"},
      {"demo", "exemples", f, "--size", "0x700"},
      {"demo", "exemples", f, "--size", "12x7x3"},
      {"demo", "exemples", f, "--visible", "1300x700"},
      {"demo", "exemples", f, "--couleur", "jaune"},
      {"demo", "exemples", f, "autre"},
  };
  for (const auto& args : mauvais) EXPECT_TRUE(test::ErreurUsage(test::LanceCli(args))) << args.back();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(f)));
  const Sortie s = Lance({"demo", "accueil", Chemin("absent/x.bmp")});
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("Impossible d'écrire le fichier"), std::string::npos) << s.err;
}

// The page's text is drawn by a helper program beside traject-cli (or in
// libexec/traject once installed): a copy of traject-cli alone says what is
// missing rather than fail in silence.
TEST_F(CliDemo, WithoutItsHelperSaysSo) {
  const QString seul = dossier_.filePath(QStringLiteral("traject-cli"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TRAJECT_CLI), seul));
  const test::TSortie s = test::Lance(seul.toStdString(), {"demo", "accueil", Chemin("page.bmp")});
  EXPECT_EQ(s.Code, 1);
  EXPECT_EQ(s.Erreur,
            "traject-cli : le programme qui dessine les pages (traject-demo) est introuvable à côté de "
            "traject-cli ; installez traject en entier.\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Chemin("page.bmp"))));
}

}  // namespace
}  // namespace traject::demos
