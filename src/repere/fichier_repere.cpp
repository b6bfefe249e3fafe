// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/fichier_repere.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace traject {

namespace {

using json = nlohmann::json;

bool Nombre(const json& objet, const char* cle, std::optional<double>& v, bool requis, const std::string& ou,
            std::string& pourquoi) {
  const auto it = objet.find(cle);
  if (it == objet.end() || it->is_null()) {
    if (requis) pourquoi = ou + " : « " + cle + " » manque";
    return !requis;
  }
  if (!it->is_number()) {
    pourquoi = ou + " : « " + cle + " » n'est pas un nombre";
    return false;
  }
  v = it->get<double>();
  return true;
}

bool Echelle(const json& racine, const char* axe, TEchelleAxe& e, std::string& pourquoi) {
  const auto it = racine.find(axe);
  if (it == racine.end()) return true;
  if (!it->is_object()) {
    pourquoi = std::string("« ") + axe + " » doit être un objet {\"echelle\": \"lineaire\" ou \"log10\"}";
    return false;
  }
  const auto ech = it->find("echelle");
  if (ech == it->end()) return true;
  if (!ech->is_string() || !LitEchelle(ech->get_ref<const std::string&>(), e)) {
    pourquoi =
        std::string("échelle de ") + axe + " inconnue : " + ech->dump() + " (\"lineaire\" ou \"log10\")";
    return false;
  }
  return true;
}

}  // namespace

bool LitDefinitionRepere(std::string_view texte, TDefinitionRepere& d, std::string& pourquoi) {
  const json racine = json::parse(texte.begin(), texte.end(), nullptr, false);
  if (racine.is_discarded()) {
    pourquoi = "le fichier de repère n'est pas du JSON";
    return false;
  }
  if (!racine.is_object()) {
    pourquoi = "le fichier de repère doit être un objet JSON";
    return false;
  }
  if (!Echelle(racine, "x", d.X, pourquoi) || !Echelle(racine, "y", d.Y, pourquoi)) return false;
  const auto points = racine.find("points");
  if (points == racine.end() || !points->is_array()) {
    pourquoi = "« points » manque : la liste des points de référence";
    return false;
  }
  d.Points.clear();
  for (std::size_t i = 0; i < points->size(); ++i) {
    const json& p = (*points)[i];
    const std::string ou = "point " + std::to_string(i + 1);
    if (!p.is_object()) {
      pourquoi = ou + " : un objet {\"px\", \"py\", \"x\" ou \"y\"} est attendu";
      return false;
    }
    std::optional<double> px, py;
    TPointRepere r;
    if (!Nombre(p, "px", px, true, ou, pourquoi) || !Nombre(p, "py", py, true, ou, pourquoi) ||
        !Nombre(p, "x", r.X, false, ou, pourquoi) || !Nombre(p, "y", r.Y, false, ou, pourquoi))
      return false;
    if (!r.X && !r.Y) {
      pourquoi = ou + " : « x » ou « y » manque (sa valeur connue)";
      return false;
    }
    if (const auto g = p.find("graduation"); g != p.end()) {
      if (!g->is_boolean()) {
        pourquoi = ou + " : « graduation » attend true ou false";
        return false;
      }
      r.Graduation = g->get<bool>();
    }
    r.Image = {*px, *py};
    d.Points.push_back(r);
  }
  return true;
}

std::optional<TRepere> LitRepere(std::string_view texte, std::string& pourquoi) {
  TDefinitionRepere d;
  if (!LitDefinitionRepere(texte, d, pourquoi)) return std::nullopt;
  return TRepere::Ajuste(d.Points, d.X, d.Y, pourquoi);
}

std::string TexteRepere(const TRepere& r) {
  json racine = json::object();
  racine["x"] = {{"echelle", NomEchelle(r.EchelleX())}};
  racine["y"] = {{"echelle", NomEchelle(r.EchelleY())}};
  json points = json::array();
  for (std::size_t i = 0; i < r.Points().size(); ++i) {
    const TPointRepere& p = r.Points()[i];
    json o = {{"px", p.Image.x}, {"py", p.Image.y}};
    if (p.X) o["x"] = *p.X;
    if (p.Y) o["y"] = *p.Y;
    o["residu"] = std::round(r.Residus()[i] * 1000) / 1000;
    points.push_back(o);
  }
  racine["points"] = points;
  return racine.dump(2) + "\n";
}

std::string TexteDefinitionRepere(const TDefinitionRepere& d, const TRepere* ajuste) {
  json racine = json::object();
  racine["x"] = {{"echelle", NomEchelle(d.X)}};
  racine["y"] = {{"echelle", NomEchelle(d.Y)}};
  json points = json::array();
  for (std::size_t i = 0; i < d.Points.size(); ++i) {
    const TPointRepere& p = d.Points[i];
    json o = {{"px", p.Image.x}, {"py", p.Image.y}};
    if (p.X) o["x"] = *p.X;
    if (p.Y) o["y"] = *p.Y;
    if (p.Graduation) o["graduation"] = true;
    if (ajuste && i < ajuste->Residus().size()) o["residu"] = std::round(ajuste->Residus()[i] * 1000) / 1000;
    points.push_back(o);
  }
  racine["points"] = points;
  return racine.dump(2) + "\n";
}

std::string NomFichierRepere(std::string_view image) {
  const std::size_t barre = image.find_last_of('/');
  const std::size_t point = image.find_last_of('.');
  const std::size_t fin =
      point != std::string_view::npos && (barre == std::string_view::npos || point > barre) ? point
                                                                                            : image.size();
  return std::string(image.substr(0, fin)) + ".repere.json";
}

}  // namespace traject
