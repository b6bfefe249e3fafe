// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves of a pass, one byte each, so that pass 2 can replay a plain
// curve rather than walk it again. Blocks are allocated once and never move
// or get cleared: a long curve costs a byte a step, touched once, no copy.
// Those after the first, which only long walks reach, may be in huge pages
// (raster/memoire.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "raster/memoire.h"

namespace traject {

class TMouvements {
 public:
  // The first block, which every walk uses, is small: tracers are made by
  // the thousand (one per click in tests, per line in a batch). The others,
  // which only long walks reach, are each one huge page, aligned.
  static constexpr std::size_t Premier = std::size_t{64} << 10;
  static constexpr std::size_t Grand = std::size_t{2} << 20;

  // Where the walk writes its next move, and the end of that block.
  struct TCurseur {
    uint8_t* p;
    uint8_t* fin;
    std::size_t bloc;
  };

  // A new record, from the first block.
  TCurseur Commence() { return Ouvre(0); }

  // The block after c's, once c's is full.
  [[gnu::noinline]] void Suivant(TCurseur& c) { c = Ouvre(c.bloc + 1); }

  // Moves recorded up to c.
  std::size_t Nombre(const TCurseur& c) const {
    return Debut(c.bloc) + static_cast<std::size_t>(c.p - Blocs_[c.bloc].get());
  }

  // Move i of the record.
  uint8_t operator[](std::size_t i) const {
    const std::size_t b = BlocDe(i);
    return Blocs_[b].get()[i - Debut(b)];
  }

  // f(move) for moves debut to fin - 1, in order, or from fin - 1 down.
  template <class F>
  void Avant(std::size_t debut, std::size_t fin, F&& f) const {
    while (debut < fin) {
      const std::size_t b = BlocDe(debut), j = debut - Debut(b), k = std::min(Taille(b), j + (fin - debut));
      const uint8_t* m = Blocs_[b].get();
      for (std::size_t i = j; i < k; ++i) f(m[i]);
      debut += k - j;
    }
  }
  template <class F>
  void Arriere(std::size_t debut, std::size_t fin, F&& f) const {
    while (fin > debut) {
      const std::size_t b = BlocDe(fin - 1), k = fin - Debut(b), j = k - std::min(k, fin - debut);
      const uint8_t* m = Blocs_[b].get();
      for (std::size_t i = k; i > j; --i) f(m[i - 1]);
      fin -= k - j;
    }
  }

 private:
  static std::size_t Taille(std::size_t bloc) { return bloc == 0 ? Premier : Grand; }
  static std::size_t Debut(std::size_t bloc) { return bloc == 0 ? 0 : Premier + (bloc - 1) * Grand; }
  static std::size_t BlocDe(std::size_t i) { return i < Premier ? 0 : 1 + (i - Premier) / Grand; }

  TCurseur Ouvre(std::size_t bloc) {
    if (bloc == Blocs_.size()) {
      // Left unset: a page is touched only when a move is written there.
      auto* p = static_cast<uint8_t*>(std::aligned_alloc(bloc == 0 ? 64 : Grand, Taille(bloc)));
      if (p == nullptr) throw std::bad_alloc();
      Blocs_.emplace_back(p);
      if (bloc > 0) ConseilleGrandesPages(p, Grand);
    }
    uint8_t* debut = Blocs_[bloc].get();
    return {debut, debut + Taille(bloc), bloc};
  }

  struct TLibere {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::vector<std::unique_ptr<uint8_t, TLibere>> Blocs_;
};

}  // namespace traject
