// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/accroche.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace traject {

namespace {

// Positions are read across a mark (a) and along it (b): for a mark of
// the x axis, a is the column and b the row; for the y axis the reverse.
class TEncre {
 public:
  TEncre(const TVueImage& bmp, bool axeX) : Bmp_(bmp), AxeX_(axeX) {}

  // Paper is 255, outside the picture too.
  int Lum(int32_t a, int32_t b) const {
    const int32_t x = AxeX_ ? a : b, y = AxeX_ ? b : a;
    if (!Bmp_.Contient(x, y)) return 255;
    const uint8_t* p = Bmp_.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x);
    return (p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) >> 8;
  }

 private:
  const TVueImage& Bmp_;
  bool AxeX_;
};

struct TMarque {
  double Centre;  // across, sub-pixel
  double Masse;   // its ink, summed along and across
};

// Of a profile of ink, the peak nearest its middle index (within rayon of
// it) and the centroid of the run down its two sides, relative to the
// middle; nullopt when no peak stands seuil above the profile's median.
// The nearest rather than the highest: a tick a few pixels from a corner
// of the frame has the frame's other side beside it, longer and darker.
// Of two as near, the one with less ink beyond (au_dela, when given): a
// mark ends where the frame's side runs on.
std::optional<TMarque> Pic(const std::vector<double>& encre, int rayon, double seuil,
                           const std::vector<double>& au_dela = {}) {
  const int milieu = static_cast<int>(encre.size()) / 2;
  auto e = [&](int i) { return encre[static_cast<std::size_t>(i)]; };
  std::vector<double> tri = encre;
  std::nth_element(tri.begin(), tri.begin() + milieu, tri.end());
  const double base = tri[static_cast<std::size_t>(milieu)];
  double plus = 0;
  for (int i = milieu - rayon; i <= milieu + rayon; ++i) plus = std::max(plus, e(i) - base);
  if (plus < seuil) return std::nullopt;
  int pic = -1;
  for (int i = milieu - rayon; i <= milieu + rayon; ++i) {
    const bool sommet =
        (i == 0 || e(i) >= e(i - 1)) && (i + 1 == static_cast<int>(encre.size()) || e(i) >= e(i + 1));
    if (!sommet || e(i) - base < std::max(seuil, 0.3 * plus)) continue;
    if (pic < 0 || std::abs(i - milieu) < std::abs(pic - milieu) ||
        (std::abs(i - milieu) == std::abs(pic - milieu) && !au_dela.empty() &&
         au_dela[static_cast<std::size_t>(i)] < au_dela[static_cast<std::size_t>(pic)]))
      pic = i;
  }
  if (pic < 0) return std::nullopt;
  const double hauteur = e(pic) - base;
  // Down each side of the peak, no further than a wide mark's half: a
  // curve that runs by the mark rises again or stays high.
  const double limite = base + 0.25 * hauteur;
  int i0 = pic, i1 = pic;
  while (i0 > 0 && pic - i0 < 3 && e(i0 - 1) > limite && e(i0 - 1) <= e(i0)) --i0;
  while (i1 + 1 < static_cast<int>(encre.size()) && i1 - pic < 3 && e(i1 + 1) > limite && e(i1 + 1) <= e(i1))
    ++i1;
  double somme = 0, moment = 0;
  for (int i = i0; i <= i1; ++i) {
    const double w = encre[static_cast<std::size_t>(i)] - base;
    somme += w, moment += w * (i - milieu);
  }
  return TMarque{moment / somme, somme};
}

// The mark within rayon of (a, b) across: ink summed along it over 13 px,
// where the axis line adds the same to every place and the mark stands
// out. At least a 3 px long mark of mid-grey.
std::optional<TMarque> Marque(const TEncre& e, int32_t a, int32_t b, int rayon) {
  constexpr int P = 6;
  const int R = std::max(5, rayon + 3);
  int fond = 0;
  for (int32_t i = -R; i <= R; ++i)
    for (int32_t j = -P; j <= P; ++j) fond = std::max(fond, e.Lum(a + i, b + j));
  std::vector<double> encre, au_dela;
  for (int32_t i = -R; i <= R; ++i) {
    double v = 0, w = 0;
    for (int32_t j = -P; j <= P; ++j) v += fond - e.Lum(a + i, b + j);
    for (int32_t j = P + 1; j <= P + 8; ++j)
      w += std::max(0, fond - e.Lum(a + i, b + j)) + std::max(0, fond - e.Lum(a + i, b - j));
    encre.push_back(v);
    au_dela.push_back(w);
  }
  auto m = Pic(encre, rayon, 3 * 60, au_dela);
  if (m) m->Centre += a;
  return m;
}

// The axis line's place along the marks (the row of a level x axis) at
// a, within 4 px of b: ink summed over 13 px of the line.
std::optional<double> LigneEn(const TEncre& e, int32_t a, int32_t b) {
  constexpr int L = 6, R = 4;
  int fond = 0;
  for (int32_t j = -R; j <= R; ++j)
    for (int32_t i = -L; i <= L; ++i) fond = std::max(fond, e.Lum(a + i, b + j));
  std::vector<double> encre;
  for (int32_t j = -R; j <= R; ++j) {
    double v = 0;
    for (int32_t i = -L; i <= L; ++i) v += fond - e.Lum(a + i, b + j);
    encre.push_back(v);
  }
  if (const auto m = Pic(encre, R, (2 * L + 1) * 60)) return b + m->Centre;
  // No line: the edge of a plot area of its own colour (a grey one on a
  // white page), where the ink steps by a dozen levels at least.
  std::vector<double> marche;
  for (std::size_t j = 0; j + 1 < encre.size(); ++j) marche.push_back(std::abs(encre[j + 1] - encre[j]));
  const auto pic = std::max_element(marche.begin(), marche.end());
  if (*pic < (2 * L + 1) * 12) return std::nullopt;
  double somme = 0, moment = 0;
  for (std::size_t j = 0; j < marche.size(); ++j)
    if (marche[j] > 0.25 * *pic && std::abs(static_cast<double>(j) - (pic - marche.begin())) <= 1)
      somme += marche[j], moment += marche[j] * (static_cast<double>(j) + 0.5);
  return b - R + moment / somme;
}

// b = p + q a, the axis line near the ticks.
struct TLigne {
  double p = 0, q = 0;
  double En(double a) const { return p + q * a; }
};

// Least squares over the samples that were kept.
std::optional<TLigne> Droite(const std::vector<double>& a, const std::vector<double>& b,
                             const std::vector<bool>& garde) {
  double n = 0, sa = 0, sb = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (garde[i]) n += 1, sa += a[i], sb += b[i];
  if (n < 2) return std::nullopt;
  const double ma = sa / n, mb = sb / n;
  double saa = 0, sab = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (garde[i]) saa += (a[i] - ma) * (a[i] - ma), sab += (a[i] - ma) * (b[i] - mb);
  if (saa <= 0) return TLigne{mb, 0};
  const double q = sab / saa;
  return TLigne{mb - q * ma, q};
}

// The axis line along the ticks clicked: sampled every 4 px between them
// (40 px around one), fitted, the samples more than 0.75 px off it left
// out. nullopt unless most samples agree and every tick is near it.
std::optional<TLigne> LigneAxe(const TEncre& e, const std::vector<TPointReel>& clics) {
  double a0 = clics.front().x, a1 = a0, bm = 0;
  for (const TPointReel& c : clics) a0 = std::min(a0, c.x), a1 = std::max(a1, c.x), bm += c.y;
  bm /= static_cast<double>(clics.size());
  if (a1 - a0 < 40) a0 -= 20, a1 += 20;
  std::vector<double> as, bs;
  for (double a = a0; a <= a1; a += 4) {
    // Near the nearest click along the line, whose row is roughly right.
    const TPointReel* proche = &clics.front();
    for (const TPointReel& c : clics)
      if (std::abs(c.x - a) < std::abs(proche->x - a)) proche = &c;
    const int32_t ia = static_cast<int32_t>(std::lround(a));
    if (const auto b = LigneEn(e, ia, static_cast<int32_t>(std::lround(proche->y)))) {
      as.push_back(ia);
      bs.push_back(*b);
    }
  }
  const std::size_t echantillons = static_cast<std::size_t>((a1 - a0) / 4) + 1;
  if (as.size() < 5 || 2 * as.size() < echantillons) return std::nullopt;
  std::vector<bool> garde(as.size(), true);
  std::optional<TLigne> l;
  for (int passe = 0; passe < 3; ++passe) {
    l = Droite(as, bs, garde);
    if (!l) return std::nullopt;
    // First passes: far-off samples (a curve, a label) out; last: the fit.
    const double tolerance = passe == 0 ? 2.0 : 0.75;
    for (std::size_t i = 0; i < as.size(); ++i) garde[i] = std::abs(bs[i] - l->En(as[i])) <= tolerance;
  }
  l = Droite(as, bs, garde);
  const auto gardes = static_cast<std::size_t>(std::count(garde.begin(), garde.end(), true));
  if (!l || 2 * gardes < echantillons || std::abs(l->q) > 0.05) return std::nullopt;
  for (const TPointReel& c : clics)
    if (std::abs(c.y - l->En(c.x)) > 3) return std::nullopt;
  return l;
}

// One axis's clicked ticks, in the (a, b) frame of its marks.
struct TGraduation {
  std::size_t Indice;  // in the points
  TPointReel Clic;     // (a, b)
  double U;            // its value in the axis's scale
  std::optional<TMarque> Marque;
};

// A mark found along the axis line: its value in the axis's scale, and
// its place across.
struct TMarqueValeur {
  double U, S;
};

// Finds marks on the axis line, near where they are expected.
struct TRecherche {
  const TEncre& Encre;
  const TLigne& Ligne;
  int32_t Etendue;  // of the picture along the axis
  double Masse;     // the ticks' ink

  static constexpr double Tolerance = 1.5;

  // The mark within Tolerance of s, of an ink between the two fractions of
  // the ticks'.
  std::optional<double> Trouve(double s, double min, double max) const {
    if (s < 2 || s > Etendue - 3) return std::nullopt;
    const int32_t a = static_cast<int32_t>(std::lround(s));
    const auto m = Marque(Encre, a, static_cast<int32_t>(std::lround(Ligne.En(a))), 2);
    if (!m || std::abs(m->Centre - s) > Tolerance || m->Masse < min * Masse || m->Masse > max * Masse)
      return std::nullopt;
    return m->Centre;
  }
};

// The even spacing of the marks from the lowest value's tick to the
// highest's: the largest count of intervals n for which every mark between
// them is found where it puts them (a minor mark of a linear axis, evenly
// spaced too, may count), and every other tick clicked on it; then the
// marks beyond them as long as they keep the spacing. Empty when none
// holds, the two ticks alone when n is 1.
std::vector<TMarqueValeur> Espacement(const TRecherche& r, const std::vector<TGraduation>& g) {
  const auto [bas, haut] =
      std::minmax_element(g.begin(), g.end(), [](auto& l, auto& d) { return l.U < d.U; });
  const double sa = bas->Marque->Centre, sb = haut->Marque->Centre, ua = bas->U, ub = haut->U;
  const double d = sb - sa;
  if (!(ub > ua) || std::abs(d) < 12) return {};
  constexpr double PasMin = 6;
  for (int n = static_cast<int>(std::abs(d) / PasMin); n >= 1; --n) {
    const double pas = d / n, du = (ub - ua) / n;
    std::vector<TMarqueValeur> marques{{ua, sa}, {ub, sb}};
    bool tient = true;
    for (int k = 1; k < n && tient; ++k) {
      const auto s = r.Trouve(sa + k * pas, 0.3, 2);
      tient = s.has_value();
      if (tient) marques.push_back({ua + k * du, *s});
    }
    for (const TGraduation& t : g) {
      const double k = (t.U - ua) / du;
      tient = tient && std::abs(k - std::round(k)) < 0.05 &&
              std::abs(t.Marque->Centre - (sa + std::round(k) * pas)) <= TRecherche::Tolerance;
    }
    if (!tient) continue;
    for (int sens : {-1, 1})
      for (int k = sens < 0 ? -1 : n + 1;; k += sens) {
        const auto s = r.Trouve(sa + k * pas, 0.3, 2);
        if (!s) break;
        marques.push_back({ua + k * du, *s});
      }
    return marques;
  }
  return {};
}

// On a log axis whose marks are a decade apart, the minor marks of each
// decade between two of them, at 2, 3 ... 9 times its power of ten: a
// decade counts when all eight are where their values put them.
void MarquesMineures(const TRecherche& r, std::vector<TMarqueValeur>& marques) {
  std::vector<TMarqueValeur> decades;
  for (const TMarqueValeur& m : marques)
    if (std::abs(m.U - std::round(m.U)) < 1e-9) decades.push_back(m);
  std::sort(decades.begin(), decades.end(), [](auto& a, auto& b) { return a.U < b.U; });
  for (std::size_t i = 0; i + 1 < decades.size(); ++i) {
    const TMarqueValeur a = decades[i], b = decades[i + 1];
    if (std::abs(b.U - a.U - 1) > 1e-9) continue;
    std::vector<TMarqueValeur> mineures;
    for (int m = 2; m <= 9; ++m) {
      const double f = std::log10(m);
      const auto s = r.Trouve(a.S + f * (b.S - a.S), 0.15, 1.5);
      if (!s) break;
      mineures.push_back({a.U + f, *s});
    }
    if (mineures.size() == 8) marques.insert(marques.end(), mineures.begin(), mineures.end());
  }
}

void AccrocheAxe(const TVueImage& bmp, bool axeX, TEchelleAxe echelle, std::vector<TPointRepere>& points,
                 std::vector<TPointRepere>& trouvees) {
  const TEncre e(bmp, axeX);
  std::vector<TGraduation> g;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPointRepere& p = points[i];
    if (!p.Graduation || p.X.has_value() == p.Y.has_value() || p.X.has_value() != axeX) continue;
    const double v = axeX ? *p.X : *p.Y;
    if (!std::isfinite(v) || (echelle == TEchelleAxe::Log10 && v <= 0)) continue;
    g.push_back({i, axeX ? p.Image : TPointReel{p.Image.y, p.Image.x},
                 echelle == TEchelleAxe::Log10 ? std::log10(v) : v, std::nullopt});
  }
  if (g.empty()) return;
  auto place = [&](const TGraduation& t, double a, double b) {
    points[t.Indice].Image = axeX ? TPointReel{a, b} : TPointReel{b, a};
  };
  std::vector<TPointReel> clics;
  for (const TGraduation& t : g) clics.push_back(t.Clic);
  const std::optional<TLigne> ligne = LigneAxe(e, clics);
  for (TGraduation& t : g) {
    const double b = ligne ? ligne->En(t.Clic.x) : t.Clic.y;
    t.Marque =
        Marque(e, static_cast<int32_t>(std::lround(t.Clic.x)), static_cast<int32_t>(std::lround(b)), 5);
    place(t, t.Marque ? t.Marque->Centre : t.Clic.x, b);
  }
  if (!ligne || g.size() < 2 || std::any_of(g.begin(), g.end(), [](auto& t) { return !t.Marque; })) return;

  // A tick at a corner of the frame has the frame's side along it too: the
  // lighter is the marks' ink.
  double masse = g.front().Marque->Masse;
  for (const TGraduation& t : g) masse = std::min(masse, t.Marque->Masse);
  const TRecherche r{e, *ligne, axeX ? bmp.Largeur : bmp.Hauteur, masse};
  std::vector<TMarqueValeur> marques = Espacement(r, g);
  if (marques.empty()) return;
  if (echelle == TEchelleAxe::Log10) MarquesMineures(r, marques);
  if (marques.size() < 3) return;
  // across = alpha + beta u by least squares; a mark off it by more than
  // a pixel means the spacing was not what it seemed.
  double n = 0, su = 0, ss = 0;
  for (const TMarqueValeur& m : marques) n += 1, su += m.U, ss += m.S;
  const double mu = su / n, ms = ss / n;
  double suu = 0, sus = 0;
  for (const TMarqueValeur& m : marques) suu += (m.U - mu) * (m.U - mu), sus += (m.U - mu) * (m.S - ms);
  const double beta = sus / suu, alpha = ms - beta * mu;
  for (const TMarqueValeur& m : marques)
    if (std::abs(m.S - (alpha + beta * m.U)) > 1.0) return;
  for (const TGraduation& t : g) {
    const double a = alpha + beta * t.U;
    place(t, a, ligne->En(a));
  }
  for (const TMarqueValeur& m : marques) {
    if (std::any_of(g.begin(), g.end(), [&](auto& t) { return std::abs(t.U - m.U) < 1e-9; })) continue;
    TPointRepere p;
    p.Image = axeX ? TPointReel{m.S, ligne->En(m.S)} : TPointReel{ligne->En(m.S), m.S};
    (axeX ? p.X : p.Y) = echelle == TEchelleAxe::Log10 ? std::pow(10.0, m.U) : m.U;
    trouvees.push_back(p);
  }
}

}  // namespace

TPointReel AccrocheGraduation(const TVueImage& bmp, TPointReel clic, bool axeX) {
  const TEncre e(bmp, axeX);
  const TPointReel c = axeX ? clic : TPointReel{clic.y, clic.x};
  const auto m = Marque(e, static_cast<int32_t>(std::lround(c.x)), static_cast<int32_t>(std::lround(c.y)), 5);
  if (!m) return clic;
  return axeX ? TPointReel{m->Centre, clic.y} : TPointReel{clic.x, m->Centre};
}

TAccroche AccrocheSurAxes(const TVueImage& bmp, std::span<const TPointRepere> points, TEchelleAxe x,
                          TEchelleAxe y) {
  TAccroche r;
  r.Points.assign(points.begin(), points.end());
  AccrocheAxe(bmp, true, x, r.Points, r.Trouvees);
  AccrocheAxe(bmp, false, y, r.Points, r.Trouvees);
  return r;
}

std::vector<TPointRepere> AccrochePoints(const TVueImage& bmp, std::span<const TPointRepere> points,
                                         TEchelleAxe x, TEchelleAxe y) {
  return AccrocheSurAxes(bmp, points, x, y).Points;
}

}  // namespace traject
