// SPDX-License-Identifier: GPL-3.0-or-later
// Surface and perimeter of the spiral's point list, beside the walk that
// records it: the measures must cost less than the walk. The forms they
// replace (a long double root per step) run in the same program.
#include <benchmark/benchmark.h>

#include "common/spirale.h"
#include "measures/mesures.h"
#include "measures/mesures_reference.h"
#include "numerisation/numerise.h"

namespace traject {
namespace {

// The spiral of bench_numeriser: 1 048 340 points.
const bench::TSpirale& LaSpirale() {
  static const bench::TSpirale s = bench::Spirale(2048, 300);
  return s;
}

// Time per point, in seconds: shown as "1.2n" for 1.2 ns.
benchmark::Counter TempsParPoint(int64_t points) {
  return benchmark::Counter(static_cast<double>(points),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class TSilence : public TRapports {
 public:
  bool ModeTest() const override { return false; }
  void MontreMessage(std::string_view) override {}
  void Info(std::string_view) override {}
  void PositionneMire(int32_t, int32_t) override {}
  void Etiquette(TEtiquette, std::string_view) override {}
};

// The walk from the spiral's middle, measures left out (TResultat::Duree).
void BM_Marche(benchmark::State& state) {
  const auto& s = LaSpirale();
  const TPoint clic = s.Points[s.Points.size() / 2];
  TSilence r;
  TNumeriseur n(r);
  int64_t points = 0;
  for (auto _ : state) {
    const TResultat res = n.Numerise(s.Image.Vue(), clJaune, clic.x, clic.y);
    state.SetIterationTime(std::chrono::duration<double>(res.Duree).count());
    points += n.Trajectoire.NbPoints;
  }
  if (n.Trajectoire.NbPoints != static_cast<int32_t>(s.Points.size()))
    state.SkipWithError("the spiral was not followed whole");
  state.counters["temps_par_point"] = TempsParPoint(points);
}

using TSurface = void (*)(const TTraj&, int32_t, int32_t&, long double&);
using TPerimetre = void (*)(const TTraj&, int32_t, int32_t, long double&);

template <TSurface S, TPerimetre P>
void Mesure(benchmark::State& state) {
  const TTraj& traj = LaSpirale().Points;
  const auto n = static_cast<int32_t>(traj.size());
  const bool surface = state.range(0) != 0, perimetre = state.range(1) != 0;
  int64_t points = 0;
  for (auto _ : state) {
    int32_t debut = 0;
    long double v = 0;
    if (surface) S(traj, n, debut, v);
    benchmark::DoNotOptimize(v);
    if (perimetre) P(traj, n, debut, v);
    benchmark::DoNotOptimize(v);
    points += n;
  }
  state.counters["temps_par_point"] = TempsParPoint(points);
}

void BM_Mesures(benchmark::State& state) { Mesure<Surface, Perimetre2>(state); }
void BM_MesuresRacineParPas(benchmark::State& state) {
  Mesure<reference::Surface, reference::Perimetre2>(state);
}

// Arguments: surface, perimeter.
void Cas(benchmark::internal::Benchmark* b) {
  b->ArgNames({"surface", "perimetre"})->Args({1, 0})->Args({0, 1})->Args({1, 1});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Marche)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mesures)->Apply(Cas);
BENCHMARK(BM_MesuresRacineParPas)->Apply(Cas);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
