// SPDX-License-Identifier: GPL-3.0-or-later
#include "demos/rasterisation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "raster/geometrie.h"
#include "raster/ligne.h"

namespace traject::demos {

bool Voisins8(QPoint a, QPoint b) { return SontVoisins8({a.x(), a.y()}, {b.x(), b.y()}); }

std::vector<QPoint> PixelsLigne(QPoint a, QPoint b) {
  std::vector<QPoint> r;
  ParcourtLigne({a.x(), a.y()}, {b.x(), b.y()}, [&r](TPoint p) { r.emplace_back(p.x, p.y); });
  return r;
}

std::vector<QPoint> AmincitChaine(const std::vector<QPoint>& chaine) {
  std::vector<QPoint> r;
  r.reserve(chaine.size());
  for (const QPoint p : chaine) {
    if (!r.empty() && r.back() == p) continue;
    if (r.size() >= 2 && r[r.size() - 2] == p) {  // a step back: forget the spur
      r.pop_back();
      continue;
    }
    // Drop corners; the first pixel is never the one dropped.
    while (r.size() >= 2 && Voisins8(r[r.size() - 2], p)) r.pop_back();
    r.push_back(p);
  }
  return r;
}

std::vector<QPoint> PixelsEllipse(int x1, int y1, int x2, int y2) {
  std::vector<QPoint> r;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  --x2;  // inclusive box from here on
  --y2;
  if (x2 < x1 || y2 < y1) return r;
  // Doubled coordinates around the centre: X = 2x - (x1 + x2), so that a
  // centre between pixels stays integral; the outline is B²X² + A²Y² = A²B².
  const int64_t A = x2 - x1, B = y2 - y1;
  if (A == 0 || B == 0) {  // a flat box: its pixels in a row or a column
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) r.emplace_back(x, y);
    return r;
  }
  const int64_t A2 = A * A, B2 = B * B;
  auto F = [&](int64_t X, int64_t Y) { return B2 * X * X + A2 * Y * Y - A2 * B2; };
  // One quadrant, from the bottom (Xs, B) to the right (A, Ys): each step
  // moves right, up or both, to the candidate nearest to the curve.
  const int64_t Xs = A & 1, Ys = B & 1;
  std::vector<std::pair<int64_t, int64_t>> q;
  int64_t X = Xs, Y = B;
  q.emplace_back(X, Y);
  while (X != A || Y != Ys) {
    int64_t meilleurX = X, meilleurY = Y;
    uint64_t meilleur = UINT64_MAX;
    auto essaie = [&](int64_t cx, int64_t cy) {
      if (cx > A || cy < Ys) return;
      const int64_t f = F(cx, cy);
      const auto e = static_cast<uint64_t>(f < 0 ? -f : f);
      if (e < meilleur) {
        meilleur = e;
        meilleurX = cx;
        meilleurY = cy;
      }
    };
    essaie(X + 2, Y - 2);  // the diagonal first: it wins the ties
    essaie(X + 2, Y);
    essaie(X, Y - 2);
    X = meilleurX;
    Y = meilleurY;
    q.emplace_back(X, Y);
  }
  // Round the box: bottom right, top right, top left, bottom left.
  std::vector<std::pair<int64_t, int64_t>> tour;
  for (const auto& p : q) tour.push_back(p);
  for (auto it = q.rbegin(); it != q.rend(); ++it)
    if (!(it == q.rbegin() && Ys == 0)) tour.emplace_back(it->first, -it->second);
  for (auto it = q.begin(); it != q.end(); ++it)
    if (!(it == q.begin() && Xs == 0)) tour.emplace_back(-it->first, -it->second);
  for (auto it = q.rbegin(); it != q.rend(); ++it) {
    if (it == q.rbegin() && Ys == 0) continue;
    if (std::next(it) == q.rend() && Xs == 0) continue;  // back at the start
    tour.emplace_back(-it->first, it->second);
  }
  r.reserve(tour.size());
  for (const auto& [tx, ty] : tour)
    r.emplace_back(static_cast<int>((tx + x1 + x2) / 2), static_cast<int>((ty + y1 + y2) / 2));
  // A closed loop stays thin: drop any pixel whose two neighbours touch.
  // Two pixels wide, the outline is the whole ellipse and stays as it is.
  bool change = A > 1 && B > 1;
  while (change && r.size() > 4) {
    change = false;
    for (std::size_t i = 0; i < r.size() && r.size() > 4; ++i) {
      const QPoint avant = r[(i + r.size() - 1) % r.size()], apres = r[(i + 1) % r.size()];
      if (Voisins8(avant, apres)) {
        r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
        change = true;
      }
    }
  }
  return r;
}

std::vector<QPoint> PixelsBezier(QPoint p0, QPoint p1, QPoint p2, QPoint p3) {
  // The speed |B'(t)| is at most 3 times the longest side of the control
  // polygon, so that many steps move less than a pixel each and consecutive
  // rounded points are equal or neighbours.
  auto cote = [](QPoint a, QPoint b) { return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())); };
  const int plusLong = std::max({cote(p0, p1), cote(p1, p2), cote(p2, p3)});
  const int n = 3 * plusLong + 1;
  std::vector<QPoint> chaine;
  chaine.reserve(static_cast<std::size_t>(n) + 1);
  QPoint precedent = p0;
  chaine.push_back(p0);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    const QPoint p(static_cast<int>(std::nearbyint(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x())),
                   static_cast<int>(std::nearbyint(a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y())));
    if (p == precedent) continue;
    for (const QPoint& q : PixelsLigne(precedent, p)) chaine.push_back(q);
    precedent = p;
  }
  chaine.push_back(p3);
  std::vector<QPoint> r = AmincitChaine(chaine);
  if (!r.empty() && r.back() == p3) r.pop_back();
  return r;
}

}  // namespace traject::demos
