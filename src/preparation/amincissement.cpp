// SPDX-License-Identifier: GPL-3.0-or-later
#include "preparation/amincissement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>

#include "preparation/anneau.h"

namespace traject {

namespace {

constexpr const int (&DxAnneau)[8] = anneau::Dx;
constexpr const int (&DyAnneau)[8] = anneau::Dy;

// A pixel is simple when removing it changes no connection: its marked
// neighbours form one 8-connected group and its unmarked ones one
// 4-connected group touching it by a side.
consteval std::array<bool, 256> TableSimples() {
  std::array<bool, 256> t{};
  for (int m = 0; m < 256; ++m) {
    auto marque = [m](int i) { return anneau::Marque(m, i); };
    const int groupes8 = anneau::Groupes8(m);
    // Runs of unmarked neighbours around the ring, counted when one of
    // them shares a side with the centre.
    int groupes4 = 0;
    if (m == 0) {
      groupes4 = 1;
    } else {
      for (int i = 0; i < 8; ++i) {
        if (marque(i) || !marque(i - 1)) continue;  // the first of a run
        bool cote = false;
        for (int j = i; !marque(j); ++j) cote = cote || j % 2 == 0;
        groupes4 += cote;
      }
    }
    t[m] = groupes8 == 1 && groupes4 == 1;
  }
  return t;
}
constexpr std::array<bool, 256> Simple = TableSimples();

consteval std::array<bool, 256> TableBouts() {
  std::array<bool, 256> t{};
  for (int i = 0; i < 8; ++i) {
    t[1u << i] = true;
    t[(1u << i) | (1u << ((i + 1) % 8))] = true;
  }
  return t;
}
constexpr std::array<bool, 256> Bout = TableBouts();

// Holes of a thick stroke up to this many pixels are pinholes (JPEG's, a
// scan's): filled, so that the centreline does not loop around them.
constexpr std::size_t TailleTache = 4;

// Two forks of a thick crossing are at most this many widths apart: the
// bridge's length is about w (1 / sin(a / 2) - 1 / cos(a / 2)) for an angle
// a between the strokes, 3.8 w at 24 degrees.
constexpr double PontMaximal = 4.0;

// A merged crossing's arms are redrawn from this many widths away from
// their junction, where thinning has not yet bent them towards it: drawn
// from closer, an arm comes into the centre already turned towards the
// other curve, and the walk follows that turn.
constexpr double CoupeBras = 2.0;

// A merged crossing's centre square stays whole from this angle between
// its lines up: below, the lines drawn to the centre run side by side and
// are best peeled into one shared run, the shape the following takes
// through a shallow crossing.
//
// Across the generated set (precision_clics, 144 crossings) 3 to 6 widths
// of bridge, 1.5 to 2.5 of cut and 25 to 35 degrees do about as well; on
// seeds 4 to 8, not used to choose them, these give 230 of 240 crossings.
constexpr double AngleCroisementGarde = 30.0;

constexpr double Pas[8] = {1, 1.4142135623730951, 1, 1.4142135623730951,
                           1, 1.4142135623730951, 1, 1.4142135623730951};

}  // namespace

TAmincissement TAmincisseur::Amincit(std::vector<uint8_t>& cellules, int32_t largeur, int32_t hauteur,
                                     double unPixel) {
  Largeur_ = largeur;
  for (int i = 0; i < 8; ++i) Voisin_[i] = DxAnneau[i] + DyAnneau[i] * largeur;
  Pixels_.clear();
  const int32_t n = largeur * hauteur;
  for (int32_t p = 0; p < n; ++p)
    if (cellules[p] == DansTrait) Pixels_.push_back(p);
  TAmincissement r;
  // A band w pixels wide and n long has about (w - 1) n blocks of 2 x 2
  // pixels: its pixels over its pixels less its blocks is about w. A
  // one-pixel curve has a block at a thick corner, and a shallow crossing
  // of two has a run of them where the lines touch: still below
  // EpaisseurUnPixel, and never thinned.
  int64_t blocs = 0;
  for (const int32_t p : Pixels_)
    blocs += cellules[p + 1] == DansTrait && cellules[p + largeur] == DansTrait &&
             cellules[p + largeur + 1] == DansTrait;
  const auto aire = static_cast<double>(Pixels_.size());
  if (Pixels_.empty() || aire / (aire - static_cast<double>(blocs)) < unPixel) {
    r.Epaisseur = Pixels_.empty() ? 0 : aire / (aire - static_cast<double>(blocs));
    return r;
  }
  BoucheTrous(cellules);
  const double aireBouchee = static_cast<double>(Pixels_.size());
  if (Rang_.size() < static_cast<std::size_t>(n)) Rang_.resize(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < Pixels_.size(); ++k) Rang_[Pixels_[k]] = static_cast<int32_t>(k);
  Distances(cellules);
  Pele(cellules);
  r.Aminci = true;
  // Spurs are measured against the width with them; the width given is
  // the one without.
  const double avant = Epaisseur(cellules, aireBouchee);
  RetireEperons(cellules, avant);
  Gardes_.clear();
  NettoieCoins(cellules);
  r.Epaisseur = Epaisseur(cellules, aireBouchee);
  FusionneCroisements(cellules, r.Epaisseur);
  return r;
}

void TAmincisseur::BoucheTrous(std::vector<uint8_t>& cellules) {
  // Pixels outside the stroke, by sides (as holes are), from each one that
  // touches the stroke, until the group is known to be larger than a pinhole
  // or open to the rectangle's edge.
  constexpr uint8_t Courant = 3, Ouvert = 4;  // the group being looked at; a group that is no pinhole
  const std::size_t n = Pixels_.size();
  std::vector<int32_t>& groupe = Chemin_;
  std::vector<int32_t>& ouverts = File_;
  ouverts.clear();
  const auto taille = static_cast<int32_t>(cellules.size());
  for (std::size_t k = 0; k < n; ++k)
    for (int i = 0; i < 8; i += 2) {
      const int32_t depart = Pixels_[k] + Voisin_[i];
      if (cellules[depart] != HorsTrait) continue;
      groupe.assign(1, depart);
      cellules[depart] = Courant;
      bool trou = true;
      for (std::size_t j = 0; j < groupe.size() && trou; ++j)
        for (int d = 0; d < 8 && trou; d += 2) {
          const int32_t q = groupe[j] + Voisin_[d];
          const int32_t x = q % Largeur_;
          if (x == 0 || x == Largeur_ - 1 || q < Largeur_ || q >= taille - Largeur_ ||
              cellules[q] == HorsImage || cellules[q] == Ouvert) {
            trou = false;
          } else if (cellules[q] == HorsTrait) {
            if (groupe.size() == TailleTache) trou = false;
            cellules[q] = Courant;
            groupe.push_back(q);
          }
        }
      for (const int32_t q : groupe) {
        if (trou) {
          cellules[q] = DansTrait;
          Pixels_.push_back(q);
        } else {
          cellules[q] = Ouvert;
          ouverts.push_back(q);
        }
      }
    }
  for (const int32_t q : ouverts) cellules[q] = HorsTrait;
}

void TAmincisseur::Distances(const std::vector<uint8_t>& cellules) {
  const std::size_t n = Pixels_.size();
  Distance2_.assign(n, INT_MAX);
  SourceX_.resize(n);
  SourceY_.resize(n);
  std::vector<std::vector<int32_t>> seaux(3);
  // From the pixels outside the stroke; from the picture's border too
  // when the stroke fills the whole picture.
  for (const uint8_t bord : {uint8_t{HorsTrait}, uint8_t{HorsImage}}) {
    for (std::size_t k = 0; k < n; ++k) {
      const int32_t p = Pixels_[k];
      for (int i = 0; i < 8; ++i) {
        const int32_t d2 = i % 2 == 0 ? 1 : 2;
        if (cellules[p + Voisin_[i]] != bord || d2 >= Distance2_[k]) continue;
        Distance2_[k] = d2;
        SourceX_[k] = p % Largeur_ + DxAnneau[i];
        SourceY_[k] = p / Largeur_ + DyAnneau[i];
      }
      if (Distance2_[k] != INT_MAX) seaux[Distance2_[k]].push_back(static_cast<int32_t>(k));
    }
    if (!seaux[1].empty() || !seaux[2].empty()) break;
  }
  // Each pixel takes the nearest source among its neighbours', deepest
  // last: close to the exact distance, for the cost of a flood.
  for (std::size_t cle = 1; cle < seaux.size(); ++cle) {
    for (std::size_t j = 0; j < seaux[cle].size(); ++j) {
      const int32_t k = seaux[cle][j];
      if (Distance2_[k] != static_cast<int32_t>(cle)) continue;  // reached closer since
      const int32_t p = Pixels_[k];
      const int32_t x = p % Largeur_, y = p / Largeur_;
      for (int i = 0; i < 8; ++i) {
        const int32_t q = p + Voisin_[i];
        if (cellules[q] != DansTrait) continue;
        const int32_t kq = Rang_[q];
        const int64_t dx = x + DxAnneau[i] - SourceX_[k], dy = y + DyAnneau[i] - SourceY_[k];
        const int32_t d2 =
            static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(dx * dx + dy * dy, INT_MAX - 1), cle));
        if (d2 >= Distance2_[kq]) continue;
        Distance2_[kq] = d2;
        SourceX_[kq] = SourceX_[k];
        SourceY_[kq] = SourceY_[k];
        if (static_cast<std::size_t>(d2) >= seaux.size()) seaux.resize(static_cast<std::size_t>(d2) + 1);
        seaux[static_cast<std::size_t>(d2)].push_back(kq);
      }
    }
  }
  // Peeling order: shallowest first. A pixel reached again from closer
  // sits in the bucket of its last distance only.
  Ordre_.clear();
  for (std::size_t cle = 1; cle < seaux.size(); ++cle)
    for (const int32_t k : seaux[cle])
      if (Distance2_[k] == static_cast<int32_t>(cle)) Ordre_.push_back(k);
}

void TAmincisseur::Pele(std::vector<uint8_t>& cellules) {
  Examine_.assign(Pixels_.size(), 0);
  File_.clear();
  std::size_t tete = 0, suivant = 0;
  while (true) {
    int32_t k;
    if (tete < File_.size())
      k = File_[tete++];
    else if (suivant < Ordre_.size())
      k = Ordre_[suivant++];
    else
      break;
    const int32_t p = Pixels_[k];
    if (cellules[p] != DansTrait) continue;
    Examine_[k] = 1;
    unsigned masque = 0;
    for (int i = 0; i < 8; ++i) masque |= static_cast<unsigned>(cellules[p + Voisin_[i]] == DansTrait) << i;
    if (!Simple[masque]) continue;
    // The tip of a line, one neighbour or two side by side (a band two
    // pixels wide ends so), stays when no neighbour lies deeper.
    if (Bout[masque]) {
      bool reste = true;
      for (int i = 0; i < 8; ++i)
        if ((masque >> i) & 1) reste = reste && Distance2_[k] >= Distance2_[Rang_[p + Voisin_[i]]];
      if (reste) continue;
    }
    cellules[p] = HorsTrait;
    for (int i = 0; i < 8; ++i) {
      const int32_t q = p + Voisin_[i];
      if (cellules[q] == DansTrait && Examine_[Rang_[q]]) File_.push_back(Rang_[q]);
    }
  }
}

double TAmincisseur::Epaisseur(const std::vector<uint8_t>& cellules, double aire) const {
  // Each free end of the centreline stops about half a width short of the
  // stroke's end: aire = w (longueur + bouts w / 2), solved for w.
  double longueur = 0;
  int bouts = 0;
  for (const int32_t p : Pixels_) {
    if (cellules[p] != DansTrait) continue;
    int v = 0;
    for (int i = 0; i < 8; ++i)
      if (cellules[p + Voisin_[i]] == DansTrait) longueur += Pas[i], ++v;
    bouts += v == 1;
  }
  longueur /= 2;
  if (bouts == 0) return longueur > 0 ? aire / longueur : 2 * std::sqrt(aire / 3.141592653589793);
  const double a = bouts / 2.0;
  return (-longueur + std::sqrt(longueur * longueur + 4 * a * aire)) / (2 * a);
}

void TAmincisseur::RetireEperons(std::vector<uint8_t>& cellules, double epaisseur) {
  auto voisins = [&](int32_t p) {
    int v = 0;
    for (int i = 0; i < 8; ++i) v += cellules[p + Voisin_[i]] == DansTrait;
    return v;
  };
  Retires_.clear();
  for (const int32_t bout : Pixels_) {
    if (cellules[bout] != DansTrait || voisins(bout) != 1) continue;
    Chemin_.assign(1, bout);
    double longueur = 0;
    int32_t prec = -1, p = bout;
    while (true) {
      int32_t suivant = -1;
      int iSuivant = 0;
      for (int i = 0; i < 8; ++i) {
        const int32_t q = p + Voisin_[i];
        if (cellules[q] == DansTrait && q != prec) {
          suivant = q;
          iSuivant = i;
          break;
        }
      }
      longueur += Pas[iSuivant];
      prec = p;
      p = suivant;
      if (longueur >= epaisseur) break;
      const int v = voisins(p);
      if (v >= 3) {  // a junction: what led here is a spur
        Retires_.insert(Retires_.end(), Chemin_.begin(), Chemin_.end());
        break;
      }
      if (v != 2) break;
      Chemin_.push_back(p);
    }
  }
  // All at once: the two spurs of a square end go together.
  for (const int32_t p : Retires_) cellules[p] = HorsTrait;
  // Where one of them was gone already, the line's end bends into a corner
  // of the square end, climbing from the shallow corner to the line's
  // depth: the climb goes too.
  const std::size_t eperons = Retires_.size();
  for (const int32_t bout : Pixels_) {
    if (cellules[bout] != DansTrait || voisins(bout) != 1) continue;
    Chemin_.assign(1, bout);
    double profondeur = std::sqrt(static_cast<double>(Distance2_[Rang_[bout]]));
    for (int32_t prec = -1, p = bout; static_cast<double>(Chemin_.size()) < epaisseur;) {
      int32_t suivant = -1;
      for (int i = 0; i < 8 && suivant < 0; ++i)
        if (cellules[p + Voisin_[i]] == DansTrait && p + Voisin_[i] != prec) suivant = p + Voisin_[i];
      if (suivant < 0 || voisins(suivant) != 2) break;
      prec = p;
      p = suivant;
      Chemin_.push_back(p);
      profondeur = std::max(profondeur, std::sqrt(static_cast<double>(Distance2_[Rang_[p]])));
    }
    for (const int32_t p : Chemin_) {
      if (std::sqrt(static_cast<double>(Distance2_[Rang_[p]])) >= profondeur - 0.75) break;
      Retires_.push_back(p);
    }
  }
  for (std::size_t i = eperons; i < Retires_.size(); ++i) cellules[Retires_[i]] = HorsTrait;
}

void TAmincisseur::NettoieCoins(std::vector<uint8_t>& cellules) {
  // The junctions the spurs leave may now be corners, and so may the tips two
  // pixels wide that the peeling kept: every simple pixel but an end goes.
  File_.clear();
  for (std::size_t k = 0; k < Pixels_.size(); ++k)
    if (cellules[Pixels_[k]] == DansTrait) File_.push_back(static_cast<int32_t>(k));
  for (std::size_t tete = 0; tete < File_.size(); ++tete) {
    const int32_t k = File_[tete];
    const int32_t p = Pixels_[k];
    if (cellules[p] != DansTrait) continue;
    unsigned masque = 0;
    for (int i = 0; i < 8; ++i) masque |= static_cast<unsigned>(cellules[p + Voisin_[i]] == DansTrait) << i;
    if (!Simple[masque] || std::popcount(masque) == 1) continue;
    if (std::find(Gardes_.begin(), Gardes_.end(), p) != Gardes_.end()) continue;
    cellules[p] = HorsTrait;
    for (int i = 0; i < 8; ++i)
      if (cellules[p + Voisin_[i]] == DansTrait) File_.push_back(Rang_[p + Voisin_[i]]);
  }
}

void TAmincisseur::FusionneCroisements(std::vector<uint8_t>& cellules, double epaisseur) {
  auto degre = [&](int32_t p) {
    int v = 0;
    for (int i = 0; i < 8; ++i) v += cellules[p + Voisin_[i]] == DansTrait;
    return v;
  };
  // Junctions: the 8-connected groups of centreline pixels with three
  // neighbours or more.
  const std::size_t n = Pixels_.size();
  Groupe_.assign(n, -1);
  std::vector<std::vector<int32_t>> jonctions;
  for (std::size_t k = 0; k < n; ++k) {
    const int32_t p0 = Pixels_[k];
    if (cellules[p0] != DansTrait || Groupe_[k] >= 0 || degre(p0) < 3) continue;
    const auto g = static_cast<int32_t>(jonctions.size());
    jonctions.push_back({p0});
    Groupe_[k] = g;
    for (std::size_t j = 0; j < jonctions[g].size(); ++j)
      for (int i = 0; i < 8; ++i) {
        const int32_t q = jonctions[g][j] + Voisin_[i];
        if (cellules[q] != DansTrait || Groupe_[Rang_[q]] >= 0 || degre(q) < 3) continue;
        Groupe_[Rang_[q]] = g;
        jonctions[g].push_back(q);
      }
  }
  if (jonctions.empty()) return;
  // The arms of each junction: from each pixel next to it, walked away
  // while plain, up to a few widths.
  const int32_t pont = static_cast<int32_t>(std::lround(PontMaximal * epaisseur)) + 2;
  const int32_t portee = std::max<int32_t>(static_cast<int32_t>(std::lround(2 * epaisseur)), 4);
  struct TBras {
    std::vector<int32_t> Chemin;  // from the junction outwards
    int32_t Arrivee = -1;         // the junction it reaches, if any
  };
  auto bras = [&](int32_t g) {
    std::vector<TBras> r;
    for (const int32_t p : jonctions[g])
      for (int i = 0; i < 8; ++i) {
        const int32_t q = p + Voisin_[i];
        if (cellules[q] != DansTrait || Groupe_[Rang_[q]] >= 0) continue;
        bool deja = false;
        for (const TBras& b : r) deja = deja || b.Chemin.front() == q;
        if (deja) continue;
        TBras b;
        b.Chemin.push_back(q);
        int32_t prec = p, c = q;
        while (static_cast<int32_t>(b.Chemin.size()) < pont && degre(c) == 2) {
          int32_t suivant = -1;
          for (int d = 0; d < 8 && suivant < 0; ++d) {
            const int32_t s = c + Voisin_[d];
            if (cellules[s] == DansTrait && s != prec && Groupe_[Rang_[s]] != g) suivant = s;
          }
          if (suivant < 0) break;
          if (Groupe_[Rang_[suivant]] >= 0) {
            b.Arrivee = Groupe_[Rang_[suivant]];
            break;
          }
          prec = c;
          c = suivant;
          b.Chemin.push_back(c);
        }
        r.push_back(std::move(b));
      }
    return r;
  };
  auto xy = [&](int32_t p) { return std::array<double, 2>{double(p % Largeur_), double(p / Largeur_)}; };
  // The direction an arm leaves in, over its first portee pixels.
  auto direction = [&](const TBras& b, int32_t depart) {
    const int32_t fin =
        b.Chemin[std::min<std::size_t>(b.Chemin.size(), static_cast<std::size_t>(portee)) - 1];
    const auto a = xy(depart), z = xy(fin);
    const double dx = z[0] - a[0], dy = z[1] - a[1], l = std::hypot(dx, dy);
    return std::array<double, 2>{l > 0 ? dx / l : 0, l > 0 ? dy / l : 0};
  };
  auto produit = [](const std::array<double, 2>& u, const std::array<double, 2>& v) {
    return u[0] * v[0] + u[1] * v[1];
  };
  // Four arms seen from the centre that make two lines going on: each arm
  // of one pair about opposite one of the other's, within 45 degrees, and
  // neither pair's two arms side by side. *angle gets the angle between
  // the two lines, in degrees.
  auto deuxLignes = [&](const TBras& a0, const TBras& a1, const TBras& b0, const TBras& b1, int32_t centre,
                        double* angle) {
    const auto u0 = direction(a0, centre), u1 = direction(a1, centre);
    const auto v0 = direction(b0, centre), v1 = direction(b1, centre);
    const double droit = std::max(produit(u0, v0), produit(u1, v1));
    const double croise = std::max(produit(u0, v1), produit(u1, v0));
    if (std::min(droit, croise) > -0.7 || produit(u0, u1) > 0.98 || produit(v0, v1) > 0.98) return false;
    const auto& w0 = droit <= croise ? v0 : v1;
    const auto& w1 = droit <= croise ? v1 : v0;
    std::array<double, 2> l0{u0[0] - w0[0], u0[1] - w0[1]}, l1{u1[0] - w1[0], u1[1] - w1[1]};
    const double c =
        std::abs(produit(l0, l1)) / std::max(std::hypot(l0[0], l0[1]) * std::hypot(l1[0], l1[1]), 1e-9);
    *angle = std::acos(std::min(c, 1.0)) * 180 / 3.141592653589793;
    return true;
  };
  // Off: the crossing's junctions, its bridge, and the start of each arm,
  // which bends towards its junction; each arm then drawn straight from
  // there to the centre. Not where a line would leave the stroke (an arm
  // that curls back, a patch of two inks): a pixel beside the stroke
  // would become part of the centreline and be recorded. False then, and
  // nothing changed.
  auto redessine = [&](const std::vector<const TBras*>& quatre, const std::vector<int32_t>& hors,
                       int32_t centre, double angle) {
    const bool garde = angle >= AngleCroisementGarde;
    const std::size_t coupe = static_cast<std::size_t>(std::max<long>(std::lround(CoupeBras * epaisseur), 1));
    const auto c = xy(centre);
    const int32_t x1 = static_cast<int32_t>(c[0]), y1 = static_cast<int32_t>(c[1]);
    // Bresenham's line from d to the centre: a pixel per step of the
    // longer axis, no corner.
    auto ligne = [&](int32_t d, auto&& f) {
      const auto a = xy(d);
      const int32_t x0 = static_cast<int32_t>(a[0]), y0 = static_cast<int32_t>(a[1]);
      const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
      const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
      int32_t e = dx + dy, x = x0, y = y0;
      while (true) {
        if (!f(y * Largeur_ + x, x, y)) return false;
        if (x == x1 && y == y1) return true;
        const int32_t e2x = 2 * e;
        if (e2x >= dy) e += dy, x += sx;
        if (e2x <= dx) e += dx, y += sy;
      }
    };
    std::vector<int32_t> departs;
    for (const TBras* b : quatre) departs.push_back(b->Chemin[std::min(coupe, b->Chemin.size() - 1)]);
    for (const int32_t d : departs)
      if (!ligne(d, [&](int32_t q, int32_t, int32_t) {
            const auto r = static_cast<std::size_t>(Rang_[q]);
            return cellules[q] != HorsImage && r < Pixels_.size() && Pixels_[r] == q;
          }))
        return false;
    for (const TBras* b : quatre) {
      const std::size_t m = std::min(coupe, b->Chemin.size() - 1);
      for (std::size_t i = 0; i < m; ++i) cellules[b->Chemin[i]] = HorsTrait;
    }
    for (const int32_t p : hors) cellules[p] = HorsTrait;
    for (const int32_t d : departs)
      ligne(d, [&](int32_t q, int32_t x, int32_t y) {
        // A pixel of the shared patch the thinning had peeled: a stroke
        // cell again.
        cellules[q] = DansTrait;
        // The crossing's own square stays whole: peeled to a corner, it
        // would split again into two forks.
        if (garde && std::abs(x - x1) <= 1 && std::abs(y - y1) <= 1) Gardes_.push_back(q);
        return true;
      });
    return true;
  };
  std::vector<uint8_t> fusionnee(jonctions.size(), 0);
  for (int32_t g1 = 0; g1 < static_cast<int32_t>(jonctions.size()); ++g1) {
    if (fusionnee[g1]) continue;
    const std::vector<TBras> b1 = bras(g1);
    if (b1.size() == 4 && jonctions[g1].size() > 1) {
      // One junction of four arms: its pixel nearest its middle the centre.
      double mx = 0, my = 0;
      for (const int32_t p : jonctions[g1]) mx += xy(p)[0], my += xy(p)[1];
      mx /= static_cast<double>(jonctions[g1].size()), my /= static_cast<double>(jonctions[g1].size());
      int32_t centre = jonctions[g1][0];
      for (const int32_t p : jonctions[g1])
        if (std::hypot(xy(p)[0] - mx, xy(p)[1] - my) < std::hypot(xy(centre)[0] - mx, xy(centre)[1] - my))
          centre = p;
      bool fait = false;
      for (int j = 1; j < 4 && !fait; ++j) {
        int autres[2], n = 0;
        for (int k = 1; k < 4; ++k)
          if (k != j) autres[n++] = k;
        double angle = 0;
        if (!deuxLignes(b1[0], b1[j], b1[autres[0]], b1[autres[1]], centre, &angle)) continue;
        fait = true;
        fusionnee[g1] = redessine({&b1[0], &b1[1], &b1[2], &b1[3]}, jonctions[g1], centre, angle);
      }
      continue;
    }
    if (b1.size() != 3) continue;
    for (const TBras& lien : b1) {
      const int32_t g2 = lien.Arrivee;
      if (g2 < 0 || g2 == g1 || fusionnee[g2]) continue;
      const std::vector<TBras> b2 = bras(g2);
      if (b2.size() != 3) continue;
      // The outer arms of each side, and the centre: the bridge's middle.
      std::vector<const TBras*> e1, e2;
      for (const TBras& b : b1)
        if (&b != &lien) e1.push_back(&b);
      for (const TBras& b : b2)
        if (b.Arrivee != g1 || b.Chemin.size() != lien.Chemin.size()) e2.push_back(&b);
      if (e1.size() != 2 || e2.size() != 2) continue;
      const int32_t centre = lien.Chemin[lien.Chemin.size() / 2];
      double angle = 0;
      if (!deuxLignes(*e1[0], *e1[1], *e2[0], *e2[1], centre, &angle)) continue;
      std::vector<int32_t> hors = jonctions[g1];
      hors.insert(hors.end(), jonctions[g2].begin(), jonctions[g2].end());
      hors.insert(hors.end(), lien.Chemin.begin(), lien.Chemin.end());
      if (!redessine({e1[0], e1[1], e2[0], e2[1]}, hors, centre, angle)) continue;
      fusionnee[g1] = fusionnee[g2] = 1;
      break;
    }
  }
  NettoieCoins(cellules);
}

}  // namespace traject
