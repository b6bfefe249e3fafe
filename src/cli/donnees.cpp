// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/donnees.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "repere/accroche.h"
#include "repere/fichier_repere.h"

namespace traject::cli {

namespace {

void Cle(TSortieJson& s, std::string_view nom) {
  s.Caractere(',');
  s.Texte(nom);
  s.Brut(":");
}

void Paires(TSortieJson& s, const std::vector<TPointReel>& v) {
  s.Brut("[");
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) s.Caractere(',');
    s.Brut("[");
    s.Reel(v[i].x);
    s.Caractere(',');
    s.Reel(v[i].y);
    s.Brut("]");
  }
  s.Brut("]");
}

void Repere(TSortieJson& s, const TRepere& r, const std::string& source) {
  s.Brut("{\"source\":");
  s.Texte(source);
  Cle(s, "x");
  s.Brut("{\"echelle\":");
  s.Texte(NomEchelle(r.EchelleX()));
  s.Brut("}");
  Cle(s, "y");
  s.Brut("{\"echelle\":");
  s.Texte(NomEchelle(r.EchelleY()));
  s.Brut("}");
  Cle(s, "points");
  s.Brut("[");
  for (std::size_t i = 0; i < r.Points().size(); ++i) {
    const TPointRepere& p = r.Points()[i];
    s.Brut(i > 0 ? ",{\"px\":" : "{\"px\":");
    s.Reel(p.Image.x);
    Cle(s, "py");
    s.Reel(p.Image.y);
    if (p.X) Cle(s, "x"), s.Reel(*p.X);
    if (p.Y) Cle(s, "y"), s.Reel(*p.Y);
    Cle(s, "residu");
    s.Reel(r.Residus()[i]);
    s.Brut("}");
  }
  s.Brut("]");
  Cle(s, "residu_max");
  s.Reel(r.ResiduMax());
  Cle(s, "coefficients");
  const auto& m = r.Coefficients();
  s.Brut("[");
  for (int l = 0; l < 2; ++l) {
    s.Brut(l > 0 ? ",[" : "[");
    for (int k = 0; k < 3; ++k) {
      if (k > 0) s.Caractere(',');
      s.Reel(m[l][k]);
    }
    s.Brut("]");
  }
  s.Brut("]}");
}

}  // namespace

bool ChargeRepere(const std::string& chemin, TRepere& r, std::string& message, bool& lisible) {
  std::ifstream f(chemin, std::ios::binary);
  lisible = static_cast<bool>(f);
  std::ostringstream texte;
  if (f) texte << f.rdbuf();
  if (!f || f.bad()) {
    message = "repère « " + chemin + " » illisible : fichier introuvable ou refusé";
    lisible = false;
    return false;
  }
  std::string pourquoi;
  const std::optional<TRepere> lu = LitRepere(texte.str(), pourquoi);
  if (!lu) {
    message = "repère « " + chemin + " » refusé : " + pourquoi;
    return false;
  }
  r = *lu;
  return true;
}

TCalibration AccrocheSurImage(const TCalibration& c, const TVueImage& bmp) {
  if (!c.Repere) return c;
  const auto& points = c.Repere->Points();
  if (std::none_of(points.begin(), points.end(), [](const TPointRepere& p) { return p.Graduation; }))
    return c;
  std::string pourquoi;
  TCalibration r = c;
  if (auto a = TRepere::Ajuste(AccrochePoints(bmp, points, c.Repere->EchelleX(), c.Repere->EchelleY()),
                               c.Repere->EchelleX(), c.Repere->EchelleY(), pourquoi))
    r.Repere = std::move(a);
  return r;
}

std::string AvertissementResidu(const TRepere& r) {
  if (r.ResiduMax() <= 2) return {};
  const std::size_t i = r.PirePoint();
  const TPointRepere& p = r.Points()[i];
  char residu[32];
  std::snprintf(residu, sizeof residu, "%.1f", r.ResiduMax());
  for (char* c = residu; *c != 0; ++c)
    if (*c == '.') *c = ',';
  return "attention : le point " + std::to_string(i + 1) + " du repère (" +
         std::to_string(std::lround(p.Image.x)) + ", " + std::to_string(std::lround(p.Image.y)) + ") est à " +
         residu + " px de l'ajustement, plus de 2 px : vérifiez sa valeur et sa position";
}

bool CalculeDonnees(const TVueImage& bmp, const TResultat& r, const TCalibration& c, const TOptions& o,
                    TDonnees& d) {
  d = TDonnees{};
  if (o.Repere == "auto" && !c.Repere) {
    d.Erreur = c.Erreur;
    return false;
  }
  const TRepere* repere = c.Repere ? &*c.Repere : nullptr;
  const std::vector<TPointReel> image =
      r.Aminci ? CentreSousPixel(bmp, r.Points, r.Couleur, r.Fond, r.Epaisseur) : EnReels(r.Points);
  if (o.PasX > 0) {
    auto e = EchantillonneParPasX(image, repere, o.PasX, d.Erreur);
    if (!e) return false;
    d.Image = std::move(e->Image);
    d.Plan = std::move(e->Plan);
  } else if (o.NbPoints > 0) {
    auto e = EchantillonneParNombre(image, repere, static_cast<int>(o.NbPoints));
    d.Image = std::move(e.Image);
    d.Plan = std::move(e.Plan);
  } else {
    d.Image = image;
    d.Plan = VersPlan(image, repere);
  }
  return true;
}

void EcritChampsDonnees(TSortieJson& s, const TDonnees& d, const TCalibration& c, const TResultat& r) {
  const bool echec = !d.Erreur.empty();
  Cle(s, "donnees");
  if (echec)
    s.Brut("null");
  else
    Paires(s, d.Plan);
  Cle(s, "repere");
  if (c.Repere)
    Repere(s, *c.Repere, c.Source);
  else
    s.Brut("null");
  Cle(s, "surface_plan");
  if (c.Repere && c.Repere->EchelleX() == TEchelleAxe::Lineaire &&
      c.Repere->EchelleY() == TEchelleAxe::Lineaire) {
    const auto& m = c.Repere->Coefficients();
    s.Reel(static_cast<double>(r.Mesures.Surface) * std::abs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
  } else {
    s.Brut("null");
  }
  if (echec) {
    Cle(s, "erreur");
    s.Texte(d.Erreur);
  }
}

std::string TexteCsvDonnees(const TDonnees& d, bool calibre, char separateur) {
  return TexteCsvEchantillons({d.Image, d.Plan}, calibre, separateur);
}

}  // namespace traject::cli
