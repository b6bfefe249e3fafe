// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves of a pass, one byte each, so that pass 2 can replay a plain
// curve rather than walk it again. Blocks are allocated once and never move
// or get cleared: a long curve costs a byte a step, touched once, no copy.
// The first block serves every short walk; those after it, which only long
// ones reach, may be in huge pages (raster/memoire.h).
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
  static constexpr std::size_t TailleBloc = std::size_t{2} << 20;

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
    return c.bloc * TailleBloc + static_cast<std::size_t>(c.p - Blocs_[c.bloc].get());
  }

  // Move i of the record.
  uint8_t operator[](std::size_t i) const { return Blocs_[i / TailleBloc].get()[i % TailleBloc]; }

  // f(move) for moves debut to fin - 1, in order, or from fin - 1 down.
  template <class F>
  void Avant(std::size_t debut, std::size_t fin, F&& f) const {
    while (debut < fin) {
      const uint8_t* b = Blocs_[debut / TailleBloc].get();
      const std::size_t j = debut % TailleBloc, k = std::min(TailleBloc, j + (fin - debut));
      for (std::size_t i = j; i < k; ++i) f(b[i]);
      debut += k - j;
    }
  }
  template <class F>
  void Arriere(std::size_t debut, std::size_t fin, F&& f) const {
    while (fin > debut) {
      const uint8_t* b = Blocs_[(fin - 1) / TailleBloc].get();
      const std::size_t k = (fin - 1) % TailleBloc + 1, j = k - std::min(k, fin - debut);
      for (std::size_t i = k; i > j; --i) f(b[i - 1]);
      fin -= k - j;
    }
  }

 private:
  TCurseur Ouvre(std::size_t bloc) {
    if (bloc == Blocs_.size()) {
      // Left unset: a page is touched only when a move is written there.
      // Aligned, so that a block is one huge page.
      auto* p = static_cast<uint8_t*>(std::aligned_alloc(TailleBloc, TailleBloc));
      if (p == nullptr) throw std::bad_alloc();
      Blocs_.emplace_back(p);
      if (bloc > 0) ConseilleGrandesPages(p, TailleBloc);
    }
    uint8_t* debut = Blocs_[bloc].get();
    return {debut, debut + TailleBloc, bloc};
  }

  struct TLibere {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::vector<std::unique_ptr<uint8_t, TLibere>> Blocs_;
};

}  // namespace traject
