// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a run of the extended following gave back the stroke clicked.
//
// Whole: every point a pixel of the case, each a neighbour of the one
// before, the stroke's every pixel recorded and no pixel of any other. The
// stroke is the one under the click; on a pixel two strokes share, either.
// Two rules loosen it where the drawing itself leaves the answer open:
// - crossings under 10 or over 170 degrees, whose strokes share long runs:
//   the stroke at 99 % at least, at most 2 % of the other's pixels;
// - a comb: where a tooth leaves the back, the pixels next to the other
//   stroke may go either way. A tooth is a branch: its run goes on along
//   the back to one of its ends, either, and needs the tooth's pixels but
//   those, then the back's from the root to that end but those next to
//   another tooth. Teeth are counted apart.
// Route, looser, for strokes that touch: the pixels next to another stroke
// may go either way.
// Once more: as long as the drawing, give or take max(8, 2 %) pixels (a
// pixel drawn twice is walked twice), and a closed stroke back at its
// start, as the demonstration pages' test asks.
#include <span>
#include <string>

#include "common/cas_suivi/generateur.h"

namespace traject::test {

struct TJugement {
  bool Entier = false;
  bool UneFois = false;  // whole, and each passage once
  // The right route, more loosely: of the stroke's pixels, only those next
  // to another stroke may be missing, and of the others only those next to
  // the stroke may be recorded.
  bool Route = false;
  bool Chaine = false;    // every point in the picture, each a neighbour of the one before
  bool Fond = false;      // a point on no stroke of the case
  int Trait = -1;         // the stroke judged, of those under the click
  double Couverture = 0;  // of its pixels, the share recorded
  int Autres = 0;         // pixels recorded that are other strokes' only
  // Real branchings: both ends of the run on a true end of the skeleton
  // (BoutsVrais: its last two pixels or so) or next to one; a run back at
  // its start ends there.
  bool BoutsVrais = false;
  std::string Pourquoi;  // French, empty when whole once
};

TJugement Juge(const TCasSuivi& cas, TPoint clic, std::span<const TPoint> points);

// Crossings at which both strokes share long runs, judged by share.
inline bool CroisementRasant(double angle) { return angle < 10 || angle > 170; }

}  // namespace traject::test
