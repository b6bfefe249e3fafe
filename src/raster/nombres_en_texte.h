// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Integers side by side as decimal text with one separator between them
// ("12  34  56", "34,56"), each number's digits kept from one call to the
// next: when a number has changed by one, only its last digit changes, but
// for a carry. The lines of a walk's points, whose numbers and coordinates
// move by one from a point to the next, then cost a few stores each.
//
// The digits live in a register-sized word per number and are stored whole:
// rewritten in memory byte by byte and read back, they would wait at every
// point for the stores to land.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "raster/decimal.h"

namespace traject {

template <std::size_t N>
class TNombresEnTexte {
 public:
  // Bytes Ecrit may store from p on; the text is at most N * 11 + (N - 1) *
  // the separator's length of them.
  static constexpr std::size_t Place = N * 12 + (N - 1) * 4 + 8;

  // separateur: four bytes at most.
  explicit TNombresEnTexte(std::string_view separateur) : LongueurSeparateur_(separateur.size()) {
    std::memcpy(&Separateur_, separateur.data(), std::min<std::size_t>(separateur.size(), 4));
  }

  // The text of v at p; returns its end. Bytes after it, up to Place, may
  // be overwritten. Inline, with its numbers named at compile time, so that
  // a writer's loop keeps them in registers.
  template <std::size_t I = 0>
  [[gnu::always_inline]] char* Ecrit(char* p, const std::array<int32_t, N>& v) {
    p = Nombre(p, Nombres_[I], v[I], I == 0 ? 0 : LongueurSeparateur_);
    if constexpr (I + 1 < N) p = Ecrit<I + 1>(p, v);
    return p;
  }

 private:
  // The digits of numbers from 0 to 99 999 999 fit a word.
  static constexpr int32_t Limite = 100000000;

  struct TNombre {
    uint64_t Mot = 0;  // its digits, the first in the lowest byte
    int32_t Valeur = 0;
    uint32_t Chiffres = 0;  // 0: none kept, written in full each time
  };

  // The separator (none before the first number), then the number.
  [[gnu::always_inline]] char* Nombre(char* p, TNombre& n, int32_t v, std::size_t separateur) const {
    std::memcpy(p, &Separateur_, 4);
    p += separateur;
    // The last digit's byte.
    const unsigned dernier = 8 * (n.Chiffres > 0 ? n.Chiffres - 1u : 0u);
    const auto chiffre = static_cast<char>(n.Mot >> dernier);
    if (n.Chiffres > 0 && v == n.Valeur + 1 && chiffre != '9') {
      n.Mot += uint64_t{1} << dernier;
    } else if (n.Chiffres > 0 && v == n.Valeur - 1 && chiffre != '0') {
      n.Mot -= uint64_t{1} << dernier;
    } else if (n.Chiffres == 0 || v != n.Valeur) {
      n.Valeur = v;
      if (v < 0 || v >= Limite) {
        n.Chiffres = 0;
        return EcritDecimal(p, v);
      }
      char t[16] = {};
      n.Chiffres = static_cast<uint32_t>(EcritDecimal(t, v) - t);
      std::memcpy(&n.Mot, t, 8);
    }
    n.Valeur = v;
    std::memcpy(p, &n.Mot, 8);
    return p + n.Chiffres;
  }

  static_assert(std::endian::native == std::endian::little, "digits are kept lowest byte first");

  uint32_t Separateur_ = 0;
  std::size_t LongueurSeparateur_;
  std::array<TNombre, N> Nombres_{};
};

}  // namespace traject
