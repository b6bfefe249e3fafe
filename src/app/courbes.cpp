// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/courbes.h"

#include <algorithm>
#include <cmath>

namespace traject::app {

namespace {

constexpr TCouleur CouleursPalette[] = {
    RVB(255, 128, 0),  RVB(255, 0, 255),   RVB(0, 150, 255), RVB(230, 30, 30),
    RVB(150, 80, 255), RVB(255, 120, 180), RVB(0, 190, 150), RVB(170, 110, 40),
};

double Distance(TPoint a, TPoint b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

}  // namespace

std::span<const TCouleur> TCourbesGardees::Palette() { return CouleursPalette; }

std::size_t TCourbesGardees::Garde(std::vector<TPoint> points, const QString& nom) {
  QString n = nom.trimmed();
  // From the count on, so that a name once deleted is not given again to
  // the next curve while others follow it.
  if (n.isEmpty())
    for (std::size_t k = Courbes_.size() + 1; n.isEmpty() || Noms_.contains(n); ++k)
      n = QStringLiteral("Courbe %1").arg(k);
  Noms_.insert(n);
  const TCouleur c = CouleursPalette[ProchaineCouleur_++ % std::size(CouleursPalette)];
  Courbes_.push_back({n, c, std::move(points)});
  return Courbes_.size() - 1;
}

bool TCourbesGardees::Renomme(std::size_t i, const QString& nom) {
  const QString n = nom.trimmed();
  if (i >= Courbes_.size() || n.isEmpty() || n == Courbes_[i].Nom) return false;
  Noms_.remove(Courbes_[i].Nom);
  Courbes_[i].Nom = n;
  // Two curves may share a name the user gave: the set holds them all.
  for (const TCourbe& c : Courbes_) Noms_.insert(c.Nom);
  return true;
}

void TCourbesGardees::Supprime(std::size_t i) {
  if (i >= Courbes_.size()) return;
  Courbes_.erase(Courbes_.begin() + static_cast<std::ptrdiff_t>(i));
  Noms_.clear();
  for (const TCourbe& c : Courbes_) Noms_.insert(c.Nom);
}

void TCourbesGardees::Remplace(std::vector<TCourbe> courbes) {
  Courbes_ = std::move(courbes);
  Noms_.clear();
  for (const TCourbe& c : Courbes_) Noms_.insert(c.Nom);
  // The next colour follows the last curve's, so that a reloaded list
  // goes on as it was kept.
  ProchaineCouleur_ = 0;
  if (!Courbes_.empty()) {
    const auto it =
        std::find(std::begin(CouleursPalette), std::end(CouleursPalette), Courbes_.back().Couleur);
    if (it != std::end(CouleursPalette))
      ProchaineCouleur_ = static_cast<std::size_t>(it - CouleursPalette) + 1;
  }
}

std::optional<TJonction> TCourbesGardees::Prolongee(std::span<const TPoint> points,
                                                    std::optional<std::size_t> sauf) const {
  if (points.empty()) return std::nullopt;
  std::optional<TJonction> meilleure;
  const TPoint debut = points.front(), fin = points.back();
  for (std::size_t i = 0; i < Courbes_.size(); ++i) {
    if ((sauf && *sauf == i) || Courbes_[i].Points.empty()) continue;
    const TPoint premier = Courbes_[i].Points.front(), dernier = Courbes_[i].Points.back();
    // After the curve's last point: by the points' first, or their last
    // (taken backwards); before its first: by their last, or their first.
    const TJonction candidats[] = {{i, true, false, Distance(dernier, debut)},
                                   {i, true, true, Distance(dernier, fin)},
                                   {i, false, false, Distance(premier, fin)},
                                   {i, false, true, Distance(premier, debut)}};
    for (const TJonction& j : candidats)
      if (j.Ecart <= EcartJonctionMax && (!meilleure || j.Ecart < meilleure->Ecart)) meilleure = j;
  }
  return meilleure;
}

void TCourbesGardees::Joint(const TJonction& j, std::span<const TPoint> points) {
  if (j.Courbe >= Courbes_.size() || points.empty()) return;
  std::vector<TPoint> ajout(points.begin(), points.end());
  if (j.Inverse) std::reverse(ajout.begin(), ajout.end());
  std::vector<TPoint>& c = Courbes_[j.Courbe].Points;
  if (j.Apres) {
    if (!c.empty() && c.back() == ajout.front()) ajout.erase(ajout.begin());
    c.insert(c.end(), ajout.begin(), ajout.end());
  } else {
    if (!c.empty() && c.front() == ajout.back()) ajout.pop_back();
    c.insert(c.begin(), ajout.begin(), ajout.end());
  }
}

}  // namespace traject::app
