// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-pixel pictures for the extended following, each with its ground
// truth: the chain every stroke was drawn as, so which pixel belongs to
// which stroke is known. A kind and a seed name a case and give the same
// picture on every machine (own random numbers, own line drawing).
//
// Kinds, and what each one's seed draws:
//   etoile      star polygon {n/k}, n 5 to 12, k coprime to n, radius 25-110
//   lissajous   sin(a t + d), sin(b t), a, b 1 to 5 coprime, d away from the
//               values that fold the curve onto itself, 40-110 px wide
//   rose        r = cos(k t), 2 to 8 petals (k = 1/2, p, or p/2), 30-110 px
//   limacon     r = b + a cos t, inner loop (b/a 0.1-0.9) three times in
//               four, else dimpled or convex (b/a 1-2)
//   huit        figure eight: Gerono's (height 0.25-1.4 of the width) or
//               Bernoulli's lemniscate
//   pointe      V tip of 1 to 179 degrees, sides 12-90 px, the vertex sharp
//               or blunt (1 or 2 px across), so at small angles the sides
//               touch over a run or lie side by side
//   peigne      comb: a straight back (its ends turned into end teeth or
//               not) and 2 to 8 teeth, 6-30 px, at 45-135 degrees, on one
//               side or both; each tooth is a stroke of its own, a branch
//   main        shaky stroke: mouse samples at a varying speed joined by
//               lines, with a pixel of jitter, tiny loops where the hand
//               crosses its own line, and 1-px spurs out and back
//   croisement  two straight strokes crossing at 3 to 177 degrees
// Closed curves are sampled at 120 to 1440 points joined by lines, as the
// demonstration pages draw theirs, so joints and corners vary too.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster/image.h"
#include "raster/trajectoire.h"

namespace traject::test {

enum class TGenreCas : uint8_t {
  Etoile,
  Lissajous,
  Rose,
  Limacon,
  Huit,
  Pointe,
  Peigne,
  Main,
  Croisement,
  // Not drawn here: the demonstration pages (pages.h) and one-pixel curves
  // from real pictures (reels.h), judged the same way.
  Page,
  Coins,
  CroisementsReels,
  Embranchements,
};

inline constexpr std::array<TGenreCas, 9> GenresTires = {
    TGenreCas::Etoile, TGenreCas::Lissajous, TGenreCas::Rose, TGenreCas::Limacon,   TGenreCas::Huit,
    TGenreCas::Pointe, TGenreCas::Peigne,    TGenreCas::Main, TGenreCas::Croisement};

std::string_view NomGenre(TGenreCas g);
std::optional<TGenreCas> GenreDeNom(std::string_view nom);

struct TTraitCas {
  std::vector<TPoint> Chaine;       // as drawn, each pixel a neighbour of the one before
  bool Ferme = false;               // a closed one does not repeat its first pixel at its end
  int Tours = 1;                    // how often the chain goes round (a page's rose goes twice)
  bool Dent = false;                // a comb's tooth: a branch off stroke 0
  std::string Nom = {};             // a page's figure
  std::vector<TPoint> Pixels = {};  // the chain's pixels once each, by row then column (IndexeTraits)
};

struct TCasSuivi {
  TGenreCas Genre = TGenreCas::Etoile;
  uint64_t Graine = 0;
  std::string Nom;  // the kind, the seed and what they drew
  TImage24 Image;   // the strokes in clJaune on black, a few pixels from the border
  std::vector<TTraitCas> Traits;
  double Angle = 0;           // of a crossing or a tip, in degrees
  std::vector<TPoint> Bouts;  // real branchings: the skeleton's true ends
  // Bit i set: the pixel belongs to stroke i (64 strokes at most).
  std::vector<uint64_t> Membres;
  uint64_t Membre(TPoint p) const {
    return Image.Vue().Contient(p.x, p.y) ? Membres[static_cast<std::size_t>(p.y) * Image.Largeur() + p.x]
                                          : 0;
  }
};

// At echelle below 1, the same draws make a smaller picture (every size
// scaled, down to a floor), for the digest, where a picture costs the
// square of its length.
TCasSuivi TireCas(TGenreCas genre, uint64_t graine, double echelle = 1);

// Fills Membres and each stroke's Pixels from the chains; for cases built
// elsewhere.
void IndexeTraits(TCasSuivi& cas);

// The strokes in black on white, as a scanned or exported plot holds them.
TImage24 SurFondBlanc(const TImage24& img);

}  // namespace traject::test
