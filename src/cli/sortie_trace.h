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

// How a run followed, for the keys that come after the first ones.
struct TSuiviSortie {
  TSuivi Suivi = TSuivi::Exact;
  int Tolerance = 0;
  // The run was a click prepared by NumeriseEtendu, which measured the
  // stroke's width; trace-all's runs do not (their background is black).
  bool Prepare = false;
  // The "listing" key is written (not with --sans-listing).
  bool Listing = true;
  // trace-all sorted the plot's trajectories: each says its "genre".
  bool Genres = false;
};

// {"colour":..., "points":[...], ..., "elapsed_us":...}, the keys of the
// following (EcritChampsSuivi), and a line feed.
void EcritTrace(TSortieJson& sortie, TCouleur couleur, const TResultat& r,
                const TRapportsEnregistres& rapports, const TTrajectoire& t, const TSuiviSortie& suivi = {});

// trace's first keys, from "colour" to "elapsed_us", without the braces,
// for objects that add their own; "listing" only when listing holds.
void EcritChampsTrace(TSortieJson& sortie, TCouleur couleur, const TResultat& r,
                      const TRapportsEnregistres& rapports, const TTrajectoire& t, bool listing = true);

// The keys added after them, each after a comma:
//   "suivi":"exact" or "etendu", "branches":[[x,y],...], "arret":null or
//   {"x":..,"y":..,"raison":".."}
// and, after the extended following only,
//   "tolerance":N (the one used: the result's once prepared), "fond":0x00BBGGRR, "epaisseur":E (null when not
//   measured: no stroke found, or trace-all), "aminci":true or false.
void EcritChampsSuivi(TSortieJson& sortie, const TResultat& r, const TSuiviSortie& suivi);
// After the extended following only, once every other key of the run is
// written: "raccords":[[[x,y],[x,y]],...], the gaps walked across, each
// from the side walked first.
void EcritRaccords(TSortieJson& sortie, const TResultat& r, const TSuiviSortie& suivi);

// A trajectory of trace-all: the first keys of trace, "depart":[x,y], then
// the keys of the following, "raccords" and, sorted, "genre" (NomGenre), in
// braces, no line feed.
void EcritTrouvee(TSortieJson& sortie, const TTrajectoireTrouvee& t, const TSuiviSortie& suivi = {});

// No colour around the point: {"colour":null} and a line feed after the
// exact following; after the extended one, the keys of the following too,
// "arret" saying why.
void EcritSansCouleur(TSortieJson& sortie);
void EcritSansCouleurSuivi(TSortieJson& sortie, const TResultat& r, const TSuiviSortie& suivi);

}  // namespace traject::cli
