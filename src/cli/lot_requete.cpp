// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_requete.h"

#include <limits>
#include <new>
#include <nlohmann/json.hpp>

namespace traject::cli {

namespace {

using TJson = nlohmann::json;

std::string Nom(std::string_view cle) { return "« " + std::string(cle) + " »"; }

// An integer; one beyond int32 sets hors (it lies outside any picture).
bool LitEntier(const TJson& v, int32_t& n, bool& hors) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return hors = true;
    n = static_cast<int32_t>(u);
    return true;
  }
  const auto s = v.get<int64_t>();
  if (s < std::numeric_limits<int32_t>::min() || s > std::numeric_limits<int32_t>::max()) return hors = true;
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

// LitRequete, which may throw what the JSON library throws.
bool LitObjet(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi);

}  // namespace

bool LitRequete(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  // Whatever the line holds fails it alone. nlohmann's own texts are
  // English; the position is what helps.
  try {
    return LitObjet(ligne, defauts, r, pourquoi);
  } catch (const TJson::parse_error& e) {
    pourquoi = "JSON invalide (octet " + std::to_string(e.byte) + " de la ligne)";
  } catch (const TJson::out_of_range&) {
    pourquoi = "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)";
  } catch (const TJson::exception&) {
    pourquoi = "JSON invalide";
  } catch (const std::bad_alloc&) {
    pourquoi = "mémoire insuffisante pour lire la ligne";
  }
  return false;
}

namespace {

bool LitObjet(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  const TJson j = TJson::parse(ligne.begin(), ligne.end());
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
  bool hors = false;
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
    if (!LitEntier(*v, cle[0] == 'x' ? r.x : r.y, hors)) {
      pourquoi = Nom(cle) + " attend un entier";
      return false;
    }
  }
  if (hors) r.Hors = "(" + j["x"].dump() + ", " + j["y"].dump() + ")";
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

}  // namespace

}  // namespace traject::cli
