// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sortie_trace.h"

#include <chrono>
#include <span>
#include <string>

#include "measures/mesures.h"
#include "raster/nombres_en_texte.h"

namespace traject::cli {

namespace {

// ,"nom":  (the first of an object or array goes without the comma)
void Cle(TSortieJson& s, std::string_view nom, bool premiere = false) {
  // Only the key right after an opening brace may pass premiere, or the object would start with a
  // comma.
  if (!premiere) s.Caractere(',');
  s.Texte(nom);
  s.Brut(":");
}

// A list of points as [[x,y],...]: each point's text made from the one
// before's.
void Points(TSortieJson& s, std::span<const TPoint> points) {
  s.Brut("[");
  TNombresEnTexte<2> paire(",");
  s.Elements(
      points.size(), true, '[', paire.Place,
      [&](char* p, std::size_t i) {
        return paire.Ecrit(p, {points[i].x, points[i].y});
      },
      ']');
  s.Brut("]");
}

}  // namespace

void EcritTrace(TSortieJson& s, TCouleur couleur, const TResultat& r, const TRapportsEnregistres& rapports,
                const TTrajectoire& t, const TSuiviSortie& suivi) {
  s.Brut("{");
  EcritChampsTrace(s, couleur, r, rapports, t, suivi.Listing);
  EcritChampsSuivi(s, r, suivi);
  EcritRaccords(s, r, suivi);
  s.Brut("}\n");
}

void EcritTrouvee(TSortieJson& s, const TTrajectoireTrouvee& t, const TSuiviSortie& suivi) {
  s.Brut("{");
  EcritChampsTrace(s, t.Couleur, t.Resultat, t.Rapports, t.Trajectoire, suivi.Listing);
  Cle(s, "depart");
  s.Paire(t.Depart.x, t.Depart.y);
  EcritChampsSuivi(s, t.Resultat, suivi);
  EcritRaccords(s, t.Resultat, suivi);
  if (suivi.Genres) {
    Cle(s, "genre");
    s.Texte(NomGenre(t.Genre));
  }
  s.Brut("}");
}

void EcritChampsSuivi(TSortieJson& s, const TResultat& r, const TSuiviSortie& suivi) {
  const bool etendu = suivi.Suivi == TSuivi::Etendu;
  Cle(s, "suivi");
  s.Brut(etendu ? "\"etendu\"" : "\"exact\"");
  Cle(s, "branches");
  Points(s, r.Branches);
  Cle(s, "arret");
  if (r.Arret) {
    s.Brut("{");
    Cle(s, "x", true);
    s.Entier(r.Arret->Position.x);
    Cle(s, "y");
    s.Entier(r.Arret->Position.y);
    Cle(s, "raison");
    s.Texte(r.Arret->Raison);
    s.Brut("}");
  } else {
    s.Brut("null");
  }
  if (!etendu) return;
  Cle(s, "tolerance");
  s.Entier(suivi.Prepare ? r.Tolerance : suivi.Tolerance);
  Cle(s, "fond");
  s.Entier(r.Fond);
  Cle(s, "epaisseur");
  if (suivi.Prepare)
    s.Reel(r.Epaisseur);
  else
    s.Brut("null");
  Cle(s, "aminci");
  s.Brut(r.Aminci ? "true" : "false");
}

void EcritRaccords(TSortieJson& s, const TResultat& r, const TSuiviSortie& suivi) {
  if (suivi.Suivi != TSuivi::Etendu) return;
  Cle(s, "raccords");
  s.Brut("[");
  for (std::size_t i = 0; i < r.Raccords.size(); ++i) {
    if (i > 0) s.Caractere(',');
    s.Brut("[");
    s.Paire(r.Raccords[i].De.x, r.Raccords[i].De.y);
    s.Caractere(',');
    s.Paire(r.Raccords[i].A.x, r.Raccords[i].A.y);
    s.Brut("]");
  }
  s.Brut("]");
}

void EcritChampsTrace(TSortieJson& s, TCouleur couleur, const TResultat& r,
                      const TRapportsEnregistres& rapports, const TTrajectoire& t, bool listing) {
  Cle(s, "colour", true);
  s.Entier(couleur);

  Cle(s, "points");
  Points(s, r.Points);

  Cle(s, "nb_points");
  s.Entier(t.NbPoints);
  Cle(s, "e1");
  s.Paire(r.E1.x, r.E1.y);
  Cle(s, "e2");
  s.Paire(r.E2.x, r.E2.y);
  Cle(s, "point_debut");
  s.Entier(r.Mesures.PointDebut);
  Cle(s, "surface");
  s.Reel(static_cast<double>(r.Mesures.Surface));
  Cle(s, "perimetre");
  s.Reel(static_cast<double>(r.Mesures.Perimetre));

  Cle(s, "labels");
  s.Brut("{");
  bool premiere = true;
  auto etiquette = [&](std::string_view nom, std::string_view texte) {
    Cle(s, nom, premiere);
    premiere = false;
    s.Texte(texte);
  };
  for (const auto& [e, texte] : rapports.Etiquettes) etiquette(NomEtiquette(e), texte);
  etiquette("LblPoint0", "Point : " + std::to_string(r.Mesures.PointDebut));
  etiquette("LblPointN", "à : " + std::to_string(t.NbPoints - 1));
  etiquette("LblSurface", "Surface : " + FormateMesure(r.Mesures.Surface, '.'));
  etiquette("LblPerimetre", "Périmètre : " + FormateMesure(r.Mesures.Perimetre, '.'));
  etiquette("labInfos", rapports.TexteInfo);
  s.Brut("}");

  Cle(s, "messages");
  s.Brut("[");
  for (std::size_t i = 0; i < rapports.Messages.size(); ++i) {
    if (i > 0) s.Caractere(',');
    s.Texte(rapports.Messages[i]);
  }
  s.Brut("]");

  if (listing) {
    Cle(s, "listing");
    s.Brut("[");
    // A point's line holds digits, blanks and signs only, and is made from
    // the one before's.
    bool premiere = true;
    TNombresEnTexte<3> ligne("  ");
    t.Listing.Parcourt(
        [&](std::string_view texte) {
          if (!premiere) s.Caractere(',');
          s.Texte(texte);
          premiere = false;
        },
        [&](int32_t numero, const TPoint* q, int32_t n) {
          s.Elements(
              static_cast<std::size_t>(n), premiere, '"', ligne.Place,
              [&](char* p, std::size_t k) {
                const auto i = static_cast<int32_t>(k);
                return ligne.Ecrit(p, {numero + i, q[k].x, q[k].y});
              },
              '"');
          premiere = premiere && n == 0;
        });
    s.Brut("]");
  }

  Cle(s, "elapsed_us");
  s.Entier(std::chrono::duration_cast<std::chrono::microseconds>(r.Duree).count());
}

void EcritSansCouleur(TSortieJson& s) { s.Brut("{\"colour\":null}\n"); }

void EcritSansCouleurSuivi(TSortieJson& s, const TResultat& r, const TSuiviSortie& suivi) {
  if (suivi.Suivi == TSuivi::Exact) return EcritSansCouleur(s);
  s.Brut("{\"colour\":null");
  TSuiviSortie sansTrait = suivi;
  sansTrait.Prepare = false;  // no stroke, no width
  EcritChampsSuivi(s, r, sansTrait);
  EcritRaccords(s, r, sansTrait);
  s.Brut("}\n");
}

}  // namespace traject::cli
