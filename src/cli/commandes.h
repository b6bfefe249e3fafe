// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subcommands of traject-cli. Each returns the process exit code.
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/sortie_json.h"
#include "cli/sortie_trace.h"
#include "numerisation/toutes.h"

namespace traject::cli {

inline constexpr int SortieOk = 0;
inline constexpr int SortieFichier = 1;  // a file that cannot be read or written
inline constexpr int SortieUsage = 2;    // bad arguments
inline constexpr int SortieSansCouleur = 3;
inline constexpr int SortieEchecs = 4;  // batch: some lines failed
// The data in plot units could not be given: no axes found by --repere
// auto, or --pas-x on a curve that is not a function of x.
inline constexpr int SortieSansDonnees = 5;

int CommandeTrace(const std::vector<std::string>& args);
int CommandeToutes(const std::vector<std::string>& args);
int CommandeLot(const std::vector<std::string>& args);
int CommandeDemo(const std::vector<std::string>& args);

// Usage of every subcommand, for --help and for errors.
const char* TexteAide();

// Writes what is left of standard output; when the system refuses it (a
// full disk), says so in French on standard error and returns false: a
// script must not take half an output for a success.
bool TermineSortie(TSortieJson& sortie);
// That sentence, for an error number.
std::string MessageEchecSortie(int erreur);

// trace-all's summary: "12 trajectoires sur 10 courbes (14 suivis), ..."
// With a tolerance, the strokes set aside are said too.
std::string TexteBilanToutes(const TBilanToutes& bilan, const TOptions& options, const TSuiviSortie& suivi);
// The trajectories of a plot that are not its series, per genre: set
// aside, or given too with tout.
std::string TexteGenres(const TBilanToutes& bilan, bool tout);
std::string TexteCouleur(TCouleur c);  // 0x00FFFF
// "3 lignes", "1 ligne"
std::string Compte(int64_t n, std::string_view nom);

// Says why the arguments are wrong, in one line on standard error that
// points to --help; returns SortieUsage.
int Usage(const std::string& pourquoi);

}  // namespace traject::cli
