// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small map from 64-bit keys to counts, for the few pixels and walk
// states a run meets more than once. Open addressing, emptied in O(1) by a
// generation stamp; it grows with what is put in, never with the picture.
#include <cstdint>
#include <vector>

namespace traject::suivi {

class TTableCles {
 public:
  void Vide() {
    ++Generation_;
    Nombre_ = 0;
    if (Generation_ == 0) {
      for (auto& e : Table_) e.Generation = 0;
      Generation_ = 1;
    }
  }
  // Adds one to the key's count and returns the new count (1 the first time).
  uint32_t Incremente(uint64_t cle) {
    if ((Nombre_ + 1) * 2 > Table_.size()) Agrandit();
    return ++Place(cle).Compte;
  }
  uint32_t Compte(uint64_t cle) const {
    if (Table_.empty()) return 0;
    const std::size_t masque = Table_.size() - 1;
    for (std::size_t i = Hache(cle) & masque;; i = (i + 1) & masque) {
      const TEntree& e = Table_[i];
      if (e.Generation != Generation_) return 0;
      if (e.Cle == cle) return e.Compte;
    }
  }
  void Decremente(uint64_t cle) {
    if (Compte(cle) > 0) --Place(cle).Compte;
  }

 private:
  struct TEntree {
    uint64_t Cle = 0;
    uint32_t Compte = 0;
    uint32_t Generation = 0;
  };
  static uint64_t Hache(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  TEntree& Place(uint64_t cle) {
    const std::size_t masque = Table_.size() - 1;
    for (std::size_t i = Hache(cle) & masque;; i = (i + 1) & masque) {
      TEntree& e = Table_[i];
      if (e.Generation != Generation_) {
        e = {cle, 0, Generation_};
        ++Nombre_;
        return e;
      }
      if (e.Cle == cle) return e;
    }
  }
  void Agrandit() {
    std::vector<TEntree> ancienne;
    ancienne.swap(Table_);
    Table_.assign(ancienne.empty() ? 64 : ancienne.size() * 2, TEntree{});
    Nombre_ = 0;
    for (const auto& e : ancienne)
      if (e.Generation == Generation_) Place(e.Cle).Compte = e.Compte;
  }
  std::vector<TEntree> Table_;
  std::size_t Nombre_ = 0;
  uint32_t Generation_ = 1;
};

}  // namespace traject::suivi
