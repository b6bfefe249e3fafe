// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_requete.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace traject::cli {

namespace {

using TJson = nlohmann::json;

std::string Nom(std::string_view cle) { return "« " + std::string(cle) + " »"; }

bool LitEntier(const TJson& v, int32_t& n) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    n = static_cast<int32_t>(u);
    return true;
  }
  const auto s = v.get<int64_t>();
  if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) return false;
  n = static_cast<int32_t>(s);
  return true;
}

TValeurJson Valeur(const TJson& v) {
  TValeurJson r;
  if (v.is_boolean()) {
    r.Genre = TValeurJson::TGenre::Booleen;
    r.Booleen = v.get<bool>();
  } else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX)) {
    r.Genre = TValeurJson::TGenre::Entier;
    r.Entier = v.get<int64_t>();
    r.Reel = static_cast<double>(r.Entier);
  } else if (v.is_number_float()) {
    r.Genre = TValeurJson::TGenre::Reel;
    r.Reel = v.get<double>();
  } else if (v.is_string()) {
    r.Genre = TValeurJson::TGenre::Texte;
    r.Texte = v.get_ref<const std::string&>();
  }
  return r;
}

}  // namespace

bool LitRequete(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  TJson j;
  try {
    j = TJson::parse(ligne.begin(), ligne.end());
  } catch (const TJson::parse_error& e) {
    // nlohmann's own text is English; the position is what helps.
    pourquoi = "JSON invalide (octet " + std::to_string(e.byte) + " de la ligne)";
    return false;
  }
  if (!j.is_object()) {
    pourquoi = "la ligne doit être un objet JSON, comme {\"image\": \"courbe.bmp\", \"x\": 10, \"y\": 20}";
    return false;
  }
  r = TRequete{};
  r.Options = defauts;
  const auto image = j.find("image");
  if (image == j.end()) {
    pourquoi = "il manque « image », le chemin de l'image";
    return false;
  }
  if (!image->is_string() || image->get_ref<const std::string&>().empty()) {
    pourquoi = "« image » attend le chemin d'une image";
    return false;
  }
  r.Image = image->get<std::string>();
  if (const auto all = j.find("all"); all != j.end()) {
    if (!all->is_boolean()) {
      pourquoi = "« all » attend true ou false";
      return false;
    }
    r.Toutes = all->get<bool>();
  }
  for (const char* cle : {"x", "y"}) {
    const auto v = j.find(cle);
    if (r.Toutes && v != j.end()) {
      pourquoi = Nom(cle) + " ne va pas avec « all » : trace-all suit toute l'image";
      return false;
    }
    if (r.Toutes) continue;
    if (v == j.end()) {
      pourquoi = "il manque " + Nom(cle) + " (ou « all »: true pour toutes les trajectoires)";
      return false;
    }
    if (!LitEntier(*v, cle[0] == 'x' ? r.x : r.y)) {
      pourquoi = Nom(cle) + " attend un entier";
      return false;
    }
  }
  const TPortee portee = r.Toutes ? pToutes : pTrace;
  for (const auto& [cle, v] : j.items()) {
    if (cle == "image" || cle == "all" || cle == "x" || cle == "y") continue;
    if (!LitCle(cle, Valeur(v), portee, r.Options, pourquoi)) return false;
  }
  // A tolerance is the extended following's: "etendu": false cannot go with it.
  if (const auto e = j.find("etendu");
      e != j.end() && e->is_boolean() && !e->get<bool>() && j.contains("tolerance")) {
    pourquoi = "« tolerance » ne va pas avec « etendu »: false : une tolérance est celle du suivi étendu";
    return false;
  }
  return true;
}

}  // namespace traject::cli
