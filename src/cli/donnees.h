// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click's curve as data: its points in the plot's units through a
// calibration (a NAME.repere.json file, or found in the picture), resampled
// when asked, and the keys and CSV columns that give them.
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/sortie_json.h"
#include "numerisation/numerise.h"
#include "raster/image.h"
#include "repere/reechantillonnage.h"
#include "repere/repere.h"

namespace traject::cli {

// The calibration a run uses, and where it comes from.
struct TCalibration {
  std::optional<TRepere> Repere;
  std::string Source;  // "fichier" or "auto"
  std::string Erreur;  // "auto" that found none: why
};

// Reads and fits a calibration file. False with the French message; lisible
// false when the file itself could not be read (exit 1 rather than 2).
bool ChargeRepere(const std::string& chemin, TRepere& r, std::string& message, bool& lisible);

// The calibration refitted with its hand-clicked ticks (points with
// Graduation) moved onto their marks in bmp; as it is when it has none or
// the refit fails.
TCalibration AccrocheSurImage(const TCalibration& c, const TVueImage& bmp);

// A warning when a point lies more than 2 px from the fit, naming the
// worst; empty otherwise.
std::string AvertissementResidu(const TRepere& r);

struct TDonnees {
  std::vector<TPointReel> Image;  // in the picture, sub-pixel
  std::vector<TPointReel> Plan;   // in the plot's units (the picture's without calibration)
  std::string Erreur;             // why there are none
};

// The data of a run: the points (moved to the middle of a thinned stroke's
// ink), resampled by step along x or by count as o asks. False with the
// reason in d.Erreur (the calibration's own failure, or a curve that is not
// a function of x).
bool CalculeDonnees(const TVueImage& bmp, const TResultat& r, const TCalibration& c, const TOptions& o,
                    TDonnees& d);

// After the other keys: ,"donnees":[[X,Y],...] (null when failed),
// "repere":{...} or null, "surface_plan": the surface in plot units when
// both axes are linear (null otherwise), and "erreur" when failed.
void EcritChampsDonnees(TSortieJson& s, const TDonnees& d, const TCalibration& c, const TResultat& r);

// The CSV of the data: n,x,y (the picture, sub-pixel) and X,Y (the plot)
// with a calibration; ';' separates with decimal commas.
std::string TexteCsvDonnees(const TDonnees& d, bool calibre, char separateur);

}  // namespace traject::cli
