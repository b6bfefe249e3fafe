// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of a run, in one table for trace, trace-all and batch. A row
// names an option once: it is read as --nom [VALEUR] on a command line and
// as "nom": valeur in a line of a batch list, by the commands its row lists.
//
// An option of the following (--etendu, --tolerance N) is a field of
// TOptions, a row of the table in options.cpp (with pLot, batch takes it
// for every line of its list too), and its use in executions.cpp, where
// every run of every command is made.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "raster/couleur.h"

namespace traject::cli {

struct TOptions {
  bool Test = false;     // trace: the test mode's messages
  std::string Listing;   // trace: the file the listing is written to
  TCouleur Couleur = 0;  // trace-all: the one colour followed, 0 for every one
  bool Etendu = false;   // trace, trace-all: the extended following
  // trace, trace-all: the colour tolerance, 0 to 255 or ToleranceAuto ("auto");
  // setting it sets Etendu.
  int16_t Tolerance = 0;
  // A tolerance was given: trace-all then prepares every stroke of a real
  // picture, where --etendu alone follows one-pixel curves on black.
  bool ToleranceDonnee = false;
  std::string Csv;  // trace: the file the points are written to, as CSV
  // trace, trace-all: the output leaves out the "listing" key, the same
  // points again as text.
  bool SansListing = false;
  // trace: the data in plot units. Repere: a NAME.repere.json file, or
  // "auto" to find the axes in the picture.
  std::string Repere;
  double PasX = 0;        // one point per PasX along x (0: none)
  int64_t NbPoints = 0;   // NbPoints evenly spaced along the curve (0: none)
  char Separateur = ',';  // of the CSV; ';' writes decimal commas
  bool Donnees() const { return !Repere.empty() || PasX > 0 || NbPoints > 0; }
  // trace-all: every trajectory of a plot with its genre, not its series alone.
  bool Tout = false;
};

// Who takes an option.
enum TPortee : uint8_t {
  pTrace = 1,   // trace, and a batch line with x and y
  pToutes = 2,  // trace-all, and a batch line with "all": true
  pLot = 4,     // batch's command line, for every line of its list
};

// args[i] starts with "--": reads that option and its value, i left on the
// last argument read. False with a French reason when the command does not
// take it or its value is missing or wrong.
bool LitOption(const std::vector<std::string>& args, std::size_t& i, TPortee portee, TOptions& o,
               std::string& pourquoi);

// A command's arguments: the options it takes into o, the others into
// positions in order. False with a French reason as LitOption gives it.
bool LitArguments(const std::vector<std::string>& args, TPortee portee, TOptions& o,
                  std::vector<std::string>& positions, std::string& pourquoi);

// A value of a JSON line, as the batch's reader found it.
struct TValeurJson {
  enum class TGenre : uint8_t { Autre, Booleen, Entier, Texte, Reel };
  TGenre Genre = TGenre::Autre;
  bool Booleen = false;
  int64_t Entier = 0;
  std::string_view Texte;
  double Reel = 0;  // a number with a fraction or exponent (Entier ones too)
};

// The same for a key of a batch line. False with a French reason.
bool LitCle(std::string_view cle, const TValeurJson& v, TPortee portee, TOptions& o, std::string& pourquoi);

// A colour as --colour and "colour" take it: 0xBBGGRR in hexadecimal, or a
// decimal integer, from 1 to 0xFFFFFF (black is the background).
bool LitCouleur(std::string_view texte, TCouleur& c);

}  // namespace traject::cli
