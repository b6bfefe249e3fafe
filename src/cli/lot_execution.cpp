// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_execution.h"

#include <algorithm>
#include <new>

#include "cli/sortie_trace.h"

namespace traject::cli {

namespace {

// What a buffer keeps from one line to the next: enough that many small
// lines reuse one block, not the room of a huge one.
constexpr std::size_t CapaciteGardee = std::size_t{1} << 20;

}  // namespace

TExecuteurLot::TExecuteurLot()
    : Toutes_(std::make_unique<TExecutionToutes>()), Clic_(std::make_unique<TExecutionTrace>()) {
  Sortie_.Surveille([this](std::size_t capacite) {
    const auto au_dela = static_cast<int64_t>(capacite > Base_ ? capacite - Base_ : 0);
    if (au_dela > Compte_ && Croissance_ != nullptr && *Croissance_) (*Croissance_)(au_dela - Compte_);
    Compte_ = std::max(Compte_, au_dela);
  });
}

void TExecuteurLot::Allege() {
  Toutes_ = std::make_unique<TExecutionToutes>();
  Clic_ = std::make_unique<TExecutionTrace>();
  Donnees_ = TDonnees{};
}

void TExecuteurLot::EcritErreur(TResultatLigne& r, std::string_view erreur) {
  r.Json.clear();
  TSortieJson s(r.Json, 256);
  s.Brut("{\"line\":");
  s.Entier(r.Numero);
  s.Brut(",\"erreur\":");
  s.Texte(erreur);
  s.Brut("}\n");
  s.Termine();
  r.Echec = true;
}

// {"line":k, as every output line starts
void TExecuteurLot::Debut(const TResultatLigne& r) {
  Tampon_.clear();
  Base_ = Tampon_.capacity();
  Sortie_.Brut("{\"line\":");
  Sortie_.Entier(r.Numero);
}

void TExecuteurLot::Fin(TResultatLigne& r) {
  Sortie_.Brut("}\n");
  Sortie_.Termine();
  // The buffer goes with the line rather than a copy of it; the next one
  // takes a block of its size, as the writer gives them back to malloc.
  const std::size_t capacite = Tampon_.capacity();
  r.Json.swap(Tampon_);
  Tampon_.clear();
  Tampon_.reserve(std::min(capacite, CapaciteGardee));
}

void TExecuteurLot::Execute(TResultatLigne& r, const TLigneLot& l, const TVueImage& bmp,
                            const TCroissance& croissance, TImageLot* image) {
  Croissance_ = &croissance;
  Compte_ = 0;
  try {
    if (l.Requete.Toutes)
      Toutes(r, l.Requete, bmp);
    else
      Trace(r, l.Requete, bmp, image);
    // The files' bytes, made once the run is done.
    const auto fichiers = static_cast<int64_t>(r.OctetsListing.size() + r.OctetsCsv.size());
    if (fichiers > 0 && croissance) croissance(fichiers);
    r.Compte = Compte_ + fichiers;
  } catch (...) {
    // This line alone: what it held goes, and the engine starts afresh on
    // the next.
    const bool memoire = [] {
      try {
        throw;
      } catch (const std::bad_alloc&) {
        return true;
      } catch (...) {
        return false;
      }
    }();
    Sortie_.Abandonne();
    Tampon_ = std::string();
    if (Compte_ > 0 && croissance) croissance(-Compte_);
    Allege();
    const int64_t numero = r.Numero;
    r = TResultatLigne{};
    r.Numero = numero;
    EcritErreur(r, memoire ? "mémoire insuffisante pour cette ligne" : "erreur interne pendant cette ligne");
  }
  Croissance_ = nullptr;
}

const TCalibration& TExecuteurLot::Calibration(const TRequete& q, TImageLot* image) {
  static const TCalibration aucune;
  if (q.Options.Repere.empty()) return aucune;
  if (q.Options.Repere == "auto") return image != nullptr ? image->RepereAuto() : aucune;
  auto [it, neuf] = Fichiers_.try_emplace(q.Options.Repere);
  if (neuf) {
    TRepere repere;
    bool lisible = true;
    if (ChargeRepere(q.Options.Repere, repere, it->second.Erreur, lisible)) {
      it->second.Repere = repere;
      it->second.Source = "fichier";
    }
  }
  return it->second;
}

void TExecuteurLot::Trace(TResultatLigne& r, const TRequete& q, const TVueImage& bmp, TImageLot* image) {
  const TPointDemande point{q.x, q.y, q.Hors};
  if (const std::string pourquoi = HorsImage(bmp, point); !pourquoi.empty()) return EcritErreur(r, pourquoi);
  // A calibration file that cannot be used fails the line before anything.
  const TCalibration calibration = AccrocheSurImage(Calibration(q, image), bmp);
  if (q.Options.Repere != "auto" && !q.Options.Repere.empty() && !calibration.Repere)
    return EcritErreur(r, calibration.Erreur);
  if (q.Options.PasX > 0 && q.Options.NbPoints > 0)
    return EcritErreur(r, "« pas-x » et « points » ne vont pas ensemble");
  TExecutionTrace& clic = *Clic_;
  cli::Execute(clic, bmp, q.x, q.y, q.Options);
  Debut(r);
  if (!clic.Trouvee) {
    // trace's own answer, and why the line failed.
    Sortie_.Brut(",\"colour\":null,\"erreur\":");
    Sortie_.Texte(clic.SansPoint ? "aucune trajectoire au point " + TextePoint(point) + " : " +
                                       clic.Resultat.Arret->Raison
                                 : "aucune couleur autour du point " + TextePoint(point));
    if (clic.Suivi.Suivi == TSuivi::Etendu) {
      TSuiviSortie sansTrait = clic.Suivi;
      sansTrait.Prepare = false;  // no stroke, no width
      EcritChampsSuivi(Sortie_, clic.Resultat, sansTrait);
      EcritRaccords(Sortie_, clic.Resultat, sansTrait);
    }
    r.Echec = true;
  } else {
    Sortie_.Caractere(',');
    EcritChampsTrace(Sortie_, clic.Couleur, clic.Resultat, clic.Rapports, clic.Numeriseur.Trajectoire,
                     clic.Suivi.Listing);
    EcritChampsSuivi(Sortie_, clic.Resultat, clic.Suivi);
    const bool donnees = q.Options.Donnees() || q.Options.Separateur != ',';
    if (donnees && !CalculeDonnees(bmp, clic.Resultat, calibration, q.Options, Donnees_)) r.Echec = true;
    if (q.Options.Donnees()) EcritChampsDonnees(Sortie_, Donnees_, calibration, clic.Resultat);
    EcritRaccords(Sortie_, clic.Resultat, clic.Suivi);
    if (!q.Options.Listing.empty()) {
      r.Listing = q.Options.Listing;
      r.OctetsListing = clic.Numeriseur.Trajectoire.Listing.TexteWindows1252();
    }
    if (!q.Options.Csv.empty() && !r.Echec) {
      r.Csv = q.Options.Csv;
      r.OctetsCsv = donnees ? TexteCsvDonnees(Donnees_, calibration.Repere.has_value(), q.Options.Separateur)
                            : TexteCsv(clic.Resultat.Points);
    }
  }
  Fin(r);
}

void TExecuteurLot::Toutes(TResultatLigne& r, const TRequete& q, const TVueImage& bmp) {
  Debut(r);
  Sortie_.Brut(",\"trajectoires\":[");
  bool premiere = true;
  const TSuiviSortie suivi = SuiviToutes(q.Options, bmp);
  ExecuteToutes(*Toutes_, bmp, q.Options, [&](const TTrajectoireTrouvee& t) {
    if (!premiere) Sortie_.Caractere(',');
    premiere = false;
    EcritTrouvee(Sortie_, t, suivi);
  });
  Sortie_.Brut("]");
  Fin(r);
}

}  // namespace traject::cli
