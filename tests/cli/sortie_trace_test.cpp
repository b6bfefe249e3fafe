// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli writes its JSON as it goes; what it writes must stay byte for
// byte what it wrote when it built an nlohmann tree and dumped it. That
// first form is kept here as the oracle, and both write the same runs.
#include "cli/sortie_trace.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "cli/sortie_json.h"
#include "common/spirale.h"
#include "demos/canevas.h"
#include "demos/pages.h"
#include "empreintes/generateur.h"
#include "measures/mesures.h"

namespace traject::cli {
namespace {

// What a writer with this threshold puts in a file.
template <class F>
std::string Ecrit(F ecrit, std::size_t seuil = std::size_t{1} << 20) {
  char* octets = nullptr;
  std::size_t taille = 0;
  std::FILE* f = open_memstream(&octets, &taille);
  EXPECT_NE(f, nullptr);
  {
    TSortieJson s(f, seuil);
    ecrit(s);
    EXPECT_TRUE(s.Termine());
  }
  std::fclose(f);
  std::string r(octets, taille);
  std::free(octets);
  return r;
}

using J = nlohmann::ordered_json;

// The keys of the following, added after the first ones.
void AjouteSuivi(J& sortie, const TResultat& r, const TSuiviSortie& suivi) {
  const bool etendu = suivi.Suivi == TSuivi::Etendu;
  sortie["suivi"] = etendu ? "etendu" : "exact";
  J branches = J::array();
  for (const TPoint& p : r.Branches) branches.push_back(J::array({p.x, p.y}));
  sortie["branches"] = std::move(branches);
  sortie["arret"] =
      r.Arret ? J{{"x", r.Arret->Position.x}, {"y", r.Arret->Position.y}, {"raison", r.Arret->Raison}}
              : J(nullptr);
  if (!etendu) return;
  sortie["tolerance"] = suivi.Tolerance;
  sortie["fond"] = r.Fond;
  sortie["epaisseur"] = suivi.Prepare ? J(r.Epaisseur) : J(nullptr);
  sortie["aminci"] = r.Aminci;
  J raccords = J::array();
  for (const TRaccord& g : r.Raccords)
    raccords.push_back(J::array({J::array({g.De.x, g.De.y}), J::array({g.A.x, g.A.y})}));
  sortie["raccords"] = std::move(raccords);
}

// The command's first output, as it was built, and the keys added since.
std::string SortieNlohmann(TCouleur couleur, const TResultat& r, const TRapportsEnregistres& rapports,
                           const TTrajectoire& t, const TSuiviSortie& suivi = {}) {
  // --sans-listing: the same without that key.
  auto point = [](int32_t x, int32_t y) { return J::array({x, y}); };
  J points = J::array();
  for (const TPoint& p : r.Points) points.push_back(point(p.x, p.y));
  J etiquettes = J::object();
  for (const auto& [e, texte] : rapports.Etiquettes) etiquettes[std::string(NomEtiquette(e))] = texte;
  etiquettes["LblPoint0"] = "Point : " + std::to_string(r.Mesures.PointDebut);
  etiquettes["LblPointN"] = "à : " + std::to_string(t.NbPoints - 1);
  etiquettes["LblSurface"] = "Surface : " + FormateMesure(r.Mesures.Surface, '.');
  etiquettes["LblPerimetre"] = "Périmètre : " + FormateMesure(r.Mesures.Perimetre, '.');
  etiquettes["labInfos"] = rapports.TexteInfo;
  J sortie;
  sortie["colour"] = couleur;
  sortie["points"] = std::move(points);
  sortie["nb_points"] = t.NbPoints;
  sortie["e1"] = point(r.E1.x, r.E1.y);
  sortie["e2"] = point(r.E2.x, r.E2.y);
  sortie["point_debut"] = r.Mesures.PointDebut;
  sortie["surface"] = static_cast<double>(r.Mesures.Surface);
  sortie["perimetre"] = static_cast<double>(r.Mesures.Perimetre);
  sortie["labels"] = std::move(etiquettes);
  sortie["messages"] = rapports.Messages;
  if (suivi.Listing) sortie["listing"] = t.Listing.Lignes();
  sortie["elapsed_us"] = std::chrono::duration_cast<std::chrono::microseconds>(r.Duree).count();
  AjouteSuivi(sortie, r, suivi);
  return sortie.dump() + "\n";
}

TEST(SortieJson, NumbersAsNlohmannWritesThem) {
  std::vector<double> reels = {0.0,
                               -0.0,
                               4.0,
                               -4.0,
                               3.5,
                               0.1,
                               1.0 / 3,
                               5.414213562373095,
                               1e-4,
                               1.5e-5,
                               123456789012345.0,
                               1e15,
                               1e16,
                               1.25e17,
                               9007199254740993.0,
                               DBL_MAX,
                               DBL_MIN,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::infinity(),
                               std::nan("")};
  // Perimeter-like sums, where Grisu2 and the shortest form part now and then.
  std::mt19937_64 g(7);
  long double somme = 0;
  for (int i = 0; i < 100000; ++i) {
    somme += (g() & 1) ? 1.0 : std::sqrt(2.0);
    reels.push_back(static_cast<double>(somme));
  }
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = g();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    reels.push_back(d);
  }
  for (const double d : reels) {
    const std::string attendu = nlohmann::json(d).dump();
    ASSERT_EQ(Ecrit([&](TSortieJson& s) { s.Reel(d); }, 256), attendu) << "bits of " << attendu;
  }
  std::vector<int64_t> entiers = {0,
                                  -1,
                                  9,
                                  10,
                                  -2147483648LL,
                                  2147483647LL,
                                  2147483648LL,
                                  -2147483649LL,
                                  std::numeric_limits<int64_t>::min(),
                                  std::numeric_limits<int64_t>::max()};
  // Each count of digits, on both sides of where it changes, both signs:
  // values that fit 32 bits and those that do not are written two ways.
  // (Up to 10^18: one more step would overflow.)
  int64_t dix = 1;
  for (int chiffres = 1; chiffres <= 18; ++chiffres) {
    dix *= 10;
    for (const int64_t v : {dix - 1, dix, dix + 1}) entiers.insert(entiers.end(), {v, -v});
  }
  for (const int64_t v : entiers)
    EXPECT_EQ(Ecrit([&](TSortieJson& s) { s.Entier(v); }), nlohmann::json(v).dump()) << v;
  EXPECT_EQ(Ecrit([](TSortieJson& s) { s.Paire(-1, 2147483647); }), "[-1,2147483647]");
}

TEST(SortieJson, StringsAsNlohmannEscapesThem) {
  std::vector<std::string> textes = {"",
                                     "Trajectoire :",
                                     "n°  X   Y",
                                     "Périmètre :     5.41",
                                     "x=3\r\ny=4\r\n010\r\n111\r\n000\r\nS=4",
                                     "\"guillemets\" et \\barre\\ et /",
                                     "€ ‰ — 𝄞 \x7f",
                                     std::string("nul\0au milieu", 13)};
  // Each ASCII byte at each place of an eight-byte word, and in the tail.
  for (int c = 0; c < 0x80; ++c)
    for (const std::size_t place : {0, 3, 7, 8, 15, 17}) {
      std::string t = "abcdefghijklmnopqré€";  // UTF-8 after 18 ASCII bytes
      t[place] = static_cast<char>(c);
      textes.push_back(t);
    }
  for (const std::string& t : textes) {
    const std::string attendu = nlohmann::json(t).dump();
    EXPECT_EQ(Ecrit([&](TSortieJson& s) { s.Texte(t); }), attendu);
  }
}

// A picture and the clicks to make on it.
struct TCasImage {
  std::string Nom;
  TImage24 Image;
  std::vector<TPoint> Clics;
};

// Every pixel that is coloured or next to a coloured one, one in pas.
std::vector<TPoint> ClicsAutour(const TImage24& img, int pas) {
  std::vector<TPoint> r;
  int n = 0;
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x) {
      bool pres = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) pres = pres || img.Pixel(x + dx, y + dy) > 0;
      if (pres && n++ % pas == 0) r.push_back({x, y});
    }
  return r;
}

std::vector<TCasImage> Images() {
  std::vector<TCasImage> r;
  for (int i = 0; i < 80; ++i) {
    auto [nom, img] = test::ImageAleatoire(20240611, i);
    std::vector<TPoint> clics = ClicsAutour(img, 1);
    r.push_back({nom, std::move(img), std::move(clics)});
  }
  const std::pair<const char*, void (*)(demos::TCanevas&)> pages[] = {
      {"page exemples", demos::DessineExemples},
      {"page pointes", demos::DessinePointesDAngles},
      {"page croisements", demos::DessineCroisements}};
  for (const auto& [nom, dessine] : pages) {
    QImage q = demos::ImageNoire(1240, 700, 1240, 700);
    demos::TCanevas c(q);
    dessine(c);
    TImage24 img(q.width(), q.height());
    for (int y = 0; y < q.height(); ++y)
      std::memcpy(img.Octets() + static_cast<std::size_t>(y) * q.width() * 3, q.constScanLine(y),
                  static_cast<std::size_t>(q.width()) * 3);
    std::vector<TPoint> clics = ClicsAutour(img, 97);
    r.push_back({nom, std::move(img), std::move(clics)});
  }
  // A one-pixel line into a blob: the extended following stops there.
  {
    TImage24 img(60, 9);
    for (int32_t x = 2; x < 50; ++x) img.Pixel(x, 4, clJaune);
    for (int32_t y = 3; y <= 5; ++y)
      for (int32_t x = 50; x <= 52; ++x) img.Pixel(x, y, clJaune);
    r.push_back({"trait et pate", std::move(img), {{10, 4}, {30, 4}}});
  }
  // Long enough to fill the buffer several times over.
  bench::TSpirale s = bench::Spirale(500, 3);
  r.push_back({"spirale", std::move(s.Image), {s.Points.front(), s.Points[s.Points.size() / 3]}});
  return r;
}

TEST(SortieTrace, ByteForByteTheTreesDumpOnEveryRun) {
  int runs = 0, avecRetourChariot = 0, longues = 0, demiEntieres = 0;
  for (const TCasImage& cas : Images()) {
    SCOPED_TRACE(cas.Nom);
    for (const bool modeTest : {false, true})
      for (const TPoint clic : cas.Clics) {
        const TCouleur couleur = CouleurDuClic(cas.Image.Vue(), clic.x, clic.y);
        if (couleur == 0) {
          const nlohmann::ordered_json nul = {{"colour", nullptr}};
          EXPECT_EQ(Ecrit(EcritSansCouleur), nul.dump() + "\n");
          continue;
        }
        TRapportsEnregistres rapports;
        rapports.Test = modeTest;
        TNumeriseur n(rapports);
        const TResultat r = n.Numerise(cas.Image.Vue(), couleur, clic.x, clic.y);
        const std::string attendu = SortieNlohmann(couleur, r, rapports, n.Trajectoire);
        auto ecrit = [&](TSortieJson& s) { EcritTrace(s, couleur, r, rapports, n.Trajectoire); };
        ASSERT_EQ(Ecrit(ecrit), attendu) << "click (" << clic.x << ", " << clic.y << "), test " << modeTest;
        if (runs % 10 == 0) {
          const TSuiviSortie sansListing{TSuivi::Exact, 0, false, false};
          ASSERT_EQ(
              Ecrit([&](TSortieJson& s) { EcritTrace(s, couleur, r, rapports, n.Trajectoire, sansListing); }),
              SortieNlohmann(couleur, r, rapports, n.Trajectoire, sansListing));
        }
        // A threshold of one byte empties the buffer after every piece; a
        // batch's worker writes into a string, with either.
        if (runs % 50 == 0) {
          ASSERT_EQ(Ecrit(ecrit, 1), attendu);
          for (const std::size_t seuil : {std::size_t{1}, std::size_t{64} << 10}) {
            std::string chaine = "{\"line\":1}\n";  // what it holds already stays
            TSortieJson s(chaine, seuil);
            ecrit(s);
            EXPECT_TRUE(s.Termine());
            ASSERT_EQ(chaine, "{\"line\":1}\n" + attendu);
          }
        }
        ++runs;
        for (const std::string& m : rapports.Messages) avecRetourChariot += m.find('\r') != std::string::npos;
        longues += attendu.size() > (std::size_t{2} << 20);  // twice the buffer
        demiEntieres += r.Mesures.Surface != std::floor(r.Mesures.Surface);
      }
  }
  // The table reaches what it is there for.
  EXPECT_GT(runs, 5000);
  EXPECT_GT(avecRetourChariot, 0);
  EXPECT_GT(longues, 0);
  EXPECT_GT(demiEntieres, 0);
}

// A listing of every kind of line: text to escape between runs of points,
// points that jump and go negative, and lines kept as they were when Traj
// was cut short under them.
TEST(SortieTrace, ByteForByteTheTreesDumpOnEveryKindOfListingLine) {
  TTrajectoire t;
  t.PrepareListing();
  int32_t i = -1;
  for (const TPoint p : {TPoint{9, 99}, TPoint{10, 100}, TPoint{11, 99}, TPoint{5000, 3}, TPoint{0, 1}})
    t.AjoutePoint(p.x, p.y, i);
  t.Listing.Ajoute("une ligne \"à part\"\t");
  for (const TPoint p : {TPoint{0, 0}, TPoint{-1, 0}, TPoint{-2, -1}, TPoint{-1, -1}, TPoint{99999999, 7},
                         TPoint{100000000, 8}})
    t.AjoutePoint(p.x, p.y, i);
  t.FixeCapacite(4);  // the lines of the points past 4 keep their own copy
  i = 3;
  for (int32_t k = 0; k < 30; ++k) t.AjoutePoint(95 + k, 1005 - k, i);
  t.NbPoints = i + 1;
  TResultat r;
  r.Points = {t.Traj.data(), static_cast<std::size_t>(t.NbPoints)};
  const TRapportsEnregistres rapports;
  for (const bool listing : {true, false}) {
    const TSuiviSortie suivi{TSuivi::Exact, 0, false, listing};
    EXPECT_EQ(Ecrit([&](TSortieJson& s) { EcritTrace(s, clJaune, r, rapports, t, suivi); }),
              SortieNlohmann(clJaune, r, rapports, t, suivi));
  }
}

// The same clicks, one in seven, and one far from every curve, followed
// the extended way at two tolerances: the keys of the following, a stroke
// or none.
TEST(SortieTrace, ByteForByteTheTreesDumpOnExtendedRuns) {
  int runs = 0, sansTrait = 0, avecBranches = 0, avecArret = 0, avecRaccords = 0;
  for (const TCasImage& cas : Images()) {
    SCOPED_TRACE(cas.Nom);
    std::vector<TPoint> clics = {{-50, -50}};
    for (std::size_t k = 0; k < cas.Clics.size(); k += 7) clics.push_back(cas.Clics[k]);
    for (const TPoint clic : clics)
      for (const int tolerance : {0, 40}) {
        TRapportsEnregistres rapports;
        TNumeriseur n(rapports);
        const TResultat r = n.NumeriseEtendu(cas.Image.Vue(), clic.x, clic.y, tolerance);
        const TSuiviSortie suivi{TSuivi::Etendu, tolerance, true};
        if (r.Couleur == PasDeCouleur) {
          J nul = {{"colour", nullptr}};
          AjouteSuivi(nul, r, {TSuivi::Etendu, tolerance, false});
          ASSERT_EQ(Ecrit([&](TSortieJson& s) { EcritSansCouleurSuivi(s, r, suivi); }), nul.dump() + "\n");
          ++sansTrait;
          continue;
        }
        const std::string attendu = SortieNlohmann(r.Couleur, r, rapports, n.Trajectoire, suivi);
        ASSERT_EQ(Ecrit([&](TSortieJson& s) { EcritTrace(s, r.Couleur, r, rapports, n.Trajectoire, suivi); }),
                  attendu)
            << "click (" << clic.x << ", " << clic.y << "), tolerance " << tolerance;
        ++runs;
        avecBranches += !r.Branches.empty();
        avecArret += r.Arret.has_value();
        avecRaccords += !r.Raccords.empty();
      }
  }
  EXPECT_GT(runs, 500);
  EXPECT_GT(avecBranches, 0);
  EXPECT_GT(avecRaccords, 0);
  EXPECT_GT(avecArret, 0);
  EXPECT_GT(sansTrait, 0);
}

}  // namespace
}  // namespace traject::cli
