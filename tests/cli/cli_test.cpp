// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli as a script sees it: arguments in, JSON, files and exit codes out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/banc_cli.h"
#include "common/lecture_seule.h"
#include "imageio/fichier_image_qt.h"

namespace traject {
namespace {

using test::LitFichier;

using Sortie = test::TSortieCli;

// Runs the traject-cli program as a child process and checks what comes back: exit code, JSON on
// standard output, text on standard error and listing files. A test usually draws a small picture
// with Ecrit in the fixture's folder, passes its path to Lance and compares the result with values
// worked out by hand. Between them the tests pin four codes: 0 for success, 1 for a file that
// cannot be read or written, 2 for wrong arguments and 3 for no colour at the point. Labels and
// messages are compared word for word, so rewording them in the program fails here.
Sortie Lance(const std::vector<std::string>& args) { return test::LanceCli(args); }

// GoogleTest builds a new fixture object for each test, so each has its own temporary folder and
// file names may repeat between tests.
class Cli : public test::TBancCli {};

TEST_F(Cli, TraceReportsTheRunAsOneJsonObject) {
  // Ends that differ in both coordinates, so that no end can borrow the
  // other's x or y unseen.
  const std::string image = Ecrit("coude.bmp", {"........", ".####...", ".....#..", ".....#..", "........"});
  const Sortie s = Lance({"trace", image, "3", "1"});
  // Stops here and shows standard error when the run failed; parsing an empty output would throw
  // instead.
  ASSERT_EQ(s.code, 0) << s.err;
  const auto j = nlohmann::json::parse(s.out);
  // Red is the low byte and green the next one, so yellow is 0x0000FFFF.
  EXPECT_EQ(j["colour"], 0x0000FFFF);
  EXPECT_EQ(j["nb_points"], 6);
  // Pass 1 goes east (the way out of a straight pair from a standing start)
  // down to (5, 3); pass 2 records from there.
  EXPECT_EQ(j["points"], nlohmann::json::parse("[[5,3],[5,2],[4,1],[3,1],[2,1],[1,1]]"));
  EXPECT_EQ(j["e1"], nlohmann::json::parse("[5,3]"));
  EXPECT_EQ(j["e2"], nlohmann::json::parse("[1,1]"));
  EXPECT_EQ(j["point_debut"], 0);
  // Half the shoelace sum over the six points, closed from (1,1) back to (5,3): the terms -5, -3,
  // 1, 1, 1 and -2 add up to -7, hence 3.5.
  EXPECT_EQ(j["surface"], 3.5);
  // The closing side does not count here: four steps of one pixel and the diagonal from (5,2) to
  // (4,1) give 4 + √2, which the label shows as 5.41.
  EXPECT_DOUBLE_EQ(j["perimetre"].get<double>(), 4 + std::sqrt(2.0));
  const auto& l = j["labels"];
  EXPECT_EQ(l["labNBPoints"], "Nb Points : 6");
  EXPECT_EQ(l["labXE1"], "xExt1 = 5");
  EXPECT_EQ(l["labYE1"], "yExt1 = 3");
  EXPECT_EQ(l["labXE2"], "xExt2 = 1");
  EXPECT_EQ(l["labYE2"], "yExt2 = 1");
  EXPECT_EQ(l["LblPoint0"], "Point : 0");
  // Points are numbered from 0, so the last of six is 5.
  EXPECT_EQ(l["LblPointN"], "à : 5");
  EXPECT_EQ(l["LblSurface"], "Surface :     3.50");
  EXPECT_EQ(l["LblPerimetre"], "Périmètre :     5.41");
  EXPECT_EQ(l["labInfos"], "*");
  EXPECT_EQ(j["messages"], nlohmann::json::array());
  EXPECT_EQ(j["listing"],
            nlohmann::json::parse(R"(["Trajectoire :", "n°  X   Y", "0  5  3", "1  5  2", "2  4  1",
                                                    "3  3  1", "4  2  1", "5  1  1"])"));
  // The duration differs from run to run, so only its type is checked.
  EXPECT_TRUE(j["elapsed_us"].is_number_integer());
}

TEST_F(Cli, ColourIsTheFirstNonBlackCellAndRecentringIsReported) {
  // Click below the red pixel's column: red in NO comes before yellow.
  const std::string image = Ecrit("deux.bmp", {"R....", ".###.", "....."});
  Sortie s = Lance({"trace", image, "1", "1"});
  ASSERT_EQ(s.code, 0) << s.err;
  auto j = nlohmann::json::parse(s.out);
  // The clicked cell (1,1) is itself yellow, but the cell up and to its left, (0,0), is looked at
  // first and holds red.
  EXPECT_EQ(j["colour"], 0x000000FF);
  EXPECT_EQ(j["nb_points"], 2);  // the red pixel alone, twice
  s = Lance({"trace", image, "3", "2"});
  j = nlohmann::json::parse(s.out);
  EXPECT_EQ(j["colour"], 0x0000FFFF);
  // The clicked cell (3,2) is black; its upper-left neighbour (2,1) is the first coloured one, so
  // the start moves there.
  EXPECT_EQ(j["labels"]["labInfos"], "Mire recentrée sur traj en x=2 y=1");
}

TEST_F(Cli, TestModeListsTheMessages) {
  // The line touches the left edge and the click falls on its edge pixel (0,1), which brings out
  // the border message.
  const std::string image = Ecrit("bord.bmp", {".....", "###..", "....."});
  const Sortie s = Lance({"trace", "--test", image, "0", "1"});
  ASSERT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(nlohmann::json::parse(s.out)["messages"], nlohmann::json::parse(R"(["Deb/bord gauche"])"));
}

TEST_F(Cli, ListingFileIsWindows1252WithCrLf) {
  const std::string image = Ecrit("l.bmp", {"...", ".#.", ".#.", "..."});
  const std::string listing = Dossier() + "/Trajectoire.txt";
  { std::ofstream(listing) << "old content that must go away entirely\n"; }
  const Sortie s = Lance({"trace", image, "1", "1", "--listing", listing});
  ASSERT_EQ(s.code, 0) << s.err;
  // The degree sign must be the single byte 0xB0, where UTF-8 would take two. Comparing the whole
  // content also shows that nothing of the old text is left.
  EXPECT_EQ(
      LitFichier(listing),
      std::string("Trajectoire :\r\nn\xB0  X   Y\r\n0  1  2\r\n1  1  1\r\n"));  // clicked on the top end:
                                                                                // listed from the far end
}

TEST_F(Cli, PaletteBitmapsReadAsTheirColours) {
  // Ecrit writes 24-bit files, so this picture is saved through Qt to get a palette: index 0 is
  // black, index 1 the colour (10, 20, 30).
  QImage q(6, 3, QImage::Format_Indexed8);
  q.setColorTable({qRgb(0, 0, 0), qRgb(10, 20, 30)});
  q.fill(0);
  for (int x = 1; x < 5; ++x) q.setPixel(x, 1, 1);
  const std::string chemin = Dossier() + "/palette.bmp";
  ASSERT_TRUE(q.save(QString::fromStdString(chemin), "BMP"));
  const Sortie s = Lance({"trace", chemin, "2", "1"});
  ASSERT_EQ(s.code, 0) << s.err;
  const auto j = nlohmann::json::parse(s.out);
  // 10 + 5120 + 1966080 = 1971210: the palette's colour, not the index 1 stored in the pixels.
  EXPECT_EQ(j["colour"], 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(j["nb_points"], 4);
}

TEST_F(Cli, NoColourAtThePoint) {
  const std::string image = Ecrit("noir.bmp", {"....", "....", "...#"});
  const Sortie s = Lance({"trace", image, "0", "0"});
  EXPECT_EQ(s.code, 3);
  EXPECT_EQ(nlohmann::json::parse(s.out), nlohmann::json::parse(R"({"colour": null})"));
  // Beside the picture, its square still meets it: no colour, no error.
  EXPECT_EQ(Lance({"trace", image, "-1", "3"}).code, 3);
}

// A point the click's square cannot reach is refused before any run, by
// trace as by batch and in the same words, up to the integer limits and
// past them: nothing on the way may overflow.
TEST_F(Cli, PointsOutsideThePictureAreRefusedInTraceAsInBatch) {
  const std::string image = Ecrit("p.bmp", {"#...", ".#..", "..#."});  // 4 x 3
  struct TCas {
    std::string x, y;
    bool dedans;
  };
  const std::vector<TCas> cas = {
      {"-1", "-1", true},
      {"4", "3", true},
      {"-2", "0", false},
      {"0", "4", false},
      {"5", "1", false},
      {"-2147483648", "0", false},
      {"0", "-2147483648", false},
      {"2147483647", "2147483647", false},
      {"2147483648", "1", false},
      {"-2147483649", "1", false},
      {"1", "99999999999999999999999999999999", false},
      {"-99999999999999999999999999999999", "1", false},
  };
  for (const TCas& c : cas) {
    const std::string message = "le point (" + c.x + ", " + c.y + ") est hors de l'image (4 x 3)";
    for (const std::vector<std::string>& suivi :
         {std::vector<std::string>{}, {"--etendu"}, {"--tolerance", "5"}}) {
      SCOPED_TRACE(c.x + " " + c.y + (suivi.empty() ? "" : " " + suivi[0]));
      std::vector<std::string> args = {"trace", image, c.x, c.y};
      args.insert(args.end(), suivi.begin(), suivi.end());
      const Sortie s = Lance(args);
      if (c.dedans) {
        EXPECT_TRUE(s.code == 0 || s.code == 3) << s.code << s.err;
        continue;
      }
      EXPECT_EQ(s.code, 2) << s.err;
      EXPECT_EQ(s.err, "traject-cli : " + message + ". Voir « traject-cli --help ».\n");
      EXPECT_TRUE(s.out.empty()) << s.out;
    }
    if (c.dedans || c.x.size() > 20 || c.y.size() > 20) continue;  // JSON holds no such integer
    const auto lot = test::LanceCli({"batch", "-"}, R"({"image": ")" + image + R"(", "x": )" + c.x +
                                                        R"(, "y": )" + c.y + R"(, "tolerance": 5})" + "\n");
    EXPECT_EQ(lot.code, 4) << lot.err;
    EXPECT_EQ(nlohmann::json::parse(lot.out)["erreur"], message) << lot.out;
  }
  // Integers JSON takes beyond 64 bits signed are outside too.
  const auto lot =
      test::LanceCli({"batch", "-"}, R"({"image": ")" + image +
                                         R"(", "x": 18446744073709551615, "y": -9223372036854775808})");
  EXPECT_EQ(nlohmann::json::parse(lot.out)["erreur"],
            "le point (18446744073709551615, -9223372036854775808) est hors de l'image (4 x 3)")
      << lot.out;
}

// One line that says why and points to --help; the help itself on
// standard output with code 0.
TEST_F(Cli, UsageErrorsAreOneLineTheHelpIsWhole) {
  const std::string image = Ecrit("x.bmp", {"#"});
  const std::vector<std::pair<std::vector<std::string>, std::string>> cas = {
      {{}, "commande manquante"},
      {{"trace"}, "trace attend IMAGE X Y"},
      {{"trace", image, "1"}, "trace attend IMAGE X Y"},
      {{"trace", image, "1", "deux"}, "X et Y doivent être des entiers"},
      {{"trace", image, "1", "2", "--inconnue"}, "option inconnue « --inconnue »"},
      {{"trace", image, "1", "2", "--listing"}, "--listing attend un nom de fichier"},
      // An empty name would write nothing and pass for done.
      {{"trace", image, "1", "2", "--listing", ""}, "--listing attend un nom de fichier"},
      {{"trace", image, "1", "2", "--csv", ""}, "--csv attend un nom de fichier"},
      {{"dessine"}, "commande inconnue « dessine »"},
      {{"--Version"}, "commande inconnue « --Version »"},
  };
  for (const auto& [args, raison] : cas) {
    const Sortie s = Lance(args);
    EXPECT_TRUE(ErreurUsage(s)) << args.size();
    EXPECT_EQ(s.err, "traject-cli : " + raison + ". Voir « traject-cli --help ».\n");
  }
  const Sortie aide = Lance({"--help"});
  EXPECT_EQ(aide.code, 0);
  EXPECT_NE(aide.out.find("Codes de sortie"), std::string::npos);
  for (const char* format : {"1, 4, 8, 16, 24 ou 32 bits", "RLE4, RLE8", "PNG", "PBM", "PGM", "PPM", "JPEG"})
    EXPECT_NE(aide.out.find(format), std::string::npos) << format;
}

// Both programs say the project's version, with no display for the window.
TEST_F(Cli, BothProgramsSayTheVersion) {
  QProcessEnvironment sansAffichage = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    sansAffichage.remove(QString::fromLatin1(v));
  for (const auto& [programme, nom] : {std::pair{TRAJECT_CLI, "traject-cli"}, {TRAJECT_FENETRE, "traject"}}) {
    const test::TSortie s = test::Lance(programme, {"--version"}, 30000, {}, sansAffichage);
    EXPECT_EQ(s.Code, 0) << nom;
    EXPECT_EQ(s.Sortie, std::string(nom) + " " TRAJECT_VERSION "\n");
    EXPECT_EQ(s.Erreur, "");
  }
}

// Scripts read standard error: whatever the environment says to Qt, it holds
// our French lines only, each command's own.
TEST_F(Cli, StandardErrorHoldsOnlyOurOwnLines) {
  const std::string image = Ecrit("e.bmp", {"....", ".##.", "...."});
  const std::string liste = Dossier() + "/l.jsonl";
  { std::ofstream(liste) << "{\"image\": \"" << image << "\", \"x\": 1, \"y\": 1}\n"; }
  const std::string absent = Dossier() + "/absent.bmp";
  struct TCas {
    std::vector<std::string> Args;
    std::string Erreur;  // its start; empty: nothing at all
  };
  const std::vector<TCas> cas = {
      {{"trace", image, "1", "1"}, ""},
      {{"trace", image, "1", "1", "--tolerance", "40"}, ""},
      {{"trace-all", image}, "traject-cli trace-all : "},
      {{"batch", liste}, "traject-cli batch : "},
      {{"demo", "accueil", Dossier() + "/page.bmp", "--size", "200x100"}, ""},
      {{"trace", absent, "1", "1"},
       "Impossible d'ouvrir le fichier « " + absent + " » : fichier introuvable."},
      {{"trace", image, "1"}, "traject-cli : trace attend IMAGE X Y."},
  };
  // No runtime folder, no platform, no home (root's cron, a container),
  // then Qt asked to say everything it can.
  QProcessEnvironment nu = QProcessEnvironment::systemEnvironment();
  for (const char* v : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "HOME", "DISPLAY", "WAYLAND_DISPLAY"})
    nu.remove(QString::fromLatin1(v));
  QProcessEnvironment bavard = nu;
  bavard.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=true"));
  bavard.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
  for (const QProcessEnvironment& env : {nu, bavard})
    for (const TCas& c : cas) {
      SCOPED_TRACE(c.Args[0] + (env.contains(QStringLiteral("QT_LOGGING_RULES")) ? ", Qt bavard" : ""));
      const test::TSortie s = test::Lance(TRAJECT_CLI, c.Args, 30000, {}, env);
      if (c.Erreur.empty()) {
        EXPECT_EQ(s.Erreur, "");
      } else {
        EXPECT_EQ(s.Erreur.rfind(c.Erreur, 0), 0u) << s.Erreur;
        EXPECT_EQ(std::count(s.Erreur.begin(), s.Erreur.end(), '\n'), 1) << s.Erreur;
      }
    }
}

TEST_F(Cli, UnreadableFilesExitOneNamingTheFile) {
  const std::string bon = Ecrit("bon.bmp", {"....", ".##.", "...."});
  // Ten bytes less cuts into the pixel data at the end of the file, while the header stays whole
  // and still announces all the rows.
  const std::string contenu = LitFichier(bon);
  const std::string tronque = Dossier() + "/tronque.bmp";
  { std::ofstream(tronque, std::ios::binary) << contenu.substr(0, contenu.size() - 10); }
  const std::string vide = Dossier() + "/vide.bmp";
  { std::ofstream(vide, std::ios::binary); }
  const std::string texte = Dossier() + "/texte.bmp";
  { std::ofstream(texte) << "ceci n'est pas une image\n"; }
  // The last entry is the folder itself: a path that exists but is no picture.
  for (const std::string& f : {tronque, vide, texte, Dossier() + "/absent.bmp", Dossier()}) {
    const Sortie s = Lance({"trace", f, "1", "1"});
    EXPECT_EQ(s.code, 1) << f;
    EXPECT_NE(s.err.find(f), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("Impossible d'ouvrir"), std::string::npos) << s.err;
    EXPECT_TRUE(s.out.empty());
  }
}

TEST_F(Cli, ReadOnlyFolderIsAFileErrorWithTheSystemsReason) {
  const std::string image = Ecrit("z.bmp", {"##"});
  const std::string dossier = Dossier() + "/lecture-seule";
  ASSERT_EQ(::mkdir(dossier.c_str(), 0755), 0);
  const std::string pourquoi = test::RendLectureSeule(dossier);
  if (!pourquoi.empty()) GTEST_SKIP() << pourquoi;
  const Sortie listing = Lance({"trace", image, "0", "0", "--listing", dossier + "/Trajectoire.txt"});
  const Sortie page = Lance({"demo", "exemples", dossier + "/TrajExemples.bmp"});
  // Both runs are over by now. The folder becomes writable again before anything is checked, so
  // that the temporary directory can be removed whatever the outcome.
  test::RendInscriptible(dossier);
  EXPECT_EQ(listing.code, 1);
  EXPECT_NE(listing.err.find(dossier + "/Trajectoire.txt"), std::string::npos) << listing.err;
  EXPECT_NE(listing.err.find(test::RaisonLectureSeule()), std::string::npos) << listing.err;
  EXPECT_EQ(page.code, 1);
  EXPECT_NE(page.err.find(dossier + "/TrajExemples.bmp"), std::string::npos) << page.err;
  EXPECT_NE(page.err.find(test::RaisonLectureSeule()), std::string::npos) << page.err;
}

// A script must not take half an object for a success.
TEST_F(Cli, FullStandardOutputIsAFileError) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
  const std::string image = Ecrit("w.bmp", {"##.", "..."});
  for (const char* x : {"0", "2"}) {  // a run, then no colour at the point
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(TRAJECT_CLI), {QStringLiteral("trace"), QString::fromStdString(image), x, "1"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << x;
    EXPECT_NE(err.find("impossible d'écrire la sortie standard : plus de place sur le disque"),
              std::string::npos)
        << err;
  }
  QProcess aide;
  aide.setStandardOutputFile(QStringLiteral("/dev/full"));
  aide.start(QStringLiteral(TRAJECT_CLI), {QStringLiteral("--help")});
  ASSERT_TRUE(aide.waitForFinished(30000));
  EXPECT_EQ(aide.exitCode(), 1);
  EXPECT_EQ(aide.readAllStandardError().toStdString(),
            "traject-cli : impossible d'écrire la sortie standard : plus de place sur le disque.\n");
}

TEST_F(Cli, UnwritableListingIsAFileError) {
  const std::string image = Ecrit("y.bmp", {"##"});
  // Neither of the two folders in this path exists, and the program must report that rather than
  // create them.
  const Sortie s = Lance({"trace", image, "0", "0", "--listing", Dossier() + "/absent/dossier/T.txt"});
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("Impossible d'écrire"), std::string::npos);
}

}  // namespace
}  // namespace traject
