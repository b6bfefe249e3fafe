// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli trace-all: one JSON line per trajectory, each with trace's
// keys and its start, and a summary on standard error.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cli/banc_cli.h"
#include "common/dessin_traits.h"

namespace traject {
namespace {

using TJson = nlohmann::ordered_json;
using test::LanceCli;

class TraceAll : public test::TBancCli {};

std::vector<TJson> Lignes(const std::string& sortie) {
  std::vector<TJson> v;
  std::istringstream flux(sortie);
  for (std::string ligne; std::getline(flux, ligne);) v.push_back(TJson::parse(ligne));
  return v;
}

// A run's object without its time, the one value two runs do not share.
TJson SansDuree(TJson j) {
  j.erase("elapsed_us");
  return j;
}

const std::vector<std::string> ClesTrace = {"colour", "points",      "nb_points", "e1",
                                            "e2",     "point_debut", "surface",   "perimetre",
                                            "labels", "messages",    "listing",   "elapsed_us"};

// An open curve, a closed one, two strokes crossing, a T and a red one.
const std::initializer_list<std::string_view> Courbes = {
    "....................",  //
    ".####.....###.......",  //
    ".....#...#...#......",  //
    ".....#...#...#..R...",  //
    "..........###...R...",  //
    "................R...",  //
    ".#...#....#######...",  //
    "..#.#........#......",  //
    "...#.........#......",  //
    "..#.#...............",  //
    ".#...#..............",  //
};

// The curve of each pixel: 8-connected pixels of one colour share a number.
std::map<std::pair<int, int>, int> NumerosDeCourbe(const TImage24& img) {
  std::map<std::pair<int, int>, int> numero;
  int n = 0;
  for (int32_t y0 = 0; y0 < img.Hauteur(); ++y0)
    for (int32_t x0 = 0; x0 < img.Largeur(); ++x0) {
      if (img.Pixel(x0, y0) == clNoir || numero.count({x0, y0})) continue;
      std::vector<std::pair<int, int>> pile = {{x0, y0}};
      numero[{x0, y0}] = n;
      while (!pile.empty()) {
        const auto [x, y] = pile.back();
        pile.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (img.Pixel(x + dx, y + dy) == img.Pixel(x0, y0) &&
                numero.emplace(std::pair{x + dx, y + dy}, n).second)
              pile.push_back({x + dx, y + dy});
      }
      ++n;
    }
  return numero;
}

// An extended trajectory's keys: trace's, then where it started and what
// the extended following adds, in that order.
void VerifieClesEtendues(const TJson& l) {
  std::vector<std::string> cles;
  for (const auto& [cle, valeur] : l.items()) cles.push_back(cle);
  std::vector<std::string> attendues = ClesTrace;
  attendues.insert(attendues.end(), {"depart", "suivi", "branches", "arret", "tolerance", "fond", "epaisseur",
                                     "aminci", "raccords"});
  EXPECT_EQ(cles, attendues);
  EXPECT_EQ(l["suivi"], "etendu");
}

TEST_F(TraceAll, EveryCurveComesOutAsItsClickWould) {
  const std::string image = Ecrit("courbes.bmp", Courbes);
  const auto s = LanceCli({"trace-all", image});
  ASSERT_EQ(s.code, 0) << s.err;
  const std::vector<TJson> lignes = Lignes(s.out);
  // The crossing strokes and the T give two each.
  ASSERT_EQ(lignes.size(), 7u);

  const TImage24 img = test::ImageAscii(Courbes);
  const auto numero = NumerosDeCourbe(img);
  std::set<std::pair<int, int>> releves;
  std::set<int> courbes;
  int premieres = 0;
  for (const TJson& l : lignes) {
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : l.items()) cles.push_back(cle);
    std::vector<std::string> attendues = ClesTrace;
    attendues.insert(attendues.end(), {"depart", "suivi", "branches", "arret"});
    EXPECT_EQ(cles, attendues);
    EXPECT_EQ(l["nb_points"], l["points"].size());
    EXPECT_EQ(l["listing"].size(), l["points"].size() + 2);
    EXPECT_EQ(l["e2"], l["points"].back());
    for (const auto& p : l["points"]) releves.insert({p[0].get<int>(), p[1].get<int>()});
    const int x = l["depart"][0], y = l["depart"][1];
    // A curve's first run is trace's own, from the same pixel.
    if (!courbes.insert(numero.at({x, y})).second) continue;
    ++premieres;
    const auto t = LanceCli({"trace", image, std::to_string(x), std::to_string(y)});
    ASSERT_EQ(t.code, 0) << t.err;
    TJson obtenu = SansDuree(l);
    obtenu.erase("depart");
    EXPECT_EQ(obtenu, SansDuree(TJson::parse(t.out))) << "from " << x << ", " << y;
  }
  EXPECT_EQ(premieres, 5);
  for (const auto& [pixel, n] : numero)
    EXPECT_TRUE(releves.count(pixel)) << pixel.first << ", " << pixel.second;
  // The curves in raster order of their first pixels: the open one first,
  // from its first end.
  EXPECT_EQ(lignes[0]["depart"], TJson::parse("[1,1]"));
  // The T's stem, cut where it meets the bar: its own ends and captions.
  const TJson& tige = lignes[6];
  std::set<std::pair<int, int>> pixels;
  for (const auto& p : tige["points"]) pixels.insert({p[0].get<int>(), p[1].get<int>()});
  EXPECT_EQ(pixels, (std::set<std::pair<int, int>>{{13, 7}, {13, 8}}));
  EXPECT_EQ(tige["labels"]["labNBPoints"], "Nb Points : 2");
  EXPECT_EQ(tige["labels"]["labXE1"], "xExt1 = " + std::to_string(tige["e1"][0].get<int>()));
  EXPECT_EQ(tige["listing"][2], std::to_string(0) + "  " + std::to_string(tige["points"][0][0].get<int>()) +
                                    "  " + std::to_string(tige["points"][0][1].get<int>()));
  EXPECT_EQ(s.err.rfind("traject-cli trace-all : 7 trajectoires sur 5 courbes", 0), 0u) << s.err;
}

// Two strokes crossing at any angle, and a lone arc beside them.
const std::initializer_list<std::string_view> Croisement = {
    "#.......#.....",  //
    ".#.....#......",  //
    "..#...#.......",  //
    "...#.#........",  //
    "....#.........",  //
    "...#.#....###.",  //
    "..#...#..#...#",  //
    ".#.....#......",  //
    "#.......#.....",  //
};

std::vector<std::pair<int, int>> Points(const TJson& l) {
  std::vector<std::pair<int, int>> v;
  for (const auto& p : l["points"]) v.push_back({p[0].get<int>(), p[1].get<int>()});
  return v;
}

TEST_F(TraceAll, ExtendedFollowingGoesThroughTheCrossing) {
  const std::string image = Ecrit("croisement.bmp", Croisement);
  const auto s = LanceCli({"trace-all", image, "--etendu"});
  ASSERT_EQ(s.code, 0) << s.err;
  const std::vector<TJson> lignes = Lignes(s.out);
  // Each stroke once, whole, from end to end; the arc alone.
  ASSERT_EQ(lignes.size(), 3u) << s.out;
  const std::pair<int, int> centre{4, 4};
  std::map<std::pair<int, int>, int> fois;
  for (const TJson& l : lignes) {
    VerifieClesEtendues(l);
    EXPECT_EQ(l["tolerance"], 0);
    EXPECT_EQ(l["fond"], 0);
    EXPECT_TRUE(l["epaisseur"].is_null());
    EXPECT_EQ(l["aminci"], false);
    EXPECT_EQ(l["nb_points"], l["points"].size());
    for (const auto& p : Points(l)) ++fois[p];
  }
  // The strokes: nine pixels each, straight through the centre.
  for (const std::size_t i : {0u, 1u}) {
    const auto p = Points(lignes[i]);
    ASSERT_EQ(p.size(), 9u) << lignes[i]["points"].dump();
    EXPECT_EQ(p[4], centre) << lignes[i]["points"].dump();
    const int dx = p[8].first - p[0].first, dy = p[8].second - p[0].second;
    EXPECT_EQ(std::abs(dx), 8);
    EXPECT_EQ(std::abs(dy), 8);
  }
  EXPECT_EQ(Points(lignes[2]).size(), 5u);
  // The crossing pixel in both strokes, every other pixel in one trajectory.
  EXPECT_EQ(fois[centre], 2);
  const TImage24 img = test::ImageAscii(Croisement);
  int pixels = 0;
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x) {
      if (img.Pixel(x, y) == clNoir) continue;
      ++pixels;
      const std::pair<int, int> p{x, y};
      if (p != centre) {
        EXPECT_EQ(fois[p], 1) << x << ", " << y;
      }
    }
  EXPECT_EQ(static_cast<int>(fois.size()), pixels);

  // The exact following is as it was: its own runs, the keys of the
  // following saying so, and no preparation's.
  const auto exact = LanceCli({"trace-all", image});
  ASSERT_EQ(exact.code, 0) << exact.err;
  for (const TJson& l : Lignes(exact.out)) {
    EXPECT_EQ(l["suivi"], "exact");
    EXPECT_EQ(l["branches"], TJson::array());
    EXPECT_TRUE(l["arret"].is_null());
    EXPECT_FALSE(l.contains("tolerance"));
  }
}

TEST_F(TraceAll, ColourKeepsOneColour) {
  const std::string image = Ecrit("courbes.bmp", Courbes);
  for (const std::string colour : {"0x0000FF", "255"}) {
    const auto s = LanceCli({"trace-all", image, "--colour", colour});
    ASSERT_EQ(s.code, 0) << s.err;
    const std::vector<TJson> lignes = Lignes(s.out);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0]["colour"], 255);
    EXPECT_EQ(lignes[0]["nb_points"], 3);
  }
  const auto aucune = LanceCli({"trace-all", image, "--colour", "0x00FF00"});
  EXPECT_EQ(aucune.code, 0);
  EXPECT_TRUE(aucune.out.empty());
  EXPECT_EQ(aucune.err,
            "traject-cli trace-all : aucune trajectoire : pas de pixel de la couleur 0x00FF00.\n");
}

// A real picture: two red strokes crossing and a blue one on white,
// antialiased. Each stroke's centreline once, in the picture, with the keys
// of trace --tolerance; batch lines with a tolerance give the same.
TEST_F(TraceAll, ToleranceDigitizesEveryStrokeOfARealPicture) {
  const QImage dessin = test::DessinTraits();
  const std::string image = Dossier() + "/traits.bmp";
  QString raison;
  ASSERT_TRUE(SauveBmp24(dessin, QString::fromStdString(image), raison)) << raison.toStdString();

  const auto s = LanceCli({"trace-all", image, "--tolerance", "30"});
  ASSERT_EQ(s.code, 0) << s.err;
  const std::vector<TJson> lignes = Lignes(s.out);
  ASSERT_EQ(lignes.size(), 3u) << s.out;
  std::multiset<int> couleurs;
  for (const TJson& l : lignes) {
    VerifieClesEtendues(l);
    EXPECT_EQ(l["tolerance"], 30);
    EXPECT_EQ(l["fond"], 0xFFFFFF);
    EXPECT_TRUE(l["epaisseur"].is_number());
    EXPECT_GT(l["epaisseur"].get<double>(), 1.5);
    EXPECT_EQ(l["aminci"], true);
    EXPECT_GT(l["nb_points"].get<int>(), 40);
    couleurs.insert(l["colour"].get<int>());
    // On the stroke's own pixels, never on the white around it.
    for (const auto& [x, y] : Points(l)) {
      ASSERT_NE(dessin.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
    }
  }
  EXPECT_EQ(couleurs, (std::multiset<int>{0x0000FF, 0x0000FF, 0xFF0000}));
  EXPECT_EQ(s.err.rfind("traject-cli trace-all : 3 trajectoires sur 2 courbes (3 suivis), ", 0), 0u) << s.err;

  const auto bleu = LanceCli({"trace-all", image, "--tolerance", "30", "--colour", "0xFF0000"});
  ASSERT_EQ(bleu.code, 0) << bleu.err;
  ASSERT_EQ(Lignes(bleu.out).size(), 1u);
  EXPECT_EQ(SansDuree(Lignes(bleu.out)[0]), SansDuree(lignes[2]));

  // So tolerant that white is within reach of either colour: nothing, said.
  const auto blanc = LanceCli({"trace-all", image, "--tolerance", "200"});
  EXPECT_EQ(blanc.code, 0);
  EXPECT_TRUE(blanc.out.empty());
  EXPECT_EQ(
      blanc.err,
      "traject-cli trace-all : aucune trajectoire : 2 traits écartés (moins de 9 pixels, mélange de deux "
      "encres, ou trop proches du fond pour la tolérance).\n");

  // batch: a line's tolerance, batch's for every line, a line's own winning.
  const std::string liste = Dossier() + "/liste.jsonl";
  std::ofstream(liste) << R"({"image": ")" << image << R"(", "all": true, "tolerance": 30})"
                       << "\n"
                       << R"({"image": ")" << image << R"(", "all": true})"
                       << "\n"
                       << R"({"image": ")" << image
                       << R"(", "all": true, "tolerance": 30, "colour": 16711680})"
                       << "\n";
  for (const std::string& lot : {std::string("200"), std::string("30")}) {
    SCOPED_TRACE("batch --tolerance " + lot);
    const auto b = LanceCli({"batch", liste, "--tolerance", lot});
    ASSERT_EQ(b.code, 0) << b.err;
    const std::vector<TJson> sorties = Lignes(b.out);
    ASSERT_EQ(sorties.size(), 3u);
    auto trajectoires = [](const TJson& ligne) {
      std::vector<TJson> v;
      for (const TJson& t : ligne["trajectoires"]) v.push_back(SansDuree(t));
      return v;
    };
    std::vector<TJson> attendues;
    for (const TJson& l : lignes) attendues.push_back(SansDuree(l));
    EXPECT_EQ(trajectoires(sorties[0]), attendues);
    EXPECT_EQ(trajectoires(sorties[1]).size(), lot == "30" ? 3u : 0u);
    if (lot == "30") {
      EXPECT_EQ(trajectoires(sorties[1]), attendues);
    }
    EXPECT_EQ(trajectoires(sorties[2]), std::vector<TJson>{SansDuree(lignes[2])});
  }
}

// A plot in small, no font in it: a frame with ticks, a grey grid, two
// antialiased series, glyph-like strokes under the ticks and a title.
QImage DessinGraphique() {
  QImage q(420, 300, QImage::Format_RGB32);
  q.fill(Qt::white);
  QPainter p(&q);
  p.setPen(QPen(QColor(200, 200, 200), 1));
  for (int y = 80; y < 250; y += 60) p.drawLine(41, y, 379, y);
  for (int x = 120; x < 380; x += 80) p.drawLine(x, 21, x, 259);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(40, 20, 340, 240);
  for (int x = 120; x < 380; x += 80) {
    p.drawLine(x, 261, x, 265);
    p.drawLine(x - 3, 272, x + 3, 272);  // a "7" under each tick
    p.drawLine(x + 3, 273, x - 1, 281);
  }
  p.drawLine(180, 6, 240, 6);  // a title's underline
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath bleue, orange;
  bleue.moveTo(45, 140);
  orange.moveTo(45, 70);
  for (int x = 46; x <= 375; ++x) {
    bleue.lineTo(x, 140 + 70 * std::sin((x - 45) / 40.0));
    orange.lineTo(x, 70 + 0.4 * (x - 45));
  }
  p.setPen(QPen(QColor(31, 119, 180), 2));
  p.drawPath(bleue);
  p.setPen(QPen(QColor(255, 127, 14), 3));
  p.drawPath(orange);
  return q.convertToFormat(QImage::Format_BGR888);
}

// At the automatic tolerance a plot gives its series, one trajectory each,
// the rest counted; --tout gives the rest too, each saying what it is.
TEST_F(TraceAll, APlotGivesItsSeriesAndSetsTheRestAside) {
  const std::string image = Dossier() + "/graphique.bmp";
  QString raison;
  ASSERT_TRUE(SauveBmp24(DessinGraphique(), QString::fromStdString(image), raison)) << raison.toStdString();

  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--tolerance", "auto"}, std::vector<std::string>{"--etendu"}}) {
    SCOPED_TRACE(options[0]);
    std::vector<std::string> args = {"trace-all", image};
    args.insert(args.end(), options.begin(), options.end());
    const auto s = LanceCli(args);
    ASSERT_EQ(s.code, 0) << s.err;
    const std::vector<TJson> lignes = Lignes(s.out);
    std::multiset<int> couleurs;
    for (const TJson& l : lignes) {
      EXPECT_EQ(l["genre"], "serie");
      couleurs.insert(l["colour"].get<int>());
    }
    ASSERT_EQ(lignes.size(), 2u) << s.out;
    EXPECT_EQ(couleurs.count(0xB4771F), 1u) << s.out;
    EXPECT_EQ(couleurs.count(0x0E7FFF), 1u) << s.out;
    EXPECT_NE(s.err.find("mis à part : "), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("axe"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("grille"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("texte"), std::string::npos) << s.err;
  }

  const auto tout = LanceCli({"trace-all", image, "--tolerance", "auto", "--tout"});
  ASSERT_EQ(tout.code, 0) << tout.err;
  std::map<std::string, int> genres;
  for (const TJson& l : Lignes(tout.out)) {
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : l.items()) cles.push_back(cle);
    ASSERT_EQ(cles.back(), "genre");  // after every key there was
    ++genres[l["genre"].get<std::string>()];
  }
  EXPECT_EQ(genres["serie"], 2);
  EXPECT_GE(genres["grille"], 1);
  EXPECT_GE(genres["axe"], 1);
  EXPECT_GE(genres["texte"], 1);
  EXPECT_EQ(genres.size(), 4u) << tout.out;  // no legend drawn
  EXPECT_NE(tout.err.find("hors des séries : "), std::string::npos) << tout.err;

  // A number given is the user's: every stroke, no genre.
  const auto nombre = LanceCli({"trace-all", image, "--tolerance", "40"});
  ASSERT_EQ(nombre.code, 0) << nombre.err;
  for (const TJson& l : Lignes(nombre.out)) EXPECT_FALSE(l.contains("genre"));
  EXPECT_GT(Lignes(nombre.out).size(), 2u);
  EXPECT_EQ(nombre.err.find("mis à part"), std::string::npos) << nombre.err;
}

TEST_F(TraceAll, BadArgumentsAndFiles) {
  const std::string image = Ecrit("x.bmp", {"#."});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"trace-all"},
           {"trace-all", image, image},
           {"trace-all", image, "--colour"},
           {"trace-all", image, "--colour", "0"},
           {"trace-all", image, "--test"},
           {"trace-all", image, "--tolerance"},
           {"trace-all", image, "--tolerance", "256"},
           {"trace-all", image, "--etendu", "--tolerance", "-1"},
           {"trace-all", image, "--tolerance", "5.5"},
           {"trace-all", image, "--tolerance", "cinq"},
           {"trace-all", image, "--csv", Dossier() + "/p.csv"},
       }) {
    const auto s = LanceCli(args);
    EXPECT_TRUE(ErreurUsage(s)) << args.back();
  }
  const auto absent = LanceCli({"trace-all", Dossier() + "/absent.bmp"});
  EXPECT_EQ(absent.code, 1);
  EXPECT_EQ(absent.err,
            "Impossible d'ouvrir le fichier « " + Dossier() + "/absent.bmp » : fichier introuvable.\n");
  if (QFile::exists(QStringLiteral("/dev/full"))) {
    QProcess p;
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(TRAJECT_CLI), {QStringLiteral("trace-all"), QString::fromStdString(image)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_NE(p.readAllStandardError().toStdString().find("impossible d'écrire la sortie standard"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace traject
