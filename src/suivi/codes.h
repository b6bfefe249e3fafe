// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves along the edges of a stroke, one byte each, in blocks that are
// never moved: a curve of millions of pixels costs a byte a pixel while it
// is followed, and its points are written once, at the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace traject::suivi {

class TCodes {
 public:
  static constexpr std::size_t TailleBloc = std::size_t{1} << 16;

  void Vide() { Taille_ = 0; }
  std::size_t Taille() const { return Taille_; }
  void Tronque(std::size_t n) { Taille_ = n; }

  uint8_t Lit(std::size_t i) const { return Blocs_[i / TailleBloc][i % TailleBloc]; }
  uint8_t& Case(std::size_t i) { return Blocs_[i / TailleBloc][i % TailleBloc]; }

  // The n moves from i on turned round: in the other order, each the other
  // way, so that they walk the same pixels from the far end.
  void Retourne(std::size_t i, std::size_t n) {
    constexpr uint8_t Opposes[9] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
    for (std::size_t a = i, b = i + n; a < b;) {
      --b;
      uint8_t& x = Case(a);
      uint8_t& y = Case(b);
      const uint8_t t = Opposes[x];
      x = Opposes[y];
      y = t;
      ++a;
    }
  }

  // Room for moves from the end on, up to the end of its block: a walk
  // writes there and says how many it wrote.
  uint8_t* Place(std::size_t& libres) {
    const std::size_t b = Taille_ / TailleBloc;
    if (b == Blocs_.size()) Blocs_.push_back(std::make_unique_for_overwrite<uint8_t[]>(TailleBloc));
    libres = TailleBloc - Taille_ % TailleBloc;
    return Blocs_[b].get() + Taille_ % TailleBloc;
  }
  void Ecrits(std::size_t n) { Taille_ += n; }

  // Calls f(move) for the moves from i on, n of them, in order.
  template <class F>
  void Parcourt(std::size_t i, std::size_t n, F&& f) const {
    while (n > 0) {
      const uint8_t* p = Blocs_[i / TailleBloc].get() + i % TailleBloc;
      const std::size_t k = std::min(n, TailleBloc - i % TailleBloc);
      for (std::size_t j = 0; j < k; ++j) f(p[j]);
      i += k;
      n -= k;
    }
  }

 private:
  std::vector<std::unique_ptr<uint8_t[]>> Blocs_;
  std::size_t Taille_ = 0;
};

}  // namespace traject::suivi
