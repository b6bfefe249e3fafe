// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click on a real picture: the background, the colour followed, the
// stroke of pixels within tolerance of it that touches the click, and that
// stroke thinned to a one-pixel centreline, which the extended following
// then walks. Where the stroke stops short, cut by another ink drawn over
// it or by the gap of a dashed line, it goes on past the gap along its own
// direction (raccords.cpp): the pieces beyond are taken too, joined by the
// straight line between the two sides. Only the stroke's bounding box is
// prepared, so a click on a small curve of a large scan costs little; the
// picture is never changed.
#include <array>
#include <cstdint>
#include <optional>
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

// A gap the stroke was carried across: the centreline pixels on its two
// sides, in the picture, joined by a straight line.
struct TRaccord {
  TPoint De, A;
};

struct TTraitPrepare {
  bool Trouve = false;  // false: nothing but background near the click; Raison says so
  std::string Raison;
  TCouleur Couleur = PasDeCouleur;  // the colour followed
  TCouleur Fond = clNoir;
  int Tolerance = 0;               // the one used: the one asked for, or the one chosen for ToleranceAuto
  double Epaisseur = 0;            // the stroke's width, in pixels
  int64_t NbPixels = 0;            // of the stroke
  bool Aminci = false;             // wider than one pixel, so thinned: its centreline is walked
  std::vector<TRaccord> Raccords;  // the gaps crossed, in the order they were found
  // Cells the thinning put off the stroke with no stroke pixel around to
  // take their place: the centreline parts there.
  int32_t Coupures = 0;
  // The stroke's bounding box with a margin of one pixel: what the
  // following walks in CouleurCentre on black, the centreline of each piece
  // (the piece itself when it is one pixel wide but for a few blocks) and
  // the lines across the gaps. Centre's (0, 0) is Origine in the picture.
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

  // Of the last call: the stroke's own pixels, every piece's, in the picture.
  const std::vector<TPoint>& PixelsTrait() const { return trait_; }

 private:
  // An end of a piece's centreline, where the stroke may go on past a gap.
  struct TBout {
    TPoint P;
    float Ux = 1, Uy = 0;  // outward, unit
    int32_t Piece = 0;
    TPoint Arriere;     // a point of the stroke some way behind, through the gaps: the direction's base
    bool Fait = false;  // a gap was crossed to it: nothing to look for past it
  };
  // Pieces taken at most, past the click's own.
  static constexpr int32_t MaxPieces = 20000;

  // The pixels admitted that touch the seed, and those admitted only by the
  // weak tolerance that bridge two parts of them, added to trait_.
  void Inonde(const TVueImage& image, TPoint graine);
  // 2 within tolerance, 1 within the weak one, 0 beyond.
  uint8_t Niveau(const TVueImage& image, TPoint q);
  // Thins trait_ from debut on, a piece, in its own box: its centreline
  // (or the piece as it is) goes to centre_, its ends to the end list.
  // entree: where the way in reached it, with its direction, for a piece
  // too short to give one.
  void Piece(const TVueImage& image, std::size_t debut, const TBout* entree);
  // The ends of the piece's centreline, centre_ from premier on, in its box
  // (cellules_, from origine, largeur cells a row).
  void Bouts(const TVueImage& image, TPoint origine, int32_t largeur, std::size_t premier, std::size_t debut,
             const TBout* entree);
  // raccords.cpp: the pixel of the stroke's own ink that no piece holds
  // nearest to c, within rayon.
  bool PlusProcheLibre(const TVueImage& image, TPoint c, int32_t rayon, TPoint& q);
  // raccords.cpp: from an end, the stroke's own ink across a gap, a new
  // piece taken and the gap's line added when it continues this end.
  bool Raccorde(const TVueImage& image, TBout bout);
  bool DejaPris(const TVueImage& image, TPoint q);
  void Compose(const TVueImage& image, int32_t x, int32_t y);
  // A click's stroke at the automatic tolerance that holds a plot's frame
  // (a curve of its ink touching it): the frame's long straight lines are
  // no way on, unless the click is on them.
  void RetireCadre(const TVueImage& image);
  // At the automatic tolerance: the centreline's twigs, up to three pixels
  // off a line (a notch in the stroke's edge, a blend along it), go.
  void RetireBrindilles();
  // In a piece's box, after thinning: a centreline cell off the piece gives
  // way to the piece's own cells around it.
  void GardeLeTrait(int32_t largeur);

  TTraitPrepare resultat_;
  const std::vector<uint64_t>* pris_ = nullptr;  // during a call that has them
  const TPalette* palette_ = nullptr;            // during a call that has it
  TPalette palettePropre_;                       // read for a click with ToleranceAuto
  TAmincisseur amincisseur_;
  std::vector<uint64_t> visites_;  // a bit per pixel of the picture, cleared after each call
  int32_t largeurVisites_ = 0, hauteurVisites_ = 0;
  std::vector<TPoint> trait_, refuses_, candidats_;
  std::vector<uint8_t> cellules_;
  // Of the call under way.
  std::optional<TAdmission> admission_, faible_;
  std::array<TCouleur, 4096> cles_;
  std::array<uint8_t, 4096> niveaux_;
  double largeur_ = 1;  // the stroke's width, from its first piece
  int32_t nbPieces_ = 0;
  bool dernierCourt_ = false;    // the last piece is a dot or a dash too short for ends
  bool automatique_ = false;     // the call's tolerance is ToleranceAuto
  std::vector<TPoint> centre_;   // what the following walks, in the picture
  std::vector<TPoint> travers_;  // of it, the lines across the gaps
  std::vector<TBout> bouts_;     // ends still to look past
  std::vector<uint8_t> vus_;     // in a piece's box, the ends' walk back
  std::vector<uint8_t> avant_;   // of the rectangle: a stroke pixel before thinning
};

}  // namespace traject
