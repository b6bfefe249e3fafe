// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures/mesures.h"

#include <charconv>
#include <cmath>
#include <string>

#include "raster/geometrie.h"

namespace traject {

namespace {

// Its root in extended precision, kept as a double: the perimeter adds that
// value.
double Racine(uint64_t carre) { return static_cast<double>(std::sqrt(static_cast<long double>(carre))); }

// Nearly every step of a curve is a unit or a diagonal one: their lengths,
// the very values Racine gives, are looked up instead of computed.
const double PasCourts[3] = {Racine(0), Racine(1), Racine(2)};

// The total of today's trapezoids in exact integers: twice the signed area,
// closing edge included. False when a product or a sum leaves 64 bits.
bool DoubleSurfaceEntiere(const TTraj& Traj, int32_t debut, int32_t fin, int64_t& total) {
  bool deborde = false;
  int64_t s = 0;
  auto ajoute = [&](const TPoint& a, const TPoint& b) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t sy = static_cast<int64_t>(b.y) + a.y;
    int64_t terme;
    deborde |= __builtin_mul_overflow(dx, sy, &terme);
    deborde |= __builtin_add_overflow(s, terme, &s);
  };
  for (int32_t i = debut; i <= fin - 2; ++i) ajoute(Traj[i], Traj[i + 1]);
  ajoute(Traj[fin - 1], Traj[debut]);
  total = s;
  return !deborde;
}

}  // namespace

void Surface(const TTraj& Traj, int32_t NbPoints, int32_t& PointDebut, long double& ValSurface) {
  ValSurface = 0;
  PointDebut = 0;
  if (NbPoints > static_cast<int32_t>(Traj.size())) NbPoints = static_cast<int32_t>(Traj.size());
  // A root below 3 is a square below 9, whatever the rounding.
  if (NbPoints >= 2) {
    for (int32_t i = 0; i <= NbPoints - 2; ++i) {
      if (CarreDistance(Traj[i], Traj[i + 1]) < 9) break;
      ++PointDebut;
    }
  }
  if (NbPoints - PointDebut <= 0) return;
  // Each half-trapezoid is a multiple of 1/2; in extended precision (64-bit
  // mantissa) every partial sum below 2^62 is exact, so the integer total
  // gives the same bits. Beyond 64 bits, the extended sum as it always was.
  int64_t doubleSurface;
  if (DoubleSurfaceEntiere(Traj, PointDebut, NbPoints, doubleSurface)) {
    ValSurface = std::fabs(static_cast<long double>(doubleSurface) / 2);
    return;
  }
  long double total = 0;
  for (int32_t i = PointDebut; i <= NbPoints - 2; ++i) {
    const int64_t dx = static_cast<int64_t>(Traj[i + 1].x) - Traj[i].x;
    const int64_t sy = static_cast<int64_t>(Traj[i + 1].y) + Traj[i].y;
    total += static_cast<long double>(dx) * static_cast<long double>(sy) / 2;
  }
  const TPoint& p0 = Traj[PointDebut];
  const TPoint& pn = Traj[NbPoints - 1];
  total += static_cast<long double>(static_cast<int64_t>(p0.x) - pn.x) *
           static_cast<long double>(static_cast<int64_t>(p0.y) + pn.y) / 2;
  ValSurface = std::fabs(total);
}

void Perimetre2(const TTraj& Traj, int32_t NbPoints, int32_t PointDebut, long double& ValPerimetre) {
  ValPerimetre = 0;
  if (NbPoints > static_cast<int32_t>(Traj.size())) NbPoints = static_cast<int32_t>(Traj.size());
  if (NbPoints - PointDebut <= 0 || PointDebut < 0) return;
  // The steps are added one by one in order: past 4096 a sum of diagonals
  // rounds at each addition, so counting them and multiplying would not give
  // the same bits.
  long double total = 0;
  for (int32_t i = PointDebut; i <= NbPoints - 2; ++i) {
    const uint64_t carre = CarreDistance(Traj[i], Traj[i + 1]);
    total += carre <= 2 ? PasCourts[carre] : Racine(carre);
  }
  ValPerimetre = total;
}

std::string FormateMesure(long double valeur, char separateur) {
  // to_chars ignores the C locale, which Qt sets from the environment.
  char tampon[512];
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::fixed, 2).ptr;
  std::string r(tampon, fin);
  for (char& ch : r)
    if (ch == '.') ch = separateur;
  if (r.size() < 8) r.insert(0, 8 - r.size(), ' ');
  return r;
}

}  // namespace traject
