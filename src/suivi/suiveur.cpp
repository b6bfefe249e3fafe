// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the extended following: recentring, the stages, the record
// written once, the branches left and the end of the run.
#include "suivi/suiveur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace traject {

namespace {

std::string Position(TPoint p) { return "x=" + std::to_string(p.x) + ", y=" + std::to_string(p.y); }

}  // namespace

bool TSuiveur::Analyse(const TVueImage& Bmp, int32_t xClic, int32_t yClic) {
  Bmp_ = &Bmp;
  for (auto& p : Passes_) p.clear();
  AmasVus_.clear();
  EntreesAmas_.clear();
  PassagesVus_.clear();
  Branches_.clear();
  Arret_.reset();
  Ferme_ = false;
  ClicPassage_ = suivi::Aucun;
  Recentre_ = false;
  Analyse_ = false;
  xE1 = yE1 = xE2 = yE2 = -1;
  Clic_ = Depart_ = {xClic, yClic};

  // Recentring as the exact following does: the first marked cell, column
  // by column from the west.
  TMire m;
  LitMire(Bmp, xClic, yClic, CouleurTraj, m);
  if (!m.Cellule[cMi]) {
    int i = 0;
    while (i < 9 && !m.Cellule[i]) ++i;
    if (i == 9) return false;
    Depart_ = {xClic + i / 3 - 1, yClic + i % 3 - 1};
    Recentre_ = true;
  }
  Graphe_.Construit(Bmp, CouleurTraj, Depart_);
  Analyse_ = true;
  return true;
}

double TSuiveur::Epaisseur() const {
  if (!Analyse_) return 0;
  const double n = static_cast<double>(Graphe_.NbPixels()), b = static_cast<double>(Graphe_.NbBlocs());
  return n > b ? n / (n - b) : n;
}

void TSuiveur::Acheve() {
  if (!Analyse_) {
    Arret_ = TArret{Depart_, "aucun pixel de la couleur suivie autour du clic"};
    Termine();
    return;
  }
  if (Recentre_) {
    const TPoint v = Vu(Depart_);
    Rapports_.Info("Mire recentrée sur traj en x=" + std::to_string(v.x) + " y=" + std::to_string(v.y));
  }
  Graphe_.Fusionne();
  Graphe_.Apparie();
  Parcourt();
  ReleveBranches();
  Termine();
}

// Every arm of a cluster the run went through that the run did not walk is
// a branch left beside the curve: its first pixel, cluster by cluster in
// the order the run met them, and round each from the pixel the run came
// in by, counter-clockwise from the north.
void TSuiveur::ReleveBranches() {
  const auto angle = [](TPoint de, TPoint vers) {
    const double a = std::atan2(-(vers.y - de.y), vers.x - de.x) - std::numbers::pi / 2;
    return a < -1e-9 ? a + 2 * std::numbers::pi : a;
  };
  std::vector<uint8_t> fait(Graphe_.Amas().size(), 0);
  std::vector<std::pair<double, TPoint>> ici;
  for (std::size_t k = 0; k < AmasVus_.size(); ++k) {
    const int32_t c = AmasVus_[k];
    if (fait[static_cast<std::size_t>(c)]) continue;
    fait[static_cast<std::size_t>(c)] = 1;
    ici.clear();
    for (const suivi::TBras& b : Graphe_.Amas()[static_cast<std::size_t>(c)].Bras) {
      if (AreteVue_[static_cast<std::size_t>(b.Arete)]) continue;
      const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(b.Arete)];
      const TPoint p = b.Cote == 0 ? a.Debut : a.Fin;
      ici.push_back({angle(EntreesAmas_[k], p), p});
    }
    std::stable_sort(ici.begin(), ici.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [a, p] : ici)
      if (std::find(Branches_.begin(), Branches_.end(), p) == Branches_.end()) Branches_.push_back(p);
    ReleveLignes(c);
  }
}

// In a very shallow crossing read as two lines, a stroke with no arm of
// its own that the run did not walk: each stretch of its own pixels is a
// branch, from its pixel next to the run's.
void TSuiveur::ReleveLignes(int32_t c) {
  const suivi::TAmas& am = Graphe_.Amas()[static_cast<std::size_t>(c)];
  if (!am.Rasant) return;
  const std::vector<TPoint>& pool = Graphe_.Pool();
  std::vector<TPoint> vus;
  for (const auto& [amas, p] : PassagesVus_) {
    if (amas != c) continue;
    const suivi::TPassage& ps = am.Passages[static_cast<std::size_t>(p)];
    vus.insert(vus.end(), pool.begin() + static_cast<std::ptrdiff_t>(ps.Debut),
               pool.begin() + static_cast<std::ptrdiff_t>(ps.Debut + ps.Nombre));
  }
  const auto vu = [&](TPoint q) { return std::find(vus.begin(), vus.end(), q) != vus.end(); };
  for (std::size_t k = 0; k < am.Passages.size(); ++k) {
    const suivi::TPassage& ps = am.Passages[k];
    if (ps.A != suivi::Aucun || !ps.Fait) continue;
    bool pris = false;
    for (const auto& [amas, p] : PassagesVus_) pris = pris || (amas == c && p == static_cast<int32_t>(k));
    if (pris) continue;
    const std::size_t debut = ps.Debut, fin = ps.Debut + ps.Nombre;
    for (std::size_t i = debut; i < fin;) {
      if (vu(pool[i])) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j + 1 < fin && !vu(pool[j + 1])) ++j;
      // The stretch's end that its stroke leaves by into the run's pixels.
      const TPoint b = j + 1 < fin ? pool[j] : pool[i];
      if ((j + 1 < fin || i > debut) && std::find(Branches_.begin(), Branches_.end(), b) == Branches_.end())
        Branches_.push_back(b);
      i = j + 1;
    }
  }
}

void TSuiveur::Termine() {
  // Written in one run, Traj sized once, then listed.
  std::size_t n1 = 0, n2 = 0;
  for (const TMorceau& m : Passes_[0]) n1 += m.Longueur();
  for (const TMorceau& m : Passes_[1]) n2 += m.Longueur();
  const std::size_t total = !Analyse_ ? 0 : Ferme_ ? n1 + 2 : n1 + 1 + n2;
  Trajectoire_.Listing.Reecrit(0);
  if (Trajectoire_.Traj.size() < total) Trajectoire_.Traj.resize(total);
  TPoint* t = Trajectoire_.Traj.data();
  if (total > 0) {
    if (Ferme_) {
      // Once around from the click: pass 1 comes back to it.
      *t++ = Depart_;
      for (const TMorceau& m : Passes_[0]) {
        Ecrit(m, t, false);
        t += m.Longueur();
      }
      *t++ = Depart_;
    } else {
      // Pass 1 from its far end back to the click, then pass 2.
      TPoint* fin = t + n1;
      for (const TMorceau& m : Passes_[0]) {
        fin -= m.Longueur();
        Ecrit(m, fin, true);
      }
      t += n1;
      *t++ = Depart_;
      for (const TMorceau& m : Passes_[1]) {
        Ecrit(m, t, false);
        t += m.Longueur();
      }
    }
    if (Origine.x != 0 || Origine.y != 0)
      for (std::size_t i = 0; i < total; ++i) Trajectoire_.Traj[i] = Vu(Trajectoire_.Traj[i]);
  }
  const int32_t index = static_cast<int32_t>(total) - 1;
  Trajectoire_.ListeEcrits(0, static_cast<int32_t>(total));
  Trajectoire_.NbPoints = index + 1;
  if (index >= 0) {
    const TPoint e1 = Trajectoire_.Traj[0], e2 = Trajectoire_.Traj[static_cast<std::size_t>(index)];
    xE1 = e1.x, yE1 = e1.y, xE2 = e2.x, yE2 = e2.y;
  }
  // From here on, positions are the user's.
  for (TPoint& b : Branches_) b = Vu(b);
  if (Arret_) Arret_->Position = Vu(Arret_->Position);

  if (Ferme_) Rapports_.Info("Traj en circuit fermé");
  if (!Branches_.empty()) {
    std::string texte = std::to_string(Branches_.size()) +
                        (Branches_.size() == 1 ? " branche laissée : " : " branches laissées : ");
    for (std::size_t i = 0; i < Branches_.size() && i < 4; ++i)
      texte += (i ? " ; " : "") + Position(Branches_[i]);
    if (Branches_.size() > 4) texte += " ; …";
    Rapports_.Info(texte);
  }
  if (Arret_) Rapports_.Info("Arrêt en " + Position(Arret_->Position) + " : " + Arret_->Raison);

  const TPoint mire = index >= 0 ? TPoint{xE2, yE2} : Vu(Depart_);
  Rapports_.PositionneMire(mire.x, mire.y);
  Rapports_.Etiquette(TEtiquette::labNBPoints, "Nb Points : " + std::to_string(Trajectoire_.NbPoints));
  Rapports_.Etiquette(TEtiquette::labXE1, "xExt1 = " + std::to_string(xE1));
  Rapports_.Etiquette(TEtiquette::labYE1, "yExt1 = " + std::to_string(yE1));
  Rapports_.Etiquette(TEtiquette::labXE2, "xExt2 = " + std::to_string(xE2));
  Rapports_.Etiquette(TEtiquette::labYE2, "yExt2 = " + std::to_string(yE2));
}

// The pixels of a piece at t on, in its order or reversed.
void TSuiveur::Ecrit(const TMorceau& m, TPoint* t, bool inverse) const {
  const std::size_t n = m.Longueur();
  if (m.Arete == suivi::Aucun) {
    const std::vector<TPoint>& pool = Graphe_.Pool();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = m.Inverse ? m.Debut + n - 1 - i : m.Debut + i;
      t[inverse ? n - 1 - i : i] = pool[j];
    }
    return;
  }
  const suivi::TArete& a = Graphe_.Aretes()[static_cast<std::size_t>(m.Arete)];
  const int32_t bas = std::min(m.De, m.A);
  // Pixels bas to bas + n - 1 of the edge, walked from its Debut, or from
  // the click when they lie beyond it.
  const bool descend = m.De > m.A;
  const bool renverse = descend != inverse;
  TPoint p = a.Debut;
  int32_t k = 0;
  if (m.Arete == Position_.Arete && Position_.Amas == suivi::Aucun && bas > Position_.Indice) {
    p = Depart_;
    k = Position_.Indice;
  }
  // Up to pixel bas, then each pixel stored as it is reached: forward, or
  // from the piece's far end back.
  if (k < bas)
    Graphe_.Codes().Parcourt(a.Codes + static_cast<std::size_t>(k), static_cast<std::size_t>(bas - k),
                             [&](uint8_t d) {
                               p.x += DxDirection[d];
                               p.y += DyDirection[d];
                             });
  TPoint* q = renverse ? t + n - 1 : t;
  const std::ptrdiff_t pas = renverse ? -1 : 1;
  *q = p;
  Graphe_.Codes().Parcourt(a.Codes + static_cast<std::size_t>(bas), n - 1, [&](uint8_t d) {
    p.x += DxDirection[d];
    p.y += DyDirection[d];
    q += pas;
    *q = p;
  });
}

void TSuiveur::Signale(std::string_view quoi, TPoint p) {
  if (Rapports_.ModeTest()) Rapports_.MontreMessage(std::string(quoi) + " en " + Position(Vu(p)));
}

}  // namespace traject
