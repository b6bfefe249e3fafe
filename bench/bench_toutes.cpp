// Every trajectory of a picture of many curves: the engine's own time
// (finding the curves and running the tracer on each), per curve pixel and
// per picture, beside the tracer alone clicked on each curve in turn.
#include <benchmark/benchmark.h>

#include <optional>

#include "common/courbes.h"
#include "numerisation/toutes.h"

namespace traject {
namespace {

const bench::TCourbes& LesCourbes() {
  static const bench::TCourbes c = bench::Courbes(4096, 2000);
  return c;
}

// neuf: a new object each time, as traject-cli trace-all makes one for its
// one picture: its memory comes from the system during the call.
void BM_Toutes(benchmark::State& state, bool neuf) {
  const auto& c = LesCourbes();
  std::optional<TToutesTrajectoires> garde;
  garde.emplace();
  int64_t trajectoires = 0;
  for (auto _ : state) {
    if (neuf) garde.emplace();
    TToutesTrajectoires& toutes = *garde;
    const TBilanToutes b = toutes.Numerise(c.Image.Vue(), 0, [&](const TTrajectoireTrouvee& t) {
      benchmark::DoNotOptimize(t.Resultat.Points.data());
    });
    trajectoires = b.Trajectoires;
    if (b.Pixels != c.Pixels) state.SkipWithError("pixels missed");
  }
  state.counters["trajectoires"] = static_cast<double>(trajectoires);
  state.counters["pixels"] = static_cast<double>(c.Pixels);
  state.counters["ns_par_pixel"] =
      benchmark::Counter(static_cast<double>(c.Pixels),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Toutes, reutilise, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toutes, neuf, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
