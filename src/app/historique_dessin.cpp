// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/historique_dessin.h"

#include <algorithm>
#include <cstring>

namespace traject::app {

void THistoriqueDessin::Reinitialise(const QImage& image, std::size_t budget) {
  Taille_ = image.size();
  Colonnes_ = (Taille_.width() + CoteTuile - 1) / CoteTuile;
  const int lignes = (Taille_.height() + CoteTuile - 1) / CoteTuile;
  Gardee_.assign(static_cast<std::size_t>(Colonnes_) * static_cast<std::size_t>(lignes), 0);
  Budget_ = budget ? budget : std::max(BudgetMinimal, static_cast<std::size_t>(image.sizeInBytes()));
  Courante_ = {};
  Annulables_.clear();
  Retablissables_.clear();
  Octets_ = 0;
}

QRect THistoriqueDessin::RectTuile(int32_t index) const {
  const QRect r((index % Colonnes_) * CoteTuile, (index / Colonnes_) * CoteTuile, CoteTuile, CoteTuile);
  return r & QRect(QPoint(0, 0), Taille_);
}

void THistoriqueDessin::GardeTuile(const QImage& image, int32_t index) {
  uint8_t& gardee = Gardee_[static_cast<std::size_t>(index)];
  if (gardee) return;
  gardee = 1;
  const QRect r = RectTuile(index);
  const std::size_t ligne = static_cast<std::size_t>(r.width()) * 3;
  const std::size_t avant = Courante_.Pixels.size();
  Courante_.Pixels.resize(avant + ligne * static_cast<std::size_t>(r.height()));
  uint8_t* cible = Courante_.Pixels.data() + avant;
  for (int y = r.top(); y <= r.bottom(); ++y, cible += ligne)
    std::memcpy(cible, image.constScanLine(y) + 3 * r.left(), ligne);
  Courante_.Tuiles.push_back(index);
  Courante_.Zone |= r;
  Octets_ += sizeof(int32_t) + ligne * static_cast<std::size_t>(r.height());
}

void THistoriqueDessin::AvantModification(const QImage& image, const QRect& zone) {
  if (image.size() != Taille_ || Colonnes_ == 0) return;
  const QRect z = zone & QRect(QPoint(0, 0), Taille_);
  if (z.isEmpty()) return;
  for (int ty = z.top() / CoteTuile; ty <= z.bottom() / CoteTuile; ++ty)
    for (int tx = z.left() / CoteTuile; tx <= z.right() / CoteTuile; ++tx)
      GardeTuile(image, ty * Colonnes_ + tx);
  // The oldest steps make room; the stroke being drawn is never cut.
  Respecte();
}

void THistoriqueDessin::AvantSegment(const QImage& image, QPoint a, QPoint b, int epaisseur) {
  if (image.size() != Taille_ || Colonnes_ == 0) return;
  // Along the segment, every pixel's square of the pen's width: tiles are
  // far wider than a step, so each is met a few times at most.
  const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  const QRect toute(QPoint(0, 0), Taille_);
  QRect precedentes;  // the tiles of the step before, in tiles
  for (int i = 0; i <= n; ++i) {
    const int x = n ? a.x() + (b.x() - a.x()) * i / n : a.x(),
              y = n ? a.y() + (b.y() - a.y()) * i / n : a.y();
    const QRect carre = QRect(x - epaisseur, y - epaisseur, 2 * epaisseur + 1, 2 * epaisseur + 1) & toute;
    if (carre.isEmpty()) continue;
    const QRect tuiles(QPoint(carre.left() / CoteTuile, carre.top() / CoteTuile),
                       QPoint(carre.right() / CoteTuile, carre.bottom() / CoteTuile));
    if (tuiles == precedentes) continue;
    precedentes = tuiles;
    for (int ty = tuiles.top(); ty <= tuiles.bottom(); ++ty)
      for (int tx = tuiles.left(); tx <= tuiles.right(); ++tx) GardeTuile(image, ty * Colonnes_ + tx);
  }
  Respecte();
}

void THistoriqueDessin::FinTrait() {
  for (int32_t t : Courante_.Tuiles) Gardee_[static_cast<std::size_t>(t)] = 0;
  if (Courante_.Tuiles.empty()) return;
  Libere(Retablissables_, false);
  Courante_.Pixels.shrink_to_fit();
  Courante_.Tuiles.shrink_to_fit();
  Annulables_.push_back(std::move(Courante_));
  Courante_ = {};
  Respecte();
}

void THistoriqueDessin::Echange(QImage& image, TEtape& e) const {
  uint8_t* p = e.Pixels.data();
  uchar* bits = image.bits();
  const qsizetype parLigne = image.bytesPerLine();
  for (int32_t t : e.Tuiles) {
    const QRect r = RectTuile(t);
    const std::size_t ligne = static_cast<std::size_t>(r.width()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y, p += ligne)
      std::swap_ranges(p, p + ligne, bits + parLigne * y + 3 * r.left());
  }
}

bool THistoriqueDessin::Annule(QImage& image, QRect& zone) {
  if (Annulables_.empty() || image.size() != Taille_) return false;
  TEtape e = std::move(Annulables_.back());
  Annulables_.pop_back();
  Echange(image, e);
  zone = e.Zone;
  Retablissables_.push_back(std::move(e));
  return true;
}

bool THistoriqueDessin::Retablit(QImage& image, QRect& zone) {
  if (Retablissables_.empty() || image.size() != Taille_) return false;
  TEtape e = std::move(Retablissables_.back());
  Retablissables_.pop_back();
  Echange(image, e);
  zone = e.Zone;
  Annulables_.push_back(std::move(e));
  return true;
}

void THistoriqueDessin::Libere(std::deque<TEtape>& pile, bool anciennes) {
  if (anciennes) {
    Octets_ -= pile.front().Octets();
    pile.pop_front();
    return;
  }
  for (const TEtape& e : pile) Octets_ -= e.Octets();
  pile.clear();
}

// Redoable steps go first (the furthest from the picture shown), then the
// oldest undoable ones; the newest is kept however large.
void THistoriqueDessin::Respecte() {
  while (!Retablissables_.empty() &&
         (Octets_ > Budget_ || Annulables_.size() + Retablissables_.size() > MaxEtapes)) {
    Octets_ -= Retablissables_.front().Octets();
    Retablissables_.pop_front();
  }
  while (Annulables_.size() > MaxEtapes || (Annulables_.size() > 1 && Octets_ > Budget_))
    Libere(Annulables_, true);
}

}  // namespace traject::app
