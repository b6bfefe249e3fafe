// SPDX-License-Identifier: GPL-3.0-or-later
// What huge pages bring to a long walk's fresh memory (Traj, pass 1's
// moves): the spiral of bench_numeriser at 4096 and 8192, a new point list
// each run as traject-cli has, with huge pages asked for and not, side by
// side. The following's own time (TResultat::Duree), faults included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <optional>

#include "common/spirale.h"
#include "numerisation/numerise.h"
#include "raster/memoire.h"
#include "raster/rapports_enregistres.h"

namespace traject {
namespace {

const bench::TSpirale& LaSpirale(int32_t cote) {
  static std::map<int32_t, bench::TSpirale> spirales;
  auto [i, neuve] = spirales.try_emplace(cote);
  if (neuve) i->second = bench::Spirale(cote, 300);
  return i->second;
}

void BM_Spirale(benchmark::State& state, int32_t cote, bool milieu, bool grandes) {
  const auto& s = LaSpirale(cote);
  const TPoint p = milieu ? s.Points[s.Points.size() / 2] : s.Points.front();
  UtiliseGrandesPages(grandes);
  TRapportsEnregistres r;
  int64_t points = 0;
  for (auto _ : state) {
    std::optional<TNumeriseur> n;
    n.emplace(r);
    const TResultat res = n->Numerise(s.Image.Vue(), clJaune, p.x, p.y);
    state.SetIterationTime(std::chrono::duration<double>(res.Duree).count());
    if (res.Points.size() != s.Points.size()) state.SkipWithError("the spiral was not followed whole");
    points += static_cast<int64_t>(res.Points.size());
  }
  UtiliseGrandesPages(false);
  state.counters["points"] = static_cast<double>(s.Points.size());
  state.counters["temps_par_point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Spirale, 4096_bout_grandes, 4096, false, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 4096_bout_petites, 4096, false, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 4096_milieu_grandes, 4096, true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 4096_milieu_petites, 4096, true, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 8192_bout_grandes, 8192, false, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 8192_bout_petites, 8192, false, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 8192_milieu_grandes, 8192, true, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Spirale, 8192_milieu_petites, 8192, true, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
