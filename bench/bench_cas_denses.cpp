// The case analysis must not slow the walk: ns per recorded point on curves
// full of crossings and angles, beside plain following on a plain curve of
// about the same length. The figures are drawn here, as on the examples
// page: a chain of right-angle crossings and a zig-zag ending in a sharp tip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "numerisation/numerise.h"
#include "raster/image.h"
#include "raster/rapports_enregistres.h"
#include "raster/trajectoire.h"

namespace traject {
namespace {

struct TPointDessin {
  int32_t x, y;
};

// A line covers its start pixel and stops one pixel short of its end.
void Ligne(TImage24& img, TPointDessin a, TPointDessin b) {
  const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int32_t e = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    img.Pixel(x, y, clJaune);
    const int32_t e2 = 2 * e;
    if (e2 >= dy) {
      e += dy;
      x += sx;
    }
    if (e2 <= dx) {
      e += dx;
      y += sy;
    }
  }
}

void Polyligne(TImage24& img, const std::vector<TPointDessin>& p) {
  for (std::size_t i = 1; i < p.size(); ++i) Ligne(img, p[i - 1], p[i]);
}

// 98 points along 45-degree segments: each group runs three sides of a
// diamond and back, and overlaps the next two groups at right angles.
TImage24 ChaineDeCroisements() {
  TImage24 img(360, 60);
  const int32_t Y = 30, d = 14, e = 8;
  std::vector<TPointDessin> p = {
      {30, Y}, {30 + d, Y - d}, {30 + 2 * d, Y}, {30 + d, Y + d}, {30 + d - e, Y + d - e}};
  const int32_t pas = 2 * (p[4].x - p[0].x);
  for (int j = 5; j <= 97; ++j) {
    const int32_t y = j % 4 == 1 ? Y - d : j % 4 == 2 ? Y : j % 4 == 3 ? Y + d : p[j - 4].y;
    p.push_back({p[j - 4].x + pas, y});
  }
  for (auto& q : p) q.x += 10;
  Ligne(img, {10, Y}, {40, Y});
  Polyligne(img, p);
  return img;
}

TImage24 ZigZag() {
  TImage24 img(640, 60);
  std::vector<TPointDessin> p = {{0, 305},   {20, 305},  {35, 285},  {50, 285},  {85, 315}, {120, 275},
                                 {140, 305}, {170, 305}, {190, 290}, {610, 320}, {0, 320}};
  for (auto& q : p) q = {q.x + 10, q.y - 270};
  Polyligne(img, p);
  return img;
}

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
