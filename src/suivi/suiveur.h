// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extended following: follows a one-pixel curve of CouleurTraj from a
// clicked pixel through corners, junctions, crossings at any angle and
// cusps, and records it from one end to the other, or once around a closed
// curve. It reports through the same TRapports and fills the same
// TTrajectoire as the exact following, so its callers need not know which
// way ran.
//
// The stroke is read as a small graph (graphe.h) and each junction decided
// once, with all its arms in view; the route is then walked from the click
// both ways and its points written once, at the end.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/pixels.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "suivi/graphe.h"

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

  void Numeriser(const TVueImage& Bmp, int32_t xClic, int32_t yClic) {
    Analyse(Bmp, xClic, yClic);
    Acheve();
  }

  // Numeriser in two steps, for a caller that first asks how wide the
  // stroke is: Analyse reads the clicked stroke and reports nothing;
  // Acheve follows it and records and reports the run, as Numeriser does.
  // False when there is no pixel of the colour around the click.
  bool Analyse(const TVueImage& Bmp, int32_t xClic, int32_t yClic);
  void Acheve();
  // Of the stroke analysed: its pixels over its pixels less its 2 x 2
  // blocks. A one-pixel curve gives 1, corners, blocks and crossings of
  // one-pixel lines near it; a band n pixels wide gives about n.
  double Epaisseur() const;
  // The pixels the last run's analysis read: what it cost, however few it
  // recorded.
  int64_t PixelsLus() const { return Analyse_ ? Graphe_.NbPixels() : 0; }

  TCouleur CouleurTraj = clJaune;
  // Where the walked picture's (0, 0) lies in the one the user sees: a
  // prepared stroke is a crop. Every point, end, position and message is
  // given in the user's picture.
  TPoint Origine{0, 0};
  int32_t xE1 = -1, yE1 = -1, xE2 = -1, yE2 = -1;

  // Of the last run, valid until the next one: the first pixel of every
  // branch it left beside the curve, and its stop if it had to stop.
  std::span<const TPoint> Branches() const { return Branches_; }
  const std::optional<TArret>& Arret() const { return Arret_; }

 private:
  // A piece of the route: pixels De to A of an edge (either way), or a
  // range of the graph's pool (reversed or not).
  struct TMorceau {
    int32_t Arete = suivi::Aucun;
    int32_t De = 0, A = 0;
    std::size_t Debut = 0, Nombre = 0;
    bool Inverse = false;
    std::size_t Longueur() const {
      return Arete != suivi::Aucun ? static_cast<std::size_t>(std::abs(A - De) + 1) : Nombre;
    }
  };
  // Where a pass goes next: along an edge, from its pixel Indice, towards
  // its Fin (Sens 1) or its Debut (Sens -1).
  struct TEtape {
    int32_t Arete = suivi::Aucun;
    int32_t Indice = 0;
    int Sens = 1;
  };

  void Parcourt();
  void Passe(int passe, TEtape etape);
  bool Entre(int passe, int32_t amas, int32_t bras, TEtape& suite);
  void DepuisAmas(int32_t amas);
  bool EstDetour(int32_t arete, int cote) const;
  void Visite(int32_t amas, int32_t bras);
  void ReleveBranches();
  void ReleveLignes(int32_t amas);
  void Termine();
  void Ecrit(const TMorceau& m, TPoint* t, bool inverse) const;
  void Signale(std::string_view quoi, TPoint p);
  TPoint Vu(TPoint p) const { return {p.x + Origine.x, p.y + Origine.y}; }
  TPoint Dernier(int passe) const;

  TTrajectoire& Trajectoire_;
  TRapports& Rapports_;
  const TVueImage* Bmp_ = nullptr;
  suivi::TGraphe Graphe_;
  bool Analyse_ = false;   // a stroke was found by Analyse
  bool Recentre_ = false;  // the click was moved onto the stroke
  TPoint Clic_;            // the click as given
  TPoint Depart_;          // the pixel the run starts from
  suivi::TPositionClic Position_;
  int32_t ClicPassage_ = suivi::Aucun;  // a click in a cluster: the pass through it
  std::size_t ClicPool_ = 0;            // and its place in the pool
  bool Ferme_ = false;
  int Passe1Sens_ = 1;
  std::vector<TMorceau> Passes_[2];
  std::vector<uint8_t> AreteVue_;                         // per edge: walked by the run
  std::vector<int32_t> AmasVus_;                          // clusters entered, in order
  std::vector<TPoint> EntreesAmas_;                       // the pixel recorded before each
  std::vector<std::pair<int32_t, int32_t>> PassagesVus_;  // cluster, pass: walked by the run
  std::vector<TPoint> Branches_;
  std::optional<TArret> Arret_;
};

}  // namespace traject
