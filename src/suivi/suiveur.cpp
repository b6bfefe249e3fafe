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
    Rapports_.Info("Mire recentrée sur traj en x=" + std::to_string(s.x) + " y=" + std::to_string(s.y));
  }
  Marques_.Dimensionne(Bmp.Largeur, Bmp.Hauteur);
  Depart_ = s;
  Marques_.Pose(s);

  const TMasque masque = LitMire(Bmp, s.x, s.y, CouleurTraj, m);
  TPoint premier = s, venue = s;
  ChoisitDepart(s, masque, premier, venue);
  PremierPas_ = premier;
  Venue_ = venue;

  Passe_ = 0;
  Passes_[0].push_back(s);
  TFin fin = TFin::Bout;
  if (premier != s) fin = Marche(premier, venue, true);
  if (fin == TFin::Ferme) {
    Ferme_ = true;
  } else if (venue != s) {
    // The other way from the click, unless the click is an end.
    Passe_ = 1;
    Passes_[1].push_back(s);
    Marche(s, premier, false);
  }
  ReleveBranches();
  Termine();
}

// The two ways out of the start: the two neighbours that remain once
// bridged diagonals are set aside, or, where more meet or only one
// remains (a tip's vertex, beside its two sides), the two most opposite;
// the first in code order goes first. venue is where pass 1
// pretends to come from, so that its first decision continues a line; it
// stays s when the click is an end, which has one way only.
void TSuiveur::ChoisitDepart(TPoint s, TMasque masque, TPoint& premier, TPoint& venue) const {
  const auto pixel = [&](uint8_t d) { return TPoint{s.x + DxDirection[d], s.y + DyDirection[d]}; };
  const TMasque reduit = suivi::Reduit(masque);
  const int n = suivi::NombreDeBits(masque);
  if (n == 0) return;
  if (n == 1) {
    for (uint8_t d = 1; d <= 8; ++d)
      if (masque & Bit(static_cast<TDirection>(d))) premier = pixel(d);
    venue = s;
    return;
  }
  const TMasque choix = suivi::NombreDeBits(reduit) == 2 ? reduit : masque;
  int meilleur = 4;  // four less the angle in eighths of a turn: lower is more opposite
  uint8_t a = 0, b = 0;
  for (uint8_t i = 1; i <= 8; ++i) {
    if (!(choix & Bit(static_cast<TDirection>(i)))) continue;
    for (uint8_t j = static_cast<uint8_t>(i + 1); j <= 8; ++j) {
      if (!(choix & Bit(static_cast<TDirection>(j)))) continue;
      // The angle between two moves, in eighths of a turn: 4 is opposite.
      const int ecart = std::abs(i - j) > 4 ? 8 - std::abs(i - j) : std::abs(i - j);
      const int score = 4 - ecart;
      if (score < meilleur) meilleur = score, a = i, b = j;
    }
  }
  premier = pixel(a);
  venue = pixel(b);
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
  int32_t index = -1;
  const auto enregistre = [&](TPoint p) { Trajectoire_.AjoutePoint(p.x, p.y, index); };
  const std::vector<TPoint>& aller = Passes_[0];
  if (Ferme_) {
    for (const TPoint p : aller) enregistre(p);
  } else {
    for (auto i = aller.rbegin(); i != aller.rend(); ++i) enregistre(*i);
    for (std::size_t i = 1; i < Passes_[1].size(); ++i) enregistre(Passes_[1][i]);
  }
  Trajectoire_.NbPoints = index + 1;
  if (index >= 0) {
    const TPoint e1 = Trajectoire_.Traj[0], e2 = Trajectoire_.Traj[static_cast<std::size_t>(index)];
    xE1 = e1.x, yE1 = e1.y, xE2 = e2.x, yE2 = e2.y;
  }
  // Marks are cleared from the lists that set them.
  for (const auto& passe : Passes_)
    for (const TPoint p : passe) Marques_.Enleve(p);
  for (const TPoint p : MarquesBranches_) Marques_.Enleve(p);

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

  const TPoint mire = index >= 0 ? TPoint{xE2, yE2} : Depart_;
  Rapports_.PositionneMire(mire.x, mire.y);
  Rapports_.Etiquette(TEtiquette::labNBPoints, "Nb Points : " + std::to_string(Trajectoire_.NbPoints));
  Rapports_.Etiquette(TEtiquette::labXE1, "xExt1 = " + std::to_string(xE1));
  Rapports_.Etiquette(TEtiquette::labYE1, "yExt1 = " + std::to_string(yE1));
  Rapports_.Etiquette(TEtiquette::labXE2, "xExt2 = " + std::to_string(xE2));
  Rapports_.Etiquette(TEtiquette::labYE2, "yExt2 = " + std::to_string(yE2));
}

void TSuiveur::Signale(std::string_view quoi, TPoint p) {
  if (Rapports_.ModeTest()) Rapports_.MontreMessage(std::string(quoi) + " en " + Position(p));
}

}  // namespace traject
