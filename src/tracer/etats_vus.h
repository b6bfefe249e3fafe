// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Walk states already met in a pass. A walk is deterministic in its state
// (position and the three directions), so meeting a state again means the
// walk would loop for ever. Open addressing, cleared in O(1) by a generation
// stamp; memory grows with the states inserted, never with the picture.
#include <cstdint>
#include <vector>

namespace traject {

class TEtatsVus {
 public:
  void Efface() {
    ++Generation_;
    NbEntrees_ = 0;
    if (Generation_ == 0) {  // stamp wrapped: forget everything for real
      for (auto& e : Table_) e.Generation = 0;
      Generation_ = 1;
    }
  }

  // False when the state was already there.
  bool Insere(int32_t x, int32_t y, uint32_t directions) {
    if ((NbEntrees_ + 1) * 2 > Table_.size()) Agrandit();
    const uint64_t xy = (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    return Place(xy, directions);
  }

  std::size_t Taille() const { return NbEntrees_; }

 private:
  struct TEntree {
    uint64_t xy = 0;
    uint32_t Directions = 0;
    uint32_t Generation = 0;
  };

  static uint64_t Hache(uint64_t xy, uint32_t d) {
    uint64_t z = xy ^ (static_cast<uint64_t>(d) * 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  bool Place(uint64_t xy, uint32_t d) {
    const std::size_t masque = Table_.size() - 1;
    for (std::size_t i = Hache(xy, d) & masque;; i = (i + 1) & masque) {
      TEntree& e = Table_[i];
      if (e.Generation != Generation_) {
        e = {xy, d, Generation_};
        ++NbEntrees_;
        return true;
      }
      if (e.xy == xy && e.Directions == d) return false;
    }
  }

  void Agrandit() {
    std::vector<TEntree> ancienne;
    ancienne.swap(Table_);
    Table_.assign(ancienne.empty() ? 256 : ancienne.size() * 2, TEntree{});
    const uint32_t gen = Generation_;
    NbEntrees_ = 0;
    for (const auto& e : ancienne)
      if (e.Generation == gen) Place(e.xy, e.Directions);
  }

  std::vector<TEntree> Table_;
  std::size_t NbEntrees_ = 0;
  uint32_t Generation_ = 1;
};

}  // namespace traject
