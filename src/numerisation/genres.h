// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each trajectory of a plot is: one of its series, or the text, grid,
// axes or legend around them. From the shapes of the strokes alone, the
// picture's as a whole: a stroke made of long straight lines across or
// down the picture is the frame when it runs along its own box (the
// largest such), else a grid; a smaller box inside the frame is a legend,
// with all it holds; what is small, or outside the frame, is text; a
// series' own bits (a marker's arms and loops, a spur off its line, the
// shorter pieces its stroke gives beside its long ones) are marks.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "raster/couleur.h"
#include "raster/trajectoire.h"

namespace traject {

enum class TGenre : uint8_t { Serie, Texte, Grille, Axe, Legende, Marque };
inline constexpr int NbGenres = 6;

// "serie", "texte", "grille", "axe", "legende", "marque".
std::string_view NomGenre(TGenre g);

struct TTraceAClasser {
  std::span<const TPoint> Points;
  TCouleur Couleur = 0;
  double Epaisseur = 1;          // of its stroke
  int32_t Trait = 0;             // its stroke: the traces of one stroke have the same
  TGenre Genre = TGenre::Serie;  // the answer
};

// Sets the Genre of every trace of a largeur x hauteur picture.
void ClasseTraces(std::vector<TTraceAClasser>& traces, int32_t largeur, int32_t hauteur);

}  // namespace traject
