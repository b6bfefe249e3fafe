// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 2: what belongs to a junction goes into its cluster, until nothing
// changes: small loops and pairs of short parallel edges (a hand's tiny
// loop, a tip's touching sides, a 2 x 2 block), short bridges (a crossing
// split in two), spurs, and the shared run of a shallow crossing. Edges are
// looked at from a worklist; a cluster that changes puts its arms back.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "suivi/graphe.h"
#include "suivi/seuils.h"

namespace traject::suivi {

namespace {

double Degres(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

void TGraphe::Fusionne() {
  // Edges are looked at from a stack: first every edge, the last on top;
  // each change to a cluster puts all its arms back on top, in order. An
  // edge is looked at from its latest entry only: its decision hangs on its
  // clusters alone, so an older entry would find it as its latest one left
  // it, doing nothing. Over noise, one cluster may take thousands of arms
  // and change thousands of times: the stack holds, per change, a block
  // that reads the cluster's arms in place, and a block goes whole once its
  // cluster has changed again, since every arm of it is then put back.
  std::vector<TBlocFusion>& file = FileFusion_;
  std::vector<uint32_t>& heure = HeureFusion_;  // per cluster, when its arms were last put back (0: never)
  std::vector<int32_t>& position = PositionBras_;
  std::vector<int32_t>& morts = MortsFusion_;  // per cluster, absorbed arms in its list
  uint32_t horloge = 0;
  heure.assign(Amas_.size(), 0);
  morts.assign(Amas_.size(), 0);
  position.assign(2 * Aretes_.size(), 0);
  file.assign(1, TBlocFusion{Aucun, 0, Aretes_.size()});
  const auto place = [&](int32_t c) {
    const std::vector<TBras>& bras = Amas_[static_cast<std::size_t>(c)].Bras;
    for (std::size_t k = 0; k < bras.size(); ++k)
      position[static_cast<std::size_t>(2 * bras[k].Arete + bras[k].Cote)] = static_cast<int32_t>(k);
  };
  for (std::size_t c = 0; c < Amas_.size(); ++c) place(static_cast<int32_t>(c));
  ParentsFusion_.resize(Amas_.size());
  for (std::size_t c = 0; c < Amas_.size(); ++c) ParentsFusion_[c] = Amas_[c].Parent;
  // The arms of cluster c back on the list. Its absorbed arms go, in
  // order, once they are an eighth of them: blocks and searches pass over
  // them.
  const auto remet = [&](int32_t c) {
    std::vector<TBras>& bras = Amas_[static_cast<std::size_t>(c)].Bras;
    int32_t& m = morts[static_cast<std::size_t>(c)];
    // Those at its end first: a block reads the list from there.
    while (!bras.empty() && Aretes_[static_cast<std::size_t>(bras.back().Arete)].Absorbee) {
      bras.pop_back();
      --m;
    }
    if (8 * static_cast<std::size_t>(m) > bras.size()) {
      std::erase_if(bras,
                    [&](const TBras& b) { return Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee; });
      place(c);
      m = 0;
    }
    heure[static_cast<std::size_t>(c)] = ++horloge;
    file.push_back({c, horloge, bras.size()});
  };
  const auto absorbe = [&](int32_t arete, int32_t c) {
    const TArete& f = Aretes_[static_cast<std::size_t>(arete)];
    for (const int32_t bout : f.Amas)
      if (bout != Aucun) ++morts[static_cast<std::size_t>(Tasse(bout))];
    Absorbe(arete, c);
  };
  const auto unit = [&](int32_t x, int32_t y) {
    x = Tasse(x), y = Tasse(y);
    const int32_t m = x == y ? 0 : morts[static_cast<std::size_t>(x)] + morts[static_cast<std::size_t>(y)];
    Unit(x, y);
    if (x != y) morts[static_cast<std::size_t>(Tasse(x))] = m;
  };
  // The next entry that is its edge's latest, or Aucun.
  const auto prochaine = [&]() -> int32_t {
    while (!file.empty()) {
      TBlocFusion& bloc = file.back();
      if (bloc.Amas == Aucun) {
        if (bloc.Suivant == 0) {
          file.pop_back();
          continue;
        }
        const auto e = static_cast<int32_t>(--bloc.Suivant);
        const TArete& a = Aretes_[static_cast<std::size_t>(e)];
        bool derniere = true;
        for (const int32_t bout : a.Amas)
          if (bout != Aucun && heure[static_cast<std::size_t>(Tasse(bout))] != 0) derniere = false;
        if (derniere) return e;
        continue;
      }
      const TAmas& amas = Amas_[static_cast<std::size_t>(bloc.Amas)];
      if (bloc.Suivant == 0 || amas.Parent != bloc.Amas ||
          heure[static_cast<std::size_t>(bloc.Amas)] != bloc.Heure) {
        file.pop_back();
        continue;
      }
      const std::size_t i = --bloc.Suivant;
      const TBras b = amas.Bras[i];
      const TArete& a = Aretes_[static_cast<std::size_t>(b.Arete)];
      if (a.Absorbee) continue;
      // Its other end, when it is in a cluster, may have put it back since,
      // or put it on this block after this place (a loop).
      const int32_t autre = Tasse(a.Amas[1 - b.Cote]);
      if (autre == bloc.Amas) {
        if (position[static_cast<std::size_t>(2 * b.Arete + 1 - b.Cote)] > static_cast<int32_t>(i)) continue;
      } else if (autre != Aucun && heure[static_cast<std::size_t>(autre)] > bloc.Heure) {
        continue;
      }
      return b.Arete;
    }
    return Aucun;
  };
  for (int32_t e = prochaine(); e != Aucun; e = prochaine()) {
    TArete& a = Aretes_[static_cast<std::size_t>(e)];
    if (a.Absorbee || a.Fermee) continue;
    const int32_t A = Tasse(a.Amas[0]), B = Tasse(a.Amas[1]);
    if (A == Aucun && B == Aucun) continue;
    if (A == Aucun || B == Aucun) {
      // A spur.
      if (a.Longueur > seuils::EperonMax) continue;
      const int32_t c = A == Aucun ? B : A;
      absorbe(e, c);
      remet(c);
      continue;
    }
    if (A == B) {
      // A small loop, unless the cluster has nothing else but small loops
      // (a tiny figure eight's two loops are its whole curve); a loop of a
      // bridge's length (a band's corner) always.
      if (a.Longueur > seuils::BoucleMax) continue;
      bool autre = false;
      for (const TBras& b : Amas_[static_cast<std::size_t>(A)].Bras) {
        const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
        if (f.Absorbee || b.Arete == e) continue;
        autre = Tasse(f.Amas[1 - b.Cote]) != A || f.Longueur > seuils::BoucleMax;
        if (autre) break;
      }
      if (!autre && a.Longueur > seuils::PontMax) continue;
      absorbe(e, A);
      remet(A);
      continue;
    }
    if (a.Longueur <= seuils::PontMax) {
      unit(A, B);
      absorbe(e, Tasse(A));
      remet(Tasse(A));
      continue;
    }
    // Two edges between the same clusters that make a small loop together;
    // one twice as long on a single stroke (the two clusters have two arms
    // besides), where a hand's loop hangs on its line.
    int32_t parallele = Aucun;
    // Whether the two clusters have at most two arms besides those between
    // them.
    const auto peuDAutres = [&]() {
      int32_t n = 0;
      for (const int32_t c : {A, B})
        for (const TBras& b : Amas_[static_cast<std::size_t>(c)].Bras) {
          const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
          n += !f.Absorbee && Tasse(f.Amas[1 - b.Cote]) != (c == A ? B : A);
          if (n > 2) return false;
        }
      return true;
    };
    const auto convient = [&](const TArete& f) {
      const int32_t boucle = a.Longueur + f.Longueur;
      return boucle <= seuils::BoucleMax || (boucle <= 2 * seuils::BoucleMax && peuDAutres());
    };
    if (a.Longueur < 2 * seuils::BoucleMax) {
      // The first fit in A's order of arms; found from the side with fewer
      // arms, since one side may be a cluster over a whole noise picture.
      const std::vector<TBras>& brasA = Amas_[static_cast<std::size_t>(A)].Bras;
      const std::vector<TBras>& brasB = Amas_[static_cast<std::size_t>(B)].Bras;
      if (brasA.size() <= brasB.size()) {
        for (const TBras& b : brasA) {
          const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
          if (b.Arete == e || f.Absorbee || Tasse(f.Amas[1 - b.Cote]) != B) continue;
          if (convient(f)) {
            parallele = b.Arete;
            break;
          }
        }
      } else {
        std::vector<std::pair<int32_t, int32_t>>& entre = ParallelesFusion_;  // (place in A's arms, edge)
        entre.clear();
        for (const TBras& b : brasB) {
          const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
          if (b.Arete == e || f.Absorbee || Tasse(f.Amas[1 - b.Cote]) != A) continue;
          entre.emplace_back(position[static_cast<std::size_t>(2 * b.Arete + 1 - b.Cote)], b.Arete);
        }
        std::sort(entre.begin(), entre.end());
        for (const auto& [k, f] : entre)
          if (convient(Aretes_[static_cast<std::size_t>(f)])) {
            parallele = f;
            break;
          }
      }
    }
    if (parallele != Aucun) {
      unit(A, B);
      absorbe(e, Tasse(A));
      absorbe(parallele, Tasse(A));
      remet(Tasse(A));
      continue;
    }
    if (a.Longueur <= seuils::TroncMax && (Fourche(A, e) || Fourche(B, e) || Bande(A, e) || Bande(B, e))) {
      unit(A, B);
      absorbe(e, Tasse(A));
      remet(Tasse(A));
    }
  }
  // Each cluster keeps its live arms only; merged ones keep nothing.
  for (std::size_t c = 0; c < Amas_.size(); ++c) {
    TAmas& amas = Amas_[c];
    if (amas.Parent != static_cast<int32_t>(c)) {
      amas.Bras.clear();
      continue;
    }
    std::erase_if(amas.Bras,
                  [&](const TBras& b) { return Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee; });
    amas.Epais = amas.Pleins > 0 && amas.Pleins >= static_cast<int32_t>(amas.Bras.size()) - 2;
  }
}

// Racine, halving the paths on the way: over noise, thousands of clusters
// fold into one and their arms ask for it at every look.
// The parents are read from a list of their own, a cluster's record being
// far larger than a cache line.
int32_t TGraphe::Tasse(int32_t a) {
  if (a == Aucun) return Aucun;
  std::vector<int32_t>& parents = ParentsFusion_;
  for (;;) {
    int32_t& p = parents[static_cast<std::size_t>(a)];
    if (p == a) return a;
    p = parents[static_cast<std::size_t>(p)];
    a = p;
  }
}

// Merges cluster b into a (the one with more pixels keeps the name).
void TGraphe::Unit(int32_t a, int32_t b) {
  a = Tasse(a), b = Tasse(b);
  if (a == b) return;
  if (Amas_[static_cast<std::size_t>(a)].Pixels.size() < Amas_[static_cast<std::size_t>(b)].Pixels.size())
    std::swap(a, b);
  TAmas& g = Amas_[static_cast<std::size_t>(a)];
  TAmas& p = Amas_[static_cast<std::size_t>(b)];
  p.Parent = a;
  ParentsFusion_[static_cast<std::size_t>(b)] = a;
  g.Pixels.insert(g.Pixels.end(), p.Pixels.begin(), p.Pixels.end());
  for (const TBras& b : p.Bras) {
    PositionBras_[static_cast<std::size_t>(2 * b.Arete + b.Cote)] = static_cast<int32_t>(g.Bras.size());
    g.Bras.push_back(b);
  }
  g.Pleins += p.Pleins;
  p.Pixels.clear();
  p.Bras.clear();
}

void TGraphe::Absorbe(int32_t arete, int32_t amas) {
  TArete& a = Aretes_[static_cast<std::size_t>(arete)];
  a.Absorbee = true;
  PixelsDe(a, Amas_[static_cast<std::size_t>(amas)].Pixels);
}

// Whether the cluster is a fork whose stem is tronc: three live arms, the
// two others both continuing the stem within AngleFourche.
bool TGraphe::Fourche(int32_t amas, int32_t tronc) {
  TBras bras[3];
  int n = 0, itronc = -1;
  for (const TBras& b : Amas_[static_cast<std::size_t>(amas)].Bras) {
    if (Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee) continue;
    if (n == 3) return false;
    if (b.Arete == tronc) itronc = n;
    bras[n++] = b;
  }
  if (n != 3 || itronc < 0) return false;
  // The stem's way, from cluster to cluster: a short bridge has no
  // direction of its own.
  const TArete& a = Aretes_[static_cast<std::size_t>(tronc)];
  const TPoint de = a.Attache[bras[itronc].Cote], vers = a.Attache[1 - bras[itronc].Cote];
  const double l = std::hypot(vers.x - de.x, vers.y - de.y);
  if (l == 0) return false;
  TGeometrie t;
  t.Tx = (vers.x - de.x) / l, t.Ty = (vers.y - de.y) / l;
  for (int i = 0; i < 3; ++i) {
    if (i == itronc) continue;
    const TGeometrie g = Mesure(amas, bras[i]);
    const double c = -(g.Tx * t.Tx + g.Ty * t.Ty);
    if (Degres(std::acos(std::clamp(c, -1.0, 1.0))) > seuils::AngleFourche) return false;
  }
  return true;
}

// Whether the cluster is where two strokes that share the run tronc lie
// side by side and end (a very shallow crossing's overlap): at most one
// other arm, going on from the stem, and every pixel within BandeLarge of
// the stem's line, over BandeLongue or more along it.
bool TGraphe::Bande(int32_t amas, int32_t tronc) {
  const TAmas& a = Amas_[static_cast<std::size_t>(amas)];
  int32_t autres = 0, itronc = -1;
  for (std::size_t k = 0; k < a.Bras.size(); ++k) {
    const TBras& b = a.Bras[k];
    if (Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee) continue;
    if (b.Arete == tronc && itronc < 0) {
      itronc = static_cast<int32_t>(k);
      continue;
    }
    if (++autres > 1) return false;
  }
  if (itronc < 0 || autres > 1 || a.Pleins > 0) return false;
  const TBras tige = a.Bras[static_cast<std::size_t>(itronc)];
  const TGeometrie t = Mesure(amas, tige);
  double bas = 0, haut = 0;
  for (const TPoint p : a.Pixels) {
    const double dx = p.x - t.Origine.x, dy = p.y - t.Origine.y;
    const double u = -(dx * t.Tx + dy * t.Ty), v = dx * t.Ty - dy * t.Tx;
    if (std::abs(v) > seuils::BandeLarge) return false;
    bas = std::min(bas, u), haut = std::max(haut, u);
  }
  if (haut - bas < seuils::BandeLongue) return false;
  for (const TBras& b : a.Bras) {
    if (Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee || b.Arete == tronc) continue;
    const TGeometrie g = Mesure(amas, b);
    const double c = -(g.Tx * t.Tx + g.Ty * t.Ty);
    if (Degres(std::acos(std::clamp(c, -1.0, 1.0))) > seuils::AngleFourche) return false;
  }
  return true;
}

}  // namespace traject::suivi
