// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 5: the pixels a pass records through its cluster. Each pass takes
// the shortest path between its two arms that keeps close to the line
// joining them; the cluster's pixels no pass reached are then visited as
// short excursions from the pass nearest them, so every pixel of the
// stroke is recorded and the list stays a chain. All the passes of a
// cluster are traced at once, the first time one is asked for.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "suivi/graphe.h"
#include "suivi/seuils.h"

namespace traject::suivi {

namespace {

bool Voisins(TPoint a, TPoint b) { return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

bool Avant(TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

double Distance2(TPoint a, TPoint b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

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
  // Looked up, not searched: a cluster may be a whole noise picture, and
  // its passes' paths look at every pixel's neighbours.
  IndexePixels(px);
  const auto indice = [&](TPoint p) -> int32_t { return DansAmas(p); };
  const auto premier = [&](int32_t bras) {
    const TBras& b = amas.Bras[static_cast<std::size_t>(bras)];
    const TArete& e = Aretes_[static_cast<std::size_t>(b.Arete)];
    return b.Cote == 0 ? e.Debut : e.Fin;
  };
  std::vector<double> cout(n, std::numeric_limits<double>::infinity());
  std::vector<int32_t> prec(n, Aucun);
  std::vector<uint8_t> fini(n, 0);
  std::vector<int32_t> touches;  // the pixels a path's search set, set back before the next
  const auto ligne = [&](int32_t bras, TPoint p) {
    const TGeometrie& g = amas.Geometries[static_cast<std::size_t>(bras)];
    const double d = g.Tx * (p.y - g.Py) - g.Ty * (p.x - g.Px);
    return d * d;
  };
  // Per pixel, once: the four arms whose lines pass nearest it, nearest
  // first. A pass leaves out at most three arms (its own), so the nearest
  // of the others is among them, whatever the number of arms.
  struct TProches {
    std::array<double, 4> Distance2;
    std::array<int32_t, 4> Bras;
    int32_t Nombre = -1;  // -1: not looked for yet
  };
  std::vector<TProches> proches(n);
  const auto prochesDe = [&](std::size_t k) -> const TProches& {
    TProches& r = proches[k];
    if (r.Nombre >= 0) return r;
    r.Nombre = 0;
    for (int32_t b = 0; b < static_cast<int32_t>(amas.Bras.size()); ++b) {
      const double d = ligne(b, px[k]);
      int32_t i = std::min(r.Nombre, int32_t{3});
      if (r.Nombre == 4 && d >= r.Distance2[3]) continue;
      for (; i > 0 && d < r.Distance2[static_cast<std::size_t>(i - 1)]; --i) {
        r.Distance2[static_cast<std::size_t>(i)] = r.Distance2[static_cast<std::size_t>(i - 1)];
        r.Bras[static_cast<std::size_t>(i)] = r.Bras[static_cast<std::size_t>(i - 1)];
      }
      r.Distance2[static_cast<std::size_t>(i)] = d;
      r.Bras[static_cast<std::size_t>(i)] = b;
      r.Nombre = std::min(r.Nombre + 1, int32_t{4});
    }
    return r;
  };
  // The cheapest path of cluster pixels from beside de to beside vers,
  // close to the lines of the arms given (the nearer of the two); empty
  // when de and vers touch already.
  std::array<int32_t, 3> siens{};  // the pass's own arms: the others' lines push it off
  TCourbe courbe;                  // the pass's curve across the cluster, when both arms give one
  const auto chemin = [&](TPoint de, TPoint vers, int32_t bras1, int32_t bras2, std::vector<TPoint>& out) {
    if (Voisins(de, vers)) return;
    for (const int32_t k : touches) {
      cout[static_cast<std::size_t>(k)] = std::numeric_limits<double>::infinity();
      prec[static_cast<std::size_t>(k)] = Aucun;
      fini[static_cast<std::size_t>(k)] = 0;
    }
    touches.clear();
    const auto poids = [&](std::size_t k) {
      const TPoint p = px[k];
      double d = 0, repulsion = seuils::Repulsion;
      if (courbe.Valide && bras2 != Aucun && amas.Geometries[static_cast<std::size_t>(bras1)].Droit &&
          amas.Geometries[static_cast<std::size_t>(bras2)].Droit) {
        d = courbe.Ecart(p.x, p.y);
        d *= d;
        repulsion = seuils::RepulsionCourbe;
      } else {
        d = ligne(bras1, p);
        if (bras2 != Aucun) d = std::min(d, ligne(bras2, p));
      }
      // And off the other strokes' lines, where a pixel of their own lies.
      double autre = std::numeric_limits<double>::infinity();
      const TProches& r = prochesDe(k);
      for (int32_t i = 0; i < r.Nombre; ++i) {
        const int32_t b = r.Bras[static_cast<std::size_t>(i)];
        if (b != siens[0] && b != siens[1] && b != siens[2]) {
          autre = r.Distance2[static_cast<std::size_t>(i)];
          break;
        }
      }
      return seuils::Attraction * d + repulsion * std::max(0.0, 0.5 - std::sqrt(autre));
    };
    // The cheapest pixel next, of those as cheap the first in the
    // cluster's order; an entry whose pixel got cheaper since is passed
    // over. A cluster may be a whole noise picture.
    using TEntree = std::pair<double, int32_t>;
    std::priority_queue<TEntree, std::vector<TEntree>, std::greater<>> file;
    for (uint8_t d = 1; d <= 8; ++d) {
      const int32_t v = indice({de.x + DxDirection[d], de.y + DyDirection[d]});
      if (v == Aucun) continue;
      const auto k = static_cast<std::size_t>(v);
      cout[k] = std::sqrt(Distance2(px[k], de)) + poids(k);
      touches.push_back(v);
      file.emplace(cout[k], v);
    }
    int32_t fin = Aucun;
    double coutFin = std::numeric_limits<double>::infinity();
    // The path ends with the step onto vers, counted like any other.
    while (!file.empty()) {
      const auto [c0, u] = file.top();
      if (c0 >= coutFin) break;
      file.pop();
      if (fini[static_cast<std::size_t>(u)] || c0 != cout[static_cast<std::size_t>(u)]) continue;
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
                         poids(static_cast<std::size_t>(v));
        if (c < cout[static_cast<std::size_t>(v)]) {
          if (std::isinf(cout[static_cast<std::size_t>(v)])) touches.push_back(v);
          cout[static_cast<std::size_t>(v)] = c;
          prec[static_cast<std::size_t>(v)] = u;
          file.emplace(c, v);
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
    siens = {p.A, p.B, p.Detour};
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
      // The curve only between straight arms, where the path has a choice
      // to make.
      if (!Voisins(entree, sortie) && amas.Geometries[static_cast<std::size_t>(p.A)].Droit &&
          amas.Geometries[static_cast<std::size_t>(p.B)].Droit) {
        std::vector<TPointReel> points, b;
        points.reserve(2 * seuils::PorteeCourbe), b.reserve(seuils::PorteeCourbe);
        PixelsBras(amas.Bras[static_cast<std::size_t>(p.A)], seuils::PorteeCourbe, points);
        std::reverse(points.begin(), points.end());
        PixelsBras(amas.Bras[static_cast<std::size_t>(p.B)], seuils::PorteeCourbe, b);
        const std::size_t coupure = points.size();
        points.insert(points.end(), b.begin(), b.end());
        courbe = CourbeDe(points, coupure);
      }
      chemin(entree, sortie, p.A, p.B, s.Points);
      courbe.Valide = false;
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
  // Per cluster pixel, each pass it lies beside, with the first of the
  // pass's points it is beside: found from the passes' points, since a
  // cluster over noise has thousands of groups and long passes.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> pres(n);
  for (std::size_t k = 0; k < suites.size(); ++k)
    for (std::size_t i = 0; i < suites[k].Points.size(); ++i) {
      const TPoint q = suites[k].Points[i];
      for (uint8_t d = 1; d <= 8; ++d) {
        const int32_t v = indice({q.x + DxDirection[d], q.y + DyDirection[d]});
        if (v == Aucun) continue;
        auto& l = pres[static_cast<std::size_t>(v)];
        if (l.empty() || l.back().first != k) l.emplace_back(k, i);
      }
    }
  std::vector<std::size_t> premiers(suites.size()),
      marques(suites.size(), n);  // marques: the group each was last met by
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
    std::vector<std::size_t> candidates;
    for (const int32_t v : groupe)
      for (const auto& [k, i] : pres[static_cast<std::size_t>(v)]) {
        if (marques[k] != k0) {
          marques[k] = k0;
          candidates.push_back(k);
          premiers[k] = i;
        }
        premiers[k] = std::min(premiers[k], i);
      }
    std::sort(candidates.begin(), candidates.end());
    for (const std::size_t k : candidates) {
      const std::size_t ici = premiers[k];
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
  IndexePixels(px);
  std::vector<double> cout(n, std::numeric_limits<double>::infinity());
  std::vector<int32_t> prec(n, Aucun);
  std::vector<uint8_t> fini(n, 0);
  // The nearest pixel first, of those as near the first in the cluster's
  // order; an entry whose pixel got nearer since is passed over.
  using TEntree = std::pair<double, int32_t>;
  std::priority_queue<TEntree, std::vector<TEntree>, std::greater<>> file;
  AutourDe(de, [&](std::size_t k) {
    cout[k] = std::sqrt(Distance2(px[k], de));
    file.emplace(cout[k], static_cast<int32_t>(k));
  });
  while (!file.empty()) {
    const double c0 = file.top().first;
    const int32_t u = file.top().second;
    file.pop();
    if (fini[static_cast<std::size_t>(u)] || c0 != cout[static_cast<std::size_t>(u)]) continue;
    fini[static_cast<std::size_t>(u)] = 1;
    const TPoint p = px[static_cast<std::size_t>(u)];
    if (Masque(p) == 0xFF) {
      const std::size_t debut = Pool_.size();
      for (int32_t k = u; k != Aucun; k = prec[static_cast<std::size_t>(k)])
        Pool_.push_back(px[static_cast<std::size_t>(k)]);
      std::reverse(Pool_.begin() + static_cast<std::ptrdiff_t>(debut), Pool_.end());
      return p;
    }
    AutourDe(p, [&](std::size_t k) {
      if (fini[k]) return;
      const double c = cout[static_cast<std::size_t>(u)] + std::sqrt(Distance2(px[k], p));
      if (c < cout[k]) {
        cout[k] = c, prec[k] = u;
        file.emplace(c, static_cast<int32_t>(k));
      }
    });
  }
  return de;
}

void TGraphe::IndexePixels(const std::vector<TPoint>& px) {
  // A cluster that fills its box (a checkerboard, noise) gets a grid over
  // the box: its look-ups are then beside each other in memory. Any other
  // a table, as large as its pixels whatever its box.
  int32_t x0 = Bmp_.Largeur, y0 = Bmp_.Hauteur, x1 = -1, y1 = -1;
  for (const TPoint p : px)
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  const int64_t aire = px.empty() ? 0 : int64_t{x1 - x0 + 1} * (y1 - y0 + 1);
  GrilleAmas_.clear();
  if (!px.empty() && aire <= 4 * static_cast<int64_t>(px.size())) {
    GrilleX0_ = x0, GrilleY0_ = y0, GrilleL_ = x1 - x0 + 1, GrilleH_ = y1 - y0 + 1;
    GrilleAmas_.assign(static_cast<std::size_t>(aire), TTablePixels::Absent);
    for (std::size_t k = 0; k < px.size(); ++k)
      GrilleAmas_[static_cast<std::size_t>(px[k].y - y0) * static_cast<std::size_t>(GrilleL_) +
                  static_cast<std::size_t>(px[k].x - x0)] = static_cast<int32_t>(k);
    return;
  }
  IndicesAmas_.Vide();
  for (std::size_t k = 0; k < px.size(); ++k) IndicesAmas_.Ecrit(Indice(px[k]), static_cast<int32_t>(k));
}

int32_t TGraphe::Suite(int32_t id, int32_t bras) const {
  const TAmas& a = Amas_[static_cast<std::size_t>(id)];
  const auto n = static_cast<int32_t>(a.Bras.size());
  if (a.Epais || n < 2 || a.Couts.size() != static_cast<std::size_t>(n * n)) return Aucun;
  int32_t vers = Aucun;
  for (int32_t j = 0; j < n; ++j)
    if (j != bras && (vers == Aucun || a.Couts[static_cast<std::size_t>(bras * n + j)] <
                                           a.Couts[static_cast<std::size_t>(bras * n + vers)]))
      vers = j;
  return vers;
}

void TGraphe::CheminLibre(int32_t id, int32_t de, int32_t vers) {
  const TAmas& a = Amas_[static_cast<std::size_t>(id)];
  const auto premier = [&](int32_t bras) {
    const TBras& b = a.Bras[static_cast<std::size_t>(bras)];
    const TArete& e = Aretes_[static_cast<std::size_t>(b.Arete)];
    return b.Cote == 0 ? e.Debut : e.Fin;
  };
  const TPoint depart = premier(de), arrivee = premier(vers);
  if (Voisins(depart, arrivee)) return;
  // Breadth first over the cluster's pixels, each one's neighbours in the
  // cluster's order; looked up, not searched: a cluster may be the whole
  // picture (noise).
  const std::vector<TPoint>& px = a.Pixels;
  IndexePixels(px);
  std::vector<int32_t> prec(px.size(), Aucun);
  std::vector<uint8_t> vu(px.size(), 0);
  std::vector<std::size_t> file;
  std::array<std::size_t, 8> autour{};
  const auto voisins = [&](TPoint p) {
    std::size_t m = 0;
    AutourDe(p, [&](std::size_t k) {
      std::size_t i = m++;
      for (; i > 0 && autour[i - 1] > k; --i) autour[i] = autour[i - 1];
      autour[i] = k;
    });
    return m;
  };
  for (std::size_t j = 0, m = voisins(depart); j < m; ++j) vu[autour[j]] = 1, file.push_back(autour[j]);
  for (std::size_t i = 0; i < file.size(); ++i) {
    const std::size_t u = file[i];
    if (Voisins(px[u], arrivee)) {
      const std::size_t debut = Pool_.size();
      for (auto k = static_cast<int32_t>(u); k != Aucun; k = prec[static_cast<std::size_t>(k)])
        Pool_.push_back(px[static_cast<std::size_t>(k)]);
      std::reverse(Pool_.begin() + static_cast<std::ptrdiff_t>(debut), Pool_.end());
      return;
    }
    for (std::size_t j = 0, m = voisins(px[u]); j < m; ++j)
      if (const std::size_t k = autour[j]; !vu[k])
        vu[k] = 1, prec[k] = static_cast<int32_t>(u), file.push_back(k);
  }
}

void TGraphe::Tour(int32_t id, TPoint s) {
  const std::vector<TPoint>& px = Amas_[static_cast<std::size_t>(id)].Pixels;
  // Each step looks up the eight neighbours, not every pixel: a cluster
  // may be the whole picture (a checkerboard, noise).
  IndexePixels(px);
  std::vector<uint8_t> vu(px.size(), 0);
  std::vector<std::size_t> pile;
  // The unvisited neighbour farthest from s; of those as far, the first in
  // the cluster's order.
  const auto entre = [&](TPoint depuis) {
    std::size_t meilleur = px.size();
    AutourDe(depuis, [&](std::size_t k) {
      if (vu[k]) return;
      if (meilleur == px.size() || Distance2(px[k], s) > Distance2(px[meilleur], s) ||
          (Distance2(px[k], s) == Distance2(px[meilleur], s) && k < meilleur))
        meilleur = k;
    });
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
  if (p == Aucun) return "Embranchement : bras laissé";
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
  // Those within half a pixel of it, or nearer it than the other line. A
  // one-pixel line holds one pixel per step along its major axis: of two
  // in a step, the farther is the other stroke's when the other line holds
  // it within half a pixel (perpendicular to a 45 degree line, the other's
  // pixel may lie as near as 0.35 to this one).
  const bool selonX = std::abs(d.Ux) >= std::abs(d.Uy);
  const double mineur = std::max(std::abs(d.Ux), std::abs(d.Uy)),
               mineurAutre = std::max(std::abs(o.Ux), std::abs(o.Uy));
  std::vector<std::pair<double, TPoint>> membres;
  for (const TPoint q : px) {
    const double dq = Distance(d, q.x, q.y), dAutre = Distance(o, q.x, q.y);
    if (dq > 0.55 && dq > dAutre) continue;
    if (dq <= 0.55 && dAutre / mineurAutre <= 0.5) {
      const auto devant = std::find_if(px.begin(), px.end(), [&](TPoint r) {
        return r != q && (selonX ? r.x == q.x : r.y == q.y) && Distance(d, r.x, r.y) < dq;
      });
      if (devant != px.end() && Distance(d, devant->x, devant->y) / mineur <= 0.5) continue;
    }
    membres.push_back({t(q), q});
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
