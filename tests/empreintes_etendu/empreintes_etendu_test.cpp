// SPDX-License-Identifier: GPL-3.0-or-later
// The extended following, held against its recorded results: on seeded
// one-pixel pictures of every kind tests/common/cas_suivi draws (a few on
// white, as scans come) and on the demonstration pages, their text
// included, a run from every pixel that is not background, with and
// without test mode, through the window's door (NumeriseEtendu), must show
// what it showed when empreintes_etendu.txt was written. A deliberate
// change of results rewrites that file with scripts/empreintes_etendu.sh,
// in a commit of its own, saying why.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <memory>

#include "common/cas_suivi/generateur.h"
#include "demos/canevas.h"
#include "demos/pages.h"
#include "empreintes/registre.h"

namespace traject::test {
namespace {

// Per kind, seeds 0 to NbGraines - 1 on black, then NbSurBlanc more on
// white, drawn smaller than bench/mesure_suivi draws them, since a picture
// costs the square of its length here. Seeds of the tuning range: the
// digest pins behaviour, it does not measure it.
constexpr uint64_t NbGraines = 16, NbSurBlanc = 2;
constexpr double Echelle = 0.4;
constexpr int32_t HauteurBande = 50;

struct TImageEtendue : TImageTest {
  TCouleur Fond = clNoir;
};

std::vector<TImageEtendue> ImagesEtendues() {
  std::vector<TImageEtendue> r;
  for (const TGenreCas g : GenresTires)
    for (uint64_t graine = 0; graine < NbGraines + NbSurBlanc; ++graine) {
      TCasSuivi c = TireCas(g, graine, Echelle);
      const bool blanc = graine >= NbGraines;
      auto img = std::make_shared<const TImage24>(blanc ? SurFondBlanc(c.Image) : std::move(c.Image));
      const int32_t h = img->Hauteur();
      r.push_back({{std::string(NomGenre(g)) + " " + std::to_string(graine) + (blanc ? " sur blanc" : ""),
                    std::move(img), 0, h},
                   blanc ? clBlanc : clNoir});
    }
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
      r.push_back({{std::string(nom) + ", lignes " + std::to_string(y) + " à " +
                        std::to_string(std::min(y + HauteurBande, q.height()) - 1),
                    img, y, std::min(y + HauteurBande, q.height())},
                   clNoir});
  }
  return r;
}

const std::vector<TImageEtendue>& Toutes() {
  static const std::vector<TImageEtendue> t = ImagesEtendues();
  return t;
}

std::vector<TImageTest> Images() { return {Toutes().begin(), Toutes().end()}; }

// Every pixel that is not the picture's background, row by row.
TResultats Calcule(const TImageTest& image) {
  TCouleur fond = clNoir;
  for (const TImageEtendue& e : Toutes())
    if (e.Nom == image.Nom) fond = e.Fond;
  const TImage24& img = *image.Image;
  TResultats r;
  for (int32_t y = image.yDebut; y < image.yFin; ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x)
      if (img.Pixel(x, y) != fond) r.Clics.push_back({x, y});
  TBancEmpreintes normal(false, TSuivi::Etendu), test(true, TSuivi::Etendu);
  TEmpreinte e;
  for (const TPoint c : r.Clics)
    for (TBancEmpreintes* b : {&normal, &test}) {
      TRun run;
      b->Lance(img.Vue(), c.x, c.y, run);
      e.Mot(run.Empreinte);
      r.Runs.push_back(std::move(run));
    }
  r.Empreinte = e.Valeur();
  return r;
}

const TRegistre Registre{
    TRAJECT_EMPREINTES_ETENDU,
    "# Reference digests of the extended following, one line per picture: its name, the clicks made on it\n"
    "# (each with and without test mode), the digest of all its runs, one character per click.\n"
    "# Written by scripts/empreintes_etendu.sh; read by "
    "tests/empreintes_etendu/empreintes_etendu_test.cpp.\n",
    "scripts/empreintes_etendu.sh", 2,
    // A mark per click on every picture and band, so a failure names the
    // click.
    4096, Images, Calcule, [](std::size_t k) { return std::string(k ? " en mode test" : ""); }};

TEST(EmpreintesEtendu, EveryRunShowsWhatItShowedWhenRecorded) { VerifieRegistre(Registre); }

}  // namespace
}  // namespace traject::test

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  traject::demos::InstallePolices();
  return traject::test::PrincipalRegistre(argc, argv, traject::test::Registre);
}
