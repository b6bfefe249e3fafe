// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thinning a stroke to a one-pixel centreline: 8-connected, no 4-connected
// corners, spurs shorter than the stroke's width removed.
//
// Pixels are peeled in order of their distance to the nearest pixel outside
// the stroke (Euclidean, propagated from the border), each removed only if
// that keeps the stroke's topology (a simple point), so what stays is the
// middle, and every hole and crossing stays. An end pixel stays when its
// one neighbour is not clearly deeper inside the stroke: a bump on the
// border then melts away, and a stroke's end stops where the stroke stops
// narrowing, at the centre of a round or square cap. Holes of a few pixels
// in a thick stroke are pinholes of noise and are filled first.
//
// Thinning splits the crossing of two thick strokes into two forks joined
// by a short bridge along the shared patch, which a walk cannot tell from
// two forks: where two junctions of three arms each are joined by a bridge
// shorter than a few widths and their outer arms pair off as two lines
// going on, the junctions and the bridge become one crossing, each outer
// arm drawn straight to the bridge's middle.
#include <cstdint>
#include <vector>

namespace traject {

// Below this width (a stroke's pixels over its pixels less its 2 x 2
// blocks) a stroke is one pixel wide and left as it is: the pages' 3 degree
// crossing of two one-pixel lines measures 1.43, a two-pixel band 1.7 to 2.
// Within a tolerance, an antialiased line two pixels wide at a slant
// measures down to 1.47 (precision_clics): one pixel wide is below 1.3.
inline constexpr double EpaisseurUnPixel = 1.5;
inline constexpr double EpaisseurUnPixelTolerant = 1.3;

// A cell of the rectangle the stroke lies in.
enum TCelluleTrait : uint8_t {
  HorsTrait = 0,  // a pixel of the picture outside the stroke
  DansTrait = 1,
  HorsImage = 2,  // beyond the picture's border: no border of the stroke
};

struct TAmincissement {
  // Thinned: the stroke's area over its centreline's length, ends allowed
  // for; else its pixels over its pixels less its 2 x 2 blocks.
  double Epaisseur = 0;
  bool Aminci = false;  // false: already one pixel wide, left as it was
};

class TAmincisseur {
 public:
  // Thins the stroke of cellules (largeur x hauteur cells, row by row) in
  // place: its cells off the centreline become HorsTrait. The rectangle's
  // outer cells must not be DansTrait. A stroke narrower than
  // EpaisseurUnPixel is one pixel wide already and stays as it is, corners,
  // blocks and crossings included.
  TAmincissement Amincit(std::vector<uint8_t>& cellules, int32_t largeur, int32_t hauteur,
                         double unPixel = EpaisseurUnPixel);

  // Of the last call: the indexes of the cells that were in the stroke or
  // filled into it, of which the DansTrait ones are the centreline.
  const std::vector<int32_t>& Cellules() const { return Pixels_; }

 private:
  void BoucheTrous(std::vector<uint8_t>& cellules);
  void Pele(std::vector<uint8_t>& cellules);
  void Distances(const std::vector<uint8_t>& cellules);
  double Epaisseur(const std::vector<uint8_t>& cellules, double aire) const;
  void RetireEperons(std::vector<uint8_t>& cellules, double epaisseur);
  void NettoieCoins(std::vector<uint8_t>& cellules);
  void FusionneCroisements(std::vector<uint8_t>& cellules, double epaisseur);

  int32_t Largeur_ = 0;
  int32_t Voisin_[8] = {};                  // index offsets of the eight neighbours, ring order from the east
  std::vector<int32_t> Pixels_;             // the stroke's cells
  std::vector<int32_t> Rang_;               // cell -> its place in Pixels_, for stroke cells only
  std::vector<int32_t> Distance2_;          // per stroke pixel
  std::vector<int32_t> SourceX_, SourceY_;  // nearest cell outside the stroke
  std::vector<uint8_t> Examine_;            // peeling: examined once already
  std::vector<int32_t> Ordre_, File_, Retires_, Chemin_;
  std::vector<int32_t> Gardes_;  // the merged crossings' squares, which the corners' cleaning keeps
  std::vector<int32_t> Groupe_;  // per stroke pixel: its junction's number, -1 for none
};

}  // namespace traject
