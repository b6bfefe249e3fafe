// SPDX-License-Identifier: GPL-3.0-or-later
// Every stroke of a real picture (traject-cli trace-all --tolerance): thick
// antialiased curves in four colours on white, crossing one another, each
// prepared, thinned and digitized. The time per picture, per stroke pixel,
// and the picture's pixels per second, since every one of them is scanned.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <random>

#include "imageio/vue_image.h"
#include "numerisation/traits.h"

namespace traject {
namespace {

// n Bézier curves 2 to 5 pixels wide on a côté x côté white picture.
QImage Dessin(int cote, int n) {
  QImage q(cote, cote, QImage::Format_RGB32);
  q.fill(Qt::white);
  QPainter p(&q);
  p.setRenderHint(QPainter::Antialiasing);
  std::mt19937 alea(12);
  std::uniform_real_distribution<double> position(0, cote), epaisseur(2, 5);
  const QColor couleurs[] = {QColor(220, 30, 30), QColor(30, 60, 200), QColor(20, 140, 40), QColor(0, 0, 0)};
  for (int i = 0; i < n; ++i) {
    QPainterPath chemin(QPointF(position(alea), position(alea)));
    chemin.cubicTo(QPointF(position(alea), position(alea)), QPointF(position(alea), position(alea)),
                   QPointF(position(alea), position(alea)));
    p.setPen(QPen(couleurs[i % 4], epaisseur(alea), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(chemin);
  }
  p.end();
  return q.convertToFormat(QImage::Format_BGR888);
}

void BM_TousLesTraits(benchmark::State& state) {
  static const QImage dessin = Dessin(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const TVueImage vue = VueDe(dessin);
  TTousLesTraits traits;
  TBilanToutes b;
  for (auto _ : state) {
    b = traits.Numerise(vue, 0, 40, [&](const TTrajectoireTrouvee& t) {
      benchmark::DoNotOptimize(t.Resultat.Points.data());
    });
  }
  state.counters["traits"] = static_cast<double>(b.Courbes);
  state.counters["ecartes"] = static_cast<double>(b.Ecartes);
  state.counters["trajectoires"] = static_cast<double>(b.Trajectoires);
  state.counters["pixels_traits"] = static_cast<double>(b.Pixels);
  state.counters["ns_par_pixel_de_trait"] =
      benchmark::Counter(static_cast<double>(b.Pixels),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["pixels_image_par_s"] = benchmark::Counter(static_cast<double>(vue.Largeur) * vue.Hauteur,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TousLesTraits)->Args({2048, 60})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
