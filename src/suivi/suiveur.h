// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extended following: follows a one-pixel curve of CouleurTraj from a
// clicked pixel through corners, junctions, crossings at any angle and
// cusps, and records it from one end to the other, or once around a closed
// curve. It reports through the same TRapports and fills the same
// TTrajectoire as the exact following, so its callers need not know which
// way ran.
//
// Plain pixels are walked from their 3 x 3 square alone; only where the
// curve is not plain does the walk look further (its own past, the arms
// ahead, the small clusters around it). Each pass walks away from the
// click, one each way; everything they walk is kept.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/pixels.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "suivi/marques.h"
#include "suivi/table_cles.h"

namespace traject {

// Where and why a run had to stop before the curve's end.
struct TArret {
  TPoint Position;
  std::string Raison;  // French, for the information line
};

class TSuiveur {
 public:
  TSuiveur(TTrajectoire& trajectoire, TRapports& rapports) : Trajectoire_(trajectoire), Rapports_(rapports) {}
  TSuiveur(const TSuiveur&) = delete;
  TSuiveur& operator=(const TSuiveur&) = delete;

  void Numeriser(const TVueImage& Bmp, int32_t xClic, int32_t yClic);

  TCouleur CouleurTraj = clJaune;
  // Where the walked picture's (0, 0) lies in the one the user sees: a
  // prepared stroke is a crop. Every point, end, position and message is
  // given in the user's picture.
  TPoint Origine{0, 0};
  // The picture walked is a thinned stroke's centreline, where a crossing
  // often parts into two junctions joined by a bridge the other stroke
  // shares: past the first, the way in is measured before it.
  bool LigneCentrale = false;
  int32_t xE1 = -1, yE1 = -1, xE2 = -1, yE2 = -1;

  // Of the last run, valid until the next one: the first pixel of every
  // branch it left beside the curve, and its stop if it had to stop.
  std::span<const TPoint> Branches() const { return Branches_; }
  const std::optional<TArret>& Arret() const { return Arret_; }

 private:
  enum class TFin : uint8_t { Suite, Bout, Ferme, Repetition, Arret };
  enum class TGenre : uint8_t { Pas, Route, Retour, Bout, Repetition, Arret };

  // What the walk does at a pixel that is not plain.
  struct TAction {
    TGenre Genre = TGenre::Bout;
    TPoint Route[8];  // Pas: Route[0]; Route: NbRoute pixels in order
    int NbRoute = 0;
    int Recul = 0;                // Retour: pixels walked back before going on
    bool SurTrajetSuivi = false;  // the step is onto pixels already walked
    bool Poursuit = false;        // and on past the start, to free pixels beyond
    std::string_view Raison;      // Arret
  };

  struct TVecteur {
    int32_t x = 0, y = 0;
  };

  TFin Marche(TPoint venue, const TPoint* premier = nullptr);
  TAction Decide(TPoint p, TPoint prec, TMasque masque);
  TAction Impasse(TPoint p) const;
  bool Fourche(TPoint depart, TPoint suivant, TPoint bout, int recul) const;
  bool Branche(TPoint b, TPoint u, TVecteur retour, int recul) const;
  bool Noeud(TPoint p, TVecteur D, TPoint u, TAction& a) const;
  // Where an arm leads. neuf: whether it reaches free pixels within a few
  // steps; libres: stop before walked pixels; chemin: the arm's pixels.
  TPoint Sonde(TPoint u, TPoint p, TVecteur D, bool* neuf = nullptr, bool libres = false,
               TPoint* chemin = nullptr, int* longueur = nullptr) const;
  bool Coin(TPoint prec, TPoint p, TPoint c, TPoint d) const;
  TFin Avance(TPoint q, int& debutTentative);
  void Tronque(int debut);

  TPoint ChoisitDepart(TPoint s, TMasque masque) const;
  bool BoutDeBande(TPoint s, TPoint& premier) const;
  void ReleveBranches();
  void Termine();
  void Signale(std::string_view quoi, TPoint p);
  TPoint Vu(TPoint p) const { return {p.x + Origine.x, p.y + Origine.y}; }

  bool Couleur(TPoint q) const { return EstCouleurTraj(*Bmp_, q.x, q.y, CouleurTraj); }
  // The marked neighbours of q, read inline.
  TMasque Masque(TPoint q) const { return MasqueDe(TLecteurMire(*Bmp_, CouleurTraj).Lit(q.x, q.y)); }
  bool Libre(TPoint q) const { return Couleur(q) && !Marques_.Lit(q); }
  // The point k records behind the walk's last one, through the other pass
  // when this one is short.
  bool Derriere(int k, TPoint& p) const;
  TVecteur Direction(TPoint p) const;
  TVecteur Virage(TPoint p, TVecteur D) const;
  int Histoire(TPoint p, TPoint* h, int n) const;
  void Cotes(const TPoint* h, int n, int k, TVecteur D, int& gauche, int& droite) const;
  int CoteDeBande(TPoint p, TVecteur D) const;
  int LeLongDUnAutre(TPoint p, TVecteur D) const;
  int DansLeProlongement(TPoint p, const TPoint* cand, double* ecarts, int n) const;
  static uint64_t Cle(TPoint p, uint32_t extra = 0) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y)) ^
           (static_cast<uint64_t>(extra) << 60);
  }

  TTrajectoire& Trajectoire_;
  TRapports& Rapports_;
  const TVueImage* Bmp_ = nullptr;
  TPoint Depart_;
  TPoint Venue_;  // pass 2's first pixel, where pass 1 does not go
  int Passe_ = 0;
  bool Ferme_ = false;
  int BandeCote_ = 0;  // out of a shallow crossing: the other stroke's side
  TPoint BandeDernier_;
  int IndiceCroisement_ = -1;  // where in the pass the walk last left a shallow crossing
  // The arm chosen at the last crossing, from its first pixel, and where
  // in the pass the walk chose it.
  TPoint Engage_[22];  // up to 2 * Sondage + 2 pixels
  int NbEngage_ = 0, EngageIndice_ = 0, EngageFenetre_ = 3;
  double EngageBonus_ = 0.3;
  // The way in at the last junction whose arms led apart, and where in the
  // pass the walk was there.
  TVecteur JonctionD_;
  int JonctionIndice_ = -100;
  // Buffers kept from run to run: the two passes (each from the start),
  // the pixels where the walk decided, what the branch count marked.
  std::vector<TPoint> Passes_[2];
  std::vector<TPoint> Decisions_;
  std::vector<TPoint> Branches_;
  std::vector<TPoint> MarquesBranches_;
  suivi::TMarques Marques_;
  std::size_t Decalages_[9] = {};  // a step's offset in Marques_, modulo 2^64
  suivi::TTableCles Visites_;      // extra visits of a pixel
  suivi::TTableCles Etats_;        // walks over walked pixels, per pixel and way in
  std::optional<TArret> Arret_;
};

}  // namespace traject
