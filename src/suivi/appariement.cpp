// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 4: each cluster's arms paired as a whole. A pass from arm i to arm
// j costs the turning it implies, each arm's bending carried across the gap,
// both ways; more when the bending changes sign, and the offset between two
// straight arms' lines. A dead-end arm may be walked out and back on the
// way (a tip's shared stem). An arm left unpaired costs CoutSeul. The set of
// passes of least total cost is found exactly (clusters have few arms).
// Then the repair: where the pairing leaves the clicked curve in pieces that
// a slightly dearer pairing at one cluster joins, that one is taken.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "suivi/graphe.h"
#include "suivi/seuils.h"

namespace traject::suivi {

namespace {

constexpr double Pi = std::numbers::pi;

double EnDegres(double radians) { return radians * 180 / Pi; }

// An angle brought into (-pi, pi].
double Ramene(double a) {
  a = std::fmod(a + Pi, 2 * Pi);
  if (a < 0) a += 2 * Pi;
  return a - Pi;
}

// The exact search over one cluster's pairings: every arm paired, walked
// out and back between two others, or left. Memoised on the set of arms
// still free.
class TRecherche {
 public:
  explicit TRecherche(const TAmas& amas)
      : n_(static_cast<int>(amas.Bras.size())),
        couts_(amas.Couts),
        impasses_(amas.Impasses),
        amas_(amas),
        memo_(std::size_t{1} << n_, -1),
        choix_(std::size_t{1} << n_) {}

  double Cout(uint32_t libres) {
    if (libres == 0) return 0;
    double& m = memo_[libres];
    if (m >= 0) return m;
    const int a = std::countr_zero(libres);
    const uint32_t reste = libres & ~(1u << a);
    double meilleur = std::numeric_limits<double>::infinity();
    TChoix c{a, Aucun, Aucun};
    const auto essaie = [&](double cout, TChoix ch) {
      if (cout < meilleur - 1e-9) meilleur = cout, c = ch;
    };
    // Pairs first, then out-and-back, then leaving it: among equal costs the
    // first found is kept.
    for (int b = a + 1; b < n_; ++b)
      if (reste & (1u << b)) essaie(C(a, b) + Cout(reste & ~(1u << b)), {a, b, Aucun});
    for (int d = 0; d < n_; ++d) {
      if (!(reste & (1u << d))) continue;
      for (int b = a + 1; b < n_; ++b)
        if (b != d && (reste & (1u << b)) && Detour(a, d, b))
          essaie(C(a, d) + C(d, b) + seuils::CoutAllerRetour + Cout(reste & ~(1u << b) & ~(1u << d)),
                 {a, b, d});
    }
    for (int x = a + 1; x < n_; ++x)
      for (int y = x + 1; y < n_; ++y)
        if ((reste & (1u << x)) && (reste & (1u << y)) && Detour(x, a, y))
          essaie(C(x, a) + C(a, y) + seuils::CoutAllerRetour + Cout(reste & ~(1u << x) & ~(1u << y)),
                 {x, y, a});
    essaie(Seul(a) + Cout(reste), {a, Aucun, Aucun});
    memo_[libres] = meilleur;
    choix_[libres] = c;
    return meilleur;
  }

  // The passes of the best pairing of libres.
  void Passages(uint32_t libres, std::vector<TPassage>& out) {
    while (libres != 0) {
      Cout(libres);
      const TChoix c = choix_[libres];
      if (c.B == Aucun) {
        libres &= ~(1u << c.A);
        continue;
      }
      TPassage p;
      p.A = c.A, p.B = c.B, p.Detour = c.Detour;
      p.Cout =
          c.Detour == Aucun ? C(c.A, c.B) : C(c.A, c.Detour) + C(c.Detour, c.B) + seuils::CoutAllerRetour;
      out.push_back(p);
      libres &= ~(1u << c.A) & ~(1u << c.B);
      if (c.Detour != Aucun) libres &= ~(1u << c.Detour);
    }
  }

  double C(int i, int j) const { return couts_[static_cast<std::size_t>(i * n_ + j)]; }
  double Seul(int i) const {
    return impasses_[static_cast<std::size_t>(i)] ? seuils::CoutSeulImpasse : seuils::CoutSeul;
  }

  // Whether dead-end arm d can be walked out and back between i and j: a
  // tip's shared stem, both sides going on from it about straight, and so
  // side by side.
  bool Detour(int i, int d, int j) const {
    if (!impasses_[static_cast<std::size_t>(d)] || C(i, d) > seuils::AngleFourche ||
        C(d, j) > seuils::AngleFourche)
      return false;
    // And no longer than such a tip's sides stay within a pixel or two of
    // each other: a stroke that ends beside another at a shallow crossing
    // is no tip.
    const TGeometrie &gi = amas_.Geometries[static_cast<std::size_t>(i)],
                     &gj = amas_.Geometries[static_cast<std::size_t>(j)];
    const double ecart = std::acos(std::clamp(gi.Tx * gj.Tx + gi.Ty * gj.Ty, -1.0, 1.0));
    return amas_.Longueurs[static_cast<std::size_t>(d)] <=
           seuils::PiedPointe / std::tan(std::max(ecart, 0.01));
  }

 private:
  struct TChoix {
    int A = Aucun, B = Aucun, Detour = Aucun;
  };
  int n_;
  const std::vector<double>& couts_;
  const std::vector<bool>& impasses_;
  const TAmas& amas_;
  std::vector<double> memo_;
  std::vector<TChoix> choix_;
};

}  // namespace

bool TGraphe::Impasse(const TBras& b) const {
  const TArete& a = Aretes_[static_cast<std::size_t>(b.Arete)];
  return a.Amas[1 - b.Cote] == Aucun && !a.Fermee;
}

// The cost in degrees of a pass from arm i in to arm j out.
double TGraphe::CoutPassage(const TAmas& amas, int32_t i, int32_t j) const {
  const TGeometrie& gi = amas.Geometries[static_cast<std::size_t>(i)];
  const TGeometrie& gj = amas.Geometries[static_cast<std::size_t>(j)];
  const double ecart = std::hypot(gj.Origine.x - gi.Origine.x, gj.Origine.y - gi.Origine.y);
  // In along i, its bending carried on over the gap, against out along j;
  // and the same from j back to i.
  const double versI = std::atan2(gi.Ty, gi.Tx), versJ = std::atan2(gj.Ty, gj.Tx);
  const double aller = std::abs(Ramene(versJ - (versI + Pi - gi.Courbure * ecart)));
  const double retour = std::abs(Ramene(versI - (versJ + Pi - gj.Courbure * ecart)));
  double cout = EnDegres(aller + retour) / 2;
  // Bending in along i is -Courbure of i; out along j, Courbure of j.
  const double ci = -gi.Courbure, cj = gj.Courbure;
  if (std::abs(ci) > seuils::CourbureNulle && std::abs(cj) > seuils::CourbureNulle && ci * cj < 0)
    cout += seuils::CoutInflexion;
  // Where two straight arms go on into each other, how far apart their
  // lines lie: only then do the lines say which is which.
  if (gi.Droit && gj.Droit && cout <= seuils::AngleFourche) {
    const double di = std::abs(gi.Tx * (gj.Py - gi.Py) - gi.Ty * (gj.Px - gi.Px));
    const double dj = std::abs(gj.Tx * (gi.Py - gj.Py) - gj.Ty * (gi.Px - gj.Px));
    cout += seuils::CoutDecalage * (di + dj) / 2;
  }
  return cout;
}

void TGraphe::Apparie() {
  Final_ = true;
  for (std::size_t c = 0; c < Amas_.size(); ++c)
    if (Amas_[c].Parent == static_cast<int32_t>(c)) ApparieAmas(static_cast<int32_t>(c));
  BrasIndice_.assign(2 * Aretes_.size(), Aucun);
  for (std::size_t c = 0; c < Amas_.size(); ++c)
    for (std::size_t k = 0; k < Amas_[c].Bras.size(); ++k) {
      const TBras& b = Amas_[c].Bras[k];
      BrasIndice_[2 * static_cast<std::size_t>(b.Arete) + b.Cote] = static_cast<int32_t>(k);
    }
  Repare();
}

void TGraphe::ApparieAmas(int32_t id) {
  TAmas& amas = Amas_[static_cast<std::size_t>(id)];
  // Its pixels once each, row by row: folded edges may share a pixel.
  std::sort(amas.Pixels.begin(), amas.Pixels.end(),
            [](TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  amas.Pixels.erase(std::unique(amas.Pixels.begin(), amas.Pixels.end()), amas.Pixels.end());
  const auto n = static_cast<int32_t>(amas.Bras.size());
  amas.Passages.clear();
  amas.PassageDe.assign(static_cast<std::size_t>(n), Aucun);
  amas.Geometries.clear();
  for (const TBras& b : amas.Bras) amas.Geometries.push_back(Mesure(id, b));
  // Arms in the order of their directions, so that the pairing of a
  // cluster does not depend on where the click was.
  std::vector<int32_t> ordre(static_cast<std::size_t>(n));
  std::iota(ordre.begin(), ordre.end(), 0);
  std::sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
    const TGeometrie &ga = amas.Geometries[static_cast<std::size_t>(a)],
                     &gb = amas.Geometries[static_cast<std::size_t>(b)];
    const double ta = std::atan2(ga.Ty, ga.Tx), tb = std::atan2(gb.Ty, gb.Tx);
    if (ta != tb) return ta < tb;
    return ga.Origine.y != gb.Origine.y ? ga.Origine.y < gb.Origine.y : ga.Origine.x < gb.Origine.x;
  });
  {
    std::vector<TBras> bras;
    std::vector<TGeometrie> geometries;
    for (const int32_t k : ordre) {
      bras.push_back(amas.Bras[static_cast<std::size_t>(k)]);
      geometries.push_back(amas.Geometries[static_cast<std::size_t>(k)]);
    }
    amas.Bras = std::move(bras);
    amas.Geometries = std::move(geometries);
  }
  if (amas.Epais) return;
  if (n <= 1) {
    if (n == 1) {
      amas.Passages.push_back({0, 0, Aucun});
      amas.PassageDe[0] = 0;
    }
    ApparieRasant(id);
    return;
  }
  amas.Couts.assign(static_cast<std::size_t>(n * n), 0);
  amas.Impasses.assign(static_cast<std::size_t>(n), false);
  amas.Longueurs.assign(static_cast<std::size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    amas.Impasses[static_cast<std::size_t>(i)] = Impasse(amas.Bras[static_cast<std::size_t>(i)]);
    amas.Longueurs[static_cast<std::size_t>(i)] =
        Aretes_[static_cast<std::size_t>(amas.Bras[static_cast<std::size_t>(i)].Arete)].Longueur;
    for (int32_t j = 0; j < n; ++j)
      if (i != j) amas.Couts[static_cast<std::size_t>(i * n + j)] = CoutPassage(amas, i, j);
  }
  // An arm that could go on straight turning sharply into another: two
  // teeth at one point of a comb's back do not break the back in two.
  std::vector<double> couts = amas.Couts;
  const auto droit = [&](int32_t i, int32_t sauf) {
    for (int32_t k = 0; k < n; ++k)
      if (k != i && k != sauf && couts[static_cast<std::size_t>(i * n + k)] <= seuils::AngleDroit)
        return true;
    return false;
  };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (i != j && couts[static_cast<std::size_t>(i * n + j)] > seuils::AngleCassure &&
          (droit(i, j) || droit(j, i)))
        amas.Couts[static_cast<std::size_t>(i * n + j)] += seuils::CoutCassure;
  if (n == 2) {
    // Two arms: the stroke goes through, however sharply it turns.
    TPassage p;
    p.A = 0, p.B = 1, p.Cout = amas.Couts[1];
    amas.Passages.push_back(p);
  } else {
    // Past BrasMax arms, the pairs are taken greedily: every arm is free,
    // however many (a mask of n bits would not hold them all).
    Resout(amas, n <= seuils::BrasMax ? (1u << n) - 1 : ~0u, amas.Passages);
  }
  Indexe(amas);
  ApparieRasant(id);
}

// The arm's first n pixels, outward.
void TGraphe::PixelsBras(const TBras& b, int n, std::vector<TPointReel>& out) const {
  const TArete& a = Aretes_[static_cast<std::size_t>(b.Arete)];
  if (b.Cote == 0) {
    TPoint p = a.Debut;
    out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    Codes_.Parcourt(a.Codes, static_cast<std::size_t>(std::min(a.Longueur - 1, n - 1)), [&](uint8_t d) {
      p.x += DxDirection[d];
      p.y += DyDirection[d];
      out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    });
    return;
  }
  TPoint p = a.Fin;
  out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  for (int32_t i = a.Longueur - 1; i > 0 && a.Longueur - i < n; --i) {
    const uint8_t d = Codes_.Lit(a.Codes + static_cast<std::size_t>(i - 1));
    p.x -= DxDirection[d];
    p.y -= DyDirection[d];
    out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
}

// A very shallow crossing, its strokes side by side over a long run and
// sometimes ending in it, has arms that all turn alike: it is read as two
// straight lines instead, each stroke the pixels along one, from its arm to
// its other arm or to its end in the cluster. Tried for each way of
// sharing the arms out between the lines (two arms of one line going
// opposite ways); the lines that hold the cluster's pixels best win, so
// that at a crossing the lines cross where the strokes share pixels. Not
// where a tip's stem is walked out and back.
bool TGraphe::ApparieRasant(int32_t id) {
  TAmas& amas = Amas_[static_cast<std::size_t>(id)];
  const auto n = static_cast<int32_t>(amas.Bras.size());
  if (n > 4 || amas.Epais || static_cast<int32_t>(amas.Pixels.size()) < seuils::RasantPixels) return false;
  for (const TPassage& p : amas.Passages)
    if (p.Detour != Aucun) return false;
  std::vector<TPointReel> points;
  for (const TPoint p : amas.Pixels) points.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  std::vector<std::vector<TPointReel>> bras(static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    PixelsBras(amas.Bras[static_cast<std::size_t>(k)], seuils::PorteeRasant,
               bras[static_cast<std::size_t>(k)]);
    points.insert(points.end(), bras[static_cast<std::size_t>(k)].begin(),
                  bras[static_cast<std::size_t>(k)].end());
  }
  const auto oppose = [&](int32_t a, int32_t b) {
    const TGeometrie &ga = amas.Geometries[static_cast<std::size_t>(a)],
                     &gb = amas.Geometries[static_cast<std::size_t>(b)];
    return ga.Tx * gb.Tx + ga.Ty * gb.Ty < -std::cos(seuils::AngleRasant * Pi / 180);
  };
  // The ways of sharing the arms: line 0's, line 1's.
  std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> partages;
  if (n == 0) partages.push_back({{}, {}});
  if (n == 1) partages.push_back({{0}, {}});
  if (n == 2 && oppose(0, 1)) partages.push_back({{0, 1}, {}});
  if (n == 3)
    for (int32_t seul = 0; seul < 3; ++seul) {
      std::vector<int32_t> deux;
      for (int32_t k = 0; k < 3; ++k)
        if (k != seul) deux.push_back(k);
      if (oppose(deux[0], deux[1])) partages.push_back({deux, {seul}});
    }
  if (n == 4)
    for (const auto& [a, b, c, d] : {std::array<int32_t, 4>{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}})
      if (oppose(a, b) && oppose(c, d)) partages.push_back({{a, b}, {c, d}});
  double meilleure = std::numeric_limits<double>::infinity();
  std::array<TDroite, 2> choix{};
  std::array<std::vector<int32_t>, 2> bras2;
  for (const auto& [l0, l1] : partages) {
    std::vector<TPointReel> s0, s1;
    for (const int32_t k : l0)
      s0.insert(s0.end(), bras[static_cast<std::size_t>(k)].begin(), bras[static_cast<std::size_t>(k)].end());
    for (const int32_t k : l1)
      s1.insert(s1.end(), bras[static_cast<std::size_t>(k)].begin(), bras[static_cast<std::size_t>(k)].end());
    const TDroite d0 = Droite(s0.empty() ? points : s0);
    if (s1.empty())
      for (const TPointReel& p : points)
        if (Distance(d0, p.x, p.y) > 0.45) s1.push_back(p);
    if (s1.size() < 3) continue;
    double residu = 0;
    const std::array<TDroite, 2> d = DeuxDroites(points, {d0, Droite(s1)}, &residu);
    if (residu > seuils::ResiduRasant) continue;
    if (std::abs(d[0].Ux * d[1].Ux + d[0].Uy * d[1].Uy) < std::cos(seuils::AngleRasant * Pi / 180)) continue;
    // Each arm on its line, as shared out.
    const auto sur = [&](int32_t k, const TDroite& l) {
      for (const TPointReel& p : bras[static_cast<std::size_t>(k)])
        if (Distance(l, p.x, p.y) > seuils::ResiduRasant) return false;
      return true;
    };
    const auto tous = [&](const std::vector<int32_t>& ks, const TDroite& l) {
      return std::all_of(ks.begin(), ks.end(), [&](int32_t k) { return sur(k, l); });
    };
    int32_t ordre = -1;
    if (tous(l0, d[0]) && tous(l1, d[1]))
      ordre = 0;
    else if (tous(l0, d[1]) && tous(l1, d[0]))
      ordre = 1;
    if (ordre < 0) continue;
    // Each line holds pixels of its own, and the lines go a long way.
    int32_t propres[2] = {0, 0};
    double bas = 0, haut = 0, e = 0;
    for (const TPointReel& p : points) {
      const double a = Distance(d[0], p.x, p.y), b = Distance(d[1], p.x, p.y);
      propres[0] += a <= seuils::ResiduRasant && b > seuils::ResiduRasant;
      propres[1] += b <= seuils::ResiduRasant && a > seuils::ResiduRasant;
      e += std::min(a, b) * std::min(a, b);
      const double t = (p.x - d[0].Px) * d[0].Ux + (p.y - d[0].Py) * d[0].Uy;
      bas = std::min(bas, t), haut = std::max(haut, t);
    }
    if (propres[0] < 2 || propres[1] < 2 || haut - bas < seuils::RasantLongueur) continue;
    if (e < meilleure) {
      meilleure = e;
      choix = d;
      bras2[static_cast<std::size_t>(ordre)] = l0;
      bras2[static_cast<std::size_t>(1 - ordre)] = l1;
    }
  }
  if (!std::isfinite(meilleure)) return false;
  // Each line's pixels are a one-pixel line: about as many as its length.
  for (int32_t l = 0; l < 2; ++l) {
    const TDroite& d = choix[static_cast<std::size_t>(l)];
    const TDroite& o = choix[static_cast<std::size_t>(1 - l)];
    double bas = std::numeric_limits<double>::infinity(), haut = -bas;
    int32_t membres = 0;
    for (const TPoint q : amas.Pixels) {
      const double dq = Distance(d, q.x, q.y);
      if (dq > 0.55 && dq > Distance(o, q.x, q.y)) continue;
      ++membres;
      const double t = (q.x - d.Px) * d.Ux + (q.y - d.Py) * d.Uy;
      bas = std::min(bas, t), haut = std::max(haut, t);
    }
    if (membres > 0 && membres > 1.25 * (haut - bas) + 3) return false;
  }
  const std::vector<TPassage> avant = std::move(amas.Passages);
  const std::array<TDroite, 2> droitesAvant = amas.Droites;
  amas.Rasant = true;
  amas.Droites = choix;
  amas.Passages.clear();
  for (int32_t l = 0; l < 2; ++l) {
    const std::vector<int32_t>& ks = bras2[static_cast<std::size_t>(l)];
    TPassage p;
    p.Ligne = l;
    if (ks.size() == 2) {
      p.A = std::min(ks[0], ks[1]), p.B = std::max(ks[0], ks[1]);
      p.Cout = amas.Couts[static_cast<std::size_t>(p.A * n + p.B)];
    } else if (ks.size() == 1) {
      p.A = p.B = ks[0];
    }
    amas.Passages.push_back(p);
  }
  // Each stroke a chain along its line, or the pairing as it was.
  std::vector<TPoint> chaine;
  for (const TPassage& p : amas.Passages)
    if (!SurLigne(amas, p, amas.Pixels, chaine)) {
      amas.Rasant = false;
      amas.Droites = droitesAvant;
      amas.Passages = avant;
      return false;
    }
  Indexe(amas);
  return true;
}

// The best passes among the arms of libres (bit i: arm i), into out.
void TGraphe::Resout(const TAmas& amas, uint32_t libres, std::vector<TPassage>& out) const {
  const auto n = static_cast<int32_t>(amas.Bras.size());
  if (n <= seuils::BrasMax) {
    TRecherche r(amas);
    r.Passages(libres, out);
    return;
  }
  // Too many arms to search: the cheapest pairs first, while pairing costs
  // less than leaving both.
  std::vector<std::pair<double, std::pair<int32_t, int32_t>>> paires;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if ((i >= 32 || (libres >> i & 1)) && (j >= 32 || (libres >> j & 1)))
        paires.push_back({amas.Couts[static_cast<std::size_t>(i * n + j)], {i, j}});
  std::stable_sort(paires.begin(), paires.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<bool> pris(static_cast<std::size_t>(n), false);
  for (const auto& [cout, p] : paires) {
    if (cout >= 2 * seuils::CoutSeulImpasse) break;
    if (pris[static_cast<std::size_t>(p.first)] || pris[static_cast<std::size_t>(p.second)]) continue;
    pris[static_cast<std::size_t>(p.first)] = pris[static_cast<std::size_t>(p.second)] = true;
    TPassage ps;
    ps.A = p.first, ps.B = p.second, ps.Cout = cout;
    out.push_back(ps);
  }
}

// What a cluster's passes cost, its arms left included.
double TGraphe::CoutTotal(const TAmas& amas, const std::vector<TPassage>& passages) {
  const auto seul = [&](int32_t b) {
    return amas.Impasses[static_cast<std::size_t>(b)] ? seuils::CoutSeulImpasse : seuils::CoutSeul;
  };
  double c = 0;
  for (std::size_t b = 0; b < amas.Bras.size(); ++b) c += seul(static_cast<int32_t>(b));
  for (const TPassage& p : passages) {
    if (p.A == Aucun) continue;
    c += p.Cout - seul(p.A) - (p.B != p.A ? seul(p.B) : 0);
    if (p.Detour != Aucun) c -= seul(p.Detour);
  }
  return c;
}

void TGraphe::Indexe(TAmas& amas) {
  amas.PassageDe.assign(amas.Bras.size(), Aucun);
  for (std::size_t k = 0; k < amas.Passages.size(); ++k) {
    const TPassage& p = amas.Passages[k];
    if (p.A == Aucun) continue;
    amas.PassageDe[static_cast<std::size_t>(p.A)] = static_cast<int32_t>(k);
    amas.PassageDe[static_cast<std::size_t>(p.B)] = static_cast<int32_t>(k);
    if (p.Detour != Aucun) amas.PassageDe[static_cast<std::size_t>(p.Detour)] = static_cast<int32_t>(k);
  }
}

// The trails the passes make: edges joined through every pass, each edge's
// trail in trails (a root edge), its size in pixels in tailles.
void TGraphe::Pistes(std::vector<int32_t>& pistes, std::vector<int64_t>& tailles) const {
  pistes.resize(Aretes_.size());
  std::iota(pistes.begin(), pistes.end(), 0);
  const auto racine = [&](int32_t e) {
    while (pistes[static_cast<std::size_t>(e)] != e)
      e = pistes[static_cast<std::size_t>(e)] =
          pistes[static_cast<std::size_t>(pistes[static_cast<std::size_t>(e)])];
    return e;
  };
  for (std::size_t c = 0; c < Amas_.size(); ++c) {
    const TAmas& a = Amas_[c];
    if (a.Parent != static_cast<int32_t>(c)) continue;
    for (const TPassage& p : a.Passages)
      for (const int32_t autre : {p.B, p.Detour}) {
        if (autre == Aucun || p.A == Aucun) continue;
        const int32_t x = racine(a.Bras[static_cast<std::size_t>(p.A)].Arete);
        const int32_t y = racine(a.Bras[static_cast<std::size_t>(autre)].Arete);
        if (x != y) pistes[static_cast<std::size_t>(y)] = x;
      }
  }
  tailles.assign(Aretes_.size(), 0);
  for (std::size_t e = 0; e < Aretes_.size(); ++e) {
    pistes[e] = racine(static_cast<int32_t>(e));
    if (!Aretes_[e].Absorbee) tailles[static_cast<std::size_t>(pistes[e])] += Aretes_[e].Longueur;
  }
}

// Where the pairing leaves the clicked trail apart from another that a
// slightly dearer pairing at one cluster joins it to, that pairing is
// taken: the join must keep every edge of both trails, so two strokes
// crossing stay two.
void TGraphe::Repare() {
  const TPositionClic clic = Clic();
  int32_t areteClic = clic.Arete;
  if (areteClic == Aucun && clic.Amas != Aucun) {
    const TAmas& a = Amas_[static_cast<std::size_t>(clic.Amas)];
    for (const TPassage& p : a.Passages)
      if (p.A != Aucun) {
        areteClic = a.Bras[static_cast<std::size_t>(p.A)].Arete;
        break;
      }
  }
  if (areteClic == Aucun) return;
  std::vector<int32_t> pistes, nouvelles;
  std::vector<int64_t> tailles, nouvellesTailles;
  std::vector<TPassage> essai;
  for (std::size_t tour = 0; tour <= Amas_.size(); ++tour) {
    Pistes(pistes, tailles);
    const int32_t t = pistes[static_cast<std::size_t>(areteClic)];
    double meilleur = seuils::CoutReparation;
    int32_t choixAmas = Aucun;
    std::vector<TPassage> choix;
    for (std::size_t c = 0; c < Amas_.size(); ++c) {
      const TAmas& a = Amas_[c];
      const auto n = static_cast<int32_t>(a.Bras.size());
      if (a.Parent != static_cast<int32_t>(c) || a.Epais || a.Rasant || n < 2 || n > seuils::BrasMax)
        continue;
      const double actuel = CoutTotal(a, a.Passages);
      for (int32_t i = 0; i < n; ++i) {
        if (pistes[static_cast<std::size_t>(a.Bras[static_cast<std::size_t>(i)].Arete)] != t) continue;
        for (int32_t j = 0; j < n; ++j) {
          const int32_t pj = pistes[static_cast<std::size_t>(a.Bras[static_cast<std::size_t>(j)].Arete)];
          if (j == i || pj == t) continue;
          // i and j paired, the others as well as they go.
          essai.clear();
          TPassage p;
          p.A = std::min(i, j), p.B = std::max(i, j), p.Cout = a.Couts[static_cast<std::size_t>(i * n + j)];
          essai.push_back(p);
          Resout(a, ((1u << n) - 1) & ~(1u << i) & ~(1u << j), essai);
          const double delta = CoutTotal(a, essai) - actuel;
          if (delta >= meilleur) continue;
          // Taken only if the clicked trail keeps its edges and gains the
          // other's.
          std::vector<TPassage> avant = a.Passages;
          Amas_[c].Passages = essai;
          Pistes(nouvelles, nouvellesTailles);
          Amas_[c].Passages = std::move(avant);
          const int32_t tn = nouvelles[static_cast<std::size_t>(areteClic)];
          bool garde = true;
          for (std::size_t e = 0; e < Aretes_.size() && garde; ++e)
            if (!Aretes_[e].Absorbee && (pistes[e] == t || pistes[e] == pj)) garde = nouvelles[e] == tn;
          if (!garde) continue;
          meilleur = delta;
          choixAmas = static_cast<int32_t>(c);
          choix = essai;
        }
      }
    }
    if (choixAmas == Aucun) return;
    TAmas& a = Amas_[static_cast<std::size_t>(choixAmas)];
    a.Passages = std::move(choix);
    Indexe(a);
  }
}

}  // namespace traject::suivi
