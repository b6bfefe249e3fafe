// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every trajectory of a picture in one call, for traject-cli trace-all and
// its batches (and the window, one day). Each 8-connected curve of the
// followed colour, or of every colour but black, is found in raster order
// of its topmost-leftmost pixel and digitized run after run until each of
// its pixels has been recorded.
//
// Where the runs start: the first run of a curve starts on its first end in
// raster order (a pixel with one neighbour of its colour), or on its
// topmost-leftmost pixel when it has none; it is exactly the run a click on
// that pixel makes. The next ones start on the first end not recorded yet,
// or else on the first pixel not recorded yet.
//
// What a later run keeps: it walks the same picture, so it may walk back
// over pixels that earlier trajectories hold. Its points are cut there: each
// stretch of pixels new to the picture's trajectories becomes a trajectory of
// its own, with its own ends, count, measures and listing; the held pixels
// before the first stretch and after the last are dropped. A held stretch
// made of junction pixels alone (three neighbours or more) between two new
// ones is kept: the run crosses an earlier trajectory there and records the
// crossing once more, as the extended following records a crossing once per
// passage. Every other pixel belongs to exactly one trajectory.
//
// A run that brings nothing new (its far end is an earlier trajectory's and
// the walk back takes another branch) is made again on the curve's pixels not
// yet recorded, drawn alone: it then stops where it would meet the earlier
// ones. So does every run of a curve whose runs have already walked a few
// times its length, so that a comb of many teeth costs its length, not the
// teeth times the spine.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "numerisation/genres.h"
#include "numerisation/numerise.h"
#include "raster/encre.h"
#include "raster/image.h"
#include "raster/rapports_enregistres.h"

namespace traject {

// One trajectory of a picture, valid while the receiver runs: the same
// result, reports and point list a click makes, and where its run started.
struct TTrajectoireTrouvee {
  TCouleur Couleur;
  TPoint Depart;
  const TResultat& Resultat;
  const TRapportsEnregistres& Rapports;
  const TTrajectoire& Trajectoire;
  TGenre Genre = TGenre::Serie;  // what it is in a plot, once TTousLesTraits has sorted them
};

// A box of a picture, its corners included.
struct TZone {
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

struct TBilanToutes {
  int64_t Courbes = 0;  // 8-connected curves found
  int64_t Trajectoires = 0;
  int64_t Suivis = 0;   // runs made, those on a curve's rest included
  int64_t Pixels = 0;   // pixels of the curves, every one recorded
  int64_t Ecartes = 0;  // strokes of a real picture set aside (TTousLesTraits)
  // What the runs went over: their points, or the pixels an extended run
  // read when more. A curve's runs on the whole picture stop at about four
  // times its pixels; later ones go on its rest.
  int64_t Parcourus = 0;
  // Trajectories of a plot that are not its series, per genre (TTousLesTraits
  // sorting them): not given to the receiver unless it asked for them all.
  int64_t Genres[NbGenres] = {};
  // Finding the curves and the runs, the receiver's time left out.
  std::chrono::steady_clock::duration Duree{};
};

class TToutesTrajectoires {
 public:
  TToutesTrajectoires();
  ~TToutesTrajectoires();
  TToutesTrajectoires(const TToutesTrajectoires&) = delete;
  TToutesTrajectoires& operator=(const TToutesTrajectoires&) = delete;

  using TReceveur = std::function<void(const TTrajectoireTrouvee&)>;

  // couleur: the one colour followed, or 0 for every colour but black. Each
  // trajectory goes to recoit as soon as it is made, in order. The buffers
  // stay for the next picture; one object serves one thread.
  //
  // suivi: how each run follows. The extended following goes straight
  // through crossings, so a crossing's pixels come in the trajectory of each
  // stroke that passes there. A trajectory cut out of a run (see above)
  // carries that run's branches and stop, in the picture's coordinates.
  TBilanToutes Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit,
                        TSuivi suivi = TSuivi::Exact);
  // The same on the pixels of zone alone, which holds every curve of the
  // picture: a stroke drawn on a large black canvas costs its box.
  TBilanToutes Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit, TSuivi suivi,
                        TZone zone);
  // The same with the picture's ink, noted by its loader: only the blocks
  // that hold ink are read. An ink noted for a picture of another size is
  // not used.
  TBilanToutes Numerise(const TVueImage& bmp, const TEncre& encre, TCouleur couleur, const TReceveur& recoit,
                        TSuivi suivi = TSuivi::Exact);

 private:
  TBilanToutes Numerise(const TVueImage& bmp, TCouleur couleur, const TReceveur& recoit, TSuivi suivi,
                        TZone zone, const TEncre* encre);
  struct TEtat;
  std::unique_ptr<TEtat> Etat_;
};

}  // namespace traject
