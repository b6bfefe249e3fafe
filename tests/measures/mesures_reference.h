// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measures as they were first written, a long double root at every step
// and a long double sum of trapezoids: the yardstick of the faster forms,
// which must give the same bits on any list (the recorded digests hold them
// to the last bit), and of their speed in bench_mesures.
#include <cmath>
#include <cstdint>

#include "raster/trajectoire.h"

namespace traject::reference {

inline double LongueurPas(const TPoint& a, const TPoint& b) {
  const int64_t dx = static_cast<int64_t>(a.x) - b.x;
  const int64_t dy = static_cast<int64_t>(a.y) - b.y;
  const auto carre = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
  return static_cast<double>(std::sqrt(static_cast<long double>(carre)));
}

inline void Surface(const TTraj& Traj, int32_t NbPoints, int32_t& PointDebut, long double& ValSurface) {
  ValSurface = 0;
  PointDebut = 0;
  if (NbPoints > static_cast<int32_t>(Traj.size())) NbPoints = static_cast<int32_t>(Traj.size());
  if (NbPoints >= 2) {
    for (int32_t i = 0; i <= NbPoints - 2; ++i) {
      if (LongueurPas(Traj[i], Traj[i + 1]) < 3.0) break;
      ++PointDebut;
    }
  }
  if (NbPoints - PointDebut <= 0) return;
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

inline void Perimetre2(const TTraj& Traj, int32_t NbPoints, int32_t PointDebut, long double& ValPerimetre) {
  ValPerimetre = 0;
  if (NbPoints > static_cast<int32_t>(Traj.size())) NbPoints = static_cast<int32_t>(Traj.size());
  if (NbPoints - PointDebut <= 0 || PointDebut < 0) return;
  long double total = 0;
  for (int32_t i = PointDebut; i <= NbPoints - 2; ++i) total += LongueurPas(Traj[i], Traj[i + 1]);
  ValPerimetre = total;
}

}  // namespace traject::reference
