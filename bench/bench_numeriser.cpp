// SPDX-License-Identifier: GPL-3.0-or-later
// Numeriser with its recording and listing on a long spiral, beside the
// practical limit: a bare two-pass walk reading the 3 x 3 neighbourhood and
// appending each point; both with a new point list each run and with one
// kept.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <optional>
#include <vector>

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

// Where the walk starts: on the spiral's outer end (pass 1 walks the whole
// curve, pass 2 walks it back) or in its middle (pass 1 walks half of it).
enum TClic : int64_t { Bout, Milieu };
// Cold: a new point list each run, as the command line has, so its memory
// is allocated and first touched inside the timing. Warm: one kept from run
// to run, as the window keeps it.
enum TTampons : int64_t { Froids, Chauds };

TPoint Clic(const bench::TSpirale& s, TClic clic) {
  return clic == Bout ? s.Points.front() : s.Points[s.Points.size() / 2];
}

// The following alone is timed (TResultat::Duree), as the command line's
// elapsed_us reports it; with mesures, the whole run with its measures.
void Numerise(benchmark::State& state, TClic clic, TTampons tampons, bool mesures) {
  const auto& s = LaSpirale();
  const TPoint p = Clic(s, clic);
  TSilence r;
  std::optional<TNumeriseur> garde;
  if (tampons == Chauds) garde.emplace(r);
  int64_t points = 0, nbPoints = 0;
  for (auto _ : state) {
    std::optional<TNumeriseur> neuf;
    TNumeriseur& n = tampons == Chauds ? *garde : neuf.emplace(r);
    const auto debut = std::chrono::steady_clock::now();
    const TResultat res = n.Numerise(s.Image.Vue(), clJaune, p.x, p.y);
    const auto duree = mesures ? std::chrono::steady_clock::now() - debut : res.Duree;
    state.SetIterationTime(std::chrono::duration<double>(duree).count());
    benchmark::DoNotOptimize(res.Points.data());
    nbPoints = n.Trajectoire.NbPoints;
    points += nbPoints;
  }
  if (nbPoints != static_cast<int64_t>(s.Points.size()))
    state.SkipWithError("the spiral was not followed whole");
  state.counters["points"] = static_cast<double>(nbPoints);
  state.counters["temps_par_point"] = TempsParPoint(points);
}

void BM_Numeriser(benchmark::State& state, TClic clic, TTampons tampons) {
  Numerise(state, clic, tampons, false);
}
void BM_NumeriseEtMesure_ClicAuBout(benchmark::State& state) { Numerise(state, Bout, Chauds, true); }

// One pass of the bare walk from p: the 3 x 3 square read as the tracer
// reads it (whole at the start and at turns, otherwise only what a move
// brings in), on to the one neighbour not come from, until there is none;
// in pass 2 each point appended. As in the tracer's frame, going straight
// on is a branch the processor predicts, so the next read need not wait for
// the square. Returns the steps; p is where the pass ended.
std::size_t PasseNue(const TLecteurMire& l, TPoint& p, std::vector<TPoint>* traj) {
  TMasque venue = 0, devant = 0;
  TDirection d = Station;
  TPas pas{};
  std::size_t n = 0;
  TVoisinage v = l.Lit(p.x, p.y);
  for (;;) {
    if (traj) traj->push_back(p);
    const auto voisins = static_cast<TMasque>(MasqueDe(v) & ~venue);
    if (voisins == 0) return n;
    ++n;
    if (!(voisins & devant)) [[unlikely]] {
      d = static_cast<TDirection>(std::countr_zero(voisins) + 1);
      pas = Pas(d);
      devant = Bit(d);
      venue = Bit(Oppose(d));
      p.x += pas.dx;
      p.y += pas.dy;
      v = l.Lit(p.x, p.y);  // a turn: whole, as the frame reads it
      continue;
    }
    p.x += pas.dx;
    p.y += pas.dy;
    v = l.Suit(v, p.x, p.y, d);
  }
}

// The practical limit, with the project's flags and the tracer's own read:
// the two passes Numeriser makes from the same click, pass 1 to an end
// reading the 3 x 3 square, pass 2 back reading it and appending each point,
// and nothing else. Cold, the list is new and reserved for twice pass 1, as
// Numeriser reserves Traj.
void BM_MarcheMinimale(benchmark::State& state, TClic clic, TTampons tampons) {
  const auto& s = LaSpirale();
  const TLecteurMire l(s.Image.Vue(), clJaune);
  std::vector<TPoint> garde;
  int64_t points = 0;
  std::size_t nbPoints = 0;
  for (auto _ : state) {
    std::vector<TPoint> neuve;
    std::vector<TPoint>& traj = tampons == Chauds ? garde : neuve;
    const auto debut = std::chrono::steady_clock::now();
    traj.clear();
    TPoint p = Clic(s, clic);
    const std::size_t pas1 = PasseNue(l, p, nullptr);
    traj.reserve(2 * pas1 + 2);
    PasseNue(l, p, &traj);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
    benchmark::DoNotOptimize(traj.data());
    nbPoints = traj.size();
    points += static_cast<int64_t>(nbPoints);
  }
  if (nbPoints != s.Points.size()) state.SkipWithError("the bare walk lost its way");
  state.counters["points"] = static_cast<double>(nbPoints);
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

// Each walk beside its bare limit, cold and warm.
BENCHMARK_CAPTURE(BM_MarcheMinimale, ClicAuBout_Froide, Bout, Froids)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numeriser, ClicAuBout_Froid, Bout, Froids)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarcheMinimale, ClicAuBout_Chaude, Bout, Chauds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numeriser, ClicAuBout_Chaud, Bout, Chauds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarcheMinimale, ClicAuMilieu_Froide, Milieu, Froids)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numeriser, ClicAuMilieu_Froid, Milieu, Froids)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MarcheMinimale, ClicAuMilieu_Chaude, Milieu, Chauds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numeriser, ClicAuMilieu_Chaud, Milieu, Chauds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumeriseEtMesure_ClicAuBout)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingEnTexte)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
