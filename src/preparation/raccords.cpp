// SPDX-License-Identifier: GPL-3.0-or-later
// The gaps of a stroke: where another ink is drawn over it (a crossing, a
// stretch where two curves overlap), or between the dashes or dots of a
// dashed line, the stroke goes on along its own direction. From an end of a
// piece's centreline, a ray widening a little with distance looks for the
// stroke's own ink; the piece found is taken when it continues this one:
// its end near the ray turns the same way, or it is a dot or a dash too
// short to have a direction of its own.
#include <algorithm>
#include <climits>
#include <cmath>

#include "preparation/preparation.h"
#include "raster/pixels.h"

namespace traject {

namespace {

// Background crossed at most, in widths of the stroke and pixels: dashes
// and dots are apart by up to about 1.7 widths, antialiasing eats into both.
constexpr double FondEnLargeurs = 2.5;
constexpr double FondEnPixels = 4;
// The whole gap at most, over another ink: a crossing is a few widths of
// the other curve; two curves may run together for a while.
constexpr double GapEnLargeurs = 6;
constexpr double GapEnPixels = 40;
// How far off the ray the ink may be found: a little, growing with the
// distance, as the curve bends.
constexpr double PenteLaterale = 0.25;
// The piece's end must turn within this of the way across, and the way
// across within that of the end's direction.
constexpr double CosinusBout = 0.766;     // 40 degrees
constexpr double CosinusTravers = 0.866;  // 30 degrees

// The line from a to b, both left out, as 8-connected steps.
template <class F>
void Ligne(TPoint a, TPoint b, F&& f) {
  const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int32_t e = dx + dy;
  TPoint p = a;
  for (;;) {
    const int32_t e2 = 2 * e;
    if (e2 >= dy) e += dy, p.x += sx;
    if (e2 <= dx) e += dx, p.y += sy;
    if (p == b) return;
    f(p);
  }
}

}  // namespace

bool TPreparateur::DejaPris(const TVueImage& image, TPoint q) {
  const std::size_t b =
      static_cast<std::size_t>(q.y) * static_cast<std::size_t>(image.Largeur) + static_cast<std::size_t>(q.x);
  return (visites_[b >> 6] >> (b & 63) & 1u) != 0 && Niveau(image, q) == 2 &&
         (pris_ == nullptr || ((*pris_)[b >> 6] >> (b & 63) & 1u) == 0);
}

bool TPreparateur::PlusProcheLibre(const TVueImage& image, TPoint c, int32_t rayon, TPoint& q) {
  int64_t d2 = INT64_MAX;
  for (int32_t dy = -rayon; dy <= rayon; ++dy)
    for (int32_t dx = -rayon; dx <= rayon; ++dx) {
      const TPoint p{c.x + dx, c.y + dy};
      const int64_t e = int64_t{dx} * dx + int64_t{dy} * dy;
      if (e >= d2 || e > int64_t{rayon} * rayon || !image.Contient(p.x, p.y)) continue;
      const std::size_t b = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.Largeur) +
                            static_cast<std::size_t>(p.x);
      if ((visites_[b >> 6] >> (b & 63) & 1u) != 0) continue;
      if (pris_ != nullptr && ((*pris_)[b >> 6] >> (b & 63) & 1u)) continue;
      if (Niveau(image, p) != 2) continue;
      d2 = e, q = p;
    }
  return d2 != INT64_MAX;
}

bool TPreparateur::Raccorde(const TVueImage& image, TBout bout) {
  if (bout.Fait) return false;
  const double w = largeur_;
  const int fondMax = static_cast<int>(std::lround(FondEnLargeurs * w + FondEnPixels));
  const int tMax = static_cast<int>(std::lround(GapEnLargeurs * w + GapEnPixels));
  const double lateraleMax = 8 + w;
  const double ux = bout.Ux, uy = bout.Uy, nx = -uy, ny = ux;
  // A thin dash's direction, from a few pixels, is known to a few tens of
  // degrees only.
  const double cosBout = w < 2 ? 0.643 : CosinusBout, cosTravers = w < 2 ? 0.766 : CosinusTravers;
  const TLab labFond = Lab(resultat_.Fond);
  auto bit = [&](TPoint p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.Largeur) +
           static_cast<std::size_t>(p.x);
  };
  // Own ink that no piece holds yet.
  auto libre = [&](TPoint q) {
    if (!image.Contient(q.x, q.y)) return false;
    const std::size_t b = bit(q);
    if ((visites_[b >> 6] >> (b & 63) & 1u) != 0) return false;
    if (pris_ != nullptr && ((*pris_)[b >> 6] >> (b & 63) & 1u)) return false;
    return Niveau(image, q) == 2;
  };
  bool sorti = false;
  int fond = 0;
  TPoint trouve{};
  bool ok = false;
  for (int t = 1; t <= tMax && !ok; ++t) {
    const double cx = bout.P.x + t * ux, cy = bout.P.y + t * uy;
    const TPoint q0{static_cast<int32_t>(std::lround(cx)), static_cast<int32_t>(std::lround(cy))};
    if (!image.Contient(q0.x, q0.y)) return false;
    if (DejaPris(image, q0)) {
      if (sorti) return false;  // back onto the stroke: it goes on there already
      continue;
    }
    sorti = true;
    if (Distance2(Lab(CouleurPixel(image, q0.x, q0.y)), labFond) <= SeuilFond * SeuilFond && ++fond > fondMax)
      return false;
    const int r = static_cast<int>(std::min(lateraleMax, 1.5 + 0.5 * w + PenteLaterale * t));
    for (int k = 0; k <= 2 * r && !ok; ++k) {
      const int s = (k + 1) / 2 * (k % 2 ? 1 : -1);  // 0, 1, -1, 2, -2...
      const TPoint q{static_cast<int32_t>(std::lround(cx + s * nx)),
                     static_cast<int32_t>(std::lround(cy + s * ny))};
      if (libre(q)) trouve = q, ok = true;
    }
  }
  if (!ok) return false;

  // Take the piece, and keep it only if it continues this end.
  const std::size_t avantTrait = trait_.size(), avantRefuses = refuses_.size(), avantCentre = centre_.size(),
                    avantBouts = bouts_.size();
  const int32_t avantPieces = nbPieces_;
  const TBout entree = bout;
  Inonde(image, trouve);
  Piece(image, avantTrait, &entree);
  // The piece's pixel the gap leads to: its end nearest to where the ray
  // met it among those that look back at this one; else its centreline
  // pixel nearest to there, if the centreline runs along the ray there
  // (the far side of a crossing, with a sliver of the stroke left beside
  // the other ink); for a dot or a dash too short for ends, its centreline
  // pixel nearest to this end.
  const double portee = 2 * w + 4;
  TPoint arrivee{};
  bool garde = false;
  const std::size_t nCentre = centre_.size() - avantCentre;
  const bool court = dernierCourt_;
  // Ahead of this end, within CosinusTravers of its direction.
  auto DansLeCone = [&](TPoint c) {
    const double dx = c.x - bout.P.x, dy = c.y - bout.P.y, avant = dx * ux + dy * uy;
    return avant > 0 && avant * avant >= cosTravers * cosTravers * (dx * dx + dy * dy);
  };
  auto plusProcheDuCentre = [&](TPoint de, double& d2) {
    TPoint m{};
    d2 = 1e300;
    for (std::size_t i = avantCentre; i < centre_.size(); ++i) {
      const double dx = centre_[i].x - de.x, dy = centre_[i].y - de.y;
      if (dx * dx + dy * dy < d2) d2 = dx * dx + dy * dy, m = centre_[i];
    }
    return m;
  };
  if (court && nCentre > 0) {
    double d2;
    arrivee = plusProcheDuCentre(bout.P, d2);
    garde = true;
  } else {
    int meilleur = -1;
    double d2Meilleur = portee * portee;
    for (std::size_t i = avantBouts; i < bouts_.size(); ++i) {
      const double dx = bouts_[i].P.x - trouve.x, dy = bouts_[i].P.y - trouve.y;
      if (-(bouts_[i].Ux * ux + bouts_[i].Uy * uy) >= cosBout && dx * dx + dy * dy <= d2Meilleur &&
          DansLeCone(bouts_[i].P))
        d2Meilleur = dx * dx + dy * dy, meilleur = static_cast<int>(i);
    }
    if (meilleur >= 0) {
      arrivee = bouts_[static_cast<std::size_t>(meilleur)].P;
      bouts_[static_cast<std::size_t>(meilleur)].Fait = true;
      garde = true;
    } else {
      // The centreline's pixel nearest to this end within the cone ahead.
      const double dt = std::hypot(trouve.x - bout.P.x, trouve.y - bout.P.y) + portee;
      double d2 = dt * dt;
      for (std::size_t i = avantCentre; i < centre_.size(); ++i) {
        const double dx = centre_[i].x - bout.P.x, dy = centre_[i].y - bout.P.y, l2 = dx * dx + dy * dy;
        if (l2 < d2 && DansLeCone(centre_[i])) d2 = l2, arrivee = centre_[i], garde = true;
      }
    }
  }
  if (garde) {
    // A step of a pixel or two has no direction to speak of.
    const double dx = arrivee.x - bout.P.x, dy = arrivee.y - bout.P.y, l = std::hypot(dx, dy);
    garde = l > 0 && (dx * ux + dy * uy) / l >= (l < 3 ? 0.0 : cosTravers);
  }
  if (!garde) {
    for (std::size_t i = avantTrait; i < trait_.size(); ++i)
      visites_[bit(trait_[i]) >> 6] &= ~(uint64_t{1} << (bit(trait_[i]) & 63));
    for (std::size_t i = avantRefuses; i < refuses_.size(); ++i)
      visites_[bit(refuses_[i]) >> 6] &= ~(uint64_t{1} << (bit(refuses_[i]) & 63));
    trait_.resize(avantTrait);
    refuses_.resize(avantRefuses);
    centre_.resize(avantCentre);
    bouts_.resize(avantBouts);
    nbPieces_ = avantPieces;
    return false;
  }
  Ligne(bout.P, arrivee, [&](TPoint p) { travers_.push_back(p); });
  resultat_.Raccords.push_back({bout.P, arrivee});
  return true;
}

}  // namespace traject
