// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli's JSON for the spiral of bench_numeriser, written to
// /dev/null: what the output costs per recorded point, beside the walk;
// with and without the listing (--sans-listing).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "cli/sortie_trace.h"
#include "common/spirale.h"
#include "numerisation/numerise.h"

namespace traject::cli {
namespace {

// Time per point, in seconds: shown as "12.3n" for 12.3 ns.
benchmark::Counter TempsParPoint(int64_t points) {
  return benchmark::Counter(static_cast<double>(points),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Sortie(benchmark::State& state, bool listing) {
  static const bench::TSpirale s = bench::Spirale(2048, 300);
  TRapportsEnregistres rapports;
  TNumeriseur n(rapports);
  const TPoint clic = s.Points[s.Points.size() / 2];
  const TResultat r = n.Numerise(s.Image.Vue(), clJaune, clic.x, clic.y);
  std::FILE* nul = std::fopen("/dev/null", "wb");
  if (nul == nullptr) {
    state.SkipWithError("/dev/null cannot be opened");
    return;
  }
  int64_t points = 0;
  for (auto _ : state) {
    TSortieJson sortie(nul);
    EcritTrace(sortie, clJaune, r, rapports, n.Trajectoire, {TSuivi::Exact, 0, false, listing});
    if (!sortie.Termine()) state.SkipWithError("write failed");
    points += n.Trajectoire.NbPoints;
  }
  std::fclose(nul);
  state.counters["points"] = n.Trajectoire.NbPoints;
  state.counters["temps_par_point"] = TempsParPoint(points);
}

void BM_SortieJson(benchmark::State& state) { Sortie(state, true); }
void BM_SortieJsonSansListing(benchmark::State& state) { Sortie(state, false); }

BENCHMARK(BM_SortieJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortieJsonSansListing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject::cli

BENCHMARK_MAIN();
