// SPDX-License-Identifier: GPL-3.0-or-later
// trace-all on pictures that are all junctions: a checkerboard (one curve
// of diagonal steps over the whole picture) and noise (half the pixels
// set at random: one curve takes most of them). The exact way, the
// extended one and with a tolerance, in ns per pixel of the picture; the
// extended ways should cost at most 3 times the exact one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "numerisation/toutes.h"
#include "numerisation/traits.h"
#include "raster/image.h"

namespace traject {
namespace {

enum TDessin : int64_t { Damier, Bruit };
enum TFacon : int64_t { Exacte, Etendue, Tolerance };

TImage24 Dessine(TDessin d, int32_t cote) {
  TImage24 img(cote, cote);
  std::mt19937 alea(20270102);  // the same noise on every run
  for (int32_t y = 0; y < cote; ++y)
    for (int32_t x = 0; x < cote; ++x)
      if (d == Damier ? (x + y) % 2 == 0 : (alea() & 1) != 0) img.Pixel(x, y, clJaune);
  return img;
}

void BM_Dense(benchmark::State& state) {
  const auto facon = static_cast<TFacon>(state.range(0));
  const auto dessin = static_cast<TDessin>(state.range(1));
  const auto cote = static_cast<int32_t>(state.range(2));
  const TImage24 img = Dessine(dessin, cote);
  TToutesTrajectoires courbes;
  TTousLesTraits traits;
  int64_t trajectoires = 0;
  const auto recoit = [](const TTrajectoireTrouvee& t) {
    benchmark::DoNotOptimize(t.Resultat.Points.data());
  };
  for (auto _ : state) {
    const TBilanToutes b =
        facon == Tolerance
            ? traits.Numerise(img.Vue(), 0, 3, recoit)
            : courbes.Numerise(img.Vue(), 0, recoit, facon == Etendue ? TSuivi::Etendu : TSuivi::Exact);
    trajectoires = b.Trajectoires;
  }
  state.SetLabel(std::string(dessin == Damier ? "damier" : "bruit") + " " +
                 (facon == Exacte    ? "exact"
                  : facon == Etendue ? "etendu"
                                     : "tolerance 3"));
  state.counters["trajectoires"] = static_cast<double>(trajectoires);
  state.counters["ns_par_pixel"] =
      benchmark::Counter(static_cast<double>(cote) * cote,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The three ways of a picture one after the other (the first argument
// varies fastest).
BENCHMARK(BM_Dense)
    ->ArgsProduct({{Exacte, Etendue, Tolerance}, {Damier, Bruit}, {512, 1414}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
