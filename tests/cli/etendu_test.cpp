// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace --etendu, --tolerance and --csv as a script sees them:
// the keys of the following after trace's own, the colour followed, the
// points as CSV, and what a wrong value or an unwritable file gives.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QProcess>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/banc_cli.h"
#include "common/lecture_seule.h"
#include "raster/trajectoire.h"

// GCC 12 warns about the members that the table's rows leave to their
// defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject {
namespace {

using TJson = nlohmann::ordered_json;
using test::LanceCli;
using test::LitFichier;

// Checks the extended following of traject-cli, through trace and through batch, against small
// pictures whose answers can be counted by hand. A table of cases pins the JSON keys, in order,
// and their values for both ways of following; further tests cover tolerance values, the CSV file
// and the errors met while writing it. The batch test then asks that a line of a list give the
// same answer as a trace run with the same options. Helpers turn the JSON into key lists and
// points, so that results can be compared with the expected lists and with TexteCsv.
class Etendu : public test::TBancCli {};

const std::vector<std::string> ClesTrace = {"colour", "points",      "nb_points", "e1",
                                            "e2",     "point_debut", "surface",   "perimetre",
                                            "labels", "messages",    "listing",   "elapsed_us"};
const std::vector<std::string> ClesExact = {"suivi", "branches", "arret"};
const std::vector<std::string> ClesEtendu = {"suivi", "branches",  "arret",  "tolerance",
                                             "fond",  "epaisseur", "aminci", "raccords"};

// Gives the top-level keys in document order, which ordered_json keeps; plain nlohmann::json would
// sort them and hide a change of order.
std::vector<std::string> Cles(const TJson& j) {
  std::vector<std::string> v;
  for (const auto& [cle, valeur] : j.items()) v.push_back(cle);
  return v;
}

// The first list comes by value, so the shared constants stay unchanged.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The object is const, and operator[] on a const object needs the key to exist, so call this only
// on the output of a run that found a colour.
std::vector<TPoint> Points(const TJson& j) {
  std::vector<TPoint> v;
  for (const auto& p : j["points"]) v.push_back({p[0].get<int32_t>(), p[1].get<int32_t>()});
  return v;
}

// A yellow bend on black; a black bar three pixels thick on white; a white
// picture with nothing on it.
const std::initializer_list<std::string_view> Coude = {"........", ".####...", ".....#..", ".....#..",
                                                       "........"};
// Twenty columns by nine rows: the bar covers x 2 to 17 and y 3 to 5, so its middle row is y = 4.
const std::initializer_list<std::string_view> Barre = {
    "WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWW",
    "WW................WW", "WW................WW", "WW................WW",
    "WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWWWWW"};
const std::initializer_list<std::string_view> Blanc = {"WWWWWWWW", "WWWWWWWW", "WWWWWWWW", "WWWWWWWW"};
// Two strokes crossing: the extended following goes straight through.
const std::initializer_list<std::string_view> Croix = {"#.......#", ".#.....#.", "..#...#..",
                                                       "...#.#...", "....#....", "...#.#...",
                                                       "..#...#..", ".#.....#.", "#.......#"};

// Rows of the table fill these fields by position, so a new field belongs at the end, or the
// values after it shift. A row stops where the defaults suit it.
struct TCas {
  std::string Nom;
  // Copying an initializer_list copies no elements. The arrays behind the pictures live as long as
  // the constants above, so a row can keep this view of them.
  std::initializer_list<std::string_view> Image;
  int x, y;
  std::vector<std::string> Options;
  int Code = 0;
  std::string Suivi;    // "exact" or "etendu"
  // Black is a real answer with the value 0, so the mark for null has to be a number outside the
  // colours.
  int64_t Couleur = 0;  // -1: null
  int Tolerance = 0;
  int64_t Fond = 0;
  bool Aminci = false;
  int NbPoints = -1;  // -1: not checked
  int Branches = 0;
  bool Arret = false;
};

TEST_F(Etendu, EachCaseGivesItsKeysAndValues) {
  const std::vector<TCas> cas = {
      {"exact", Coude, 3, 1, {}, 0, "exact", 0x00FFFF, 0, 0, false, 6},
      {"exact, test", Coude, 3, 1, {"--test"}, 0, "exact", 0x00FFFF, 0, 0, false, 6},
      {"etendu", Coude, 3, 1, {"--etendu"}, 0, "etendu", 0x00FFFF, 0, 0, false, 6},
      {"tolerance", Coude, 3, 1, {"--tolerance", "25"}, 0, "etendu", 0x00FFFF, 25, 0, false, 6},
      {"both", Coude, 3, 1, {"--tolerance", "40", "--etendu"}, 0, "etendu", 0x00FFFF, 40, 0, false, 6},
      {"beside", Coude, 3, 2, {"--etendu"}, 0, "etendu", 0x00FFFF, 0, 0, false, 6},
      // Black followed on white, along the bar's middle row: on a picture
      // that is no drawing on black, --etendu chooses the tolerance, as far
      // as the grey where black would cover 45 % of a white pixel.
      {"black on white", Barre, 10, 4, {"--etendu"}, 0, "etendu", 0x000000, 163, 0xFFFFFF, true, 14},
      {"auto", Barre, 10, 4, {"--tolerance", "auto"}, 0, "etendu", 0x000000, 163, 0xFFFFFF, true, 14},
      // On a drawing on black, the exact colour.
      {"auto on black", Coude, 3, 1, {"--tolerance", "auto"}, 0, "etendu", 0x00FFFF, 0, 0, false, 6},
      {"black, from the white",
       Barre,
       10,
       1,
       {"--tolerance", "10"},
       0,
       "etendu",
       0x000000,
       10,
       0xFFFFFF,
       true,
       14},
      {"crossing", Croix, 0, 0, {"--etendu"}, 0, "etendu", 0x00FFFF, 0, 0, false, 9, 2},
      // Nothing near: no colour, and why.
      {"no stroke", Blanc, 3, 2, {"--etendu"}, 3, "etendu", -1, 0, 0xFFFFFF, false, -1, 0, true},
      {"beside, far from it", Coude, 8, 5, {"--tolerance", "3"}, 3, "etendu", -1, 3, 0, false, -1, 0, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string image = Ecrit("image.bmp", c.Image);
    std::vector<std::string> args = {"trace", image, std::to_string(c.x), std::to_string(c.y)};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const auto s = LanceCli(args);
    ASSERT_EQ(s.code, c.Code) << s.err;
    const TJson j = TJson::parse(s.out);
    EXPECT_EQ(j["suivi"], c.Suivi);
    if (c.Couleur < 0) {
      EXPECT_TRUE(j["colour"].is_null());
      EXPECT_EQ(Cles(j), Plus({"colour"}, ClesEtendu));
      EXPECT_TRUE(j["epaisseur"].is_null());
      ASSERT_TRUE(j["arret"].is_object());
      EXPECT_EQ(j["arret"]["x"], c.x);
      EXPECT_EQ(j["arret"]["y"], c.y);
      EXPECT_EQ(j["arret"]["raison"], "aucun trait à moins de 3 pixels du clic");
    } else {
      EXPECT_EQ(j["colour"], c.Couleur);
      EXPECT_EQ(Cles(j), Plus(ClesTrace, c.Suivi == "exact" ? ClesExact : ClesEtendu));
      EXPECT_EQ(j["arret"].is_null(), !c.Arret);
      if (c.NbPoints >= 0) {
        EXPECT_EQ(j["nb_points"], c.NbPoints);
      }
      EXPECT_EQ(j["branches"].size(), static_cast<std::size_t>(c.Branches)) << j["branches"];
      for (const auto& b : j["branches"]) EXPECT_EQ(b.size(), 2u);
    }
    if (c.Suivi == "etendu") {
      EXPECT_EQ(j["tolerance"], c.Tolerance);
      EXPECT_EQ(j["fond"], c.Fond);
      EXPECT_EQ(j["aminci"], c.Aminci);
      if (c.Couleur >= 0) {
        EXPECT_TRUE(j["epaisseur"].is_number());
        EXPECT_NEAR(j["epaisseur"].get<double>(), c.Aminci ? 3 : 1, 0.5);
      }
    }
  }
}

TEST_F(Etendu, TheExtendedWalkOfTheBarKeepsToItsMiddleRow) {
  const std::string image = Ecrit("barre.bmp", Barre);
  // The click is on the bar's top row, y = 3, yet each point must lie on y = 4: the walk keeps to
  // the thinned line, not to the clicked pixel's row.
  const auto s = LanceCli({"trace", image, "10", "3", "--etendu"});
  ASSERT_EQ(s.code, 0) << s.err;
  for (const TPoint p : Points(TJson::parse(s.out))) EXPECT_EQ(p.y, 4) << p.x;
}

TEST_F(Etendu, BadTolerancesAreUsageErrors) {
  const std::string image = Ecrit("coude.bmp", Coude);
  for (const std::string v : {"256", "-1", "-0", "+3", "1.5", "0x10", "", " 7", "dix", "4294967296"}) {
    const auto s = LanceCli({"trace", image, "3", "1", "--tolerance", v});
    EXPECT_TRUE(ErreurUsage(s)) << "« " << v << " »";
    EXPECT_NE(s.err.find("traject-cli : --tolerance attend un entier de 0 à 255"), std::string::npos)
        << s.err;
  }
  const auto sansValeur = LanceCli({"trace", image, "3", "1", "--tolerance"});
  EXPECT_EQ(sansValeur.code, 2);
  EXPECT_NE(sansValeur.err.find("--tolerance attend un entier de 0 à 255"), std::string::npos);
  const auto sansCsv = LanceCli({"trace", image, "3", "1", "--csv"});
  EXPECT_EQ(sansCsv.code, 2);
  EXPECT_NE(sansCsv.err.find("--csv attend un nom de fichier"), std::string::npos);
}

TEST_F(Etendu, CsvHoldsThePointsAsTexteCsvWritesThem) {
  for (const auto& [image, options] :
       std::vector<std::pair<std::initializer_list<std::string_view>, std::vector<std::string>>>{
           {Coude, {}}, {Coude, {"--etendu"}}, {Barre, {"--tolerance", "30"}}, {Croix, {"--etendu"}}}) {
    const std::string chemin = Ecrit("image.bmp", image);
    const std::string csv = Dossier() + "/points.csv";
    { std::ofstream(csv) << std::string(5000, 'x'); }  // replaced whole
    // The click (1,1) suits all three pictures: it is an end of the bend, lies on a diagonal of
    // the crossing, and is one column and two rows away from the bar's corner (2,3).
    std::vector<std::string> args = {"trace", chemin, "1", "1", "--csv", csv};
    args.insert(args.end(), options.begin(), options.end());
    const auto s = LanceCli(args);
    ASSERT_EQ(s.code, 0) << s.err;
    const std::vector<TPoint> points = Points(TJson::parse(s.out));
    ASSERT_FALSE(points.empty());
    // The expected text is built from the points read back from the JSON, so both outputs must
    // hold the same points in the same order.
    EXPECT_EQ(LitFichier(csv), TexteCsv(points));
    // A search with rfind from position 0 can match only at the start, so this tests the header as
    // a prefix, whatever TexteCsv writes.
    EXPECT_EQ(LitFichier(csv).rfind("n,x,y\n", 0), 0u);
  }
}

TEST_F(Etendu, AnUnwritableCsvStillGivesTheWholeJsonAndExitsOne) {
  const std::string image = Ecrit("coude.bmp", Coude);
  // This run has no --csv; the runs that fail to write one must print the same JSON.
  const auto reference = LanceCli({"trace", image, "3", "1", "--etendu"});
  ASSERT_EQ(reference.code, 0);
  auto sansDuree = [](TJson j) {
    // The duration may differ between two otherwise equal runs, so it is dropped from a copy
    // before comparing.
    j.erase("elapsed_us");
    return j;
  };
  // A folder that does not exist, and one that is read-only.
  const std::string absent = Dossier() + "/absent/points.csv";
  auto s = LanceCli({"trace", image, "3", "1", "--etendu", "--csv", absent});
  EXPECT_EQ(s.code, 1);
  // The full text is compared, so standard error must hold this one line and nothing else.
  EXPECT_EQ(s.err, "Impossible d'écrire le fichier « " + absent + " » : dossier introuvable.\n");
  EXPECT_EQ(sansDuree(TJson::parse(s.out)), sansDuree(TJson::parse(reference.out)));

  const std::string dossier = Dossier() + "/lecture-seule";
  ASSERT_EQ(::mkdir(dossier.c_str(), 0755), 0);
  const std::string pourquoi = test::RendLectureSeule(dossier);
  if (!pourquoi.empty()) GTEST_SKIP() << pourquoi;
  s = LanceCli({"trace", image, "3", "1", "--etendu", "--csv", dossier + "/points.csv"});
  // The listing goes to a writable folder and the CSV to the locked one, so a single run has one
  // success and one failure.
  const auto avecListing = LanceCli(
      {"trace", image, "3", "1", "--listing", Dossier() + "/T.txt", "--csv", dossier + "/points.csv"});
  // Unlocked before the checks, so that the temporary directory can be removed even if one of them
  // fails.
  test::RendInscriptible(dossier);
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.err, "Impossible d'écrire le fichier « " + dossier +
                       "/points.csv » : " + test::RaisonLectureSeule() + ".\n");
  EXPECT_EQ(sansDuree(TJson::parse(s.out)), sansDuree(TJson::parse(reference.out)));
  // Not even an empty file may be left behind.
  EXPECT_FALSE(std::ifstream(dossier + "/points.csv").good());
  // The listing, written first, is there; the output too.
  EXPECT_EQ(avecListing.code, 1);
  EXPECT_TRUE(std::ifstream(Dossier() + "/T.txt").good());
  EXPECT_EQ(TJson::parse(avecListing.out)["nb_points"], 6);
}

// A file the system stops halfway (here a limit on file sizes, as a full
// disk would) leaves the old file whole and nothing beside it: CSV and
// listing alike. The limit's signal is left as the system sets it: the
// command itself must not die of it.
TEST_F(Etendu, AFileCutShortLeavesTheOldOneWhole) {
  std::vector<std::string> lignes(3, std::string(200, '.'));
  lignes[1] = "." + std::string(198, '#') + ".";
  const TImage24 img = test::ImageAscii(lignes);
  const std::string image = Ecrit("longue.bmp", img);
  for (const std::string option : {"--csv", "--listing"}) {
    SCOPED_TRACE(option);
    const std::string fichier = Dossier() + "/coupe.txt";
    { std::ofstream(fichier) << "ancien contenu\n"; }
    QProcess p;
    p.setChildProcessModifier([] {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit limite{512, 512};
      ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    p.start(QStringLiteral(TRAJECT_CLI), {"trace", QString::fromStdString(image), "5", "1",
                                          QString::fromStdString(option), QString::fromStdString(fichier)});
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "killed by SIGXFSZ";
    EXPECT_EQ(p.exitCode(), 1) << err;
    EXPECT_EQ(err, "Impossible d'écrire le fichier « " + fichier + " » : fichier trop grand.\n");
    EXPECT_EQ(LitFichier(fichier), "ancien contenu\n");
    EXPECT_EQ(
        QDir(QString::fromStdString(Dossier())).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
        "coupe.txt longue.bmp")
        << "a temporary file left";
  }
}

TEST_F(Etendu, BatchLinesAreTracesWithTheSameOptions) {
  const std::string coude = Ecrit("coude.bmp", Coude), barre = Ecrit("barre.bmp", Barre),
                    blanc = Ecrit("blanc.bmp", Blanc);
  const std::string csv = Dossier() + "/p.csv";
  const std::string liste = Dossier() + "/liste.jsonl";
  {
    std::ofstream f(liste);
    f << R"({"image": ")" << coude << R"(", "x": 3, "y": 1, "etendu": true})"
      << "\n"
      << R"({"image": ")" << barre << R"(", "x": 10, "y": 1, "tolerance": 10, "csv": ")" << csv << R"("})"
      << "\n"
      << R"({"image": ")" << barre << R"(", "x": 10, "y": 1})"
      << "\n"  // white is the exact following's colour
      << R"({"image": ")" << coude << R"(", "all": true, "etendu": true})"
      << "\n"
      << R"({"image": ")" << coude << R"(", "x": 3, "y": 1, "tolerance": 300})"
      << "\n";
  }
  const auto s = LanceCli({"batch", liste, "--jobs", "2"});
  EXPECT_EQ(s.code, 4) << s.err;
  std::vector<TJson> lignes;
  std::istringstream flux(s.out);
  for (std::string l; std::getline(flux, l);) lignes.push_back(TJson::parse(l));
  ASSERT_EQ(lignes.size(), 5u);
  auto commeTrace = [&](const TJson& ligne, const std::vector<std::string>& args) {
    const auto t = LanceCli(args);
    TJson attendu = TJson::parse(t.out), obtenu = ligne;
    obtenu.erase("line");
    obtenu.erase("elapsed_us");
    attendu.erase("elapsed_us");
    EXPECT_EQ(obtenu, attendu);
  };
  commeTrace(lignes[0], {"trace", coude, "3", "1", "--etendu"});
  commeTrace(lignes[1], {"trace", barre, "10", "1", "--tolerance", "10"});
  commeTrace(lignes[2], {"trace", barre, "10", "1"});
  EXPECT_EQ(LitFichier(csv), TexteCsv(Points(lignes[1])));
  EXPECT_EQ(lignes[2]["suivi"], "exact");
  EXPECT_EQ(lignes[2]["colour"], 0xFFFFFF);
  ASSERT_EQ(lignes[3]["trajectoires"].size(), 1u);
  EXPECT_EQ(lignes[3]["trajectoires"][0]["suivi"], "etendu");
  EXPECT_EQ(lignes[4]["erreur"], "« tolerance » attend un entier de 0 à 255 ou auto");

  // --etendu on batch's command line, for every line; a line takes it back.
  {
    std::ofstream f(liste);
    f << R"({"image": ")" << coude << R"(", "x": 3, "y": 1})"
      << "\n"
      << R"({"image": ")" << coude << R"(", "x": 3, "y": 1, "etendu": false})"
      << "\n"
      << R"({"image": ")" << blanc << R"(", "x": 3, "y": 2})"
      << "\n";
  }
  const auto d = LanceCli({"batch", liste, "--etendu"});
  EXPECT_EQ(d.code, 4) << d.err;
  lignes.clear();
  std::istringstream flux2(d.out);
  for (std::string l; std::getline(flux2, l);) lignes.push_back(TJson::parse(l));
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0]["suivi"], "etendu");
  EXPECT_EQ(lignes[1]["suivi"], "exact");
  // No stroke near: trace's answer, the error, then the keys of the following.
  EXPECT_EQ(Cles(lignes[2]), Plus({"line", "colour", "erreur"}, ClesEtendu));
  EXPECT_EQ(lignes[2]["erreur"], "aucune couleur autour du point (3, 2)");
  EXPECT_EQ(lignes[2]["arret"]["raison"], "aucun trait à moins de 3 pixels du clic");
}

}  // namespace
}  // namespace traject
