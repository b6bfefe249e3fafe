// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every stroke of a real picture in one call, for traject-cli trace-all
// --tolerance: thick, antialiased strokes on any background, each prepared
// as a click on it is (TPreparateur), then every trajectory of its
// centreline digitized the extended way by TToutesTrajectoires, in the
// picture's coordinates.
//
// Strokes are looked for in raster order. A pixel that is background
// (within SeuilFond of it) or already taken is skipped; any other seeds a
// stroke, and every pixel of that stroke is taken. A fringe pixel moves to
// its line's own colour (CouleurSuivie): when that pixel is taken already,
// the fringe belongs to a stroke done and is skipped, so that no stroke
// comes out twice.
//
// Set aside, counted in TBilanToutes::Ecartes and never digitized:
// - a speck, a stroke of fewer than TaillePoussiere pixels: JPEG noise, or
//   the blend left where two strokes of different colours meet, which
//   belongs to neither;
// - a sliver, a stroke most of whose pixels touch ink of another hue (not
//   background, not its own fringe): the blend along the antialiased edge
//   of a stroke painted over a wide one of another colour;
// - a stroke whose colour has the background within tolerance: it cannot be
//   told from the background (its flood would take the whole picture).
#include <cstdint>
#include <memory>

#include "numerisation/toutes.h"
#include "raster/image.h"

namespace traject {

// Fewer pixels than this make a speck, not a curve: a stroke three pixels
// wide and three long still counts.
inline constexpr int64_t TaillePoussiere = 9;

// Whether the trajectories of a plot are sorted (genres.h): not at all,
// its series alone given to the receiver, or every one with its genre.
enum class TTri : uint8_t { Aucun, Series, Tout };

class TTousLesTraits {
 public:
  TTousLesTraits();
  ~TTousLesTraits();
  TTousLesTraits(const TTousLesTraits&) = delete;
  TTousLesTraits& operator=(const TTousLesTraits&) = delete;

  // couleur: only the strokes whose colour followed is within tolerance
  // (0 to 255, or ToleranceAuto: each stroke's own, from the picture's
  // palette) of it, or 0 for every stroke. Each trajectory goes to recoit
  // as it comes, its Couleur the stroke's colour followed and its result's
  // Fond, Epaisseur and Aminci those of a click on the stroke. Courbes
  // counts the strokes digitized, Pixels their pixels. One object serves
  // one thread; its buffers stay for the next picture.
  //
  // Sorted, the trajectories reach the receiver once the whole picture is
  // read, in the same order, each with its Genre; Genres counts those of
  // each genre set aside.
  TBilanToutes Numerise(const TVueImage& bmp, TCouleur couleur, int tolerance,
                        const TToutesTrajectoires::TReceveur& recoit, TTri tri = TTri::Aucun);

 private:
  struct TEtat;
  std::unique_ptr<TEtat> Etat_;
};

}  // namespace traject
