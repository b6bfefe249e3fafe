// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plot's axes found alone: the axes frame, the tick marks along its bottom
// and left sides, their labels read, the reading checked (evenly spaced in
// a linear or log10 scale, monotonic), and the calibration fitted on them.
// The reading itself goes through TLecteurTexte, an OCR kept apart.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raster/image.h"
#include "repere/repere.h"

namespace traject {

// A grey picture, 0 ink and 255 paper, rows packed.
struct TImageGrise {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  std::vector<uint8_t> Pixels;
};

// Reads one line of text.
class TLecteurTexte {
 public:
  struct TMot {
    int32_t Gauche = 0, Droite = 0;  // its columns in the picture read
    std::string Texte;
  };
  virtual ~TLecteurTexte() = default;
  // The words of the line of text in image; false with the French reason
  // when the OCR cannot run.
  virtual bool Lit(const TImageGrise& image, std::vector<TMot>& mots, std::string& pourquoi) = 0;
};

struct TGraduationTrouvee {
  char Axe = 'x';
  TPointReel Position;  // where the tick meets the axis (its label's middle when no mark)
  std::string Texte;    // as read, "10^-2" for a power of ten
  std::optional<double> Valeur;
  bool Gardee = false;  // used by the fit
};

struct TAxesTrouves {
  std::optional<TRepere> Repere;
  std::string Erreur;  // "aucun axe trouvé", "graduations illisibles : ..."
  bool CadreTrouve = false;
  std::array<TPointReel, 4> Cadre{};  // top left, top right, bottom right, bottom left
  std::vector<TGraduationTrouvee> Graduations;
};

TAxesTrouves TrouveAxes(const TVueImage& bmp, TLecteurTexte& lecteur);

// A tick label's text to its value: "-0.5", "−0.5", "1e3", "0,25", "2x10^-3"
// and "10^4"; nullopt when it is not a number.
std::optional<double> ValeurEtiquette(std::string_view texte);

}  // namespace traject
