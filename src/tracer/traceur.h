// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numeriser: follows a one-pixel curve of CouleurTraj from a clicked pixel and
// records it from one end to the other, or once around a closed curve.
//
// The tracer object lives as long as the window: DirSuiv and DirAnte carry
// over from one run to the next. One handler per count of marked cells; the
// dense ones live in files of their own.
#include <cstdint>
#include <string_view>

#include "raster/couleur.h"
#include "raster/directions.h"
#include "raster/image.h"
#include "raster/pixels.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "tracer/etats_vus.h"
#include "tracer/mouvements.h"

namespace traject {

namespace regles {
struct TCondition;
struct TRangee;
struct TRegleAnte;
struct TReglePointe;
}  // namespace regles

// Run state, local to one call of Numeriser and shared by the handlers.
struct TCourse {
  const TVueImage& Bmp;
  int32_t Passe = 1;
  int32_t xCour = 0, yCour = 0;
  int32_t xDepart = 0, yDepart = 0;
  int32_t Largeur = 0, Hauteur = 0;
  int32_t DernierIndex = -1;
  bool ExtremiteAtteinte = false;
  bool CasNonResolu = false;
};

class TTraceur {
 public:
  TTraceur(TTrajectoire& trajectoire, TRapports& rapports) : Trajectoire_(trajectoire), Rapports_(rapports) {}

  // Always returns true: the run always completes.
  bool Numeriser(const TVueImage& Bmp, int32_t xClic, int32_t yClic);

  TCouleur CouleurTraj = clJaune;
  TMire Mire;
  TMasque MasqueMire = 0;  // marked neighbours of Mire, read with it
  TDirection DirPrec = Station;
  TDirection DirSuiv = Station;
  TDirection DirAnte = Station;
  int32_t xE1 = 0, yE1 = 0, xE2 = 0, yE2 = 0;
  // The last run stopped on a square the tables do not resolve.
  bool NonResolu = false;

  // Pass 2 along a curve whose every pixel pass 1 found plain (two marked
  // neighbours; an end at the start) replays pass 1's moves rather than
  // walking: the same points, ends, messages and state after the run, at
  // the cost of a copy. False walks it, for tests that hold one against the
  // other.
  bool RejouePasse1 = true;
  int64_t NbRejeux = 0;  // runs whose pass 2 was replayed

 private:
  // Each handler may set DirSuiv; only Traite2 may end a pass by returning
  // true, without the common step. Plain continuations (three marked
  // cells) are run inline by the frame (continuation.h).
  bool Traite2(TCourse& c);
  void Traite4(TCourse& c);
  void Traite5(TCourse& c);
  void Traite6(TCourse& c);

  // Shared by the handlers.
  bool Marque(const TCourse& c, int32_t dx, int32_t dy) const {
    return EstCouleurTraj(c.Bmp, c.xCour + dx, c.yCour + dy, CouleurTraj);
  }
  // Recording happens in the second pass only.
  void Enregistre(TCourse& c, int32_t x, int32_t y) {
    if (c.Passe == 2) Trajectoire_.AjoutePoint(x, y, c.DernierIndex);
  }
  bool ModeTest() const { return Rapports_.ModeTest(); }
  void Message(std::string_view texte) { MessageTest(Rapports_, texte); }
  void Dump(const TCourse& c) { AfficheMireTest(Rapports_, Mire, c.xCour, c.yCour); }

  // The case analysis of the dense neighbourhoods, driven by the tables of
  // regles.h: the first branch of a set whose condition holds applies.
  void AppliqueRangees(TCourse& c, const regles::TRangee* r);
  bool Verifie(const TCourse& c, const regles::TCondition& k) const;
  void AppliqueEntree(TCourse& c, uint8_t entree, std::string_view message, uint8_t ajout);
  void AppliqueAnte(TCourse& c, const regles::TRegleAnte& r);
  // A sharp tip in one iteration; with six cells only after the required move.
  void TraitePointe(TCourse& c, const regles::TReglePointe& p, bool six);

  TTrajectoire& Trajectoire_;
  TRapports& Rapports_;
  TEtatsVus EtatsVus_;
  TMouvements Mouvements_;  // pass 1's
};

}  // namespace traject
