// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <variant>

#include "numerisation/numerise.h"  // ToleranceAuto

namespace traject::cli {

namespace {

struct TOption {
  std::string_view Nom;
  uint8_t Portee;
  std::string_view Attendu;  // its value, in "--nom attend ..."
  std::variant<bool TOptions::*, std::string TOptions::*, TCouleur TOptions::*, int16_t TOptions::*,
               double TOptions::*, int64_t TOptions::*, char TOptions::*>
      Champ;
  std::string_view Hors;  // why the commands it does not list do not take it, if that needs saying
};

// A flag is a bool field (no value on a command line, true or false in a
// list); a text, a string; a colour, a TCouleur; a tolerance, an int16_t (and
// it sets Etendu: a tolerance is the extended following's).
const TOption Table[] = {
    {"test", pTrace, "", &TOptions::Test, ""},
    {"listing", pTrace, "un nom de fichier", &TOptions::Listing, ""},
    {"colour", pToutes, "une couleur 0xBBGGRR (de 0x000001 à 0xFFFFFF)", &TOptions::Couleur, ""},
    {"etendu", pTrace | pToutes | pLot, "", &TOptions::Etendu, ""},
    {"tolerance", pTrace | pToutes | pLot, "un entier de 0 à 255 ou auto", &TOptions::Tolerance, ""},
    {"csv", pTrace, "un nom de fichier", &TOptions::Csv, ""},
    {"sans-listing", pTrace | pToutes | pLot, "", &TOptions::SansListing, ""},
    {"repere", pTrace | pLot, "un fichier NOM.repere.json, ou auto", &TOptions::Repere, ""},
    {"pas-x", pTrace | pLot, "un pas positif", &TOptions::PasX, ""},
    {"points", pTrace | pLot, "un nombre de points de 1 à 10000000", &TOptions::NbPoints, ""},
    {"separateur", pTrace | pLot, "« , » ou « ; »", &TOptions::Separateur, ""},
    {"tout", pToutes, "", &TOptions::Tout, ""},
};

// A step: a finite number > 0. A number of points: an integer from 1 to
// ten million.
bool PasValide(double v) { return std::isfinite(v) && v > 0; }
bool NombreValide(int64_t v) { return v >= 1 && v <= 10'000'000; }
template <class T>
bool LitNombre(std::string_view texte, T& v) {
  const char* fin = texte.data() + texte.size();
  const auto [p, ec] = std::from_chars(texte.data(), fin, v);
  return ec == std::errc{} && p == fin && !texte.empty();
}
bool SeparateurValide(std::string_view t) { return t == "," || t == ";"; }

// A tolerance: a decimal integer from 0 to 255, digits only, or "auto".
bool LitTolerance(std::string_view texte, int16_t& t) {
  if (texte == "auto") return t = ToleranceAuto, true;
  if (texte.empty() || texte[0] < '0' || texte[0] > '9') return false;
  const char* fin = texte.data() + texte.size();
  int v = 0;
  const auto [p, ec] = std::from_chars(texte.data(), fin, v);
  if (ec != std::errc{} || p != fin || texte.empty() || v < 0 || v > 255) return false;
  t = static_cast<int16_t>(v);
  return true;
}

const TOption* Cherche(std::string_view nom) {
  for (const TOption& o : Table)
    if (o.Nom == nom) return &o;
  return nullptr;
}

std::string Commande(TPortee p) {
  switch (p) {
    case pTrace: return "trace";
    case pToutes: return "trace-all";
    case pLot: return "batch";
  }
  return {};
}

template <class... F>
struct TSelon : F... {
  using F::operator()...;
};
// clang 14 does not deduce an aggregate's arguments by itself.
template <class... F>
TSelon(F...) -> TSelon<F...>;

}  // namespace

// "0x0000FF" and "255" both give 255. The prefix is removed by hand because from_chars does not
// accept one, and c is written only on success.
bool LitCouleur(std::string_view texte, TCouleur& c) {
  int base = 10;
  if (texte.size() > 2 && texte[0] == '0' && (texte[1] == 'x' || texte[1] == 'X')) {
    texte.remove_prefix(2);
    base = 16;
  }
  uint32_t v = 0;
  const char* fin = texte.data() + texte.size();
  const auto [p, ec] = std::from_chars(texte.data(), fin, v, base);
  if (ec != std::errc{} || p != fin || texte.empty() || v < 1 || v > 0xFFFFFF) return false;
  c = static_cast<TCouleur>(v);
  return true;
}

bool LitOption(const std::vector<std::string>& args, std::size_t& i, TPortee portee, TOptions& o,
               std::string& pourquoi) {
  const std::string& a = args[i];
  const TOption* option = Cherche(std::string_view(a).substr(2));
  if (option == nullptr) {
    pourquoi = "option inconnue « " + a + " »";
    return false;
  }
  if ((option->Portee & portee) == 0) {
    pourquoi = a + " ne s'applique pas à " + Commande(portee);
    if (!option->Hors.empty() && portee != pLot) pourquoi += " : " + std::string(option->Hors);
    return false;
  }
  const bool valeur = i + 1 < args.size();
  const bool lu = std::visit(TSelon{[&](bool TOptions::*m) { return o.*m = true; },
                                    [&](std::string TOptions::*m) {
                                      // An empty name would write nothing and pass for done.
                                      if (!valeur || args[i + 1].empty()) return false;
                                      o.*m = args[++i];
                                      return true;
                                    },
                                    [&](TCouleur TOptions::*m) {
                                      if (valeur && LitCouleur(args[i + 1], o.*m)) return ++i, true;
                                      return false;
                                    },
                                    [&](int16_t TOptions::*m) {
                                      if (!valeur || !LitTolerance(args[i + 1], o.*m)) return false;
                                      o.Etendu = o.ToleranceDonnee = true;
                                      return ++i, true;
                                    },
                                    [&](double TOptions::*m) {
                                      double v = 0;
                                      if (!valeur || !LitNombre(args[i + 1], v) || !PasValide(v))
                                        return false;
                                      return o.*m = v, ++i, true;
                                    },
                                    [&](int64_t TOptions::*m) {
                                      int64_t v = 0;
                                      if (!valeur || !LitNombre(args[i + 1], v) || !NombreValide(v))
                                        return false;
                                      return o.*m = v, ++i, true;
                                    },
                                    [&](char TOptions::*m) {
                                      if (!valeur || !SeparateurValide(args[i + 1])) return false;
                                      return o.*m = args[++i][0], true;
                                    }},
                             option->Champ);
  if (!lu) pourquoi = a + " attend " + std::string(option->Attendu);
  return lu;
}

bool LitCle(std::string_view cle, const TValeurJson& v, TPortee portee, TOptions& o, std::string& pourquoi) {
  const TOption* option = Cherche(cle);
  const std::string nom = "« " + std::string(cle) + " »";
  if (option == nullptr) {
    pourquoi = "clé inconnue " + nom;
    return false;
  }
  if ((option->Portee & portee) == 0) {
    pourquoi = nom + (portee == pTrace ? " ne s'applique pas à une ligne de trace (avec x et y)"
                                       : " ne s'applique pas à une ligne \"all\"");
    if (!option->Hors.empty() && portee == pToutes) pourquoi += " : " + std::string(option->Hors);
    return false;
  }
  const bool lu =
      std::visit(TSelon{[&](bool TOptions::*m) {
                          if (v.Genre == TValeurJson::TGenre::Booleen) o.*m = v.Booleen;
                          return v.Genre == TValeurJson::TGenre::Booleen;
                        },
                        [&](std::string TOptions::*m) {
                          if (v.Genre == TValeurJson::TGenre::Texte && !v.Texte.empty()) o.*m = v.Texte;
                          return v.Genre == TValeurJson::TGenre::Texte && !v.Texte.empty();
                        },
                        [&](TCouleur TOptions::*m) {
                          if (v.Genre == TValeurJson::TGenre::Entier && v.Entier >= 1 && v.Entier <= 0xFFFFFF)
                            return o.*m = static_cast<TCouleur>(v.Entier), true;
                          return v.Genre == TValeurJson::TGenre::Texte && LitCouleur(v.Texte, o.*m);
                        },
                        [&](int16_t TOptions::*m) {
                          if (v.Genre == TValeurJson::TGenre::Texte && v.Texte == "auto") {
                            o.*m = ToleranceAuto;
                          } else {
                            if (v.Genre != TValeurJson::TGenre::Entier || v.Entier < 0 || v.Entier > 255)
                              return false;
                            o.*m = static_cast<int16_t>(v.Entier);
                          }
                          o.Etendu = o.ToleranceDonnee = true;
                          return true;
                        },
                        [&](double TOptions::*m) {
                          const bool nombre =
                              v.Genre == TValeurJson::TGenre::Entier || v.Genre == TValeurJson::TGenre::Reel;
                          if (!nombre || !PasValide(v.Reel)) return false;
                          return o.*m = v.Reel, true;
                        },
                        [&](int64_t TOptions::*m) {
                          if (v.Genre != TValeurJson::TGenre::Entier || !NombreValide(v.Entier)) return false;
                          return o.*m = v.Entier, true;
                        },
                        [&](char TOptions::*m) {
                          if (v.Genre != TValeurJson::TGenre::Texte || !SeparateurValide(v.Texte))
                            return false;
                          return o.*m = v.Texte[0], true;
                        }},
                 option->Champ);
  if (!lu)
    pourquoi = nom + " attend " + (option->Attendu.empty() ? "true ou false" : std::string(option->Attendu));
  return lu;
}

bool LitArguments(const std::vector<std::string>& args, TPortee portee, TOptions& o,
                  std::vector<std::string>& positions, std::string& pourquoi) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Only a double dash marks an option, so "-" and "-5" are positions. LitOption moves i past a
    // value it reads: "a.bmp --csv f 10 20" leaves a.bmp, 10 and 20. On failure, o and positions
    // keep what was read before it.
    if (args[i].rfind("--", 0) != 0)
      positions.push_back(args[i]);
    else if (!LitOption(args, i, portee, o, pourquoi))
      return false;
  }
  return true;
}

}  // namespace traject::cli
