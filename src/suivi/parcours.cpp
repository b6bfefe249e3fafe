// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 5: the pixels a pass records through its cluster. Each pass takes
// the shortest path between its two arms that keeps close to the line
// joining them; the cluster's pixels no pass reached are then visited as
// short excursions from the pass nearest them, so every pixel of the
// stroke is recorded and the list stays a chain. All the passes of a
// cluster are traced at once, the first time one is asked for.
#include <algorithm>
#include <cmath>
#include <limits>

#include "suivi/graphe.h"

namespace traject::suivi {

namespace {

bool Voisins(TPoint a, TPoint b) { return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

bool Avant(TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

double Distance2(TPoint a, TPoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// A pass's arms pull its path onto their lines: a pixel a pixel off them
// costs this much more than a step. The other strokes' lines push it off
// theirs, by up to Repulsion for a pixel on one: where two paths through a
// crossing are as short, each takes its own stroke's pixel.
constexpr double Attraction = 2;
constexpr double Repulsion = 1;

}  // namespace

const TPassage& TGraphe::Chemin(int32_t amas, int32_t passage) {
  TAmas& a = Amas_[static_cast<std::size_t>(amas)];
  if (!a.Passages[static_cast<std::size_t>(passage)].Fait) Trace(amas);
  return a.Passages[static_cast<std::size_t>(passage)];
}

void TGraphe::Trace(int32_t id) {
  TAmas& amas = Amas_[static_cast<std::size_t>(id)];
  std::vector<TPoint>& px = amas.Pixels;
  std::sort(px.begin(), px.end(), Avant);
  px.erase(std::unique(px.begin(), px.end()), px.end());
  const std::size_t n = px.size();
  const auto indice = [&](TPoint p) -> int32_t {
    const auto it = std::lower_bound(px.begin(), px.end(), p, Avant);
    return it != px.end() && *it == p ? static_cast<int32_t>(it - px.begin()) : Aucun;
  };
  const auto premier = [&](int32_t bras) {
    const TBras& b = amas.Bras[static_cast<std::size_t>(bras)];
    const TArete& e = Aretes_[static_cast<std::size_t>(b.Arete)];
    return b.Cote == 0 ? e.Debut : e.Fin;
  };
  std::vector<double> cout(n);
  std::vector<int32_t> prec(n);
  std::vector<uint8_t> fini(n);
  // The cheapest path of cluster pixels from beside de to beside vers,
  // close to the lines of the arms given (the nearer of the two); empty
  // when de and vers touch already.
  std::vector<int32_t> autresBras;  // the arms of the other passes, and those left
  const auto chemin = [&](TPoint de, TPoint vers, int32_t bras1, int32_t bras2, std::vector<TPoint>& out) {
    if (Voisins(de, vers)) return;
    std::fill(cout.begin(), cout.end(), std::numeric_limits<double>::infinity());
    std::fill(prec.begin(), prec.end(), Aucun);
    std::fill(fini.begin(), fini.end(), 0);
    const auto ligne = [&](int32_t bras, TPoint p) {
      const TGeometrie& g = amas.Geometries[static_cast<std::size_t>(bras)];
      const double d = g.Tx * (p.y - g.Py) - g.Ty * (p.x - g.Px);
      return d * d;
    };
    const auto poids = [&](TPoint p) {
      double d = ligne(bras1, p);
      if (bras2 != Aucun) d = std::min(d, ligne(bras2, p));
      // And off the other strokes' lines, where a pixel of their own lies.
      double autre = std::numeric_limits<double>::infinity();
      for (const int32_t b : autresBras) autre = std::min(autre, ligne(b, p));
      return Attraction * d + Repulsion * std::max(0.0, 0.5 - std::sqrt(autre));
    };
    for (std::size_t k = 0; k < n; ++k)
      if (Voisins(px[k], de)) cout[k] = std::sqrt(Distance2(px[k], de)) + poids(px[k]);
    int32_t fin = Aucun;
    double coutFin = std::numeric_limits<double>::infinity();
    // Clusters are small: the next pixel is looked for among all. The path
    // ends with the step onto vers, counted like any other.
    for (;;) {
      int32_t u = Aucun;
      for (std::size_t k = 0; k < n; ++k)
        if (!fini[k] && cout[k] < coutFin && (u == Aucun || cout[k] < cout[static_cast<std::size_t>(u)]))
          u = static_cast<int32_t>(k);
      if (u == Aucun) break;
      fini[static_cast<std::size_t>(u)] = 1;
      const TPoint p = px[static_cast<std::size_t>(u)];
      if (Voisins(p, vers)) {
        const double c = cout[static_cast<std::size_t>(u)] + std::sqrt(Distance2(p, vers));
        if (c < coutFin) coutFin = c, fin = u;
        continue;
      }
      for (uint8_t d = 1; d <= 8; ++d) {
        const int32_t v = indice({p.x + DxDirection[d], p.y + DyDirection[d]});
        if (v == Aucun || fini[static_cast<std::size_t>(v)]) continue;
        const double c = cout[static_cast<std::size_t>(u)] + (d % 2 ? 1.0 : std::sqrt(2.0)) +
                         poids(px[static_cast<std::size_t>(v)]);
        if (c < cout[static_cast<std::size_t>(v)]) {
          cout[static_cast<std::size_t>(v)] = c;
          prec[static_cast<std::size_t>(v)] = u;
        }
      }
    }
    const std::size_t debut = out.size();
    for (int32_t k = fin; k != Aucun; k = prec[static_cast<std::size_t>(k)])
      out.push_back(px[static_cast<std::size_t>(k)]);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(debut), out.end());
  };

  // Each pass's path, with its anchors: the arm pixels around it.
  struct TSuite {
    std::vector<TPoint> Points;  // Entree, the path, Sortie
    std::vector<TPoint> Detour;  // out along the detour arm and back, after Coupure
    std::size_t Coupure = 0;     // where in Points the detour goes
  };
  std::vector<TSuite> suites(amas.Passages.size());
  std::vector<uint8_t> atteint(n, 0);
  for (std::size_t k = 0; k < amas.Passages.size(); ++k) {
    const TPassage& p = amas.Passages[k];
    TSuite& s = suites[k];
    if (p.Ligne != Aucun && SurLigne(amas, p, px, s.Points)) {
      s.Coupure = s.Points.size();
      for (std::size_t i = p.A == Aucun ? 0 : 1; i < s.Points.size(); ++i)
        if (p.A == p.B || i + 1 < s.Points.size())
          if (const int32_t v = indice(s.Points[i]); v != Aucun) atteint[static_cast<std::size_t>(v)] = 1;
      continue;
    }
    if (p.A == Aucun) continue;
    autresBras.clear();
    for (int32_t b = 0; b < static_cast<int32_t>(amas.Bras.size()); ++b)
      if (b != p.A && b != p.B && b != p.Detour) autresBras.push_back(b);
    const TPoint entree = premier(p.A);
    s.Points.push_back(entree);
    if (p.A == p.B) {
      s.Coupure = 1;
      continue;
    }
    const TPoint sortie = premier(p.B);
    if (p.Detour != Aucun) {
      const TPoint detour = premier(p.Detour);
      chemin(entree, detour, p.A, Aucun, s.Points);
      s.Coupure = s.Points.size();
      const TBras& b = amas.Bras[static_cast<std::size_t>(p.Detour)];
      const TArete& e = Aretes_[static_cast<std::size_t>(b.Arete)];
      std::vector<TPoint> aller;
      PixelsDe(e, aller);
      if (b.Cote == 1) std::reverse(aller.begin(), aller.end());
      s.Detour = aller;
      s.Detour.insert(s.Detour.end(), aller.rbegin() + 1, aller.rend());
      // Back from the detour's first pixel.
      std::vector<TPoint> suite;
      chemin(detour, sortie, p.B, Aucun, suite);
      s.Points.insert(s.Points.end(), suite.begin(), suite.end());
    } else {
      chemin(entree, sortie, p.A, p.B, s.Points);
      s.Coupure = s.Points.size();
    }
    s.Points.push_back(sortie);
    for (std::size_t i = 1; i + 1 < s.Points.size(); ++i)
      if (const int32_t v = indice(s.Points[i]); v != Aucun) atteint[static_cast<std::size_t>(v)] = 1;
  }

  // The pixels no pass reached, group by group, each toured from the first
  // anchor beside it: out as deep as it goes, farthest from where the tour
  // must come back first, and back only as far as a pixel beside that.
  struct TGroupe {
    std::size_t Passe, Position;
    std::vector<int32_t> Pixels;
  };
  std::vector<TGroupe> groupes;
  for (std::size_t k0 = 0; k0 < n; ++k0) {
    if (atteint[k0]) continue;
    std::vector<int32_t> groupe(1, static_cast<int32_t>(k0));
    atteint[k0] = 2;
    for (std::size_t g = 0; g < groupe.size(); ++g) {
      const TPoint p = px[static_cast<std::size_t>(groupe[g])];
      for (uint8_t d = 1; d <= 8; ++d) {
        const int32_t v = indice({p.x + DxDirection[d], p.y + DyDirection[d]});
        if (v != Aucun && atteint[static_cast<std::size_t>(v)] == 0) {
          atteint[static_cast<std::size_t>(v)] = 2;
          groupe.push_back(v);
        }
      }
    }
    // Of the passes beside the group, the one whose arms' lines lie
    // nearest it: a pixel the other stroke of a crossing skipped stays
    // that stroke's.
    std::size_t passe = 0, position = 0;
    double meilleure = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < suites.size(); ++k) {
      std::size_t ici = suites[k].Points.size();
      for (std::size_t i = 0; i < suites[k].Points.size() && ici == suites[k].Points.size(); ++i)
        for (const int32_t v : groupe)
          if (Voisins(px[static_cast<std::size_t>(v)], suites[k].Points[i])) {
            ici = i;
            break;
          }
      if (ici == suites[k].Points.size()) continue;
      const TPassage& ps = amas.Passages[k];
      double d = std::numeric_limits<double>::infinity();
      for (const int32_t v : groupe) {
        const TPoint q = px[static_cast<std::size_t>(v)];
        if (ps.Ligne != Aucun) {
          d = std::min(d, Distance(amas.Droites[static_cast<std::size_t>(ps.Ligne)], q.x, q.y));
          continue;
        }
        for (const int32_t b : {ps.A, ps.B}) {
          const TGeometrie& g = amas.Geometries[static_cast<std::size_t>(b)];
          d = std::min(d, std::abs(g.Tx * (q.y - g.Py) - g.Ty * (q.x - g.Px)));
        }
      }
      if (d < meilleure) meilleure = d, passe = k, position = ici;
    }
    if (meilleure < std::numeric_limits<double>::infinity())
      groupes.push_back({passe, position, std::move(groupe)});
  }
  std::stable_sort(groupes.begin(), groupes.end(), [](const TGroupe& a, const TGroupe& b) {
    return a.Passe != b.Passe ? a.Passe < b.Passe : a.Position < b.Position;
  });
  std::vector<std::size_t> groupeDe(n, groupes.size());
  for (std::size_t g = 0; g < groupes.size(); ++g)
    for (const int32_t v : groupes[g].Pixels) groupeDe[static_cast<std::size_t>(v)] = g;
  std::vector<std::vector<std::pair<std::size_t, std::vector<TPoint>>>> tours(amas.Passages.size());
  std::vector<int32_t> pile;
  for (std::size_t g = 0; g < groupes.size(); ++g) {
    const TGroupe& gr = groupes[g];
    const TSuite& s = suites[gr.Passe];
    const TPassage& ps = amas.Passages[gr.Passe];
    const TPoint ancre = s.Points[gr.Position];
    // Where the tour must end beside: the next pixel recorded, or the exit
    // itself when the tour hangs on it; nowhere when the stroke ends here.
    // Another tour from the same anchor after it: back to the anchor.
    const bool suivi =
        g + 1 < groupes.size() && groupes[g + 1].Passe == gr.Passe && groupes[g + 1].Position == gr.Position;
    const bool libre = ps.A == ps.B && !suivi;
    const TPoint retour = suivi                                               ? ancre
                          : !s.Detour.empty() && gr.Position + 1 == s.Coupure ? s.Detour.front()
                          : gr.Position + 1 < s.Points.size()                 ? s.Points[gr.Position + 1]
                                                                              : ancre;
    const auto pres = [&](TPoint q) { return q == retour || Voisins(q, retour); };
    // Farthest from where the tour comes back first; where the stroke ends
    // in the cluster, nearest the way in first, so that the tour ends at
    // the far end.
    const auto entre = [&](TPoint depuis) {
      int32_t meilleur = Aucun;
      for (uint8_t d = 1; d <= 8; ++d) {
        const int32_t v = indice({depuis.x + DxDirection[d], depuis.y + DyDirection[d]});
        if (v == Aucun || atteint[static_cast<std::size_t>(v)] != 2 ||
            groupeDe[static_cast<std::size_t>(v)] != g)
          continue;
        const double dv = Distance2(px[static_cast<std::size_t>(v)], retour);
        if (meilleur == Aucun || (libre ? dv < Distance2(px[static_cast<std::size_t>(meilleur)], retour)
                                        : dv > Distance2(px[static_cast<std::size_t>(meilleur)], retour)))
          meilleur = v;
      }
      return meilleur;
    };
    std::vector<TPoint> tour;
    pile.clear();
    std::size_t vus = 0;
    for (int32_t u = entre(ancre); u != Aucun;) {
      atteint[static_cast<std::size_t>(u)] = 3;
      ++vus;
      tour.push_back(px[static_cast<std::size_t>(u)]);
      pile.push_back(u);
      u = entre(px[static_cast<std::size_t>(u)]);
      while (u == Aucun && !pile.empty()) {
        if (vus == gr.Pixels.size() && (libre || pres(px[static_cast<std::size_t>(pile.back())]))) break;
        pile.pop_back();
        if (pile.empty()) break;
        tour.push_back(px[static_cast<std::size_t>(pile.back())]);
        u = entre(px[static_cast<std::size_t>(pile.back())]);
      }
    }
    if (!libre && !tour.empty() && (suivi || !pres(tour.back()))) tour.push_back(ancre);
    tours[gr.Passe].push_back({gr.Position, std::move(tour)});
  }

  // Each pass in the pool, from A's side to B's, its arm pixels left out
  // but where a tour hangs on them.
  for (std::size_t k = 0; k < amas.Passages.size(); ++k) {
    TPassage& p = amas.Passages[k];
    const TSuite& s = suites[k];
    p.Debut = Pool_.size();
    const std::size_t dernier = s.Points.empty() ? 0 : s.Points.size() - 1;
    const bool libre = p.A == p.B, sansBras = p.A == Aucun;
    for (std::size_t i = 0; i < s.Points.size(); ++i) {
      bool pose = sansBras || (i > 0 && (i < dernier || libre));
      if (pose) Pool_.push_back(s.Points[i]);
      for (const auto& [position, tour] : tours[k]) {
        if (position != i) continue;
        if (!pose && i == dernier && !libre) Pool_.push_back(s.Points[i]), pose = true;
        Pool_.insert(Pool_.end(), tour.begin(), tour.end());
      }
      if (i + 1 == s.Coupure && !s.Detour.empty()) {
        p.PiedAller = Pool_.size();
        Pool_.insert(Pool_.end(), s.Detour.begin(), s.Detour.end());
        p.PiedRetour = Pool_.size() - 1;
      }
    }
    p.Nombre = Pool_.size() - p.Debut;
    p.Fait = true;
  }
}

TPoint TGraphe::VersEpais(int32_t id, TPoint de) {
  const std::vector<TPoint>& px = Amas_[static_cast<std::size_t>(id)].Pixels;
  const std::size_t n = px.size();
  std::vector<double> cout(n, std::numeric_limits<double>::infinity());
  std::vector<int32_t> prec(n, Aucun);
  std::vector<uint8_t> fini(n, 0);
  for (std::size_t k = 0; k < n; ++k)
    if (Voisins(px[k], de)) cout[k] = std::sqrt(Distance2(px[k], de));
  for (;;) {
    int32_t u = Aucun;
    for (std::size_t k = 0; k < n; ++k)
      if (!fini[k] && std::isfinite(cout[k]) && (u == Aucun || cout[k] < cout[static_cast<std::size_t>(u)]))
        u = static_cast<int32_t>(k);
    if (u == Aucun) return de;
    fini[static_cast<std::size_t>(u)] = 1;
    const TPoint p = px[static_cast<std::size_t>(u)];
    if (Masque(p) == 0xFF) {
      const std::size_t debut = Pool_.size();
      for (int32_t k = u; k != Aucun; k = prec[static_cast<std::size_t>(k)])
        Pool_.push_back(px[static_cast<std::size_t>(k)]);
      std::reverse(Pool_.begin() + static_cast<std::ptrdiff_t>(debut), Pool_.end());
      return p;
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (fini[k] || !Voisins(px[k], p)) continue;
      const double c = cout[static_cast<std::size_t>(u)] + std::sqrt(Distance2(px[k], p));
      if (c < cout[k]) cout[k] = c, prec[k] = u;
    }
  }
}

void TGraphe::Tour(int32_t id, TPoint s) {
  const std::vector<TPoint>& px = Amas_[static_cast<std::size_t>(id)].Pixels;
  std::vector<uint8_t> vu(px.size(), 0);
  std::vector<std::size_t> pile;
  const auto entre = [&](TPoint depuis) {
    std::size_t meilleur = px.size();
    for (std::size_t k = 0; k < px.size(); ++k)
      if (!vu[k] && Voisins(px[k], depuis) &&
          (meilleur == px.size() || Distance2(px[k], s) > Distance2(px[meilleur], s)))
        meilleur = k;
    return meilleur;
  };
  for (std::size_t k = 0; k < px.size(); ++k) vu[k] = px[k] == s;
  std::size_t reste = px.size() - static_cast<std::size_t>(std::count(vu.begin(), vu.end(), 1));
  TPoint ici = s;
  while (reste > 0) {
    const std::size_t u = entre(ici);
    if (u < px.size()) {
      vu[u] = 1;
      --reste;
      Pool_.push_back(px[u]);
      pile.push_back(u);
      ici = px[u];
      continue;
    }
    if (pile.empty()) break;
    pile.pop_back();
    ici = pile.empty() ? s : px[pile.back()];
    Pool_.push_back(ici);
  }
}

std::string TGraphe::Regle(int32_t id, int32_t bras) {
  const TAmas& a = Amas_[static_cast<std::size_t>(id)];
  if (a.Epais) return "Trait épais";
  const int32_t p = a.PassageDe[static_cast<std::size_t>(bras)];
  int32_t apparies = 0, seuls = 0;
  for (const int32_t q : a.PassageDe) (q == Aucun ? seuls : apparies) += 1;
  if (p == Aucun) return "Embranchement : fin du trait";
  const TPassage& ps = a.Passages[static_cast<std::size_t>(p)];
  if (a.Rasant) return "Croisement rasant : deux traits droits";
  if (ps.A == ps.B) return "Bout dans un amas";
  if (ps.Detour != Aucun) return "Pointe : aller et retour";
  if (ps.Cout >= 120) return "Pointe : demi-tour";
  if (a.Passages.size() >= 2) return "Croisement : " + std::to_string(apparies) + " bras appariés";
  if (seuls > 0) return "Embranchement laissé";
  return "Amas traversé";
}

TPoint TGraphe::Lieu(int32_t id, int32_t bras) {
  const TAmas& a = Amas_[static_cast<std::size_t>(id)];
  const int32_t p = a.PassageDe.empty() ? Aucun : a.PassageDe[static_cast<std::size_t>(bras)];
  if (p != Aucun) {
    const TPassage& ps = Chemin(id, p);
    if (ps.A != Aucun && ps.A != ps.B && ps.Detour == Aucun && ps.Cout >= 120 && ps.Nombre > 0) {
      // A tip: its vertex, the pixel farthest from where its sides leave.
      const TGeometrie &ga = a.Geometries[static_cast<std::size_t>(ps.A)],
                       &gb = a.Geometries[static_cast<std::size_t>(ps.B)];
      const TPoint m{(ga.Origine.x + gb.Origine.x) / 2, (ga.Origine.y + gb.Origine.y) / 2};
      TPoint sommet = Pool_[ps.Debut];
      for (std::size_t i = ps.Debut; i < ps.Debut + ps.Nombre; ++i)
        if (Distance2(Pool_[i], m) > Distance2(sommet, m)) sommet = Pool_[i];
      return sommet;
    }
  }
  // The cluster's pixel nearest its middle.
  double mx = 0, my = 0;
  for (const TPoint q : a.Pixels) mx += q.x, my += q.y;
  mx /= static_cast<double>(a.Pixels.size()), my /= static_cast<double>(a.Pixels.size());
  TPoint centre = a.Pixels.front();
  for (const TPoint q : a.Pixels)
    if (std::hypot(q.x - mx, q.y - my) < std::hypot(centre.x - mx, centre.y - my)) centre = q;
  return centre;
}

// The pixels of a very shallow crossing's cluster along one of its two
// lines, in their order along it: those within half a pixel of it, or
// nearer it than the other line; between the pass's arms, from its arm to
// the line's end in the cluster, or end to end when it has none. With the
// arms' first pixels around them, into points; false when that is no chain.
bool TGraphe::SurLigne(const TAmas& amas, const TPassage& p, const std::vector<TPoint>& px,
                       std::vector<TPoint>& points) const {
  const TDroite& d = amas.Droites[static_cast<std::size_t>(p.Ligne)];
  const TDroite& o = amas.Droites[static_cast<std::size_t>(1 - p.Ligne)];
  const auto t = [&](TPoint q) { return (q.x - d.Px) * d.Ux + (q.y - d.Py) * d.Uy; };
  const auto premier = [&](int32_t bras) {
    const TBras& b = amas.Bras[static_cast<std::size_t>(bras)];
    const TArete& e = Aretes_[static_cast<std::size_t>(b.Arete)];
    return b.Cote == 0 ? e.Debut : e.Fin;
  };
  std::vector<std::pair<double, TPoint>> membres;
  for (const TPoint q : px) {
    const double dq = Distance(d, q.x, q.y);
    if (dq <= 0.55 || dq <= Distance(o, q.x, q.y)) membres.push_back({t(q), q});
  }
  std::sort(membres.begin(), membres.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  points.clear();
  if (p.A == Aucun) {
    for (const auto& [u, q] : membres) points.push_back(q);
  } else {
    const TPoint entree = premier(p.A);
    const double ta = t(entree);
    points.push_back(entree);
    if (p.B != p.A) {
      const TPoint sortie = premier(p.B);
      const double tb = t(sortie);
      if (ta < tb) {
        for (const auto& [u, q] : membres)
          if (u > ta && u < tb) points.push_back(q);
      } else {
        for (auto i = membres.rbegin(); i != membres.rend(); ++i)
          if (i->first < ta && i->first > tb) points.push_back(i->second);
      }
      points.push_back(sortie);
    } else {
      // Away from the arm, to the line's end in the cluster.
      double m = 0;
      for (const auto& [u, q] : membres) m += u;
      if (!membres.empty() && m / static_cast<double>(membres.size()) > ta) {
        for (const auto& [u, q] : membres)
          if (u > ta) points.push_back(q);
      } else {
        for (auto i = membres.rbegin(); i != membres.rend(); ++i)
          if (i->first < ta) points.push_back(i->second);
      }
    }
  }
  // Where the other stroke's line is as near, a pixel between two of its
  // own may have gone to it: the cluster's pixel beside both, nearest the
  // line, fills the gap.
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (Voisins(points[i - 1], points[i])) continue;
    const TPoint* pont = nullptr;
    for (const TPoint& q : px)
      if (Voisins(q, points[i - 1]) && Voisins(q, points[i]) &&
          (!pont || Distance(d, q.x, q.y) < Distance(d, pont->x, pont->y)))
        pont = &q;
    if (!pont) {
      points.clear();
      return false;
    }
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(i), *pont);
  }
  return !points.empty();
}

}  // namespace traject::suivi
