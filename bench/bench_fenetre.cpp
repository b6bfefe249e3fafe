// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture control and the drawing history cost on a 6000 x 4000
// picture: a repaint of the whole view at each scale, scrolled or with
// kept curves over it, and the memory the undo history holds after 50
// strokes, against the picture's own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <random>

#include "app/controle_image.h"
#include "app/historique_dessin.h"
#include "demos/canevas.h"

using namespace traject;
using namespace traject::app;

namespace {

constexpr int Largeur = 6000, Hauteur = 4000;
// The picture control's size in the designed window, maximized on a
// 1280 x 1024 screen: the view a user repaints.
constexpr int LargeurVue = 1119, HauteurVue = 900;

TControleImage* Controle = nullptr;

// A noisy picture, so that no row is like the next.
QImage Image() {
  QImage img(Largeur, Hauteur, QImage::Format_BGR888);
  std::mt19937 alea(1);
  for (int y = 0; y < Hauteur; ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < 3 * Largeur; ++x) p[x] = static_cast<uchar>(alea());
  }
  return img;
}

// 50 kept curves of 4 000 points each, wandering over the whole picture.
std::vector<TTraceCalque> Calque() {
  std::vector<TTraceCalque> r;
  std::mt19937 alea(2);
  for (int c = 0; c < 50; ++c) {
    TTraceCalque t{RVB(255, 128, 0), {}};
    TPoint p{static_cast<int32_t>(alea() % Largeur), static_cast<int32_t>(alea() % Hauteur)};
    for (int i = 0; i < 4000; ++i) {
      p.x = std::clamp<int32_t>(p.x + static_cast<int32_t>(alea() % 3) - 1 + (c % 2), 0, Largeur - 1);
      p.y = std::clamp<int32_t>(p.y + static_cast<int32_t>(alea() % 3) - 1, 0, Hauteur - 1);
      t.Points.push_back(p);
    }
    r.push_back(std::move(t));
  }
  return r;
}

// The whole view repainted at once, the view moved by a page between two
// repaints when asked (scrolling), back and forth.
void Repeint(benchmark::State& etat, bool defile) {
  const TEchelle e{etat.range(0), etat.range(1)};
  Controle->FixeEchelle(e, QPoint(0, 0));
  Controle->BarreH()->setValue(Controle->BarreH()->maximum() / 2);
  Controle->BarreV()->setValue(Controle->BarreV()->maximum() / 2);
  int sens = 1;
  for (auto _ : etat) {
    if (defile) {
      QScrollBar* b = Controle->BarreV();
      if (b->value() + sens * b->pageStep() > b->maximum() || b->value() + sens * b->pageStep() < 0)
        sens = -sens;
      b->setValue(b->value() + sens * b->pageStep() / 4);
    }
    Controle->repaint();
  }
  etat.SetLabel(QStringLiteral("%1/%2").arg(e.Num).arg(e.Den).toStdString());
}

void BM_Repeint(benchmark::State& etat) { Repeint(etat, false); }
void BM_Defilement(benchmark::State& etat) { Repeint(etat, true); }

void BM_RepeintAvecCourbes(benchmark::State& etat) {
  Controle->FixeCalque(Calque());
  Repeint(etat, false);
  Controle->FixeCalque({});
}

// The yardstick: the control as it painted before it had a scale, one
// QPainter::drawImage of the view's part of the picture, unscaled.
struct TAncienControle : QWidget {
  QImage Image;
  QPoint Decalage;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), Image, QRect(Decalage, size()));
  }
};
TAncienControle* Ancien = nullptr;

void BM_RepeintSansEchelle(benchmark::State& etat) {
  Ancien->Decalage = QPoint((Largeur - LargeurVue) / 2, (Hauteur - HauteurVue) / 2);
  for (auto _ : etat) Ancien->repaint();
}
BENCHMARK(BM_RepeintSansEchelle)->Unit(benchmark::kMillisecond);

void Echelles(benchmark::internal::Benchmark* b) {
  for (const auto& [n, d] : {std::pair{1, 8}, {1, 3}, {2, 3}, {1, 1}, {3, 2}, {4, 1}, {32, 1}})
    b->Args({n, d});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Repeint)->Apply(Echelles);
BENCHMARK(BM_Defilement)->Apply(Echelles);
BENCHMARK(BM_RepeintAvecCourbes)->Apply(Echelles);

// 50 strokes drawn as the window draws them (each segment told to the
// history first), pen and eraser in turn; then every one undone. Strokes
// of a hand, 25 segments of up to 60 pixels in any direction, or slips
// across the whole picture, from its left edge to its right one.
void BM_Historique50Traits(benchmark::State& etat) {
  const bool travers = etat.range(0) != 0;
  QImage image(Largeur, Hauteur, QImage::Format_BGR888);
  image.fill(Qt::white);
  THistoriqueDessin h;
  std::size_t octets = 0, etapes = 0;
  for (auto _ : etat) {
    h.Reinitialise(image);
    std::mt19937 alea(3);
    for (int t = 0; t < 50; ++t) {
      demos::TCanevas canevas(image);
      const int epaisseur = t % 2 ? 6 : 1;
      canevas.CouleurStylo(t % 2 ? clBlanc : clJaune);
      canevas.EpaisseurStylo(epaisseur);
      QPoint p = travers ? QPoint(0, static_cast<int>(alea() % Hauteur))
                         : QPoint(static_cast<int>(alea() % Largeur), static_cast<int>(alea() % Hauteur));
      canevas.DeplaceVers(p.x(), p.y());
      for (int s = 0; s < (travers ? 1 : 25); ++s) {
        const QPoint q =
            travers ? QPoint(Largeur - 1, static_cast<int>(alea() % Hauteur))
                    : QPoint(std::clamp(p.x() + static_cast<int>(alea() % 121) - 60, 0, Largeur - 1),
                             std::clamp(p.y() + static_cast<int>(alea() % 121) - 60, 0, Hauteur - 1));
        h.AvantSegment(image, p, q, epaisseur);
        canevas.LigneVers(q.x(), q.y());
        p = q;
      }
      h.FinTrait();
    }
    octets = h.Octets();
    etapes = h.Annulables();
    QRect zone;
    while (h.Annule(image, zone)) {
    }
  }
  etat.counters["memoire_sur_image"] = static_cast<double>(octets) / static_cast<double>(image.sizeInBytes());
  etat.counters["traits_gardes"] = static_cast<double>(etapes);
  etat.counters["Mo"] = static_cast<double>(octets) / (1 << 20);
}
BENCHMARK(BM_Historique50Traits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TControleImage controle(nullptr);
  controle.resize(LargeurVue, HauteurVue);
  controle.FixeImage(Image());
  controle.show();
  if (!QTest::qWaitForWindowExposed(&controle)) return 1;
  Controle = &controle;
  TAncienControle ancien;
  ancien.Image = controle.Image();
  ancien.resize(LargeurVue, HauteurVue);
  ancien.setAttribute(Qt::WA_OpaquePaintEvent);
  ancien.show();
  if (!QTest::qWaitForWindowExposed(&ancien)) return 1;
  Ancien = &ancien;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
