// SPDX-License-Identifier: GPL-3.0-or-later
// The preparation of a click on a real picture.
//   - Accuracy over the whole generated set (tests/common/courbes), one
//     benchmark a group of width, antialiasing and format: its counters are
//     the accuracy table of a click through NumeriseEtendu (cases meeting
//     the goals, crossings among them, mean and largest error, least
//     coverage) and its time that of the group's clicks. precision_clics
//     prints the same by contrast too, and the failing cases.
//   - One long thick curve across a 4000 x 3000 picture: the preparation
//     (background, colour, stroke, thinning), the whole click
//     (NumeriseEtendu: preparation and extended following), and, built
//     with TRAJECT_OPENCV, OpenCV's thinning alone on the same mask, in the
//     same run (bench/compare_amincissement.sh).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/courbes/generateur.h"
#include "common/courbes/precision.h"
#include "imageio/vue_image.h"
#include "numerisation/numerise.h"
#include "preparation/fond.h"
#include "preparation/preparation.h"

#ifdef TRAJECT_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/ximgproc.hpp>
#endif

namespace traject {
namespace {

using test::TScene;

class TSilence : public TRapports {
 public:
  bool ModeTest() const override { return false; }
  void MontreMessage(std::string_view) override {}
  void Info(std::string_view) override {}
  void PositionneMire(int32_t, int32_t) override {}
  void Etiquette(TEtiquette, std::string_view) override {}
};

// ---- Accuracy over the generated set ----

struct TGroupe {
  int Largeur = 0;  // 0: every width
  bool Tous = false;
  bool Lisse = true, Jpeg = false;
};

// The group's scenes, with the background and tolerance a click takes.
struct TClicScene {
  TScene Scene;
  TCouleur Fond = 0;
  int Tolerance = 0;
};

std::vector<TClicScene> Scenes(const TGroupe& g) {
  std::vector<TClicScene> r;
  for (const test::TParametresScene& p : test::JeuComplet(3)) {
    if (!g.Tous && (p.Largeur != g.Largeur || p.Lisse != g.Lisse || p.Jpeg != g.Jpeg)) continue;
    TClicScene c{test::GenereScene(p)};
    const TVueImage vue = VueDe(c.Scene.Image);
    c.Fond = CouleurDeFond(vue);
    c.Tolerance = test::ToleranceDeMesure(CouleurSuivie(vue, c.Scene.Clic.x, c.Scene.Clic.y, c.Fond), c.Fond);
    r.push_back(std::move(c));
  }
  return r;
}

// The time is that of every click of the group through NumeriseEtendu
// (background, colour, stroke, thinning, extended following); the measure,
// of its points against the clicked curve alone, comes after.
void BM_Precision(benchmark::State& state, TGroupe groupe) {
  const std::vector<TClicScene> scenes = Scenes(groupe);
  TSilence rapports;
  TNumeriseur numeriseur(rapports);
  for (auto _ : state)
    for (const TClicScene& c : scenes) {
      const TResultat r =
          numeriseur.NumeriseEtendu(VueDe(c.Scene.Image), c.Scene.Clic.x, c.Scene.Clic.y, c.Tolerance);
      benchmark::DoNotOptimize(r.Points.data());
    }
  double moyen = 0, max = 0, couverture = 1;
  int atteints = 0, croisements = 0, croisementsAtteints = 0;
  for (const TClicScene& c : scenes) {
    const test::TPrecision m = test::MesureClicEtendu(numeriseur, c.Scene).Precision;
    moyen += m.EcartMoyen / static_cast<double>(scenes.size());
    max = std::max(max, m.EcartMax);
    couverture = std::min(couverture, m.Couverture);
    atteints += test::Atteint(m);
    croisements += c.Scene.Parametres.Croisement;
    croisementsAtteints += c.Scene.Parametres.Croisement && test::Atteint(m);
  }
  state.counters["croisements"] = croisements;
  state.counters["croisements_atteints"] = croisementsAtteints;
  state.counters["cas"] = static_cast<double>(scenes.size());
  state.counters["atteints"] = atteints;
  state.counters["ecart_moyen"] = moyen;
  state.counters["ecart_max"] = max;
  state.counters["couverture_min"] = couverture;
  state.counters["par_clic"] =
      benchmark::Counter(static_cast<double>(scenes.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EnregistrePrecision() {
  for (int largeur = 1; largeur <= 6; ++largeur)
    for (const bool lisse : {true, false})
      for (const bool jpeg : {false, true}) {
        const std::string nom = "BM_Precision/largeur:" + std::to_string(largeur) +
                                (lisse ? "/lisse" : "/net") + (jpeg ? "/jpeg" : "/dessin");
        benchmark::RegisterBenchmark(nom.c_str(), BM_Precision, TGroupe{largeur, false, lisse, jpeg})
            ->Unit(benchmark::kMillisecond);
      }
  benchmark::RegisterBenchmark("BM_Precision/tout", BM_Precision, TGroupe{0, true})
      ->Unit(benchmark::kMillisecond);
}

// ---- A long thick curve on a large picture ----

struct TGrandeImage {
  QImage Image;
  TPoint Clic;
  int Tolerance = 0;
  TCouleur Fond = 0;
};

// Three waves across the picture, 5 pixels wide, antialiased, dark blue on
// white: some 15 000 pixels long, a bounding box of most of the picture.
const TGrandeImage& GrandeImage() {
  static const TGrandeImage g = [] {
    TGrandeImage r;
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterPath chemin;
    for (int i = 0; i <= 4000; ++i) {
      const double x = 50 + i * 3900.0 / 4000,
                   y = 1500 + 1200 * std::sin(2 * 3.141592653589793 * (x - 50) / 1300);
      if (i == 0)
        chemin.moveTo(x, y);
      else
        chemin.lineTo(x, y);
    }
    {
      QPainter peintre(&image);
      peintre.setRenderHint(QPainter::Antialiasing);
      peintre.setPen(QPen(QColor(31, 60, 150), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      peintre.drawPath(chemin);
    }
    r.Image = image.convertToFormat(QImage::Format_BGR888);
    r.Clic = {50, 1500};
    const TVueImage vue = VueDe(r.Image);
    r.Fond = CouleurDeFond(vue);
    r.Tolerance = test::ToleranceDeMesure(CouleurSuivie(vue, r.Clic.x, r.Clic.y, r.Fond), r.Fond);
    return r;
  }();
  return g;
}

// Background, colour, stroke and centreline, as a click asks for them.
void BM_PreparationGrandeImage(benchmark::State& state) {
  const TGrandeImage& g = GrandeImage();
  const TVueImage vue = VueDe(g.Image);
  TPreparateur preparateur;
  const TTraitPrepare* t = nullptr;
  for (auto _ : state) {
    t = &preparateur.Prepare(vue, g.Clic.x, g.Clic.y, g.Tolerance);
    benchmark::DoNotOptimize(t);
  }
  state.counters["pixels_trait"] = static_cast<double>(t->NbPixels);
  state.counters["pixels_centre"] = static_cast<double>(PointsDuCentre(*t).size());
  state.counters["boite"] = static_cast<double>(t->Centre.Largeur()) * t->Centre.Hauteur();
}
BENCHMARK(BM_PreparationGrandeImage)->Unit(benchmark::kMillisecond);

// The whole click as the window and the command line run it:
// NumeriseEtendu, the background sampled, the preparation, then the
// extended following of the centreline from the click, its points in the
// picture's coordinates.
void BM_ClicCompletGrandeImage(benchmark::State& state) {
  const TGrandeImage& g = GrandeImage();
  const TVueImage vue = VueDe(g.Image);
  TSilence rapports;
  TNumeriseur numeriseur(rapports);
  std::size_t points = 0;
  for (auto _ : state) {
    const TResultat r = numeriseur.NumeriseEtendu(vue, g.Clic.x, g.Clic.y, g.Tolerance);
    points = r.Points.size();
    TPoint premier = r.Points.empty() ? TPoint{} : r.Points.front();
    benchmark::DoNotOptimize(premier);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ClicCompletGrandeImage)->Unit(benchmark::kMillisecond);

#ifdef TRAJECT_OPENCV
// The stroke our preparation finds, as OpenCV's mask: 255 on 0, over the
// stroke's bounding box (what the preparation thins) or the whole picture.
cv::Mat MasqueOpenCv(bool imageEntiere) {
  const TGrandeImage& g = GrandeImage();
  TPreparateur preparateur;
  const TTraitPrepare& t = preparateur.Prepare(VueDe(g.Image), g.Clic.x, g.Clic.y, g.Tolerance);
  const TPoint o = imageEntiere ? TPoint{0, 0} : t.Origine;
  cv::Mat m = imageEntiere ? cv::Mat::zeros(g.Image.height(), g.Image.width(), CV_8U)
                           : cv::Mat::zeros(t.Centre.Hauteur(), t.Centre.Largeur(), CV_8U);
  for (const TPoint p : preparateur.PixelsTrait()) m.at<uint8_t>(p.y - o.y, p.x - o.x) = 255;
  return m;
}

void BM_OpenCvAmincissement(benchmark::State& state, bool imageEntiere, int sorte) {
  cv::setNumThreads(1);
  const cv::Mat masque = MasqueOpenCv(imageEntiere);
  cv::Mat centre;
  for (auto _ : state) {
    cv::ximgproc::thinning(masque, centre, sorte);
    benchmark::DoNotOptimize(centre.data);
  }
  state.counters["pixels_centre"] = cv::countNonZero(centre);
}
BENCHMARK_CAPTURE(BM_OpenCvAmincissement, boite_zhang_suen, false, cv::ximgproc::THINNING_ZHANGSUEN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvAmincissement, boite_guo_hall, false, cv::ximgproc::THINNING_GUOHALL)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenCvAmincissement, image_zhang_suen, true, cv::ximgproc::THINNING_ZHANGSUEN)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace traject

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  traject::EnregistrePrecision();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
