// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small map from 64-bit keys (a pixel's place, a pixel and a direction)
// to a number, for the few pixels of a stroke that are not plain: junction
// pixels and the ends of edges. Open addressing, emptied in O(1) by a
// generation stamp; it grows with what is put in, never with the picture.
#include <cstdint>
#include <vector>

namespace traject::suivi {

class TTablePixels {
 public:
  static constexpr int32_t Absent = -1;

  void Vide() {
    ++Generation_;
    Nombre_ = 0;
    if (Generation_ == 0) {
      for (auto& e : Table_) e.Generation = 0;
      Generation_ = 1;
    }
  }
  int32_t Lit(uint64_t cle) const {
    if (Table_.empty()) return Absent;
    const std::size_t masque = Table_.size() - 1;
    for (std::size_t i = Hache(cle) & masque;; i = (i + 1) & masque) {
      const TEntree& e = Table_[i];
      if (e.Generation != Generation_) return Absent;
      if (e.Cle == cle) return e.Valeur;
    }
  }
  void Ecrit(uint64_t cle, int32_t valeur) {
    if ((Nombre_ + 1) * 2 > Table_.size()) Agrandit();
    Place(cle).Valeur = valeur;
  }

 private:
  struct TEntree {
    uint64_t Cle = 0;
    int32_t Valeur = Absent;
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
        e = {cle, Absent, Generation_};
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
      if (e.Generation == Generation_) Place(e.Cle).Valeur = e.Valeur;
  }
  std::vector<TEntree> Table_;
  std::size_t Nombre_ = 0;
  uint32_t Generation_ = 1;
};

}  // namespace traject::suivi
