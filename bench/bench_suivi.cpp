// SPDX-License-Identifier: GPL-3.0-or-later
// The extended following beside the exact one. On a curve without
// junctions (the long spiral) it must cost at most 1.2 times the exact
// following; on curves full of crossings its time per point must not grow
// with the length. Each iteration runs both ways, one after the other in
// alternating order, so that their times are measured side by side.
#include <benchmark/benchmark.h>

#include <chrono>

#include "common/spirale.h"
#include "courbes_denses.h"
#include "numerisation/numerise.h"

namespace traject {
namespace {

class TSilence : public TRapports {
 public:
  bool ModeTest() const override { return false; }
  void MontreMessage(std::string_view) override {}
  void Info(std::string_view) override {}
  void PositionneMire(int32_t, int32_t) override {}
  void Etiquette(TEtiquette, std::string_view) override {}
};

const bench::TSpirale& LaSpirale() {
  static const bench::TSpirale s = bench::Spirale(2048, 300);
  return s;
}

// The following alone is timed (TResultat::Duree), measures left out.
void Compare(benchmark::State& state, const TImage24& img, TPoint clic) {
  TSilence r;
  TNumeriseur exact(r), etendu(r);
  std::chrono::steady_clock::duration dureeExact{}, dureeEtendu{};
  std::size_t pointsExact = 0, pointsEtendu = 0;
  bool alterne = false;
  for (auto _ : state) {
    const auto lance = [&](TNumeriseur& n, TSuivi suivi, std::chrono::steady_clock::duration& d,
                           std::size_t& points) {
      const TResultat res = n.Numerise(img.Vue(), clJaune, clic.x, clic.y, suivi);
      d += res.Duree;
      points = res.Points.size();
      benchmark::DoNotOptimize(res.Points.data());
    };
    if ((alterne = !alterne)) {
      lance(exact, TSuivi::Exact, dureeExact, pointsExact);
      lance(etendu, TSuivi::Etendu, dureeEtendu, pointsEtendu);
    } else {
      lance(etendu, TSuivi::Etendu, dureeEtendu, pointsEtendu);
      lance(exact, TSuivi::Exact, dureeExact, pointsExact);
    }
  }
  const double n = static_cast<double>(state.iterations());
  const double nsExact = std::chrono::duration<double, std::nano>(dureeExact).count() / n;
  const double nsEtendu = std::chrono::duration<double, std::nano>(dureeEtendu).count() / n;
  state.counters["points_exact"] = static_cast<double>(pointsExact);
  state.counters["points_etendu"] = static_cast<double>(pointsEtendu);
  state.counters["ns_par_point_exact"] = nsExact / static_cast<double>(pointsExact);
  state.counters["ns_par_point_etendu"] = nsEtendu / static_cast<double>(pointsEtendu);
  state.counters["rapport_etendu_exact"] = nsEtendu / nsExact;
}

void BM_Spirale_ClicAuBout(benchmark::State& state) {
  Compare(state, LaSpirale().Image, LaSpirale().Points.front());
}
void BM_Spirale_ClicAuMilieu(benchmark::State& state) {
  const auto& s = LaSpirale();
  Compare(state, s.Image, s.Points[s.Points.size() / 2]);
}
BENCHMARK(BM_Spirale_ClicAuBout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spirale_ClicAuMilieu)->Unit(benchmark::kMillisecond);

// The extended following alone on chains of crossings of 24 and 96 groups,
// run alternately in each iteration: ns per point at both lengths and their
// ratio, near 1 when the time is linear in the length.
void BM_EtenduChaineDeCroisements(benchmark::State& state) {
  static const TImage24 courte = bench::ChaineDeCroisements(24), longue = bench::ChaineDeCroisements(96);
  TSilence r;
  TNumeriseur n(r);
  std::chrono::steady_clock::duration dureeCourte{}, dureeLongue{};
  std::size_t pointsCourte = 0, pointsLongue = 0;
  bool alterne = false;
  for (auto _ : state) {
    const auto lance = [&](const TImage24& img, std::chrono::steady_clock::duration& d, std::size_t& points) {
      const TResultat res = n.Numerise(img.Vue(), clJaune, 10, 30, TSuivi::Etendu);
      d += res.Duree;
      points = res.Points.size();
      benchmark::DoNotOptimize(res.Points.data());
    };
    if ((alterne = !alterne)) {
      lance(courte, dureeCourte, pointsCourte);
      lance(longue, dureeLongue, pointsLongue);
    } else {
      lance(longue, dureeLongue, pointsLongue);
      lance(courte, dureeCourte, pointsCourte);
    }
  }
  const double it = static_cast<double>(state.iterations());
  const double nsCourte =
      std::chrono::duration<double, std::nano>(dureeCourte).count() / it / static_cast<double>(pointsCourte);
  const double nsLongue =
      std::chrono::duration<double, std::nano>(dureeLongue).count() / it / static_cast<double>(pointsLongue);
  state.counters["points_24"] = static_cast<double>(pointsCourte);
  state.counters["points_96"] = static_cast<double>(pointsLongue);
  state.counters["ns_par_point_24"] = nsCourte;
  state.counters["ns_par_point_96"] = nsLongue;
  state.counters["rapport_96_24"] = nsLongue / nsCourte;
}
BENCHMARK(BM_EtenduChaineDeCroisements);

// Both ways side by side on the dense curves of bench_cas_denses.
void BM_ChaineDeCroisements(benchmark::State& state) {
  static const TImage24 img = bench::ChaineDeCroisements();
  Compare(state, img, {10, 30});
}
void BM_ZigZag(benchmark::State& state) {
  static const TImage24 img = bench::ZigZag();
  Compare(state, img, {11, 50});
}
BENCHMARK(BM_ChaineDeCroisements);
BENCHMARK(BM_ZigZag);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
