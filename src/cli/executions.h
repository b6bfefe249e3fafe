// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every run of traject-cli starts here, from its options: trace's,
// trace-all's and each line's of a batch. An option of the following
// reaches the engine in these two functions.
#include <cstdint>
#include <string>

#include "cli/options.h"
#include "cli/sortie_trace.h"
#include "numerisation/numerise.h"
#include "numerisation/toutes.h"
#include "numerisation/traits.h"
#include "raster/image.h"
#include "raster/rapports_enregistres.h"

namespace traject::cli {

// A point asked for, as trace's arguments and batch's lines give it: any
// integer. One beyond int32 lies outside every picture; Hors then keeps
// "(x, y)" as it was written, for the message.
struct TPointDemande {
  int32_t x = 0, y = 0;
  std::string Hors;
};

// "(x, y)"
std::string TextePoint(const TPointDemande& p);

// Empty when a click at p reaches the picture (the square around it meets
// it, as it may beside it), else the reason trace and batch give:
// "le point (x, y) est hors de l'image (L x H)".
std::string HorsImage(const TVueImage& bmp, const TPointDemande& p);

// A click: a tracer of its own with its reports, and what it gave.
struct TExecutionTrace {
  TRapportsEnregistres Rapports;
  TNumeriseur Numeriseur{Rapports};
  // false: no colour around the point (no stroke near, extended), or a
  // colour but not one point recorded, which is no trajectory either:
  // Resultat.Arret then says why.
  bool Trouvee = false;
  bool SansPoint = false;  // the second case
  TCouleur Couleur = 0;    // the colour followed; black may be one on a light background
  TResultat Resultat;
  TSuiviSortie Suivi;  // how it followed, for the output
};

// Follows the curve through or next to (x, y), as a click in a fresh
// window does: one TExecutionTrace serves click after click.
void Execute(TExecutionTrace& e, const TVueImage& bmp, int32_t x, int32_t y, const TOptions& o);

// trace-all's engines, kept from picture to picture: one-pixel curves, or
// the strokes of a real picture once a tolerance is given.
struct TExecutionToutes {
  TToutesTrajectoires Courbes;
  TTousLesTraits Traits;
};

// How trace-all follows with these options, on a drawing on black or not
// (SurFondNoir): --etendu alone prepares every stroke of a real picture, at
// the automatic tolerance.
TSuiviSortie SuiviToutes(const TOptions& o, bool surNoir = true);
TSuiviSortie SuiviToutes(const TOptions& o, const TVueImage& bmp);

// Every trajectory of the picture, each to recoit as it comes.
TBilanToutes ExecuteToutes(TExecutionToutes& toutes, const TVueImage& bmp, const TOptions& o,
                           const TToutesTrajectoires::TReceveur& recoit);

}  // namespace traject::cli
