// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 3: where an arm leaves its cluster, which way it goes and how it
// bends. The arm is walked outward, through clusters of two arms, and a
// quadratic fitted in the frame of its chord over the longest window whose
// residuals stay small: its tangent and curvature at the arm's first pixel,
// or a straight line when the bend is negligible.
#include <algorithm>
#include <cmath>

#include "suivi/graphe.h"
#include "suivi/seuils.h"

namespace traject::suivi {

namespace {

struct TAjustement {
  double c0 = 0, c1 = 0, c2 = 0;  // v = c0 + c1 u + c2 u^2
  double Residu = 0;
};

// Least squares of v on u (degree 1 or 2) over n points.
TAjustement Ajuste(const double* u, const double* v, int n, int degre) {
  double s[5] = {}, t[3] = {};
  for (int k = 0; k < n; ++k) {
    double p = 1;
    for (int e = 0; e <= 4; ++e) {
      s[e] += p;
      if (e <= 2) t[e] += p * v[k];
      p *= u[k];
    }
  }
  TAjustement a;
  if (degre == 2) {
    // Normal equations by Cramer's rule.
    const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    const auto det = [](const double x[3][3]) {
      return x[0][0] * (x[1][1] * x[2][2] - x[1][2] * x[2][1]) -
             x[0][1] * (x[1][0] * x[2][2] - x[1][2] * x[2][0]) +
             x[0][2] * (x[1][0] * x[2][1] - x[1][1] * x[2][0]);
    };
    const double d = det(m);
    if (std::abs(d) < 1e-9) return Ajuste(u, v, n, 1);
    double c[3];
    for (int j = 0; j < 3; ++j) {
      double x[3][3];
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) x[r][k] = k == j ? t[r] : m[r][k];
      c[j] = det(x) / d;
    }
    a.c0 = c[0], a.c1 = c[1], a.c2 = c[2];
  } else {
    const double d = s[0] * s[2] - s[1] * s[1];
    if (std::abs(d) < 1e-12) {
      a.c0 = n > 0 ? t[0] / s[0] : 0;
    } else {
      a.c1 = (s[0] * t[1] - s[1] * t[0]) / d;
      a.c0 = (t[0] - a.c1 * s[1]) / s[0];
    }
  }
  for (int k = 0; k < n; ++k)
    a.Residu = std::max(a.Residu, std::abs(v[k] - (a.c0 + a.c1 * u[k] + a.c2 * u[k] * u[k])));
  return a;
}

}  // namespace

// The arm's pixel k outward (its last one when it is shorter).
TPoint TGraphe::PixelBras(const TBras& b, int32_t k) const {
  const TArete& a = Aretes_[static_cast<std::size_t>(b.Arete)];
  k = std::min(k, a.Longueur - 1);
  if (b.Cote == 0) return PixelDe(a, k);
  TPoint p = a.Fin;
  for (int32_t i = a.Longueur - 1; i > a.Longueur - 1 - k; --i) {
    const uint8_t d = Codes_.Lit(a.Codes + static_cast<std::size_t>(i - 1));
    p.x -= DxDirection[d];
    p.y -= DyDirection[d];
  }
  return p;
}

TGeometrie TGraphe::Mesure(int32_t amas, TBras bras) {
  // While clusters fold, an arm's measure depends on its edge alone: kept.
  const std::size_t cle = 2 * static_cast<std::size_t>(bras.Arete) + bras.Cote;
  if (!Final_) {
    if (Mesures_.size() < 2 * Aretes_.size()) Mesures_.resize(2 * Aretes_.size());
    if (Mesures_[cle].first) return Mesures_[cle].second;
    const TGeometrie g = MesureBras(amas, bras);
    Mesures_[cle] = {true, g};
    return g;
  }
  return MesureBras(amas, bras);
}

TGeometrie TGraphe::MesureBras(int32_t amas, TBras bras) {
  const TBras depart = bras;
  // The arm's pixels outward, its first one first.
  TPoint points[seuils::PorteeBras];
  int n = 0;
  int32_t ici = amas;
  for (int saut = 0; saut < 4 && n < seuils::PorteeBras; ++saut) {
    const TArete& a = Aretes_[static_cast<std::size_t>(bras.Arete)];
    if (bras.Cote == 0) {
      TPoint p = a.Debut;
      points[n++] = p;
      const auto k = static_cast<std::size_t>(std::min(a.Longueur - 1, seuils::PorteeBras - n));
      Codes_.Parcourt(a.Codes, k, [&](uint8_t d) {
        p.x += DxDirection[d];
        p.y += DyDirection[d];
        points[n++] = p;
      });
    } else {
      TPoint p = a.Fin;
      points[n++] = p;
      for (int32_t i = a.Longueur - 1; i > 0 && n < seuils::PorteeBras; --i) {
        const uint8_t d = Codes_.Lit(a.Codes + static_cast<std::size_t>(i - 1));
        p.x -= DxDirection[d];
        p.y -= DyDirection[d];
        points[n++] = p;
      }
    }
    // On through the next cluster, once the clusters are final: by its
    // other arm when it has two, else by the arm that goes on straight
    // (a short arm between two crossings of a star polygon's lines).
    if (!Final_ || n >= seuils::PorteeBras) break;
    const int32_t suivant = Racine(a.Amas[1 - bras.Cote]);
    if (suivant == Aucun || suivant == ici) break;
    const TAmas& s = Amas_[static_cast<std::size_t>(suivant)];
    if (s.Bras.size() < 2 || s.Epais) break;
    const TBras* autre = nullptr;
    if (s.Bras.size() == 2) {
      autre = s.Bras[0].Arete == bras.Arete && s.Bras[0].Cote == 1 - bras.Cote ? &s.Bras[1] : &s.Bras[0];
    } else if (n >= 4) {
      const TPoint fin = points[n - 1], avant = points[std::max(0, n - 8)];
      const double dx = fin.x - avant.x, dy = fin.y - avant.y, dl = std::hypot(dx, dy);
      double meilleur = std::cos(seuils::AngleDroit * 3.141592653589793 / 180);
      for (const TBras& b : s.Bras) {
        if (b.Arete == bras.Arete && b.Cote == 1 - bras.Cote) continue;
        const TPoint loin = PixelBras(b, 5);
        const double ex = loin.x - fin.x, ey = loin.y - fin.y, el = std::hypot(ex, ey);
        if (dl == 0 || el == 0) continue;
        const double c = (dx * ex + dy * ey) / (dl * el);
        if (c > meilleur) meilleur = c, autre = &b;
      }
    }
    if (!autre || autre->Arete == bras.Arete) break;
    ici = suivant;
    bras = *autre;
  }
  TGeometrie g;
  g.Origine = points[0];
  g.Px = points[0].x, g.Py = points[0].y;
  {
    // Too short to fit, or a fit that fails: from the cluster pixel it
    // touches to its last pixel.
    const TPoint c = Aretes_[static_cast<std::size_t>(depart.Arete)].Attache[depart.Cote];
    const double dx = points[n - 1].x - c.x, dy = points[n - 1].y - c.y, l = std::hypot(dx, dy);
    if (l > 0) g.Tx = dx / l, g.Ty = dy / l;
    g.Portee = l;
  }
  // The window: the longest whose quadratic fits.
  double u[seuils::PorteeBras], v[seuils::PorteeBras];
  for (int fenetre = n; fenetre >= 3; fenetre = fenetre * 3 / 4) {
    const double cx = points[fenetre - 1].x - points[0].x, cy = points[fenetre - 1].y - points[0].y;
    const double l = std::hypot(cx, cy);
    if (l < 1) continue;
    const double ux = cx / l, uy = cy / l, wx = -uy, wy = ux;
    for (int k = 0; k < fenetre; ++k) {
      const double dx = points[k].x - points[0].x, dy = points[k].y - points[0].y;
      u[k] = dx * ux + dy * uy;
      v[k] = dx * wx + dy * wy;
    }
    TAjustement q = Ajuste(u, v, fenetre, 2);
    if (q.Residu > seuils::ResiduMax && fenetre * 3 / 4 >= 3) continue;
    const bool droit = std::abs(q.c2) * l * l / 4 <= seuils::FlecheDroite;
    if (droit) q = Ajuste(u, v, fenetre, 1);
    const double n2 = std::hypot(1.0, q.c1);
    g.Tx = (ux + q.c1 * wx) / n2;
    g.Ty = (uy + q.c1 * wy) / n2;
    g.Courbure = droit ? 0 : 2 * q.c2 / (n2 * n2 * n2);
    g.Droit = droit;
    g.Px = points[0].x + q.c0 * wx;
    g.Py = points[0].y + q.c0 * wy;
    g.Portee = l;
    return g;
  }
  return g;
}

// The best line of a set of points (least squares, perpendicular), the
// mean distance off it squared in *ecart when asked.
TDroite Droite(const std::vector<TPointReel>& points) {
  TDroite d;
  const double n = static_cast<double>(points.size());
  if (points.empty()) return d;
  double mx = 0, my = 0;
  for (const TPointReel& p : points) mx += p.x, my += p.y;
  mx /= n, my /= n;
  double sxx = 0, sxy = 0, syy = 0;
  for (const TPointReel& p : points) {
    sxx += (p.x - mx) * (p.x - mx);
    sxy += (p.x - mx) * (p.y - my);
    syy += (p.y - my) * (p.y - my);
  }
  const double a = 0.5 * std::atan2(2 * sxy, sxx - syy);
  d.Px = mx, d.Py = my, d.Ux = std::cos(a), d.Uy = std::sin(a);
  return d;
}

double Distance(const TDroite& d, double x, double y) {
  return std::abs(d.Ux * (y - d.Py) - d.Uy * (x - d.Px));
}

// Two lines that together hold every point, from two first guesses: each
// point goes to the nearer, each line is fitted again to its points, until
// nothing moves. The largest distance of a point to its line in *residu.
std::array<TDroite, 2> DeuxDroites(const std::vector<TPointReel>& points, std::array<TDroite, 2> droites,
                                   double* residu) {
  std::vector<TPointReel> groupes[2];
  std::vector<uint8_t> cote(points.size(), 2);
  for (int tour = 0; tour < 12; ++tour) {
    bool change = false;
    groupes[0].clear(), groupes[1].clear();
    for (std::size_t k = 0; k < points.size(); ++k) {
      const TPointReel& p = points[k];
      const uint8_t c = Distance(droites[0], p.x, p.y) <= Distance(droites[1], p.x, p.y) ? 0 : 1;
      change = change || c != cote[k];
      cote[k] = c;
      groupes[c].push_back(p);
    }
    if (groupes[0].size() < 2 || groupes[1].size() < 2) break;
    droites = {Droite(groupes[0]), Droite(groupes[1])};
    if (!change) break;
  }
  double r = 0;
  for (const TPointReel& p : points)
    r = std::max(r, std::min(Distance(droites[0], p.x, p.y), Distance(droites[1], p.x, p.y)));
  if (residu) *residu = r;
  return droites;
}

}  // namespace traject::suivi
