// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the extended following: recentring, the two passes, the
// record, the branches left and the end of the run.
#include "suivi/suiveur.h"

#include <string>

#include "suivi/voisinage.h"

namespace traject {

namespace {

std::string Position(TPoint p) { return "x=" + std::to_string(p.x) + ", y=" + std::to_string(p.y); }

}  // namespace

void TSuiveur::Numeriser(const TVueImage& Bmp, int32_t xClic, int32_t yClic) {
  Bmp_ = &Bmp;
  Passes_[0].clear();
  Passes_[1].clear();
  Decisions_.clear();
  Branches_.clear();
  MarquesBranches_.clear();
  Visites_.Vide();
  Etats_.Vide();
  Arret_.reset();
  Ferme_ = false;
  xE1 = yE1 = xE2 = yE2 = -1;
  Depart_ = {xClic, yClic};

  // Recentring as the exact following does: the first marked cell, column
  // by column from the west.
  TMire m;
  LitMire(Bmp, xClic, yClic, CouleurTraj, m);
  TPoint s{xClic, yClic};
  if (!m.Cellule[cMi]) {
    int i = 0;
    while (i < 9 && !m.Cellule[i]) ++i;
    if (i == 9) {
      Arret_ = TArret{s, "aucun pixel de la couleur suivie autour du clic"};
      Termine();
      return;
    }
    s = {xClic + i / 3 - 1, yClic + i % 3 - 1};
    const TPoint v = Vu(s);
    Rapports_.Info("Mire recentrée sur traj en x=" + std::to_string(v.x) + " y=" + std::to_string(v.y));
  }
  Marques_.Dimensionne(Bmp.Largeur, Bmp.Hauteur);
  for (uint8_t d = 1; d <= 8; ++d)
    Decalages_[d] =
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>(DyDirection[d]) * Bmp.Largeur + DxDirection[d]);
  Depart_ = s;
  Marques_.Pose(s);

  const TMasque masque = LitMire(Bmp, s.x, s.y, CouleurTraj, m);
  TPoint premier;
  const bool bande = BoutDeBande(s, premier);
  Venue_ = bande ? s : ChoisitDepart(s, masque);

  Passe_ = 0;
  BandeCote_ = 0;
  IndiceCroisement_ = -1;
  NbEngage_ = 0;
  JonctionIndice_ = -100;
  Passes_[0].push_back(s);
  TFin fin = TFin::Bout;
  if (bande) {
    // An end beside another stroke's: one way only, along its own row.
    Signale("Fin de trait le long d'un autre", s);
    Marques_.Pose(premier);
    Passes_[0].push_back(premier);
    fin = Marche(s);
  } else if (masque != 0) {
    fin = Marche(Venue_);
  }
  if (fin == TFin::Ferme) {
    Ferme_ = true;
  } else if (Venue_ != s) {
    // The other way from the click, unless the click is an end.
    Passe_ = 1;
    BandeCote_ = 0;
    IndiceCroisement_ = -1;
    NbEngage_ = 0;
    JonctionIndice_ = -100;
    Passes_[1].push_back(s);
    Marche(Passes_[0].size() > 1 ? Passes_[0][1] : s);
  } else if (!bande && Passes_[0].size() > 1 && Fourche(s, Passes_[0][1], s, 0)) {
    // The click is a cusp's vertex: out again along the shared arm, to the
    // side pass 1 did not take.
    Passe_ = 1;
    BandeCote_ = 0;
    IndiceCroisement_ = -1;
    NbEngage_ = 0;
    JonctionIndice_ = -100;
    Passes_[1].push_back(s);
    const TPoint premier = Passes_[0][1];
    Marche(s, &premier);
  }
  ReleveBranches();
  Termine();
}

// Two strokes side by side that end together, aligned or a pixel apart:
// the click on one's end, whose first step runs along its row, straight
// for a few pixels beside the other's, nothing behind but the other's end.
bool TSuiveur::BoutDeBande(TPoint s, TPoint& premier) const {
  constexpr int Longueur = 3;
  const auto decale = [](TPoint p, TVecteur v, int k) { return TPoint{p.x + k * v.x, p.y + k * v.y}; };
  for (const TVecteur dir : {TVecteur{1, 0}, TVecteur{-1, 0}, TVecteur{0, 1}, TVecteur{0, -1}}) {
    for (const TVecteur n : {TVecteur{dir.y, dir.x}, TVecteur{-dir.y, -dir.x}}) {
      bool droit = true;
      for (int k = 1; k <= Longueur && droit; ++k)
        droit = Couleur(decale(s, dir, k)) && Couleur(decale(decale(s, n, 1), dir, k));
      if (!droit) continue;
      const TPoint cote = decale(s, n, 1), derriere = decale(s, dir, -1);
      const TPoint autreBout = decale(cote, dir, -1);
      // Behind: nothing, or the other stroke's end a pixel further back.
      const bool autreDepasse = Couleur(cote) && Couleur(autreBout) && !Couleur(decale(cote, dir, -2));
      if (Couleur(derriere) || Couleur(decale(derriere, n, -1)) || Couleur(decale(s, n, -1))) continue;
      if (Couleur(autreBout) && !autreDepasse) continue;
      premier = decale(s, dir, 1);
      return true;
    }
  }
  return false;
}

// The start's second way, where pass 2 leaves and pass 1 pretends to come
// from: of the two most opposite neighbours, the second in code order
// (of pairs as opposite, one that bridged diagonals leave). A pixel beside
// a crossing is joined to the other stroke by a side neighbour, so the
// bridged diagonals alone would start along it. The start itself when the
// click is an end, which has one way only.
TPoint TSuiveur::ChoisitDepart(TPoint s, TMasque masque) const {
  if (suivi::NombreDeBits(masque) < 2) return s;
  const TMasque reduit = suivi::Reduit(masque);
  int meilleur = -1;
  uint8_t b = 0;
  for (uint8_t i = 1; i <= 8; ++i) {
    if (!(masque & Bit(static_cast<TDirection>(i)))) continue;
    for (uint8_t j = static_cast<uint8_t>(i + 1); j <= 8; ++j) {
      if (!(masque & Bit(static_cast<TDirection>(j)))) continue;
      // The angle between two moves, in eighths of a turn: 4 is opposite.
      const int ecart = std::abs(i - j) > 4 ? 8 - std::abs(i - j) : std::abs(i - j);
      const bool simples =
          (reduit & Bit(static_cast<TDirection>(i))) && (reduit & Bit(static_cast<TDirection>(j)));
      const int score = 2 * ecart + simples;
      if (score > meilleur) meilleur = score, b = j;
    }
  }
  return {s.x + DxDirection[b], s.y + DyDirection[b]};
}

// Every connected group of unwalked pixels of the colour touching a pixel
// where the walk decided is a branch it left; each is counted once, from
// its first pixel, by marking a few of its pixels.
void TSuiveur::ReleveBranches() {
  constexpr std::size_t Portee = 16;
  std::vector<TPoint>& pile = MarquesBranches_;
  for (const TPoint d : Decisions_) {
    for (uint8_t k = 1; k <= 8; ++k) {
      const TPoint u{d.x + DxDirection[k], d.y + DyDirection[k]};
      if (!Libre(u)) continue;
      Branches_.push_back(u);
      Marques_.Pose(u);
      std::size_t debut = pile.size(), lu = debut;
      pile.push_back(u);
      while (lu < pile.size() && pile.size() - debut < Portee) {
        const TPoint v = pile[lu++];
        for (uint8_t j = 1; j <= 8 && pile.size() - debut < Portee; ++j) {
          const TPoint w{v.x + DxDirection[j], v.y + DyDirection[j]};
          if (Libre(w)) {
            Marques_.Pose(w);
            pile.push_back(w);
          }
        }
      }
    }
  }
}

void TSuiveur::Termine() {
  // Written in one run, as AjoutePoint would have one by one, then listed.
  const std::vector<TPoint>& aller = Passes_[0];
  const std::size_t retour = Ferme_ || Passes_[1].empty() ? 0 : Passes_[1].size() - 1;
  const std::size_t total = aller.size() + retour;
  Trajectoire_.Listing.Reecrit(0);
  while (Trajectoire_.Traj.size() < total) Trajectoire_.Allonge();
  TPoint* t = Trajectoire_.Traj.data();
  const TPoint o = Origine;
  const auto enregistre = [&](TPoint p) { *t++ = {p.x + o.x, p.y + o.y}; };
  if (Ferme_) {
    for (const TPoint p : aller) enregistre(p);
  } else {
    for (auto i = aller.rbegin(); i != aller.rend(); ++i) enregistre(*i);
    for (std::size_t i = 1; i <= retour; ++i) enregistre(Passes_[1][i]);
  }
  const int32_t index = static_cast<int32_t>(total) - 1;
  Trajectoire_.ListeEcrits(0, static_cast<int32_t>(total));
  Trajectoire_.NbPoints = index + 1;
  if (index >= 0) {
    const TPoint e1 = Trajectoire_.Traj[0], e2 = Trajectoire_.Traj[static_cast<std::size_t>(index)];
    xE1 = e1.x, yE1 = e1.y, xE2 = e2.x, yE2 = e2.y;
  }
  // Marks are cleared from the lists that set them.
  for (const auto& passe : Passes_)
    for (const TPoint p : passe) Marques_.Enleve(p);
  for (const TPoint p : MarquesBranches_) Marques_.Enleve(p);
  // From here on, positions are the user's.
  for (TPoint& b : Branches_) b = Vu(b);
  if (Arret_) Arret_->Position = Vu(Arret_->Position);

  if (Ferme_) Rapports_.Info("Traj en circuit fermé");
  if (!Branches_.empty()) {
    std::string t = std::to_string(Branches_.size()) +
                    (Branches_.size() == 1 ? " branche laissée : " : " branches laissées : ");
    for (std::size_t i = 0; i < Branches_.size() && i < 4; ++i)
      t += (i ? " ; " : "") + Position(Branches_[i]);
    if (Branches_.size() > 4) t += " ; …";
    Rapports_.Info(t);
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

void TSuiveur::Signale(std::string_view quoi, TPoint p) {
  if (Rapports_.ModeTest()) Rapports_.MontreMessage(std::string(quoi) + " en " + Position(Vu(p)));
}

}  // namespace traject
