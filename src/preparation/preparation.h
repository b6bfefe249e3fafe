// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click on a real picture: the background, the colour followed, the
// stroke of pixels within tolerance of it that touches the click, and that
// stroke thinned to a one-pixel centreline, which the extended following
// then walks. Only the stroke's bounding box is prepared, so a click on a
// small curve of a large scan costs little; the picture is never changed.
#include <cstdint>
#include <string>
#include <vector>

#include "preparation/amincissement.h"
#include "preparation/couleurs.h"
#include "preparation/palette.h"
#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject {

// How far from the click the colour followed is looked for, in pixels, when
// the click falls on the background.
inline constexpr int32_t RayonRecherche = 3;

// Colours this close to the background (OKLab distance) are background:
// JPEG's noise on a flat background stays below, a light grey grid line or
// a yellow curve on white is above.
inline constexpr float SeuilFond = 0.1f;

// The colour of the centreline in the prepared picture, on black.
inline constexpr TCouleur CouleurCentre = clJaune;

struct TTraitPrepare {
  bool Trouve = false;  // false: nothing but background near the click; Raison says so
  std::string Raison;
  TCouleur Couleur = PasDeCouleur;  // the colour followed
  TCouleur Fond = clNoir;
  int Tolerance = 0;     // the one used: the one asked for, or the one chosen for ToleranceAuto
  double Epaisseur = 0;  // the stroke's width, in pixels
  int64_t NbPixels = 0;  // of the stroke
  bool Aminci = false;   // wider than one pixel, so thinned
  // The stroke's bounding box with a margin of one pixel: the centreline in
  // CouleurCentre on black. Centre's (0, 0) is Origine in the picture.
  TImage24 Centre;
  TPoint Origine;
  TPoint Depart;  // the centreline pixel nearest to the click, in Centre

  TVueImage Vue() const { return Centre.Vue(); }
  TPoint VersImage(TPoint p) const { return {p.x + Origine.x, p.y + Origine.y}; }
};

// The centreline's pixels in the picture, row by row: what the following
// walks, unordered.
std::vector<TPoint> PointsDuCentre(const TTraitPrepare& trait);

// The colour a click on a real picture follows: the released pixel's own
// when it is not background; otherwise the nearest pixel within
// RayonRecherche that is not. From there it moves, within two pixels, to
// the pixel of that stroke furthest from the background along the same
// direction of colour: a click on the blended fringe of an antialiased line
// follows the line's own colour, not the blend. PasDeCouleur when only
// background is near. *graine, when given, gets the pixel whose colour it is.
TCouleur CouleurSuivie(const TVueImage& image, int32_t x, int32_t y, TCouleur fond, TPoint* graine = nullptr);

class TPreparateur {
 public:
  // The stroke under (x, y) for a tolerance of 0 to 255 (see TAdmission),
  // or ToleranceAuto for the one the picture's colours give (TPalette), and
  // its centreline. The result, and the buffers behind it, last until the
  // next call.
  const TTraitPrepare& Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance);
  // The same with the background already known (it depends on the
  // picture alone).
  const TTraitPrepare& Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance, TCouleur fond);
  // The same, leaving out of the stroke the pixels set in pris (a bit per
  // pixel of the picture, row after row): the strokes already taken when
  // every stroke of a picture is prepared, so that none is taken twice.
  const TTraitPrepare& Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance, TCouleur fond,
                               const std::vector<uint64_t>& pris);
  // The same with the picture's palette read already, for ToleranceAuto.
  const TTraitPrepare& Prepare(const TVueImage& image, int32_t x, int32_t y, int tolerance,
                               const TPalette& palette, const std::vector<uint64_t>& pris);

  // Of the last call: the stroke's own pixels, in the picture.
  const std::vector<TPoint>& PixelsTrait() const { return trait_; }

 private:
  // The stroke: pixels admitted that touch the seed, and the pixels
  // admitted only by faible that bridge two parts of it.
  void Inonde(const TVueImage& image, TPoint graine, const TAdmission& admission, const TAdmission& faible);

  TTraitPrepare resultat_;
  const std::vector<uint64_t>* pris_ = nullptr;  // during a call that has them
  const TPalette* palette_ = nullptr;            // during a call that has it
  TPalette palettePropre_;                       // read for a click with ToleranceAuto
  TAmincisseur amincisseur_;
  std::vector<uint64_t> visites_;  // a bit per pixel of the picture, cleared after each call
  int32_t largeurVisites_ = 0, hauteurVisites_ = 0;
  std::vector<TPoint> trait_, refuses_, candidats_;
  std::vector<uint8_t> cellules_;
};

}  // namespace traject
