// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch's reading thread spends on a line of the list, as
// bench/debit_batch.sh writes them: the plain lines' reader beside the
// general JSON parser, alone and behind the line reader.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/lot_entree.h"
#include "cli/lot_requete.h"

namespace traject::cli {
namespace {

const std::vector<std::string>& Lignes() {
  static const std::vector<std::string> lignes = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 4096; ++i) {
      char t[128];
      std::snprintf(t, sizeof t, R"({"image": "/tmp/tmp.Xq3bWc1Rfa/image_%05d.bmp", "x": %d, "y": %d})",
                    i / 4, 17 + i % 97, 5 + i % 113);
      v.emplace_back(t);
    }
    return v;
  }();
  return lignes;
}

template <bool Json>
void BM_Ligne(benchmark::State& state) {
  const std::vector<std::string>& lignes = Lignes();
  TRequete r;
  std::string pourquoi;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& l = lignes[i++ % lignes.size()];
    const bool lu =
        Json ? LitRequeteJson(l, TOptions{}, r, pourquoi) : LitRequete(l, TOptions{}, r, pourquoi);
    if (!lu) state.SkipWithError(pourquoi.c_str());
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Ligne, false)->Name("BM_LigneSimple");
BENCHMARK_TEMPLATE(BM_Ligne, true)->Name("BM_LigneJson");

// The list from a file, line by line, as the reading thread takes it.
void BM_Liste(benchmark::State& state) {
  const int fd = ::memfd_create("liste", 0);
  std::string tout;
  for (const std::string& l : Lignes()) tout += l + "\n";
  if (fd < 0 || ::write(fd, tout.data(), tout.size()) != static_cast<ssize_t>(tout.size())) {
    state.SkipWithError("memfd");
    return;
  }
  TRequete r;
  std::string pourquoi;
  int64_t lignes = 0;
  for (auto _ : state) {
    ::lseek(fd, 0, SEEK_SET);
    TLecteurLignes lecteur(fd);
    std::string_view texte;
    int64_t numero = 0;
    while (lecteur.Suivante(texte, numero) == TLecteurLignes::Ligne) {
      LitRequete(texte, TOptions{}, r, pourquoi);
      ++lignes;
    }
  }
  ::close(fd);
  state.SetItemsProcessed(lignes);
}
BENCHMARK(BM_Liste)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace traject::cli

BENCHMARK_MAIN();
