// SPDX-License-Identifier: GPL-3.0-or-later
// The exact following, held against its recorded results: on seeded small
// pictures and on the demonstration pages, a run from every coloured pixel
// and every pixel next to one, with and without test mode, must show what it
// showed when empreintes.txt was written. A deliberate change of results
// rewrites that file with scripts/empreintes.sh, in a commit of its own.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstring>
#include <memory>

#include "demos/canevas.h"
#include "demos/pages.h"
#include "generateur.h"
#include "registre.h"

namespace traject::test {
namespace {

constexpr uint64_t Graine = 20261222;
// The first 500 pictures of the series, and 12 more that bring the rule
// entries (a table row and a last move) the first 500 never reach: with
// them, the runs reach every entry that the first 20 000 pictures reach.
constexpr int NbImagesAleatoires = 500;
constexpr int ImagesChoisies[] = {601, 617, 1498, 2007, 2919, 4123, 4274, 4287, 5374, 5936, 6856, 12466};

std::string FichierEmpreintes = TRAJECT_EMPREINTES;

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

// For each click, without then with test mode.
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

const TRegistre Registre{
    FichierEmpreintes,
    "# Reference digests of the exact following, one line per picture: its name, the clicks made on it\n"
    "# (each with and without test mode), the digest of all its runs, one character per block of clicks.\n"
    "# Written by scripts/empreintes.sh; read by tests/empreintes/empreintes_test.cpp.\n",
    "scripts/empreintes.sh",
    2,
    256,
    Images,
    Calcule,
    [](std::size_t k) { return std::string(k ? " en mode test" : ""); }};

TEST(Empreintes, EveryRunShowsWhatItShowedWhenRecorded) { VerifieRegistre(Registre); }

}  // namespace
}  // namespace traject::test

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  traject::demos::InstallePolices();
  return traject::test::PrincipalRegistre(argc, argv, traject::test::Registre);
}
