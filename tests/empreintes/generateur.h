// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures for the reference digests, from a seed: random 8-connected
// walks, straight strokes at any angle, dense clusters, circles crossed by a
// line, folds and hairpins, two colours overlapping. The generator uses its
// own random numbers and its own line drawing, so a picture is the same on
// every machine and does not move when the program's drawing code does.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "raster/image.h"

namespace traject::test {

// splitmix64: the same sequence everywhere, unlike the standard
// distributions, whose results the standard leaves open.
struct TAlea {
  uint64_t Etat;
  uint64_t operator()() {
    uint64_t z = (Etat += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // a when the range is empty.
  int32_t Entre(int32_t a, int32_t b) {
    return b <= a ? a : a + static_cast<int32_t>((*this)() % static_cast<uint64_t>(b - a + 1));
  }
  bool Pile(int sur) { return (*this)() % static_cast<uint64_t>(sur) == 0; }
};

// Both ends included.
inline void Trait(TImage24& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TCouleur c) {
  const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t e = dx + dy;
  for (;;) {
    img.Pixel(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int32_t e2 = 2 * e;
    if (e2 >= dy) e += dy, x0 += sx;
    if (e2 <= dx) e += dx, y0 += sy;
  }
}

inline void Cercle(TImage24& img, int32_t cx, int32_t cy, int32_t r, TCouleur c) {
  int32_t x = r, y = 0, e = 1 - r;
  while (x >= y) {
    const int32_t p[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& q : p) img.Pixel(cx + q[0], cy + q[1], c);
    ++y;
    if (e < 0) {
      e += 2 * y + 1;
    } else {
      --x;
      e += 2 * (y - x) + 1;
    }
  }
}

inline void Marche(TImage24& img, TAlea& a, TCouleur c) {
  static constexpr int8_t Dx[8] = {0, -1, -1, -1, 0, 1, 1, 1}, Dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int32_t l = img.Largeur(), h = img.Hauteur();
  int32_t x = a.Entre(0, l - 1), y = a.Entre(0, h - 1);
  // Mostly straight on, so that walks look like curves and not like noise.
  int d = a.Entre(0, 7);
  const int longueur = a.Entre(3, 2 * (l + h));
  for (int i = 0; i < longueur; ++i) {
    img.Pixel(x, y, c);
    if (a.Pile(3)) d = (d + a.Entre(-2, 2) + 8) % 8;
    x = x + Dx[d] < 0 || x + Dx[d] >= l ? x : x + Dx[d];
    y = y + Dy[d] < 0 || y + Dy[d] >= h ? y : y + Dy[d];
  }
}

inline void Polyligne(TImage24& img, TAlea& a, TCouleur c) {
  const int32_t l = img.Largeur(), h = img.Hauteur();
  const int n = a.Entre(2, 5);
  const bool fermee = a.Pile(3);
  int32_t x0 = a.Entre(0, l - 1), y0 = a.Entre(0, h - 1), xp = x0, yp = y0;
  for (int i = 1; i < n; ++i) {
    const int32_t x = a.Entre(0, l - 1), y = a.Entre(0, h - 1);
    Trait(img, xp, yp, x, y, c);
    xp = x, yp = y;
  }
  if (fermee) Trait(img, xp, yp, x0, y0, c);
}

// Two strokes side by side, one or two pixels apart, joined at one end:
// a hairpin, a sharp tip or a two-pixel-wide stroke.
inline void Pli(TImage24& img, TAlea& a, TCouleur c) {
  const int32_t l = img.Largeur(), h = img.Hauteur();
  const int32_t ecart = a.Entre(1, 2), debord = a.Entre(0, 2);
  const bool vertical = a.Pile(2);
  const int32_t n = vertical ? h : l, m = vertical ? l : h;
  const int32_t p = a.Entre(0, m - 1 - ecart), d0 = a.Entre(0, n / 2), d1 = a.Entre(d0 + 2, n - 1);
  auto pose = [&](int32_t u, int32_t v) { vertical ? img.Pixel(v, u, c) : img.Pixel(u, v, c); };
  for (int32_t u = d0; u <= d1; ++u) pose(u, p);
  for (int32_t u = d0 + debord; u <= d1; ++u) pose(u, p + ecart);
  if (a.Pile(2))
    for (int32_t v = p; v <= p + ecart; ++v) pose(d1, v);
  if (a.Pile(2)) {
    // A diagonal leaving the tip.
    const int32_t s = a.Pile(2) ? 1 : -1;
    for (int32_t k = 1; k < 6; ++k) pose(d1 + k, p + s * k);
  }
}

inline void Amas(TImage24& img, TAlea& a, TCouleur c) {
  const int32_t l = img.Largeur(), h = img.Hauteur();
  const int32_t x0 = a.Entre(0, l - 1), y0 = a.Entre(0, h - 1);
  const int32_t x1 = a.Entre(x0, std::min(l - 1, x0 + 6)), y1 = a.Entre(y0, std::min(h - 1, y0 + 6));
  const int densite = a.Entre(15, 65);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x)
      if (a.Entre(1, 100) <= densite) img.Pixel(x, y, c);
}

inline void Figure(TImage24& img, TAlea& a, int genre, TCouleur c) {
  const int32_t l = img.Largeur(), h = img.Hauteur();
  switch (genre) {
    case 0: Marche(img, a, c); break;
    case 1: Polyligne(img, a, c); break;
    case 2: Pli(img, a, c); break;
    case 3:
      Amas(img, a, c);
      if (a.Pile(2)) Polyligne(img, a, c);
      break;
    case 4:
    case 5: {
      // Noise over the whole picture.
      const int densite = a.Entre(10, 60);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < l; ++x)
          if (a.Entre(1, 100) <= densite) img.Pixel(x, y, c);
      break;
    }
    default: {
      const int32_t r = a.Entre(1, std::max(1, std::min(l, h) / 2));
      Cercle(img, a.Entre(0, l - 1), a.Entre(0, h - 1), r, c);
      Trait(img, a.Entre(0, l - 1), a.Entre(0, h - 1), a.Entre(0, l - 1), a.Entre(0, h - 1), c);
    }
  }
}

// Picture number i of the series: its name says how to draw it again.
inline std::pair<std::string, TImage24> ImageAleatoire(uint64_t graine, int i) {
  TAlea a{graine * 1000003u + static_cast<uint64_t>(i)};
  const int32_t l = a.Entre(3, 18), h = a.Entre(3, 18);
  TImage24 img(l, h);
  const int genre = a.Entre(0, 6);
  const int nb = a.Entre(1, 3);
  for (int k = 0; k < nb; ++k) Figure(img, a, k == 0 ? genre : a.Entre(0, 6), clJaune);
  // Now and then a second colour over the first, touching or crossing it.
  if (a.Pile(5)) Figure(img, a, a.Entre(0, 6), a.Pile(2) ? clBleuClair : 0x000000FF);
  return {"aleatoire " + std::to_string(i), std::move(img)};
}

}  // namespace traject::test
