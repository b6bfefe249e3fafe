// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the control traces wrote into the picture shown, pixel by pixel,
// and what they wrote over: enough to give back the picture without them
// ("Enregistrer l'image…", "Toutes les trajectoires") at the cost of a
// few bytes a traced point, where a copy of the picture would cost the
// picture.
#include <QImage>
#include <cstdint>
#include <vector>

#include "raster/couleur.h"

namespace traject::app {

class TJournalTraces {
 public:
  void Efface() { Ecritures_.clear(); }
  void Note(uint32_t index, TCouleur avant, TCouleur apres) { Ecritures_.push_back({index, avant, apres}); }
  std::size_t Taille() const { return Ecritures_.size(); }

  // The newest first, each pixel that still shows what a trace wrote goes
  // back to what was under it; a pixel drawn over since keeps the drawing.
  // index is y * width + x of a picture of image's size.
  void Retire(QImage& image) const;

 private:
  struct TEcriture {
    uint32_t Index;
    TCouleur Avant, Apres;
  };
  std::vector<TEcriture> Ecritures_;
};

}  // namespace traject::app
