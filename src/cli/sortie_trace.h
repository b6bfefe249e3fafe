// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON object of traject-cli trace, written as it goes: keys, their
// order and their values are the command's public interface.
#include <cstdint>

#include "cli/sortie_json.h"
#include "numerisation/numerise.h"
#include "numerisation/toutes.h"
#include "raster/rapports_enregistres.h"

namespace traject::cli {

// {"colour":..., "points":[...], ..., "elapsed_us":...} and a line feed.
void EcritTrace(TSortieJson& sortie, TCouleur couleur, const TResultat& r,
                const TRapportsEnregistres& rapports, const TTrajectoire& t);

// The same keys without the braces, for objects that add their own.
void EcritChampsTrace(TSortieJson& sortie, TCouleur couleur, const TResultat& r,
                      const TRapportsEnregistres& rapports, const TTrajectoire& t);

// A trajectory of trace-all: the keys of trace, then "depart":[x,y], in
// braces, no line feed.
void EcritTrouvee(TSortieJson& sortie, const TTrajectoireTrouvee& t);

// {"colour":null} and a line feed: no colour around the point.
void EcritSansCouleur(TSortieJson& sortie);

}  // namespace traject::cli
