// SPDX-License-Identifier: GPL-3.0-or-later
// Every trajectory of a picture of many curves: the engine's own time
// (finding the curves and running the tracer on each), per picture and per
// curve pixel. The picture is drawn here (2,000 curves on 4096 x 4096), or
// read from the 24-bit bitmap TRAJECT_COURBES names, as
// bench/compare_opencv_toutes.sh gives it the one OpenCV reads. Its ink is
// noted as it is read (or once drawn), as a loader notes it; sans_encre
// scans the whole picture instead.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/courbes.h"
#include "numerisation/toutes.h"

namespace traject {
namespace {

// An uncompressed 24-bit bitmap with a 40-byte header, rows from the bottom,
// the form the script writes.
struct TImageLue {
  bench::TCourbes Courbes;
  TEncre Encre;
};

TImageLue Lit(const char* chemin) {
  std::ifstream f(chemin, std::ios::binary);
  const std::vector<uint8_t> o((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto lit32 = [&](std::size_t i) {
    uint32_t v;
    std::memcpy(&v, o.data() + i, 4);
    return v;
  };
  if (o.size() < 54 || o[0] != 'B' || o[1] != 'M' || lit32(14) != 40 || o[28] != 24)
    throw std::runtime_error(std::string(chemin) + " : not a 24-bit bitmap");
  const auto l = static_cast<int32_t>(lit32(18)), h = static_cast<int32_t>(lit32(22));
  const std::size_t debut = lit32(10), pas = (static_cast<std::size_t>(l) * 3 + 3) / 4 * 4;
  if (o.size() < debut + pas * static_cast<std::size_t>(h)) throw std::runtime_error("cut short");
  TImageLue r{{TImage24(l, h), 0, 0, 0}, TEncre(l, h)};
  bench::TCourbes& c = r.Courbes;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* ligne = c.Image.Octets() + static_cast<std::size_t>(y) * l * 3;
    std::memcpy(ligne, o.data() + debut + static_cast<std::size_t>(h - 1 - y) * pas,
                static_cast<std::size_t>(l) * 3);
    r.Encre.NoteLigne(y, ligne);
    for (int32_t x = 0; x < l; ++x) c.Pixels += c.Image.Pixel(x, y) != clNoir;
  }
  return r;
}

TImageLue Dessine() {
  TImageLue r{bench::Courbes(4096, 2000), {}};
  r.Encre = TEncre::De(r.Courbes.Image.Vue());
  return r;
}

const TImageLue& LImage() {
  static const TImageLue i = std::getenv("TRAJECT_COURBES") ? Lit(std::getenv("TRAJECT_COURBES")) : Dessine();
  return i;
}

// neuf: a new object each time, as traject-cli trace-all makes one for its
// one picture: its memory comes from the system during the call.
void BM_Toutes(benchmark::State& state, bool neuf, bool encre) {
  const auto& c = LImage().Courbes;
  std::optional<TToutesTrajectoires> garde;
  garde.emplace();
  int64_t trajectoires = 0;
  for (auto _ : state) {
    if (neuf) garde.emplace();
    TToutesTrajectoires& toutes = *garde;
    const auto recoit = [&](const TTrajectoireTrouvee& t) {
      benchmark::DoNotOptimize(t.Resultat.Points.data());
    };
    const TBilanToutes b = encre ? toutes.Numerise(c.Image.Vue(), LImage().Encre, 0, recoit)
                                 : toutes.Numerise(c.Image.Vue(), 0, recoit);
    trajectoires = b.Trajectoires;
    if (b.Pixels != c.Pixels) state.SkipWithError("pixels missed");
  }
  state.counters["trajectoires"] = static_cast<double>(trajectoires);
  state.counters["pixels"] = static_cast<double>(c.Pixels);
  state.counters["ns_par_pixel"] =
      benchmark::Counter(static_cast<double>(c.Pixels),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Toutes, reutilise, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toutes, neuf, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Toutes, sans_encre, false, false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject

BENCHMARK_MAIN();
