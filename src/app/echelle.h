// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture control's scale, an exact fraction so that a view pixel and
// a picture pixel always map to each other the same way, at 2/3 as at 4.
// View pixel v shows picture pixel VersImage(v) = floor(v / s): nearest
// neighbour. Picture pixel p is shown by the view pixels VersVue(p) to
// VersVue(p + 1) - 1, VersVue(p) = ceil(p * s): none at all for some
// pixels below scale 1.
#include <QSize>
#include <cstdint>

namespace traject::app {

struct TEchelle {
  int64_t Num = 1;
  int64_t Den = 1;

  double Valeur() const { return static_cast<double>(Num) / static_cast<double>(Den); }
  int64_t VersVue(int64_t p) const { return -Plancher(-p * Num, Den); }
  int64_t VersImage(int64_t v) const { return Plancher(v * Den, Num); }
  // The view's length of a picture's: its last pixel shown whole.
  int64_t Longueur(int64_t pixels) const { return VersVue(pixels); }

  friend bool operator==(const TEchelle& a, const TEchelle& b) { return a.Num * b.Den == b.Num * a.Den; }
  friend bool operator<(const TEchelle& a, const TEchelle& b) { return a.Num * b.Den < b.Num * a.Den; }

  static int64_t Plancher(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
  }
};

inline constexpr TEchelle EchelleMin{1, 8};
inline constexpr TEchelle EchelleMax{32, 1};

// The next step up (sens > 0) or down (sens < 0) of 1/8, 1/6, 1/4, 1/3,
// 1/2, 2/3, 1, 3/2, 2, 3, 4, 6, 8, 12, 16, 24, 32 from e, which may lie
// between two steps (after Ajuster); e itself at either end.
TEchelle EchelleVoisine(TEchelle e, int sens);

// The largest scale at which the whole picture fits in the view, within
// EchelleMin and EchelleMax, reduced.
TEchelle EchelleAjustee(QSize image, QSize vue);

}  // namespace traject::app
