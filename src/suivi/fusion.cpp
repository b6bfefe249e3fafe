// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 2: what belongs to a junction goes into its cluster, until nothing
// changes: small loops and pairs of short parallel edges (a hand's tiny
// loop, a tip's touching sides, a 2 x 2 block), short bridges (a crossing
// split in two), spurs, and the shared run of a shallow crossing. Edges are
// looked at from a worklist; a cluster that changes puts its arms back.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "suivi/graphe.h"
#include "suivi/seuils.h"

namespace traject::suivi {

namespace {

double Degres(double radians) { return radians * 180 / std::numbers::pi; }

}  // namespace

void TGraphe::Fusionne() {
  std::vector<int32_t>& file = File_;
  file.clear();
  for (std::size_t e = 0; e < Aretes_.size(); ++e) file.push_back(static_cast<int32_t>(e));
  // The arms of cluster c back on the list.
  const auto remet = [&](int32_t c) {
    for (const TBras& b : Amas_[static_cast<std::size_t>(c)].Bras)
      if (!Aretes_[static_cast<std::size_t>(b.Arete)].Absorbee) file.push_back(b.Arete);
  };
  while (!file.empty()) {
    const int32_t e = file.back();
    file.pop_back();
    TArete& a = Aretes_[static_cast<std::size_t>(e)];
    if (a.Absorbee || a.Fermee) continue;
    const int32_t A = Racine(a.Amas[0]), B = Racine(a.Amas[1]);
    if (A == Aucun && B == Aucun) continue;
    if (A == Aucun || B == Aucun) {
      // A spur.
      if (a.Longueur > seuils::EperonMax) continue;
      const int32_t c = A == Aucun ? B : A;
      Absorbe(e, c);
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
        autre = autre || Racine(f.Amas[1 - b.Cote]) != A || f.Longueur > seuils::BoucleMax;
      }
      if (!autre && a.Longueur > seuils::PontMax) continue;
      Absorbe(e, A);
      remet(A);
      continue;
    }
    if (a.Longueur <= seuils::PontMax) {
      Unit(A, B);
      Absorbe(e, Racine(A));
      remet(Racine(A));
      continue;
    }
    // Two edges between the same clusters that make a small loop together;
    // one twice as long on a single stroke (the two clusters have two arms
    // besides), where a hand's loop hangs on its line.
    int32_t parallele = Aucun;
    const auto autres = [&]() {
      int32_t n = 0;
      for (const int32_t c : {A, B})
        for (const TBras& b : Amas_[static_cast<std::size_t>(c)].Bras) {
          const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
          n += !f.Absorbee && Racine(f.Amas[1 - b.Cote]) != (c == A ? B : A);
        }
      return n;
    };
    if (a.Longueur < 2 * seuils::BoucleMax)
      for (const TBras& b : Amas_[static_cast<std::size_t>(A)].Bras) {
        const TArete& f = Aretes_[static_cast<std::size_t>(b.Arete)];
        if (b.Arete == e || f.Absorbee || Racine(f.Amas[1 - b.Cote]) != B) continue;
        const int32_t boucle = a.Longueur + f.Longueur;
        if (boucle <= seuils::BoucleMax || (boucle <= 2 * seuils::BoucleMax && autres() <= 2)) {
          parallele = b.Arete;
          break;
        }
      }
    if (parallele != Aucun) {
      Unit(A, B);
      Absorbe(e, Racine(A));
      Absorbe(parallele, Racine(A));
      remet(Racine(A));
      continue;
    }
    if (a.Longueur <= seuils::TroncMax && (Fourche(A, e) || Fourche(B, e) || Bande(A, e) || Bande(B, e))) {
      Unit(A, B);
      Absorbe(e, Racine(A));
      remet(Racine(A));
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

// Merges cluster b into a (the one with more pixels keeps the name).
void TGraphe::Unit(int32_t a, int32_t b) {
  a = Racine(a), b = Racine(b);
  if (a == b) return;
  if (Amas_[static_cast<std::size_t>(a)].Pixels.size() < Amas_[static_cast<std::size_t>(b)].Pixels.size())
    std::swap(a, b);
  TAmas& g = Amas_[static_cast<std::size_t>(a)];
  TAmas& p = Amas_[static_cast<std::size_t>(b)];
  p.Parent = a;
  g.Pixels.insert(g.Pixels.end(), p.Pixels.begin(), p.Pixels.end());
  g.Bras.insert(g.Bras.end(), p.Bras.begin(), p.Bras.end());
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
    ++autres;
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
