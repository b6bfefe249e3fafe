// SPDX-License-Identifier: GPL-3.0-or-later
// What the window costs: one cursor inspection (the handler with its label
// repaint, then the posted repaints of the nine cells) and the time from
// the start of main to the first painted window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "app/demarrage.h"
#include "app/fenetre.h"

using namespace traject::app;

namespace {

// The picture control, the only part of the window the benchmark moves over.
QWidget* Image1 = nullptr;

QWidget* Image1De(const TF_Contour& f) { return f.findChild<QWidget*>(QStringLiteral("Image1")); }

struct TPremierePeinture : QObject {
  bool Vue = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Vue = true;
    return false;
  }
};

void DeplaceSouris(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Over the welcome screen's text, where the colours change from move to move.
void BM_Inspection(benchmark::State& etat) {
  int i = 0;
  for (auto _ : etat) {
    DeplaceSouris(Image1, QPoint(140 + (i++ % 300), 86));
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_Inspection);

// The handler alone, without the deferred repaints of the cells.
void BM_InspectionSansPeintureDifferee(benchmark::State& etat) {
  int i = 0;
  for (auto _ : etat) DeplaceSouris(Image1, QPoint(140 + (i++ % 300), 86));
  QCoreApplication::processEvents();
}
BENCHMARK(BM_InspectionSansPeintureDifferee);

// A new window: created, shown, welcome screen drawn, first paint.
void BM_FenetreJusquAuPremierAffichage(benchmark::State& etat) {
  for (auto _ : etat) {
    TF_Contour f;
    TPremierePeinture p;
    Image1De(f)->installEventFilter(&p);
    f.show();
    while (!p.Vue) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    Image1De(f)->removeEventFilter(&p);
  }
}
BENCHMARK(BM_FenetreJusquAuPremierAffichage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto debut = std::chrono::steady_clock::now();
  QApplication app(argc, argv);
  PrepareApplication(app);
  {
    TF_Contour f;
    TPremierePeinture p;
    Image1De(f)->installEventFilter(&p);
    f.show();
    while (!p.Vue) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    std::printf("Du début de main au premier affichage de la fenêtre : %.1f ms\n", ms);
  }
  TF_Contour f;
  Image1 = Image1De(f);
  f.show();
  if (!QTest::qWaitForWindowExposed(&f)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
