// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curves kept from a picture's runs: named, each in a colour of its
// own, and joined where one continues another.
#include <QSet>
#include <QString>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "raster/couleur.h"
#include "raster/trajectoire.h"

namespace traject::app {

struct TCourbe {
  QString Nom;
  TCouleur Couleur = 0;
  std::vector<TPoint> Points;
  friend bool operator==(const TCourbe&, const TCourbe&) = default;
};

// How far apart two ends may be, in pixels (Euclidean), for one curve to
// continue another: a crossing or a junction that stopped a run leaves a
// gap of a few pixels.
inline constexpr double EcartJonctionMax = 10.0;

// Where points continue a kept curve: after its last point or before its
// first, and whether they are taken backwards to meet it.
struct TJonction {
  std::size_t Courbe = 0;
  bool Apres = true;
  bool Inverse = false;
  double Ecart = 0;
};

class TCourbesGardees {
 public:
  const std::vector<TCourbe>& Liste() const { return Courbes_; }
  std::size_t Taille() const { return Courbes_.size(); }
  bool Vide() const { return Courbes_.empty(); }

  // Kept under nom, or when it is blank "Courbe N", N the first number
  // from the count on that no curve has; in the palette's next colour.
  // Returns its index.
  std::size_t Garde(std::vector<TPoint> points, const QString& nom = {});
  // A blank name keeps the old one; returns whether it changed.
  bool Renomme(std::size_t i, const QString& nom);
  void Supprime(std::size_t i);
  void Remplace(std::vector<TCourbe> courbes);
  void Efface() { Remplace({}); }

  // The kept curve, sauf excepted, that points continue: the one whose end
  // is nearest one of their ends, within EcartJonctionMax.
  std::optional<TJonction> Prolongee(std::span<const TPoint> points,
                                     std::optional<std::size_t> sauf = {}) const;
  // The points become part of the curve as j says; a point that is the
  // curve's end pixel itself is not repeated.
  void Joint(const TJonction& j, std::span<const TPoint> points);

  // The colours given in turn: distinct, and none of the program's own
  // (lime, yellow, black, aqua), so that a kept curve shows on any page.
  static std::span<const TCouleur> Palette();

 private:
  std::vector<TCourbe> Courbes_;
  QSet<QString> Noms_;  // of Courbes_, so that naming the next is no search
  std::size_t ProchaineCouleur_ = 0;
};

}  // namespace traject::app
