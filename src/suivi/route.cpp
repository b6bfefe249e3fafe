// SPDX-License-Identifier: GPL-3.0-or-later
// Stage 6: the route from the click, both ways: edge, cluster, the arm its
// pass leads to, the next edge; back along an out-and-back arm at its end;
// stopping at an end of the stroke, at an arm left unpaired, or back at the
// click. Nothing is written yet: the route is a list of pieces.
#include <cmath>
#include <string>

#include "suivi/suiveur.h"

namespace traject {

namespace {

using suivi::Aucun;

// The direction code of a one-pixel move, 9 when it is none.
int CodeDe(TPoint de, TPoint vers) {
  for (uint8_t d = 1; d <= 8; ++d)
    if (de.x + DxDirection[d] == vers.x && de.y + DyDirection[d] == vers.y) return d;
  return 9;
}

}  // namespace

void TSuiveur::Parcourt() {
  AreteVue_.assign(Graphe_.Aretes().size(), 0);
  Position_ = Graphe_.Clic();
  if (Position_.Arete == Aucun) {
    DepuisAmas(Position_.Amas);
    return;
  }
  const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(Position_.Arete)];
  const int32_t k = Position_.Indice;
  AreteVue_[static_cast<std::size_t>(Position_.Arete)] = 1;
  if (a.Fermee) {
    // Round from the click, the way the first walk went.
    if (a.Longueur > 1) Passes_[0].push_back({Position_.Arete, 1, a.Longueur - 1});
    Ferme_ = a.Longueur > 2;
    if (!Ferme_) Passes_[0].clear();
    return;
  }
  // The click's neighbours along the route, each way: pass 1 goes to the
  // one of lower direction code, as the exact following's pass 1 does.
  const auto voisin = [&](int sens, TPoint& v) {
    if (sens < 0 ? k > 0 : k < a.Longueur - 1) {
      // The move between the click and its neighbour, either way.
      const uint8_t d = Graphe_.Codes().Lit(a.Codes + static_cast<std::size_t>(sens < 0 ? k - 1 : k));
      const int s = sens < 0 ? -1 : 1;
      v = {Depart_.x + s * DxDirection[d], Depart_.y + s * DyDirection[d]};
      return true;
    }
    const int cote = sens < 0 ? 0 : 1;
    v = a.Attache[cote];
    return a.Amas[cote] != Aucun;
  };
  TPoint avant, apres;
  const bool versDebut = voisin(-1, avant), versFin = voisin(1, apres);
  int premier = 1;
  if (versDebut && (!versFin || CodeDe(Depart_, avant) < CodeDe(Depart_, apres))) premier = -1;
  if (!versDebut && !versFin) return;
  // On an out-and-back arm, pass 1 goes to its cluster: it comes back
  // round by the other side, out to the arm's end and back to the click.
  if (EstDetour(Position_.Arete, 0) && versDebut) premier = -1;
  if (EstDetour(Position_.Arete, 1) && versFin) premier = 1;
  Passe1Sens_ = premier;
  Passe(0, {Position_.Arete, k + premier, premier});
  if (Ferme_) return;
  if (premier < 0 ? versFin : versDebut) {
    Passe(1, {Position_.Arete, k - premier, -premier});
  } else if (EstDetour(Position_.Arete, premier < 0 ? 0 : 1)) {
    // The tip of an out-and-back arm: both sides of the stroke leave it
    // the same way, pass 2 by the other side.
    Passe(1, {Position_.Arete, k + premier, premier});
  }
}

// Whether the edge, at its end cote, is walked out and back by its
// cluster's pass.
bool TSuiveur::EstDetour(int32_t arete, int cote) const {
  const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(arete)];
  const int32_t c = Graphe_.Racine(a.Amas[cote]);
  if (c == Aucun) return false;
  const int32_t b = Graphe_.BrasDe(arete, cote);
  const suivi::TAmas& am = Graphe_.Amas()[static_cast<std::size_t>(c)];
  const int32_t p = am.PassageDe[static_cast<std::size_t>(b)];
  return p != Aucun && am.Passages[static_cast<std::size_t>(p)].Detour == b;
}

// From an edge's pixel on, one way: as far as the route goes.
void TSuiveur::Passe(int passe, TEtape etape) {
  std::vector<TMorceau>& morceaux = Passes_[passe];
  const auto& aretes = Graphe_.Aretes();
  // Each edge end is met at most twice by a route (twice along a detour).
  std::size_t reste = 4 * aretes.size() + 8;
  for (bool premiere = true; reste-- > 0; premiere = false) {
    const suivi::TArete& a = aretes[static_cast<std::size_t>(etape.Arete)];
    AreteVue_[static_cast<std::size_t>(etape.Arete)] = 1;
    const int32_t fin = etape.Sens > 0 ? a.Longueur - 1 : 0;
    const bool surClic =
        !premiere && passe == 0 && etape.Arete == Position_.Arete && etape.Sens == Passe1Sens_;
    if (surClic) {
      // Back on the click's edge from behind: round.
      const int32_t jusqua = Position_.Indice - etape.Sens;
      if ((etape.Sens > 0 ? etape.Indice <= jusqua : etape.Indice >= jusqua))
        morceaux.push_back({etape.Arete, etape.Indice, jusqua});
      Ferme_ = true;
      return;
    }
    if (etape.Sens > 0 ? etape.Indice <= fin : etape.Indice >= fin)
      morceaux.push_back({etape.Arete, etape.Indice, fin});
    const int cote = etape.Sens > 0 ? 1 : 0;
    const int32_t amas = Graphe_.Racine(a.Amas[cote]);
    if (amas == Aucun) {
      // An end of the stroke, unless the edge is walked out and back: then
      // back along it.
      if (!EstDetour(etape.Arete, 1 - cote)) return;
      Signale("Pointe : demi-tour", cote == 1 ? a.Fin : a.Debut);
      etape = {etape.Arete, fin - etape.Sens, -etape.Sens};
      continue;
    }
    TEtape suite;
    if (!Entre(passe, amas, Graphe_.BrasDe(etape.Arete, cote), suite)) return;
    etape = suite;
  }
  if (!Arret_) Arret_ = TArret{Dernier(passe), "la marche repasse trop souvent par les mêmes pixels"};
}

// The route comes into a cluster by one of its arms: through its pass, to
// the edge it leads to (suite). False when the route ends there.
bool TSuiveur::Entre(int passe, int32_t amas, int32_t bras, TEtape& suite) {
  Visite(amas, bras);
  suivi::TAmas& am = Graphe_.Amas()[static_cast<std::size_t>(amas)];
  std::vector<TMorceau>& morceaux = Passes_[passe];
  if (am.Epais) {
    // No way through a stroke thicker than a pixel: in to its first pixel
    // with eight neighbours, and stop there.
    const suivi::TBras& b = am.Bras[static_cast<std::size_t>(bras)];
    const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(b.Arete)];
    const TPoint de = b.Cote == 0 ? a.Debut : a.Fin;
    const std::size_t debut = Graphe_.Pool().size();
    const TPoint arret = Graphe_.VersEpais(amas, de);
    morceaux.push_back({Aucun, 0, 0, debut, Graphe_.Pool().size() - debut, false});
    if (!Arret_) Arret_ = TArret{arret, "trait plus épais qu'un pixel"};
    return false;
  }
  const int32_t p = am.PassageDe[static_cast<std::size_t>(bras)];
  if (p == Aucun) return false;
  const suivi::TPassage& ps = Graphe_.Chemin(amas, p);
  PassagesVus_.push_back({amas, p});
  if (passe == 0 && amas == Position_.Amas && p == ClicPassage_ && bras == ps.B) {
    // Back at the click's pass from its other side: round.
    const std::size_t apres = ClicPool_ + 1, fin = ps.Debut + ps.Nombre;
    if (apres < fin) morceaux.push_back({Aucun, 0, 0, apres, fin - apres, true});
    Ferme_ = true;
    return false;
  }
  suivi::TPassage& pm = am.Passages[static_cast<std::size_t>(p)];
  if (passe == 0 && ps.Detour != Aucun && (pm.Quittes & 1) && bras == ps.B &&
      am.Bras[static_cast<std::size_t>(ps.Detour)].Arete == Position_.Arete) {
    // Round to the click's out-and-back arm by its other side: to its
    // foot, out to its end and back to the click.
    const std::size_t apres = ps.PiedRetour + 1, fin = ps.Debut + ps.Nombre;
    if (apres < fin) morceaux.push_back({Aucun, 0, 0, apres, fin - apres, true});
    const suivi::TBras& d = am.Bras[static_cast<std::size_t>(ps.Detour)];
    const suivi::TArete& e = Graphe_.Aretes()[static_cast<std::size_t>(d.Arete)];
    const int32_t pied = d.Cote == 0 ? 0 : e.Longueur - 1, bout = e.Longueur - 1 - pied;
    const int sens = d.Cote == 0 ? 1 : -1;
    if (Position_.Indice == bout) {
      if (bout != pied) morceaux.push_back({d.Arete, pied, bout - sens});
    } else {
      morceaux.push_back({d.Arete, pied, bout});
      if (bout - sens != Position_.Indice)
        morceaux.push_back({d.Arete, bout - sens, Position_.Indice + sens});
    }
    Ferme_ = true;
    return false;
  }
  int32_t sortie;
  bool inverse;
  if (ps.A == ps.B) {
    // The stroke ends in the cluster: its tour, and the end.
    morceaux.push_back({Aucun, 0, 0, ps.Debut, ps.Nombre, false});
    return false;
  }
  if (bras == ps.A) {
    sortie = ps.B, inverse = false;
  } else if (bras == ps.B) {
    sortie = ps.A, inverse = true;
  } else {
    // In by the out-and-back arm (the click was on it): on to A's side,
    // and to B's when both passes come in by it (a click on its end).
    if (!(pm.Quittes & 1)) {
      pm.Quittes |= 1;
      if (ps.PiedAller > ps.Debut) morceaux.push_back({Aucun, 0, 0, ps.Debut, ps.PiedAller - ps.Debut, true});
      sortie = ps.A;
    } else {
      pm.Quittes |= 2;
      const std::size_t apres = ps.PiedRetour + 1, fin = ps.Debut + ps.Nombre;
      if (apres < fin) morceaux.push_back({Aucun, 0, 0, apres, fin - apres, false});
      sortie = ps.B;
    }
    inverse = false;
    const suivi::TBras& s = am.Bras[static_cast<std::size_t>(sortie)];
    const suivi::TArete& f = Graphe_.Aretes()[static_cast<std::size_t>(s.Arete)];
    suite = {s.Arete, s.Cote == 0 ? 0 : f.Longueur - 1, s.Cote == 0 ? 1 : -1};
    return true;
  }
  if (ps.Nombre > 0) morceaux.push_back({Aucun, 0, 0, ps.Debut, ps.Nombre, inverse});
  if (ps.Detour != Aucun)
    AreteVue_[static_cast<std::size_t>(am.Bras[static_cast<std::size_t>(ps.Detour)].Arete)] = 1;
  const suivi::TBras& s = am.Bras[static_cast<std::size_t>(sortie)];
  const suivi::TArete& f = Graphe_.Aretes()[static_cast<std::size_t>(s.Arete)];
  suite = {s.Arete, s.Cote == 0 ? 0 : f.Longueur - 1, s.Cote == 0 ? 1 : -1};
  return true;
}

// A click on a cluster pixel: the pass that records it, left both ways.
void TSuiveur::DepuisAmas(int32_t amas) {
  suivi::TAmas& am = Graphe_.Amas()[static_cast<std::size_t>(amas)];
  for (std::size_t p = 0; p < am.Passages.size(); ++p) {
    const suivi::TPassage& ps = Graphe_.Chemin(amas, static_cast<int32_t>(p));
    const std::vector<TPoint>& pool = Graphe_.Pool();
    for (std::size_t i = ps.Debut; i < ps.Debut + ps.Nombre; ++i) {
      if (pool[i] != Depart_) continue;
      // Pass 1 towards A's side, pass 2 towards B's.
      AmasVus_.push_back(amas);
      EntreesAmas_.push_back(Depart_);
      ClicPassage_ = static_cast<int32_t>(p);
      PassagesVus_.push_back({amas, ClicPassage_});
      ClicPool_ = i;
      if (i > ps.Debut) Passes_[0].push_back({Aucun, 0, 0, ps.Debut, i - ps.Debut, true});
      if (ps.A == Aucun) {
        // A stroke lying wholly in the cluster: from the click to its two
        // ends.
        if (i + 1 < ps.Debut + ps.Nombre)
          Passes_[1].push_back({Aucun, 0, 0, i + 1, ps.Debut + ps.Nombre - i - 1, false});
        return;
      }
      const auto sors = [&](int passe, int32_t bras) {
        const suivi::TBras& s = am.Bras[static_cast<std::size_t>(bras)];
        const suivi::TArete& f = Graphe_.Aretes()[static_cast<std::size_t>(s.Arete)];
        Passe(passe, {s.Arete, s.Cote == 0 ? 0 : f.Longueur - 1, s.Cote == 0 ? 1 : -1});
      };
      sors(0, ps.A);
      if (Ferme_) return;
      if (ps.A == ps.B) {
        if (i + 1 < ps.Debut + ps.Nombre)
          Passes_[1].push_back({Aucun, 0, 0, i + 1, ps.Debut + ps.Nombre - i - 1, false});
        return;
      }
      if (i + 1 < ps.Debut + ps.Nombre)
        Passes_[1].push_back({Aucun, 0, 0, i + 1, ps.Debut + ps.Nombre - i - 1, false});
      sors(1, ps.B);
      return;
    }
  }
  // On no pass: the cluster's pixels toured from the click.
  const std::size_t debut = Graphe_.Pool().size();
  Graphe_.Tour(amas, Depart_);
  if (Graphe_.Pool().size() > debut)
    Passes_[1].push_back({Aucun, 0, 0, debut, Graphe_.Pool().size() - debut, false});
  AmasVus_.push_back(amas);
  EntreesAmas_.push_back(Depart_);
}

void TSuiveur::Visite(int32_t amas, int32_t bras) {
  AmasVus_.push_back(amas);
  const suivi::TAmas& am = Graphe_.Amas()[static_cast<std::size_t>(amas)];
  const suivi::TBras& b = am.Bras[static_cast<std::size_t>(bras)];
  const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(b.Arete)];
  EntreesAmas_.push_back(b.Cote == 0 ? a.Debut : a.Fin);
  if (!Rapports_.ModeTest()) return;
  Signale(Graphe_.Regle(amas, bras), Graphe_.Lieu(amas, bras));
}

TPoint TSuiveur::Dernier(int passe) const {
  if (Passes_[passe].empty()) return Depart_;
  const TMorceau& m = Passes_[passe].back();
  if (m.Arete == Aucun) return Graphe_.Pool()[m.Inverse ? m.Debut : m.Debut + m.Nombre - 1];
  return Graphe_.PixelDe(Graphe_.Aretes()[static_cast<std::size_t>(m.Arete)], m.A);
}

}  // namespace traject
