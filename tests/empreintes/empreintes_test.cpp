// SPDX-License-Identifier: GPL-3.0-or-later
// The exact following, held against its recorded results: on seeded small
// pictures and on the demonstration pages, a run from every coloured pixel
// and every pixel next to one, with and without test mode, must show what it
// showed when empreintes.txt was written. A deliberate change of results
// rewrites that file with scripts/empreintes.sh, in a commit of its own.
#include "empreintes.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "demos/canevas.h"
#include "demos/pages.h"
#include "generateur.h"

namespace traject::test {
namespace {

constexpr uint64_t Graine = 20261222;
// The first 500 pictures of the series, and 12 more that bring the rule
// entries (a table row and a last move) the first 500 never reach: with
// them, the runs reach every entry that the first 20 000 pictures reach.
constexpr int NbImagesAleatoires = 500;
constexpr int ImagesChoisies[] = {601, 617, 1498, 2007, 2919, 4123, 4274, 4287, 5374, 5936, 6856, 12466};

std::string FichierEmpreintes = TRAJECT_EMPREINTES;

// A picture, or a band of rows of a page: the clicks of a band run on a
// tracer of their own, so that the bands of a page run side by side.
struct TImageTest {
  std::string Nom;
  std::shared_ptr<const TImage24> Image;
  int32_t yDebut = 0, yFin = 0;
};

constexpr int32_t HauteurBande = 50;

std::vector<TImageTest> Images() {
  std::vector<TImageTest> r;
  auto ajoute = [&](int i) {
    auto [nom, img] = ImageAleatoire(Graine, i);
    const int32_t h = img.Hauteur();
    r.push_back({std::move(nom), std::make_shared<const TImage24>(std::move(img)), 0, h});
  };
  for (int i = 0; i < NbImagesAleatoires; ++i) ajoute(i);
  for (int i : ImagesChoisies) ajoute(i);
  const std::pair<const char*, void (*)(demos::TCanevas&)> pages[] = {
      {"page exemples", demos::DessineExemples},
      {"page pointes", demos::DessinePointesDAngles},
      {"page croisements", demos::DessineCroisements}};
  for (const auto& [nom, dessine] : pages) {
    QImage q = demos::ImageNoire(1240, 700, 1240, 700);
    demos::TCanevas c(q);
    dessine(c);
    auto img = std::make_shared<TImage24>(q.width(), q.height());
    for (int y = 0; y < q.height(); ++y)
      std::memcpy(img->Octets() + static_cast<std::size_t>(y) * q.width() * 3, q.constScanLine(y),
                  static_cast<std::size_t>(q.width()) * 3);
    for (int32_t y = 0; y < q.height(); y += HauteurBande)
      r.push_back({std::string(nom) + ", lignes " + std::to_string(y) + " à " +
                       std::to_string(std::min(y + HauteurBande, q.height()) - 1),
                   img, y, std::min(y + HauteurBande, q.height())});
  }
  return r;
}

// Every coloured pixel and every pixel next to one, row by row.
std::vector<TPoint> Clics(const TImageTest& image) {
  const TImage24& img = *image.Image;
  std::vector<TPoint> r;
  for (int32_t y = image.yDebut; y < image.yFin; ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x) {
      bool pres = false;
      for (int dy = -1; dy <= 1 && !pres; ++dy)
        for (int dx = -1; dx <= 1 && !pres; ++dx) pres = img.Pixel(x + dx, y + dy) > 0;
      if (pres) r.push_back({x, y});
    }
  return r;
}

// The runs of one picture: for each click, without then with test mode.
struct TResultats {
  std::vector<TPoint> Clics;
  std::vector<TRun> Runs;  // 2 per click
  uint64_t Empreinte = 0;  // of every run in order
};

TResultats Calcule(const TImageTest& image) {
  const TImage24& img = *image.Image;
  TResultats r;
  r.Clics = Clics(image);
  TBancEmpreintes normal(false), test(true);
  TEmpreinte e;
  for (const TPoint c : r.Clics) {
    for (TBancEmpreintes* b : {&normal, &test}) {
      TRun run;
      if (!b->Lance(img.Vue(), c.x, c.y, run)) run.Resume = "rien";
      e.Mot(run.Empreinte);
      r.Runs.push_back(std::move(run));
    }
  }
  r.Empreinte = e.Valeur();
  return r;
}

std::vector<TResultats> CalculeTout(const std::vector<TImageTest>& images) {
  std::vector<TResultats> r(images.size());
  std::atomic<std::size_t> suivante{0};
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> fils;
  for (unsigned k = 0; k < n; ++k)
    fils.emplace_back([&] {
      for (std::size_t i; (i = suivante++) < images.size();) r[i] = Calcule(images[i]);
    });
  for (auto& f : fils) f.join();
  return r;
}

// One line per picture: its name, its clicks, the digest of all its runs,
// then one character per block of clicks, six bits of the block's digest,
// which tell where the first change lies. Small pictures have a block per
// click; the bands of the pages, blocks of a few clicks.
constexpr std::string_view Chiffres = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
constexpr std::size_t MaxBlocs = 256;

std::size_t TailleBloc(std::size_t nbClics) {
  return std::max<std::size_t>(1, (nbClics + MaxBlocs - 1) / MaxBlocs);
}

std::string Marques(const TResultats& r) {
  const std::size_t k = TailleBloc(r.Clics.size());
  std::string s;
  for (std::size_t debut = 0; debut < r.Clics.size(); debut += k) {
    TEmpreinte e;
    for (std::size_t i = 2 * debut; i < 2 * std::min(debut + k, r.Clics.size()); ++i)
      e.Mot(r.Runs[i].Empreinte);
    s += Chiffres[e.Valeur() & 63];
  }
  return s;
}

std::string Hex(uint64_t v) {
  char t[17];
  std::snprintf(t, sizeof t, "%016" PRIx64, v);
  return t;
}

struct TLigne {
  std::string Nom;
  std::size_t NbClics = 0;
  std::string Empreinte;
  std::string Marques;
};

std::string Ecrit(const std::string& nom, const TResultats& r) {
  return nom + "\t" + std::to_string(r.Clics.size()) + "\t" + Hex(r.Empreinte) + "\t" + Marques(r);
}

bool Lit(const std::string& texte, TLigne& l) {
  std::vector<std::string> champs(1);
  for (char c : texte) {
    if (c == '\t')
      champs.emplace_back();
    else
      champs.back().push_back(c);
  }
  if (champs.size() != 4 || champs[1].empty()) return false;
  l = {champs[0], std::stoul(champs[1]), champs[2], champs[3]};
  return true;
}

constexpr const char* Entete =
    "# Reference digests of the exact following, one line per picture: its name, the clicks made on it\n"
    "# (each with and without test mode), the digest of all its runs, one character per block of clicks.\n"
    "# Written by scripts/empreintes.sh; read by tests/empreintes/empreintes_test.cpp.\n";

bool Regenere(const std::string& chemin) {
  const auto images = Images();
  const auto resultats = CalculeTout(images);
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f << Entete;
  for (std::size_t i = 0; i < images.size(); ++i) f << Ecrit(images[i].Nom, resultats[i]) << "\n";
  return static_cast<bool>(f);
}

// Every run of one picture, readable: two builds' outputs compared with diff
// give the first click that differs, whatever the blocks.
bool Detaille(const std::string& nom) {
  for (const TImageTest& image : Images()) {
    if (image.Nom != nom) continue;
    const TResultats r = Calcule(image);
    for (std::size_t k = 0; k < r.Runs.size(); ++k)
      std::cout << "clic (" << r.Clics[k / 2].x << ", " << r.Clics[k / 2].y << ")"
                << (k % 2 ? " en mode test" : "") << " : " << Hex(r.Runs[k].Empreinte) << "\n  "
                << r.Runs[k].Resume << "\n";
    return true;
  }
  std::cerr << "image inconnue : " << nom << "\n";
  return false;
}

TEST(Empreintes, EveryRunShowsWhatItShowedWhenRecorded) {
  std::ifstream f(FichierEmpreintes, std::ios::binary);
  ASSERT_TRUE(f) << "absent : " << FichierEmpreintes;
  std::map<std::string, TLigne> attendues;
  for (std::string texte; std::getline(f, texte);) {
    if (texte.empty() || texte[0] == '#') continue;
    TLigne l;
    ASSERT_TRUE(Lit(texte, l)) << texte.substr(0, 80);
    attendues[l.Nom] = std::move(l);
  }
  const auto images = Images();
  ASSERT_EQ(attendues.size(), images.size()) << "images dans " << FichierEmpreintes;
  const auto resultats = CalculeTout(images);
  std::size_t runs = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string& nom = images[i].Nom;
    const auto it = attendues.find(nom);
    ASSERT_NE(it, attendues.end()) << nom << " n'est pas dans " << FichierEmpreintes;
    const TLigne& a = it->second;
    const TResultats& r = resultats[i];
    ASSERT_EQ(r.Clics.size(), a.NbClics) << nom << " : les clics ont changé";
    runs += r.Runs.size();
    if (Hex(r.Empreinte) == a.Empreinte) continue;
    const std::string marques = Marques(r);
    const std::size_t k = TailleBloc(r.Clics.size());
    std::ostringstream o;
    o << nom << " : les résultats ont changé";
    const auto bloc = std::mismatch(marques.begin(), marques.end(), a.Marques.begin(), a.Marques.end()).first;
    if (bloc != marques.end()) {
      const std::size_t debut = static_cast<std::size_t>(bloc - marques.begin()) * k;
      const std::size_t fin = std::min(debut + k, r.Clics.size()) - 1;
      const TPoint c = r.Clics[debut], d = r.Clics[fin];
      if (k == 1)
        o << " au clic (" << c.x << ", " << c.y << ")";
      else
        o << " dans les clics de (" << c.x << ", " << c.y << ") à (" << d.x << ", " << d.y << ")";
      o << ", qui montre" << (k == 1 ? "" : "nt d'abord") << " maintenant :\n  " << r.Runs[2 * debut].Resume
        << "\n  et en mode test :\n  " << r.Runs[2 * debut + 1].Resume;
    }
    o << "\nPour voir chaque clic : scripts/empreintes.sh --detaille '" << nom
      << "', avec cette version et la précédente, puis diff.";
    FAIL() << o.str();
  }
  std::cout << "[ runs     ] " << runs << " runs on " << images.size() << " pictures\n";
}

}  // namespace
}  // namespace traject::test

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  traject::demos::InstallePolices();
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--regenere") return traject::test::Regenere(argv[i + 1]) ? 0 : 1;
    if (std::string_view(argv[i]) == "--detaille") return traject::test::Detaille(argv[i + 1]) ? 0 : 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
