// SPDX-License-Identifier: GPL-3.0-or-later
// The case analysis must not slow the walk: ns per recorded point on curves
// full of crossings and angles (courbes_denses.h), beside plain following
// on a plain curve of about the same length.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "courbes_denses.h"
#include "numerisation/numerise.h"
#include "raster/image.h"
#include "raster/rapports_enregistres.h"
#include "raster/trajectoire.h"

namespace traject {
namespace {

using bench::ChaineDeCroisements;
using bench::ZigZag;

// Plain following: a triangle wave of 45-degree sides, two marked
// neighbours everywhere but at its ends.
TImage24 Vague(int32_t longueur) {
  TImage24 img(longueur + 20, 60);
  for (int32_t i = 0; i < longueur; ++i) {
    const int32_t k = i % 40;
    img.Pixel(10 + i, 10 + (k < 20 ? k : 40 - k), clJaune);
  }
  return img;
}

void Trace(benchmark::State& state, const TImage24& img, int32_t x, int32_t y) {
  TRapportsEnregistres r;  // test mode off: nothing is shown
  TNumeriseur n(r);
  int32_t nbPoints = 0;
  for (auto _ : state) {
    n.Traceur.DirSuiv = Station;
    const TResultat res = n.Numerise(img.Vue(), clJaune, x, y);
    // The following alone, measures left out, as before they joined the run.
    state.SetIterationTime(std::chrono::duration<double>(res.Duree).count());
    nbPoints = static_cast<int32_t>(res.Points.size());
    benchmark::DoNotOptimize(res.Points.data());
  }
  state.counters["points"] = nbPoints;
  state.counters["par_point"] = benchmark::Counter(
      nbPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChaineDeCroisements(benchmark::State& state) {
  static const TImage24 img = ChaineDeCroisements();
  Trace(state, img, 10, 30);
}
BENCHMARK(BM_ChaineDeCroisements)->UseManualTime();

void BM_ZigZag(benchmark::State& state) {
  static const TImage24 img = ZigZag();
  Trace(state, img, 11, 50);
}
BENCHMARK(BM_ZigZag)->UseManualTime();

void BM_SuiviSimple(benchmark::State& state) {
  static const TImage24 img = Vague(static_cast<int32_t>(state.range(0)));
  Trace(state, img, 10, 10);
}
BENCHMARK(BM_SuiviSimple)->Arg(1000)->UseManualTime();

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
