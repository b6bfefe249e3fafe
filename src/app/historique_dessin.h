// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the strokes drawn on a picture. A stroke keeps only the
// tiles of the picture it touched, as they were before it: undoing swaps
// them with the picture's, so the same bytes serve to redo. The history
// holds at most MaxEtapes strokes and, beyond its budget (the picture's own
// size, at least BudgetMinimal), forgets the oldest; the last stroke, or
// the one being drawn, is always kept whole.
#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace traject::app {

class THistoriqueDessin {
 public:
  static constexpr int CoteTuile = 16;
  static constexpr std::size_t MaxEtapes = 100;
  static constexpr std::size_t BudgetMinimal = std::size_t{32} << 20;

  // A new picture of that size (Format_BGR888): nothing to undo or redo.
  // The budget: the picture's size in bytes, at least BudgetMinimal, unless
  // one is given.
  void Reinitialise(const QImage& image, std::size_t budget = 0);

  // Call before the pixels of zone change in the current stroke: the tiles
  // of zone it has not kept yet are kept as they are now.
  void AvantModification(const QImage& image, const QRect& zone);
  // The same for a segment drawn with a pen of that width: only the tiles
  // along it, not those of its whole box (a long diagonal's box is most of
  // the picture).
  void AvantSegment(const QImage& image, QPoint a, QPoint b, int epaisseur);
  // The stroke is over: what it kept becomes one step, and the steps undone
  // before it can no longer be redone. A stroke that kept nothing (a click
  // without a move) makes no step.
  void FinTrait();

  // The last step undone, or the last undone redone: false when there is
  // none. zone is the rectangle of the picture that changed.
  bool Annule(QImage& image, QRect& zone);
  bool Retablit(QImage& image, QRect& zone);

  std::size_t Annulables() const { return Annulables_.size(); }
  std::size_t Retablissables() const { return Retablissables_.size(); }
  // The bytes held, tiles and their indexes: the figure the budget bounds.
  std::size_t Octets() const { return Octets_; }
  std::size_t Budget() const { return Budget_; }

 private:
  struct TEtape {
    std::vector<int32_t> Tuiles;  // indexes in raster order of the tile grid
    std::vector<uint8_t> Pixels;  // their rows, one tile after the other
    QRect Zone;
    std::size_t Octets() const { return Tuiles.size() * sizeof(int32_t) + Pixels.size(); }
  };

  QRect RectTuile(int32_t index) const;
  void GardeTuile(const QImage& image, int32_t index);
  // Swaps the step's tiles with the picture's.
  void Echange(QImage& image, TEtape& e) const;
  void Libere(std::deque<TEtape>& pile, bool anciennes);
  void Respecte();

  QSize Taille_;
  int Colonnes_ = 0;
  std::size_t Budget_ = BudgetMinimal;
  std::size_t Octets_ = 0;
  std::vector<uint8_t> Gardee_;  // per tile: kept by the current stroke
  TEtape Courante_;
  std::deque<TEtape> Annulables_, Retablissables_;
};

}  // namespace traject::app
