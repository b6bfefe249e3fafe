// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Curves drawn from a seed, each with the chain of pixels it was drawn as:
// two strokes crossing, closed curves that cross themselves, strokes with
// the jitter of a mouse. Own random numbers (splitmix64) and own line
// drawing, so that a seed gives the same picture on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject::test {

struct TAleaSuivi {
  uint64_t Etat;
  uint64_t operator()() {
    uint64_t z = (Etat += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Reel() { return static_cast<double>((*this)() >> 11) * 0x1.0p-53; }  // [0, 1)
  int32_t Entre(int32_t a, int32_t b) {
    return a + static_cast<int32_t>((*this)() % static_cast<uint64_t>(b - a + 1));
  }
};

struct TAvant {
  bool operator()(TPoint a, TPoint b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};
using TPixels = std::set<TPoint, TAvant>;

// Bresenham from a to b, a included and b left out, appended to chaine.
inline void AjouteLigne(std::vector<TPoint>& chaine, TPoint a, TPoint b) {
  const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int32_t e = dx + dy, x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    if (chaine.empty() || chaine.back() != TPoint{x, y}) chaine.push_back({x, y});
    const int32_t e2 = 2 * e;
    if (e2 >= dy) e += dy, x += sx;
    if (e2 <= dx) e += dx, y += sy;
  }
}

// Lines between successive points; the last point ends an open chain, a
// closed one comes back to its first.
inline std::vector<TPoint> ChaineDe(const std::vector<TPoint>& points, bool fermee) {
  std::vector<TPoint> c;
  for (std::size_t i = 1; i < points.size(); ++i) AjouteLigne(c, points[i - 1], points[i]);
  if (!fermee && (c.empty() || c.back() != points.back())) c.push_back(points.back());
  if (fermee && c.size() > 1 && c.back() == c.front()) c.pop_back();
  return c;
}

inline TPoint Arrondi(double x, double y) {
  return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

// Two straight strokes crossing at angle degrees, near the picture's centre.
struct TCroisementTire {
  std::vector<TPoint> A, B;  // each stroke's chain
  double Angle;
};

// At echelle below 1, shorter strokes (10 px at least).
inline TCroisementTire TireCroisement(TAleaSuivi& a, double angleMin, double angleMax, double echelle = 1) {
  TCroisementTire c;
  const double theta = a.Reel() * std::numbers::pi;
  c.Angle = angleMin + a.Reel() * (angleMax - angleMin);
  const double delta = c.Angle * std::numbers::pi / 180;
  const double cx = 100 + a.Entre(-10, 10), cy = 100 + a.Entre(-10, 10);
  const auto trait = [&](double direction) {
    const int32_t tiree = a.Entre(30, 90);
    const int32_t longueur =
        echelle == 1 ? tiree : std::max(10, static_cast<int32_t>(std::lround(echelle * tiree)));
    const double avant = (0.2 + 0.6 * a.Reel()) * longueur;
    const TPoint debut = Arrondi(cx - avant * std::cos(direction), cy - avant * std::sin(direction));
    const TPoint fin =
        Arrondi(cx + (longueur - avant) * std::cos(direction), cy + (longueur - avant) * std::sin(direction));
    return ChaineDe({debut, fin}, false);
  };
  c.A = trait(theta);
  c.B = trait(theta + delta);
  return c;
}

// A closed curve that crosses itself, as the demonstration pages draw
// theirs: short lines between points taken at regular steps.
enum class TFermee { Huit, Rose3, Rose4, Limacon };

inline std::vector<TPoint> TireFermee(TAleaSuivi& a, TFermee genre) {
  const double R = a.Entre(60, 90), cx = 120, cy = 120, phase = a.Reel() * 2 * std::numbers::pi;
  std::vector<TPoint> points;
  const int n = 720;
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    double x = 0, y = 0;
    switch (genre) {
      case TFermee::Huit: x = R * std::sin(t), y = 0.6 * R * std::sin(t) * std::cos(t); break;
      case TFermee::Rose3: {  // three petals, once around for t up to pi
        const double u = t / 2, r = R * std::cos(3 * u);
        x = r * std::cos(u), y = r * std::sin(u);
        break;
      }
      case TFermee::Rose4: {
        const double r = R * std::cos(2 * t);
        x = r * std::cos(t), y = r * std::sin(t);
        break;
      }
      case TFermee::Limacon: {
        const double r = R * (0.25 + 0.6 * std::cos(t));
        x = r * std::cos(t), y = r * std::sin(t);
        break;
      }
    }
    points.push_back(Arrondi(cx + x * std::cos(phase) - y * std::sin(phase),
                             cy + x * std::sin(phase) + y * std::cos(phase)));
  }
  points.back() = points.front();
  return ChaineDe(points, true);
}

// A stroke as a mouse draws it: points a few pixels apart along a wavering
// direction, each a pixel off at random, joined by lines.
inline std::vector<TPoint> TireTraceMain(TAleaSuivi& a) {
  std::vector<TPoint> points;
  double x = 30 + a.Entre(0, 20), y = 60 + a.Entre(0, 120), direction = 0.6 * a.Reel() - 0.3;
  const int n = a.Entre(20, 60);
  for (int i = 0; i < n && x > 5 && x < 235 && y > 5 && y < 235; ++i) {
    const TPoint p = Arrondi(x, y);
    points.push_back({p.x + a.Entre(-1, 1), p.y + a.Entre(-1, 1)});
    direction += 0.4 * a.Reel() - 0.2;
    const double pas = 2 + 3 * a.Reel();
    x += pas * std::cos(direction), y += pas * std::sin(direction);
  }
  std::vector<TPoint> sans;
  for (const TPoint p : points)
    if (sans.empty() || sans.back() != p) sans.push_back(p);
  return ChaineDe(sans, false);
}

inline TImage24 ImageDe(int32_t largeur, int32_t hauteur,
                        std::initializer_list<const std::vector<TPoint>*> chaines) {
  TImage24 img(largeur, hauteur);
  for (const auto* c : chaines)
    for (const TPoint p : *c) img.Pixel(p.x, p.y, clJaune);
  return img;
}

inline TPixels Ensemble(const std::vector<TPoint>& v) { return {v.begin(), v.end()}; }

}  // namespace traject::test
