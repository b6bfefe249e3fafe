// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One digitization, whoever asks for it: the window on a release, the
// command line, the fuzzers, the benchmarks and the tests all go through
// TNumeriseur::Numerise, so a new way of following plugs in here only.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preparation/fond.h"  // SurFondNoir: where ToleranceAuto means 0, for the commands
#include "preparation/preparation.h"
#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "suivi/suiveur.h"
#include "tracer/traceur.h"

namespace traject {

// The two measures and the point both start from.
struct TMesures {
  int32_t PointDebut = 0;
  long double Surface = 0;
  long double Perimetre = 0;
};

// The way a run follows its curve: the exact following of the case tables,
// or the extended one that goes through junctions, crossings and cusps.
enum class TSuivi : uint8_t { Exact, Etendu };

struct TResultat {
  std::span<const TPoint> Points;  // Traj's first NbPoints: valid until the next run
  TPoint E1, E2;
  TMesures Mesures;
  std::chrono::steady_clock::duration Duree{};  // of the following alone, measures left out
  // The extended following only (empty after an exact run), valid until
  // the next run: the first pixel of each branch it left, and its stop.
  std::span<const TPoint> Branches;
  std::optional<TArret> Arret;
  // The colour followed and, after NumeriseEtendu, what it found of the
  // picture: its background and the stroke's width.
  TCouleur Couleur = PasDeCouleur;
  TCouleur Fond = clNoir;
  int Tolerance = 0;  // after NumeriseEtendu: the one used, chosen when asked for ToleranceAuto
  double Epaisseur = 0;
  bool Aminci = false;  // the stroke was wider than a pixel: its centreline was walked
  // The gaps the run was carried across (another ink drawn over the curve,
  // a dashed line's), each from the side walked first, in the order walked.
  std::span<const TRaccord> Raccords;
};

// Of raccords, those whose two sides are both points of the run, oriented
// and ordered as it walks them, into out.
void RaccordsParcourus(std::span<const TPoint> points, const std::vector<TRaccord>& raccords,
                       std::vector<TRaccord>& out);

// The point list and the tracer of one user. It lives as long as that user
// (the window, a command): the tracer's directions carry over from one run
// to the next.
class TNumeriseur {
  // Passes everything on, keeping the last information text, so that a run
  // can add a line to it.
  class TRelais : public TRapports {
   public:
    explicit TRelais(TRapports& cible) : Cible(cible) {}
    bool ModeTest() const override { return Cible.ModeTest(); }
    void MontreMessage(std::string_view texte) override { Cible.MontreMessage(texte); }
    void Info(std::string_view texte) override {
      Dernier = texte;
      Cible.Info(texte);
    }
    void PositionneMire(int32_t x, int32_t y) override { Cible.PositionneMire(x, y); }
    void Etiquette(TEtiquette e, std::string_view texte) override { Cible.Etiquette(e, texte); }
    void AjouteLigne(std::string_view ligne) {
      Info(Dernier.empty() ? std::string(ligne) : Dernier + "\n" + std::string(ligne));
    }
    TRapports& Cible;
    std::string Dernier;  // of the run under way
  };
  TRelais Relais_;

 public:
  explicit TNumeriseur(TRapports& rapports)
      : Relais_(rapports), Traceur(Trajectoire, Relais_), Suiveur(Trajectoire, Relais_) {}
  TNumeriseur(const TNumeriseur&) = delete;
  TNumeriseur& operator=(const TNumeriseur&) = delete;

  // Sets up the listing, follows the curve of colour couleur from (x, y)
  // the chosen way and measures what was recorded. On a picture whose
  // background is not black, an exact run the tables cannot resolve (a
  // square they leave, or a single pixel walked onto itself) says so on the
  // information line, and that the extended following reads such pictures.
  TResultat Numerise(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y,
                     TSuivi suivi = TSuivi::Exact);

  // A click followed the extended way on any picture: the background is
  // the picture's commonest colour, the colour followed the released
  // pixel's own (or the nearest stroke's within a few pixels), the stroke
  // every touching pixel within tolerance (0 to 255, or ToleranceAuto: 0 on
  // a drawing on black, else the one the picture's colours give, which the
  // information line then says) of it. A stroke wider than a pixel is
  // walked along its centreline; at tolerance 0, a stroke one pixel wide is
  // walked straight away, with no preparation. Points, ends and messages
  // are in the picture's coordinates; the picture is not
  // changed.
  TResultat NumeriseEtendu(const TVueImage& bmp, int32_t x, int32_t y, int tolerance);

  TTrajectoire Trajectoire;
  TTraceur Traceur;
  TSuiveur Suiveur;
  TPreparateur Preparateur;

  // While image stays unchanged over many runs (trace-all: a noise
  // picture gives a hundred thousand), whether it is on black is worked
  // out once, the first time a run on it needs to know, or is given
  // (noir: 1 or 0). Two pictures can be held so (trace-all's picture and
  // a curve's rest); nullptr forgets.
  void FondFixe(int place, const TVueImage* image, int noir = -1) {
    Fonds_[static_cast<std::size_t>(place)] = {image == nullptr ? TVueImage{} : *image, noir};
  }

 private:
  bool EstSurFondNoir(const TVueImage& bmp);
  struct TFondRetenu {
    TVueImage Image;  // no Octets: none held
    int Noir = -1;    // -1: not worked out yet
  };
  std::array<TFondRetenu, 2> Fonds_{};
  TResultat Suit(const TVueImage& bmp, TCouleur couleur, int32_t x, int32_t y, TPoint origine);
  // The run of the stroke Suiveur has analysed, timed from debut.
  TResultat Acheve(TCouleur couleur, std::chrono::steady_clock::time_point debut);
  static TPoint PlusProche(const TVueImage& bmp, TCouleur couleur, TPoint p, TPoint graine);
  void Mesure(TResultat& r);

  std::vector<TRaccord> Raccords_;
};

// The colour a click takes: the first non-black cell of the 3 x 3 square
// around (x, y), 0 when there is none.
TCouleur CouleurDuClic(const TVueImage& bmp, int32_t x, int32_t y);

}  // namespace traject
