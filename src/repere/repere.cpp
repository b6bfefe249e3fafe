// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/repere.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace traject {

namespace {

// Below this angle two directions are taken as one: a calibration from
// them would magnify a click's error past any use.
const double SinusMinimal = std::sin(2.0 * 3.14159265358979323846 / 180.0);

std::string Nombre(double v) {
  std::ostringstream s;
  s.precision(10);
  s << v;
  return s.str();
}

// One axis's known points, in the picture, with their values in the axis's
// own units (log10 on a log axis).
struct TAxe {
  char Nom;
  std::vector<TPointReel> Positions;
  std::vector<double> Valeurs;
  TPointReel Centre, Direction;   // the principal direction of the positions
  double Etendue = 0, Ecart = 0;  // spread along it, and across it (RMS)

  bool Plein() const { return Positions.size() >= 3 && Ecart > 3.0 && Ecart > 0.05 * Etendue; }
};

void Geometrie(TAxe& a) {
  const double n = static_cast<double>(a.Positions.size());
  for (const TPointReel& p : a.Positions) a.Centre.x += p.x / n, a.Centre.y += p.y / n;
  double sxx = 0, syy = 0, sxy = 0;
  for (const TPointReel& p : a.Positions) {
    const double dx = p.x - a.Centre.x, dy = p.y - a.Centre.y;
    sxx += dx * dx / n, syy += dy * dy / n, sxy += dx * dy / n;
  }
  const double t = (sxx + syy) / 2, d = std::sqrt(std::max(0.0, (sxx - syy) * (sxx - syy) / 4 + sxy * sxy));
  const double l1 = t + d, l2 = std::max(0.0, t - d);
  a.Etendue = std::sqrt(l1);
  a.Ecart = std::sqrt(l2);
  const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
  a.Direction = {std::cos(angle), std::sin(angle)};
}

// u = k (n . p) + c by least squares, n the unit normal of w: the line's
// values are constant along w. Returns the row a, b, c.
std::array<double, 3> AjusteLigne(const TAxe& a, TPointReel w) {
  const TPointReel n{-w.y, w.x};
  const double m = static_cast<double>(a.Positions.size());
  double ms = 0, mu = 0;
  for (std::size_t i = 0; i < a.Positions.size(); ++i)
    ms += (n.x * a.Positions[i].x + n.y * a.Positions[i].y) / m, mu += a.Valeurs[i] / m;
  double sss = 0, ssu = 0;
  for (std::size_t i = 0; i < a.Positions.size(); ++i) {
    const double s = n.x * a.Positions[i].x + n.y * a.Positions[i].y - ms;
    sss += s * s, ssu += s * (a.Valeurs[i] - mu);
  }
  const double k = ssu / sss;
  return {k * n.x, k * n.y, mu - k * ms};
}

// u = a px + b py + c by least squares, around the centre for accuracy.
std::optional<std::array<double, 3>> AjustePlan(const TAxe& a) {
  double sxx = 0, sxy = 0, syy = 0, sxu = 0, syu = 0, mu = 0;
  const double m = static_cast<double>(a.Positions.size());
  for (double v : a.Valeurs) mu += v / m;
  for (std::size_t i = 0; i < a.Positions.size(); ++i) {
    const double x = a.Positions[i].x - a.Centre.x, y = a.Positions[i].y - a.Centre.y, u = a.Valeurs[i] - mu;
    sxx += x * x, sxy += x * y, syy += y * y, sxu += x * u, syu += y * u;
  }
  const double det = sxx * syy - sxy * sxy;
  if (!(std::abs(det) > 1e-12 * (sxx * syy))) return std::nullopt;
  const double ga = (sxu * syy - syu * sxy) / det, gb = (syu * sxx - sxu * sxy) / det;
  return std::array<double, 3>{ga, gb, mu - ga * a.Centre.x - gb * a.Centre.y};
}

double Sinus(TPointReel a, TPointReel b) {
  const double na = std::hypot(a.x, a.y), nb = std::hypot(b.x, b.y);
  return std::abs(a.x * b.y - a.y * b.x) / (na * nb);
}

}  // namespace

const char* NomEchelle(TEchelleAxe e) { return e == TEchelleAxe::Log10 ? "log10" : "lineaire"; }

bool LitEchelle(std::string_view nom, TEchelleAxe& e) {
  if (nom == "lineaire" || nom == "lin" || nom == "linéaire") return e = TEchelleAxe::Lineaire, true;
  if (nom == "log10" || nom == "log") return e = TEchelleAxe::Log10, true;
  return false;
}

std::optional<TRepere> TRepere::Ajuste(std::span<const TPointRepere> points, TEchelleAxe ex, TEchelleAxe ey,
                                       std::string& pourquoi) {
  TAxe ax{'X', {}, {}, {}, {}}, ay{'Y', {}, {}, {}, {}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPointRepere& p = points[i];
    const std::string quel = "point " + std::to_string(i + 1);
    if (!std::isfinite(p.Image.x) || !std::isfinite(p.Image.y)) {
      pourquoi = quel + " : position hors de l'image";
      return std::nullopt;
    }
    if (!p.X && !p.Y) {
      pourquoi = quel + " : aucune valeur, ni X ni Y";
      return std::nullopt;
    }
    for (auto [valeur, echelle, axe] : {std::tuple{p.X, ex, &ax}, std::tuple{p.Y, ey, &ay}}) {
      if (!valeur) continue;
      if (!std::isfinite(*valeur)) {
        pourquoi = quel + " : la valeur de " + axe->Nom + " n'est pas un nombre fini";
        return std::nullopt;
      }
      if (echelle == TEchelleAxe::Log10 && *valeur <= 0) {
        pourquoi = quel + " : " + axe->Nom + " = " + Nombre(*valeur) + " sur un axe logarithmique (il faut " +
                   axe->Nom + " > 0)";
        return std::nullopt;
      }
      axe->Positions.push_back(p.Image);
      axe->Valeurs.push_back(echelle == TEchelleAxe::Log10 ? std::log10(*valeur) : *valeur);
    }
  }
  for (TAxe* a : {&ax, &ay}) {
    if (a->Positions.size() < 2) {
      pourquoi = std::string("il faut au moins deux points de ") + a->Nom + " connu (" +
                 std::to_string(a->Positions.size()) + " donné" + (a->Positions.size() > 1 ? "s" : "") + ")";
      return std::nullopt;
    }
    const auto [mn, mx] = std::minmax_element(a->Valeurs.begin(), a->Valeurs.end());
    if (*mx - *mn <= 1e-12 * std::max(std::abs(*mx), std::abs(*mn))) {
      pourquoi = std::string("valeurs de ") + a->Nom + " toutes égales : il en faut deux différentes";
      return std::nullopt;
    }
    Geometrie(*a);
    if (a->Etendue < 0.5) {
      pourquoi = std::string("les points de ") + a->Nom + " sont tous au même endroit de l'image";
      return std::nullopt;
    }
  }

  TRepere r;
  r.EchelleX_ = ex;
  r.EchelleY_ = ey;
  r.Points_.assign(points.begin(), points.end());
  const TPointReel perpX{-ax.Direction.y, ax.Direction.x}, perpY{-ay.Direction.y, ay.Direction.x};
  for (auto [a, autre, ligne] : {std::tuple{&ax, &ay, 0}, std::tuple{&ay, &ax, 1}}) {
    if (a->Plein()) {
      const auto plan = AjustePlan(*a);
      if (!plan) {
        pourquoi = std::string("points de ") + a->Nom + " alignés";
        return std::nullopt;
      }
      r.M_[ligne] = *plan;
      continue;
    }
    // Ticks on a line: constant along the other axis's line of ticks.
    const TPointReel w = autre->Plein() ? (ligne == 0 ? perpX : perpY) : autre->Direction;
    if (Sinus(a->Direction, w) < SinusMinimal) {
      pourquoi = std::string("points alignés : les points de X et ceux de Y sont sur une même droite");
      return std::nullopt;
    }
    r.M_[ligne] = AjusteLigne(*a, w);
  }
  const auto& m = r.M_;
  const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  if (!std::isfinite(det) || Sinus({m[0][0], m[0][1]}, {m[1][0], m[1][1]}) < SinusMinimal) {
    pourquoi = "points alignés : ils ne déterminent pas les deux axes";
    return std::nullopt;
  }
  r.Inverse_ = {{{m[1][1] / det, -m[0][1] / det}, {-m[1][0] / det, m[0][0] / det}}};

  for (const TPointRepere& p : r.Points_) {
    const double u = m[0][0] * p.Image.x + m[0][1] * p.Image.y + m[0][2];
    const double v = m[1][0] * p.Image.x + m[1][1] * p.Image.y + m[1][2];
    const double ux = ex == TEchelleAxe::Log10 && p.X ? std::log10(*p.X) : p.X.value_or(0);
    const double vy = ey == TEchelleAxe::Log10 && p.Y ? std::log10(*p.Y) : p.Y.value_or(0);
    double residu;
    if (p.X && p.Y) {
      const double du = ux - u, dv = vy - v;
      const auto& i = r.Inverse_;
      residu = std::hypot(i[0][0] * du + i[0][1] * dv, i[1][0] * du + i[1][1] * dv);
    } else if (p.X) {
      residu = std::abs(u - ux) / std::hypot(m[0][0], m[0][1]);
    } else {
      residu = std::abs(v - vy) / std::hypot(m[1][0], m[1][1]);
    }
    r.Residus_.push_back(residu);
  }
  return r;
}

TPointReel TRepere::VersPlan(TPointReel p) const {
  const double u = M_[0][0] * p.x + M_[0][1] * p.y + M_[0][2];
  const double v = M_[1][0] * p.x + M_[1][1] * p.y + M_[1][2];
  return {EchelleX_ == TEchelleAxe::Log10 ? std::pow(10.0, u) : u,
          EchelleY_ == TEchelleAxe::Log10 ? std::pow(10.0, v) : v};
}

TPointReel TRepere::VersImage(TPointReel q) const {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double u = EchelleX_ == TEchelleAxe::Log10 ? (q.x > 0 ? std::log10(q.x) : nan) : q.x;
  const double v = EchelleY_ == TEchelleAxe::Log10 ? (q.y > 0 ? std::log10(q.y) : nan) : q.y;
  const double du = u - M_[0][2], dv = v - M_[1][2];
  return {Inverse_[0][0] * du + Inverse_[0][1] * dv, Inverse_[1][0] * du + Inverse_[1][1] * dv};
}

std::size_t TRepere::PirePoint() const {
  return static_cast<std::size_t>(std::max_element(Residus_.begin(), Residus_.end()) - Residus_.begin());
}

double TRepere::ResiduMax() const { return Residus_.empty() ? 0 : Residus_[PirePoint()]; }

}  // namespace traject
