// SPDX-License-Identifier: GPL-3.0-or-later
// The options of trace, trace-all and batch, from a command line and from a
// batch line, through their one table.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preparation/palette.h"

// GCC 12 warns about the members that the table's rows leave to their
// defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::cli {
namespace {

struct TCasOption {
  std::vector<std::string> Args;
  TPortee Portee;
  std::string Erreur;  // empty: read, with these values
  bool Test = false;
  std::string Listing;
  TCouleur Couleur = 0;
  bool Etendu = false;
  int Tolerance = 0;
  std::string Csv;
  bool SansListing = false;
};

TEST(Options, CommandLinesAsEachCommandTakesThem) {
  const std::vector<TCasOption> cas = {
      {{"--test"}, pTrace, "", true},
      {{"--listing", "T.txt"}, pTrace, "", false, "T.txt"},
      {{"--listing", "--test"}, pTrace, "", false, "--test"},  // a file may have that name
      {{"--listing"}, pTrace, "--listing attend un nom de fichier"},
      {{"--colour", "0x0000FF"}, pToutes, "", false, "", 0x0000FF},
      {{"--colour", "0XFFFF00"}, pToutes, "", false, "", 0xFFFF00},
      {{"--colour", "65535"}, pToutes, "", false, "", 0xFFFF},
      {{"--colour"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "0"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "0x1000000"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "0x"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "-5"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "rouge"}, pToutes, "--colour attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {{"--colour", "0xFF"}, pTrace, "--colour ne s'applique pas à trace"},
      {{"--test"}, pToutes, "--test ne s'applique pas à trace-all"},
      {{"--listing", "T.txt"}, pLot, "--listing ne s'applique pas à batch"},
      {{"--inconnue"}, pTrace, "option inconnue « --inconnue »"},
      {{"--"}, pTrace, "option inconnue « -- »"},
      // The extended following, its tolerance and the points as CSV.
      {{"--etendu"}, pTrace, "", false, "", 0, true},
      {{"--etendu"}, pToutes, "", false, "", 0, true},
      {{"--etendu"}, pLot, "", false, "", 0, true},
      {{"--tolerance", "0"}, pTrace, "", false, "", 0, true, 0},
      {{"--tolerance", "37"}, pTrace, "", false, "", 0, true, 37},
      {{"--tolerance", "255"}, pTrace, "", false, "", 0, true, 255},
      {{"--tolerance", "007"}, pTrace, "", false, "", 0, true, 7},
      {{"--tolerance", "auto"}, pTrace, "", false, "", 0, true, ToleranceAuto},
      {{"--tolerance", "auto"}, pToutes, "", false, "", 0, true, ToleranceAuto},
      {{"--tolerance", "Auto"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "256"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "-1"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "-0"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "+5"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "5.0"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "0x10"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", " 5"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", ""}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "dix"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "99999999999"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "--etendu"}, pTrace, "--tolerance attend un entier de 0 à 255 ou auto"},
      // trace-all prepares the strokes of a real picture; batch gives it to every line.
      {{"--tolerance", "5"}, pToutes, "", false, "", 0, true, 5},
      {{"--tolerance", "0"}, pToutes, "", false, "", 0, true, 0},
      {{"--tolerance", "256"}, pToutes, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "-3"}, pToutes, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance"}, pToutes, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--tolerance", "5"}, pLot, "", false, "", 0, true, 5},
      {{"--tolerance", "1e2"}, pLot, "--tolerance attend un entier de 0 à 255 ou auto"},
      {{"--csv", "p.csv"}, pTrace, "", false, "", 0, false, 0, "p.csv"},
      {{"--csv"}, pTrace, "--csv attend un nom de fichier"},
      {{"--csv", "p.csv"}, pToutes, "--csv ne s'applique pas à trace-all"},
      {{"--csv", "p.csv"}, pLot, "--csv ne s'applique pas à batch"},
      // The output without its listing, for every command that writes one.
      {{"--sans-listing"}, pTrace, "", false, "", 0, false, 0, "", true},
      {{"--sans-listing"}, pToutes, "", false, "", 0, false, 0, "", true},
      {{"--sans-listing"}, pLot, "", false, "", 0, false, 0, "", true},
  };
  for (const TCasOption& c : cas) {
    SCOPED_TRACE(c.Args[0] + (c.Args.size() > 1 ? " " + c.Args[1] : ""));
    TOptions o;
    std::string pourquoi;
    std::size_t i = 0;
    const bool lu = LitOption(c.Args, i, c.Portee, o, pourquoi);
    EXPECT_EQ(lu, c.Erreur.empty());
    EXPECT_EQ(pourquoi, c.Erreur);
    if (!lu) continue;
    EXPECT_EQ(i + 1, c.Args.size()) << "left on the last argument read";
    EXPECT_EQ(o.Test, c.Test);
    EXPECT_EQ(o.Listing, c.Listing);
    EXPECT_EQ(o.Couleur, c.Couleur);
    EXPECT_EQ(o.Etendu, c.Etendu);
    EXPECT_EQ(o.Tolerance, c.Tolerance);
    EXPECT_EQ(o.ToleranceDonnee, c.Args[0] == "--tolerance");
    EXPECT_EQ(o.Csv, c.Csv);
    EXPECT_EQ(o.SansListing, c.SansListing);
  }
}

// These three helpers fill TValeurJson by position: the kind, then the boolean, the integer and
// the text. The slots the kind does not use get false, 0 or an empty text.
TValeurJson Booleen(bool b) { return {TValeurJson::TGenre::Booleen, b, 0, {}}; }
// Takes 64 bits, so that a row can hold values outside an option's range, such as -1 or 0x1000000,
// which is one above the largest colour.
TValeurJson Entier(int64_t n) { return {TValeurJson::TGenre::Entier, false, n, {}}; }
TValeurJson Texte(std::string_view t) { return {TValeurJson::TGenre::Texte, false, 0, t}; }

struct TCasCle {
  std::string Cle;
  TValeurJson Valeur;
  TPortee Portee;
  std::string Erreur;
  bool Test = false;
  std::string Listing;
  TCouleur Couleur = 0;
  bool Etendu = false;
  int Tolerance = 0;
  std::string Csv;
  bool SansListing = false;
};

TEST(Options, KeysOfABatchLine) {
  const std::vector<TCasCle> cas = {
      {"test", Booleen(true), pTrace, "", true},
      {"test", Booleen(false), pTrace, ""},
      {"test", Entier(1), pTrace, "« test » attend true ou false"},
      {"listing", Texte("a/T.txt"), pTrace, "", false, "a/T.txt"},
      {"listing", Texte(""), pTrace, "« listing » attend un nom de fichier"},
      {"listing", Booleen(true), pTrace, "« listing » attend un nom de fichier"},
      {"colour", Entier(255), pToutes, "", false, "", 255},
      {"colour", Texte("0x00FF00"), pToutes, "", false, "", 0x00FF00},
      {"colour", Texte("255"), pToutes, "", false, "", 255},
      {"colour", Entier(0), pToutes, "« colour » attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {"colour", Entier(0x1000000), pToutes,
       "« colour » attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {"colour", Booleen(true), pToutes, "« colour » attend une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)"},
      {"colour", Entier(255), pTrace, "« colour » ne s'applique pas à une ligne de trace (avec x et y)"},
      {"test", Booleen(true), pToutes, "« test » ne s'applique pas à une ligne \"all\""},
      {"color", Entier(255), pToutes, "clé inconnue « color »"},
      {"etendu", Booleen(true), pTrace, "", false, "", 0, true},
      {"etendu", Booleen(true), pToutes, "", false, "", 0, true},
      {"etendu", Booleen(false), pTrace, ""},
      {"etendu", Entier(1), pTrace, "« etendu » attend true ou false"},
      {"tolerance", Entier(0), pTrace, "", false, "", 0, true, 0},
      {"tolerance", Entier(255), pTrace, "", false, "", 0, true, 255},
      {"tolerance", Texte("auto"), pTrace, "", false, "", 0, true, ToleranceAuto},
      {"tolerance", Texte("auto"), pToutes, "", false, "", 0, true, ToleranceAuto},
      {"tolerance", Entier(256), pTrace, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"tolerance", Entier(-1), pTrace, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"tolerance", Texte("5"), pTrace, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"tolerance", Booleen(true), pTrace, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"tolerance", TValeurJson{}, pTrace, "« tolerance » attend un entier de 0 à 255 ou auto"},  // 5.5, null
      {"tolerance", Entier(5), pToutes, "", false, "", 0, true, 5},
      {"tolerance", Entier(256), pToutes, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"tolerance", Texte("5"), pToutes, "« tolerance » attend un entier de 0 à 255 ou auto"},
      {"csv", Texte("p.csv"), pTrace, "", false, "", 0, false, 0, "p.csv"},
      {"csv", Texte(""), pTrace, "« csv » attend un nom de fichier"},
      {"csv", Texte("p.csv"), pToutes, "« csv » ne s'applique pas à une ligne \"all\""},
      {"sans-listing", Booleen(true), pTrace, "", false, "", 0, false, 0, "", true},
      {"sans-listing", Booleen(true), pToutes, "", false, "", 0, false, 0, "", true},
      {"sans-listing", Booleen(false), pToutes, ""},
      {"sans-listing", Entier(1), pTrace, "« sans-listing » attend true ou false"},
  };
  for (const TCasCle& c : cas) {
    SCOPED_TRACE(c.Cle);
    TOptions o;
    std::string pourquoi;
    const bool lu = LitCle(c.Cle, c.Valeur, c.Portee, o, pourquoi);
    EXPECT_EQ(lu, c.Erreur.empty());
    EXPECT_EQ(pourquoi, c.Erreur);
    if (!lu) continue;
    EXPECT_EQ(o.Test, c.Test);
    EXPECT_EQ(o.Listing, c.Listing);
    EXPECT_EQ(o.Couleur, c.Couleur);
    EXPECT_EQ(o.Etendu, c.Etendu);
    EXPECT_EQ(o.Tolerance, c.Tolerance);
    EXPECT_EQ(o.ToleranceDonnee, c.Cle == "tolerance");
    EXPECT_EQ(o.Csv, c.Csv);
    EXPECT_EQ(o.SansListing, c.SansListing);
  }
}

}  // namespace
}  // namespace traject::cli
