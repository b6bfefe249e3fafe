// Numeriser with its recording and listing on a long spiral, beside the
// practical limit: a bare walk reading the 3 x 3 neighbourhood and appending
// each point.
#include <benchmark/benchmark.h>

#include <chrono>

#ifndef TAILLE_SPIRALE
#define TAILLE_SPIRALE 2048
#define MARGE_SPIRALE 300
#endif
#include "common/spirale.h"
#include "numerisation/numerise.h"
#include "raster/pixels.h"

namespace traject {
namespace {

const bench::TSpirale& LaSpirale() {
  static const bench::TSpirale s = bench::Spirale(TAILLE_SPIRALE, MARGE_SPIRALE);
  return s;
}

// Time per recorded point, in seconds: shown as "79.2n" for 79.2 ns.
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

// The following alone is timed (TResultat::Duree), as the command line's
// elapsed_us reports it; with mesures, the whole run with its measures.
void Numerise(benchmark::State& state, bool depuisLeBout, bool mesures) {
  const auto& s = LaSpirale();
  const TPoint clic = depuisLeBout ? s.Points.front() : s.Points[s.Points.size() / 2];
  TSilence r;
  TNumeriseur n(r);
  const TTrajectoire& t = n.Trajectoire;
  int64_t points = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    const TResultat res = n.Numerise(s.Image.Vue(), clJaune, clic.x, clic.y);
    const auto duree = mesures ? std::chrono::steady_clock::now() - debut : res.Duree;
    state.SetIterationTime(std::chrono::duration<double>(duree).count());
    benchmark::DoNotOptimize(res.Points.data());
    points += t.NbPoints;
  }
  if (t.NbPoints != static_cast<int32_t>(s.Points.size()))
    state.SkipWithError("the spiral was not followed whole");
  state.counters["points"] = t.NbPoints;
  state.counters["temps_par_point"] = TempsParPoint(points);
}

void BM_Numeriser_ClicAuBout(benchmark::State& state) { Numerise(state, true, false); }
void BM_Numeriser_ClicAuMilieu(benchmark::State& state) { Numerise(state, false, false); }
void BM_NumeriseEtMesure_ClicAuBout(benchmark::State& state) { Numerise(state, true, true); }

// The practical limit: one walk, one neighbourhood read and one append per
// point, nothing else.
void BM_MarcheMinimale(benchmark::State& state) {
  const auto& s = LaSpirale();
  const TVueImage v = s.Image.Vue();
  std::vector<TPoint> traj;
  int64_t points = 0;
  for (auto _ : state) {
    traj.clear();
    int32_t x = s.Points.front().x, y = s.Points.front().y;
    uint8_t venue = 0;  // the cell we came from
    for (;;) {
      traj.push_back({x, y});
      TMire m;
      LitMire(v, x, y, clJaune, m);
      uint8_t suivante = 0;
      for (uint8_t d = 1; d <= 8; ++d)
        if (m.Cellule[CelluleDeDirection[d]] && d != venue) suivante = d;
      if (suivante == 0) break;
      x += DxDirection[suivante];
      y += DyDirection[suivante];
      venue = Oppose(suivante);
    }
    benchmark::DoNotOptimize(traj.data());
    points += static_cast<int64_t>(traj.size());
  }
  if (traj.size() != s.Points.size()) state.SkipWithError("the bare walk lost its way");
  state.counters["points"] = static_cast<double>(traj.size());
  state.counters["temps_par_point"] = TempsParPoint(points);
}

// What the listing costs when it is read: the bytes of "Trajectoire.txt"
// for the whole spiral.
void BM_ListingEnTexte(benchmark::State& state) {
  const auto& s = LaSpirale();
  TSilence r;
  TNumeriseur n(r);
  const TTrajectoire& t = n.Trajectoire;
  n.Numerise(s.Image.Vue(), clJaune, s.Points.front().x, s.Points.front().y);
  int64_t points = 0;
  std::size_t octets = 0;
  for (auto _ : state) {
    const std::string texte = t.Listing.TexteWindows1252();
    octets = texte.size();
    benchmark::DoNotOptimize(texte.data());
    points += t.NbPoints;
  }
  state.counters["octets"] = static_cast<double>(octets);
  state.counters["temps_par_point"] = TempsParPoint(points);
}

BENCHMARK(BM_MarcheMinimale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Numeriser_ClicAuBout)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Numeriser_ClicAuMilieu)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumeriseEtMesure_ClicAuBout)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingEnTexte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
