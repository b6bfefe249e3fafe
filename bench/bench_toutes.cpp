// SPDX-License-Identifier: GPL-3.0-or-later
// Every trajectory of a picture of many curves: the engine's own time
// (finding the curves and running the tracer on each), per picture and per
// curve pixel. The picture is drawn here (2,000 curves on 4096 x 4096), or
// read from the picture file TRAJECT_COURBES names, as
// bench/compare_opencv_toutes.sh gives it the one OpenCV reads, by
// traject-cli's loader, which notes its ink; a drawn one is laid out as
// that loader lays a picture out. sans_encre scans the whole picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/courbes.h"
#include "imageio/fichier_image.h"
#include "numerisation/toutes.h"
#include "raster/pixels.h"

namespace traject {
namespace {

// The picture as traject-cli's loader gives it (its rows in huge pages,
// its ink noted as they are read), with its curve pixels.
struct TImageBanc {
  TImageLue Image;
  TEncre Encre;
  int64_t Pixels = 0;
};

TImageBanc Lit(const char* chemin) {
  TImageBanc r;
  std::string raison;
  if (!ChargeImage(chemin, r.Image, r.Encre, raison))
    throw std::runtime_error(std::string(chemin) + " : " + raison);
  const TVueImage v = r.Image.Vue();
  for (int32_t y = 0; y < v.Hauteur; ++y)
    for (int32_t x = 0; x < v.Largeur; ++x) r.Pixels += CouleurPixel(v, x, y) != clNoir;
  return r;
}

TImageBanc Dessine() {
  const bench::TCourbes c = bench::Courbes(4096, 2000);
  TImageBanc r;
  const TVueImage v = c.Image.Vue();
  if (!r.Image.Alloue(v.Largeur, v.Hauteur)) throw std::runtime_error("out of memory");
  r.Encre = TEncre(v.Largeur, v.Hauteur);
  for (int32_t y = 0; y < v.Hauteur; ++y) {
    std::memcpy(r.Image.Ligne(y), v.Ligne(y), static_cast<std::size_t>(v.Largeur) * 3);
    r.Encre.NoteLigne(y, r.Image.Ligne(y));
  }
  r.Pixels = c.Pixels;
  return r;
}

const TImageBanc& LImage() {
  static const TImageBanc i =
      std::getenv("TRAJECT_COURBES") ? Lit(std::getenv("TRAJECT_COURBES")) : Dessine();
  return i;
}

// neuf: a new object each time, as traject-cli trace-all makes one for its
// one picture: its memory comes from the system during the call.
void BM_Toutes(benchmark::State& state, bool neuf, bool encre) {
  const TImageBanc& c = LImage();
  const TVueImage vue = c.Image.Vue();
  std::optional<TToutesTrajectoires> garde;
  garde.emplace();
  int64_t trajectoires = 0;
  for (auto _ : state) {
    if (neuf) garde.emplace();
    TToutesTrajectoires& toutes = *garde;
    const auto recoit = [&](const TTrajectoireTrouvee& t) {
      benchmark::DoNotOptimize(t.Resultat.Points.data());
    };
    const TBilanToutes b = encre ? toutes.Numerise(vue, c.Encre, 0, recoit) : toutes.Numerise(vue, 0, recoit);
    trajectoires = b.Trajectoires;
    if (b.Pixels != c.Pixels) state.SkipWithError("pixels missed");
  }
  state.counters["trajectoires"] = static_cast<double>(trajectoires);
  state.counters["pixels"] = static_cast<double>(c.Pixels);
  state.counters["ns_par_pixel"] =
      benchmark::Counter(static_cast<double>(c.Pixels),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Toutes, reutilise, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toutes, neuf, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toutes, sans_encre, false, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
