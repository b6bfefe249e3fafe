// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli's data in plot units as a script sees them: --repere with a
// file or auto, the keys after the existing ones, the CSV's columns,
// resampling, and what a bad calibration gives.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/banc_cli.h"

namespace traject {
namespace {

using TJson = nlohmann::ordered_json;
using test::LanceCli;
using test::LitFichier;

class Donnees : public test::TBancCli {
 protected:
  std::string Fichier(const std::string& nom, const std::string& texte) {
    const std::string chemin = Dossier() + "/" + nom;
    std::ofstream(chemin, std::ios::binary) << texte;
    return chemin;
  }
  // x ticks 0 and 100 at columns 0 and 10, y ticks 0 and 50 at rows 10 and
  // 0: X = 10 px, Y = 50 - 5 py.
  std::string Repere() {
    return Fichier("r.repere.json",
                   R"({"points": [{"px": 0, "py": 10, "x": 0}, {"px": 10, "py": 10, "x": 100},
                                                   {"px": 0, "py": 10, "y": 0}, {"px": 0, "py": 0, "y": 50}]})");
  }
};

// A yellow staircase on black, one pixel wide, a function of x.
const std::initializer_list<std::string_view> Marches = {
    "...........", ".#.........", "..##.......", "....###....", ".......##..", ".........#.", "..........."};
// A "C": it turns back along x.
const std::initializer_list<std::string_view> Ce = {"........", "..####..", ".#......",
                                                    ".#......", "..####..", "........"};

TEST_F(Donnees, TheDataComeInPlotUnitsAfterEveryExistingKey) {
  const std::string image = Ecrit("m.bmp", Marches);
  const auto nu = LanceCli({"trace", image, "1", "1"});
  const auto calibre = LanceCli({"trace", image, "1", "1", "--repere", Repere()});
  ASSERT_EQ(nu.code, 0) << nu.err;
  ASSERT_EQ(calibre.code, 0) << calibre.err;
  // The output without the new keys, byte for byte but for the time taken.
  const auto sansDuree = [](std::string t) {
    const std::size_t d = t.find("\"elapsed_us\":"), f = t.find_first_not_of("0123456789", d + 13);
    return t.erase(d, f - d);
  };
  ASSERT_EQ(sansDuree(calibre.out).rfind(sansDuree(nu.out).substr(0, sansDuree(nu.out).size() - 2), 0), 0u);
  const TJson j = TJson::parse(calibre.out);
  std::vector<std::string> fin;
  for (const auto& [cle, v] : j.items()) fin.push_back(cle);
  ASSERT_GE(fin.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(fin.end() - 3, fin.end()),
            (std::vector<std::string>{"donnees", "repere", "surface_plan"}));
  ASSERT_EQ(j["donnees"].size(), j["points"].size());
  for (std::size_t i = 0; i < j["points"].size(); ++i) {
    EXPECT_NEAR(j["donnees"][i][0].get<double>(), 10 * j["points"][i][0].get<double>(), 1e-9);
    EXPECT_NEAR(j["donnees"][i][1].get<double>(), 50 - 5 * j["points"][i][1].get<double>(), 1e-9);
  }
  EXPECT_EQ(j["repere"]["source"], "fichier");
  EXPECT_EQ(j["repere"]["points"].size(), 4u);
  EXPECT_NEAR(j["surface_plan"].get<double>(), 50 * j["surface"].get<double>(), 1e-9);

  // The extended following's gaps, the newest key, come after them.
  const auto etendu = LanceCli({"trace", image, "1", "1", "--repere", Repere(), "--etendu"});
  ASSERT_EQ(etendu.code, 0) << etendu.err;
  const TJson je = TJson::parse(etendu.out);
  std::vector<std::string> cles;
  for (const auto& [cle, v] : je.items()) cles.push_back(cle);
  ASSERT_GE(cles.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(cles.end() - 5, cles.end()),
            (std::vector<std::string>{"aminci", "donnees", "repere", "surface_plan", "raccords"}));
}

TEST_F(Donnees, TheCsvGainsPlotColumnsAndASemicolonWritesDecimalCommas) {
  const std::string image = Ecrit("m.bmp", Marches);
  const std::string virgule = Dossier() + "/v.csv", point = Dossier() + "/p.csv", seul = Dossier() + "/s.csv";
  ASSERT_EQ(LanceCli({"trace", image, "1", "1", "--repere", Repere(), "--csv", point}).code, 0);
  ASSERT_EQ(LanceCli({"trace", image, "1", "1", "--repere", Repere(), "--csv", virgule, "--separateur", ";",
                      "--points", "3"})
                .code,
            0);
  ASSERT_EQ(LanceCli({"trace", image, "1", "1", "--csv", seul, "--separateur", ";"}).code, 0);
  ASSERT_EQ(LanceCli({"trace", image, "1", "1", "--repere", Repere(), "--csv", Dossier() + "/q.csv",
                      "--separateur", ";", "--points", "4"})
                .code,
            0);
  // The run goes from (9, 5) to (1, 1).
  EXPECT_EQ(LitFichier(point).substr(0, 28), "n,x,y,X,Y\n0,9,5,90,25\n1,8,4,");
  // 4 + 4 sqrt 2 px long: its middle at (5, 3); a third of the way, 0.57
  // of the step from (7, 4) to (6, 3).
  const std::string v = LitFichier(virgule);
  EXPECT_EQ(v, "n;x;y;X;Y\n0;9;5;90;25\n1;5;3;50;35\n2;1;1;10;45\n");
  const std::string q = LitFichier(Dossier() + "/q.csv");
  EXPECT_NE(q.find("\n1;6,431;3,431;64,3"), std::string::npos) << q;
  EXPECT_EQ(LitFichier(seul).substr(0, 14), "n;x;y\n0;9;5\n1;") << LitFichier(seul);
}

TEST_F(Donnees, ABadCalibrationFileSaysWhyAndWritesNothing) {
  const std::string image = Ecrit("m.bmp", Marches);
  const struct {
    const char* Texte;
    const char* Raison;
  } cas[] = {
      {"{points: []}", "n'est pas du JSON"},
      {R"({"points": [{"py": 10, "x": 0}]})", "point 1 : « px » manque"},
      {R"({"points": [{"px": 0, "py": 10, "x": "zéro"}]})", "point 1 : « x » n'est pas un nombre"},
      {R"({"x": {"echelle": "log10"}, "points": [{"px": 0, "py": 10, "x": 0}, {"px": 10, "py": 10, "x": 100},
          {"px": 0, "py": 10, "y": 0}, {"px": 0, "py": 0, "y": 50}]})",
       "point 1 : X = 0 sur un axe logarithmique"},
      {R"({"points": [{"px": 0, "py": 0, "x": 0, "y": 0}, {"px": 5, "py": 5, "x": 1, "y": 1},
          {"px": 9, "py": 9, "x": 2, "y": 2}]})",
       "alignés"},
  };
  const std::string csv = Dossier() + "/c.csv", listing = Dossier() + "/l.txt";
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    const auto s = LanceCli({"trace", image, "1", "1", "--repere", Fichier("mauvais.repere.json", c.Texte),
                             "--csv", csv, "--listing", listing});
    EXPECT_EQ(s.code, 2);
    EXPECT_NE(s.err.find(c.Raison), std::string::npos) << s.err;
    EXPECT_EQ(s.out, "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(csv)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(listing)));
  }
  const auto absent = LanceCli({"trace", image, "1", "1", "--repere", Dossier() + "/absent.repere.json"});
  EXPECT_EQ(absent.code, 1);
  EXPECT_NE(absent.err.find("illisible"), std::string::npos) << absent.err;
}

TEST_F(Donnees, AResidualOverTwoPixelsIsTakenWithAWarningNamingTheWorstPoint) {
  const std::string image = Ecrit("m.bmp", Marches);
  // The middle x tick 6 px off its value's place: the least-squares line
  // through the three leaves the last one 4.4 px away, the worst.
  const std::string r = Fichier("r.repere.json", R"({"points": [{"px": 0, "py": 10, "x": 0},
      {"px": 11, "py": 10, "x": 50}, {"px": 10, "py": 10, "x": 100}, {"px": 0, "py": 10, "y": 0},
      {"px": 0, "py": 0, "y": 50}]})");
  const auto s = LanceCli({"trace", image, "1", "1", "--repere", r});
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_NE(s.err.find("attention : le point 3 du repère (10, 10) est à 4,4 px"), std::string::npos) << s.err;
}

TEST_F(Donnees, ResamplingAlongXOrByCount) {
  const std::string image = Ecrit("m.bmp", Marches), r = Repere();
  const TJson pas = TJson::parse(LanceCli({"trace", image, "1", "1", "--repere", r, "--pas-x", "25"}).out);
  ASSERT_EQ(pas["donnees"].size(), 3u);  // X from 10 to 90: 25, 50, 75
  EXPECT_EQ(pas["donnees"][1][0].get<double>(), 50);
  EXPECT_NEAR(pas["donnees"][1][1].get<double>(), 35, 1e-9);  // at (5, 3)
  EXPECT_NEAR(pas["donnees"][0][1].get<double>(), 40, 1e-9);  // between (2, 2) and (3, 2)
  const TJson n = TJson::parse(LanceCli({"trace", image, "1", "1", "--points", "4"}).out);
  EXPECT_EQ(n["donnees"].size(), 4u);
  EXPECT_TRUE(n["repere"].is_null());  // in pixels without a calibration
  EXPECT_EQ(n["donnees"][3], TJson::parse("[1.0, 1.0]"));

  const auto c = LanceCli({"trace", Ecrit("c.bmp", Ce), "2", "1", "--pas-x", "1"});
  EXPECT_EQ(c.code, 5);
  const TJson j = TJson::parse(c.out);
  EXPECT_TRUE(j["donnees"].is_null());
  EXPECT_NE(j["erreur"].get<std::string>().find("n'est pas une fonction de x"), std::string::npos) << c.out;
  EXPECT_EQ(LanceCli({"trace", image, "1", "1", "--pas-x", "1", "--points", "3"}).code, 2);
  for (const char* faux : {"0", "-1", "abc"})
    EXPECT_EQ(LanceCli({"trace", image, "1", "1", "--pas-x", faux}).code, 2);
}

TEST_F(Donnees, OneCalibrationServesABatchAndALineMayNameItsOwn) {
  const std::string image = Ecrit("m.bmp", Marches), r = Repere();
  const std::string autre = Fichier("autre.repere.json", R"({"points": [{"px": 0, "py": 10, "x": 0},
      {"px": 10, "py": 10, "x": 1}, {"px": 0, "py": 10, "y": 0}, {"px": 0, "py": 0, "y": 1}]})");
  const std::string mauvais = Fichier("mauvais.repere.json", "[]");
  const std::string liste =
      Fichier("l.jsonl", "{\"image\": \"" + image + "\", \"x\": 1, \"y\": 1}\n" + "{\"image\": \"" + image +
                             "\", \"x\": 1, \"y\": 1, \"repere\": \"" + autre + "\"}\n" + "{\"image\": \"" +
                             image + "\", \"x\": 1, \"y\": 1, \"repere\": \"" + mauvais + "\"}\n" +
                             "{\"image\": \"" + image + "\", \"x\": 1, \"y\": 1, \"repere\": \"auto\"}\n");
  const auto s = LanceCli({"batch", liste, "--repere", r, "--jobs", "2"});
  EXPECT_EQ(s.code, 4) << s.err;
  std::vector<TJson> lignes;
  std::istringstream flux(s.out);
  for (std::string l; std::getline(flux, l);) lignes.push_back(TJson::parse(l));
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(lignes[0]["donnees"][0], TJson::parse("[90.0, 25.0]"));
  EXPECT_NEAR(lignes[1]["donnees"][0][0].get<double>(), 0.9, 1e-12);
  EXPECT_NEAR(lignes[1]["donnees"][0][1].get<double>(), 0.5, 1e-12);
  EXPECT_NE(lignes[2]["erreur"].get<std::string>().find("doit être un objet JSON"), std::string::npos);
  // No axes in a staircase on black: the line says so, calibrates nothing.
  EXPECT_TRUE(lignes[3]["repere"].is_null());
  EXPECT_NE(lignes[3]["erreur"].get<std::string>().find("aucun axe trouvé"), std::string::npos) << lignes[3];
  EXPECT_EQ(LanceCli({"batch", liste, "--repere", mauvais}).code, 2);
}

// Plots of bench/graphiques.py, as scans (blurred, noisy, turned half a
// degree, JPEG): the calibration found puts picture points within a pixel
// and a half of where the plot's own transform puts their values.
TEST_F(Donnees, AutoFindsTheAxesOfAScannedPlot) {
#ifndef TRAJECT_OCR_PRESENT
  GTEST_SKIP() << "traject_ocr.so was not built (no libtesseract-dev)";
#endif
  const struct {
    const char* Image;
    int x, y;
    const char* EchelleX;
    const char* EchelleY;
    double Vrai[2][3];  // (u, v) -> picture
  } cas[] = {
      {"g0006_scan.jpg",
       208,
       255,
       "log10",
       "lineaire",
       {{179.36185705870727, -164.33108277453857, 308.8367816678866},
        {-1.5652672132563143, -18830.47694942222, 107.20555184355354}}},
      {"g0009_gnuplot_scan.jpg",
       515,
       393,
       "log10",
       "log10",
       {{142.7433145650066, -1.257886459413111, 474.0595674808318},
        {-1.2457020342235061, -144.13951140008498, 446.61911690908863}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Image);
    const auto s = LanceCli({"trace", std::string(TRAJECT_GRAPHIQUES) + "/" + c.Image, std::to_string(c.x),
                             std::to_string(c.y), "--tolerance", "60", "--repere", "auto"});
    ASSERT_EQ(s.code, 0) << s.err;
    const TJson j = TJson::parse(s.out);
    EXPECT_EQ(j["repere"]["source"], "auto");
    EXPECT_EQ(j["repere"]["x"]["echelle"], c.EchelleX);
    EXPECT_EQ(j["repere"]["y"]["echelle"], c.EchelleY);
    const auto& m = j["repere"]["coefficients"];
    for (const auto& [px, py] : {std::pair{200.0, 100.0}, {500.0, 300.0}, {300.0, 400.0}, {560.0, 420.0}}) {
      const double u = m[0][0].get<double>() * px + m[0][1].get<double>() * py + m[0][2].get<double>();
      const double v = m[1][0].get<double>() * px + m[1][1].get<double>() * py + m[1][2].get<double>();
      const double qx = c.Vrai[0][0] * u + c.Vrai[0][1] * v + c.Vrai[0][2];
      const double qy = c.Vrai[1][0] * u + c.Vrai[1][1] * v + c.Vrai[1][2];
      EXPECT_LT(std::hypot(qx - px, qy - py), 1.5) << px << ", " << py;
    }
  }
}

}  // namespace
}  // namespace traject
