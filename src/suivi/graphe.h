// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clicked stroke as a small graph, and the stages that read it.
//
// A pixel's neighbours are its 8-neighbours of the colour, less every
// diagonal one that a side neighbour bridges (the walk takes the corner
// pixel): one neighbour makes an end, two a plain pixel, three or more a
// junction pixel. Plain pixels form edges, kept as their first pixel and a
// byte per move; touching junction pixels form clusters. So a one-pixel
// curve, 4-connected corners and all, is a single edge, and the graph of a
// stroke is as large as its junctions, not its length.
//
// The stages, each in its own file:
//   composante.cpp  the edges and clusters reached from the click;
//   fusion.cpp      small loops, short bridges, spurs and shallow
//                   crossings' shared runs folded into their cluster;
//   geometrie.cpp   each arm's direction and bending where it leaves;
//   appariement.cpp each cluster's arms paired as a whole, and the repair
//                   that keeps the clicked curve in one piece;
//   parcours.cpp    the pixels recorded through each cluster.
// TSuiveur (suiveur.cpp) walks the result from the click and records it.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "raster/couleur.h"
#include "raster/image.h"
#include "raster/pixels.h"
#include "raster/trajectoire.h"
#include "suivi/codes.h"
#include "suivi/table_pixels.h"

namespace traject::suivi {

inline constexpr int32_t Aucun = -1;

// A run of plain pixels, with the end pixel of the stroke it reaches if any.
struct TArete {
  TPoint Debut, Fin;                 // its first and last pixel (the same for one pixel)
  int32_t Longueur = 0;              // pixels
  std::size_t Codes = 0;             // where its Longueur - 1 moves begin in the store
  int32_t Amas[2] = {Aucun, Aucun};  // the cluster beside Debut, beside Fin; Aucun: an end
  TPoint Attache[2] = {};            // the cluster pixel each end touches
  bool Fermee = false;               // a closed curve without junction: Fin beside Debut
  bool Absorbee = false;             // folded into a cluster, whose pixels it is now
};

// Where an arm leaves its cluster, walked outward: measured by geometrie.cpp.
struct TGeometrie {
  TPoint Origine;         // the arm's first pixel
  double Tx = 1, Ty = 0;  // unit tangent, outward
  double Courbure = 0;    // 1/px: the tangent's turn per pixel outward, positive towards +y of +x
  double Px = 0, Py = 0;  // a point of its line at Origine, for a straight arm
  bool Droit = false;     // a straight line: (Px, Py) and the tangent give it
  double Portee = 0;      // pixels the fit covers
  double Cap = 0;         // atan2 of the tangent, once the cluster's arms are measured
};

// The length of (dx, dy): the plain root, cheaper than std::hypot, and as
// exact for the pixel offsets it is given.
inline double Longueur(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// A straight line: a point and a unit direction.
struct TDroite {
  double Px = 0, Py = 0, Ux = 1, Uy = 0;
};
struct TPointReel {
  double x = 0, y = 0;
};
TDroite Droite(const std::vector<TPointReel>& points);
double Distance(const TDroite& d, double x, double y);
std::array<TDroite, 2> DeuxDroites(const std::vector<TPointReel>& points, std::array<TDroite, 2> droites,
                                   double* residu);

// A smooth curve through a pass: a quadratic in the frame of the chord
// from one arm's far pixel to the other's, fitted to both arms at once, so
// that the pixels between them are judged by the stroke on both sides.
struct TCourbe {
  double Ox = 0, Oy = 0, Ux = 1, Uy = 0;  // the chord's start and direction
  double C0 = 0, C1 = 0, C2 = 0;          // v = C0 + C1 u + C2 u^2
  bool Valide = false;
  double Ecart(double x, double y) const {
    const double dx = x - Ox, dy = y - Oy, u = dx * Ux + dy * Uy, v = dy * Ux - dx * Uy;
    return std::abs(v - (C0 + C1 * u + C2 * u * u));
  }
};
// Fitted to the points in their order along the stroke, over the widest
// span whose residuals stay within ResiduMax; not Valide when none does.
TCourbe CourbeDe(const std::vector<TPointReel>& points, std::size_t coupure);

// One end of an edge at a cluster.
struct TBras {
  int32_t Arete;
  uint8_t Cote;  // 0: the edge's Debut touches the cluster, 1: its Fin
};

// How a cluster is crossed: from arm A to arm B (indexes in its Bras),
// through the out-and-back arm Detour on the way when there is one. A == B:
// the stroke ends in the cluster, which the pass tours.
struct TPassage {
  int32_t A = Aucun, B = Aucun, Detour = Aucun;
  double Cout = 0;
  // The pixels recorded from A's side to B's, in the pool of TGraphe; with
  // a detour, where in the pool it starts (its foot) and where it is back.
  std::size_t Debut = 0, Nombre = 0;
  std::size_t PiedAller = 0, PiedRetour = 0;
  bool Fait = false;
  // Of the run walking it: the sides already left by (1: A's, 2: B's).
  uint8_t Quittes = 0;
  // In a very shallow crossing modelled as two straight lines, the line
  // the pass keeps to; A and B are Aucun for a stroke that lies wholly in
  // the cluster.
  int32_t Ligne = Aucun;
};

struct TAmas {
  std::vector<TPoint> Pixels;
  std::vector<TBras> Bras;  // live arms once folded (fusion.cpp)
  int32_t Parent = 0;       // union-find while folding
  // Pixels with eight neighbours. As many as its arms less two: a blob, no
  // crossing of one-pixel lines (a five-petal rose's ten arms meet in one
  // with four such pixels).
  int32_t Pleins = 0;
  bool Epais = false;
  // The pairing (appariement.cpp): per arm, its pass or Aucun when left.
  std::vector<TPassage> Passages;
  std::vector<int32_t> PassageDe;
  std::vector<TGeometrie> Geometries;
  std::vector<double> Couts;       // of a pass from arm i to arm j, i * arms + j
  std::vector<bool> Impasses;      // arms that lead to an end of the stroke
  std::vector<int32_t> Longueurs;  // of each arm's edge
  // A very shallow crossing read as two straight lines (appariement.cpp).
  bool Rasant = false;
  std::array<TDroite, 2> Droites;
};

// Where the click lies once the graph is built.
struct TPositionClic {
  int32_t Arete = Aucun, Indice = 0;  // on an edge, its pixel Indice from Debut
  int32_t Amas = Aucun;               // or in a cluster
};

class TGraphe {
 public:
  // Stage 1: the component of s (a pixel of the colour), edges and
  // clusters, walked from s outward and never beyond the stroke.
  void Construit(const TVueImage& bmp, TCouleur couleur, TPoint s);
  // Stage 2: folds into their clusters what belongs to a junction.
  void Fusionne();
  // Stages 3 and 4: each cluster's pairing, then the repair.
  void Apparie();
  // The pixels a pass records, from arm A's side to B's (parcours.cpp).
  const TPassage& Chemin(int32_t amas, int32_t passage);
  // Into a cluster too thick for a one-pixel stroke from beside de: the
  // shortest path to its first pixel with eight neighbours, put in the
  // pool; that pixel.
  TPoint VersEpais(int32_t amas, TPoint de);
  // For a route come in by an arm the pairing left: the arm it turns least
  // into (Aucun when there is none), and a shortest path through the
  // cluster from the one to the other, put in the pool.
  int32_t Suite(int32_t amas, int32_t bras) const;
  void CheminLibre(int32_t amas, int32_t de, int32_t vers);
  // Every pixel of a cluster from s (left out), as a tour put in the pool.
  void Tour(int32_t amas, TPoint s);
  // For test mode: the rule that decides a route coming into a cluster by
  // an arm, and where it applies.
  std::string Regle(int32_t amas, int32_t bras);
  TPoint Lieu(int32_t amas, int32_t bras);

  const std::vector<TArete>& Aretes() const { return Aretes_; }
  const std::vector<TAmas>& Amas() const { return Amas_; }
  std::vector<TAmas>& Amas() { return Amas_; }
  const std::vector<TPoint>& Pool() const { return Pool_; }
  const TCodes& Codes() const { return Codes_; }
  TPositionClic Clic() const;
  // The arm an edge's end is in its cluster (Aucun at an end of the stroke).
  int32_t BrasDe(int32_t arete, int cote) const {
    return BrasIndice_[static_cast<std::size_t>(2 * arete + cote)];
  }
  int32_t Racine(int32_t a) const;
  // The component's pixels and its 2 x 2 blocks: a one-pixel stroke has
  // about as many pixels as length, so blocks stay few.
  int64_t NbPixels() const { return NbPixels_; }
  int64_t NbBlocs() const { return NbBlocs_; }

  // The pixel k of an edge, from Debut (k < Longueur); walks its moves.
  TPoint PixelDe(const TArete& a, int32_t k) const;
  // Its pixels from Debut, into out.
  void PixelsDe(const TArete& a, std::vector<TPoint>& out) const;
  bool EstCouleur(TPoint p) const { return EstCouleurTraj(Bmp_, p.x, p.y, Couleur_); }

 private:
  uint64_t Indice(TPoint p) const {
    return static_cast<uint64_t>(p.y) * static_cast<uint64_t>(Bmp_.Largeur) + static_cast<uint64_t>(p.x);
  }
  // The arm keys: an edge's end pixel and the move to the cluster pixel it
  // touches.
  uint64_t CleBras(TPoint p, uint8_t versAmas) const { return Indice(p) << 3 | (versAmas - 1u); }
  TMasque Masque(TPoint p) const { return MasqueDe(Lecteur().Lit(p.x, p.y)); }
  TLecteurMire Lecteur() const { return TLecteurMire(Bmp_, Couleur_); }

  // composante.cpp
  int32_t AmasDe(TPoint j);
  void Explore(int32_t amas);
  int32_t MarcheArete(TPoint q, uint8_t venue, int32_t amas, TPoint attache);
  // fusion.cpp
  int32_t Tasse(int32_t a);
  void Unit(int32_t a, int32_t b);
  void Absorbe(int32_t arete, int32_t amas);
  bool Fourche(int32_t amas, int32_t tronc);
  bool Bande(int32_t amas, int32_t tronc);
  // geometrie.cpp
 public:
  TGeometrie Mesure(int32_t amas, TBras bras);
  TGeometrie MesureBras(int32_t amas, TBras bras);
  TPoint PixelBras(const TBras& b, int32_t k) const;

 private:
  // appariement.cpp
  void ApparieAmas(int32_t amas);
  bool ApparieRasant(int32_t amas);
  bool SeCroisent(const TAmas& amas, const std::array<TDroite, 2>& d, int32_t k0, int32_t k1) const;
  void PixelsBras(const TBras& b, int n, std::vector<TPointReel>& out) const;
  double CoutPassage(const TAmas& a, int32_t i, int32_t j) const;
  bool Impasse(const TBras& b) const;
  void Resout(const TAmas& amas, uint32_t libres, std::vector<TPassage>& out) const;
  static double CoutTotal(const TAmas& amas, const std::vector<TPassage>& passages);
  static void Indexe(TAmas& amas);
  void Pistes(std::vector<int32_t>& pistes, std::vector<int64_t>& tailles) const;
  void Repare();
  // parcours.cpp
  void Trace(int32_t amas);
  bool SurLigne(const TAmas& amas, const TPassage& p, const std::vector<TPoint>& px,
                std::vector<TPoint>& points) const;
  // IndicesAmas_ or GrilleAmas_ for px; then f(k) for each pixel k of px
  // beside p.
  void IndexePixels(const std::vector<TPoint>& px);
  // p's index in the px last given to IndexePixels, or Aucun.
  int32_t DansAmas(TPoint p) const {
    if (!GrilleAmas_.empty()) {
      const int32_t x = p.x - GrilleX0_, y = p.y - GrilleY0_;
      if (x < 0 || y < 0 || x >= GrilleL_ || y >= GrilleH_) return Aucun;
      return GrilleAmas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(GrilleL_) +
                         static_cast<std::size_t>(x)];
    }
    return Bmp_.Contient(p.x, p.y) ? IndicesAmas_.Lit(Indice(p)) : Aucun;
  }
  template <class F>
  void AutourDe(TPoint p, F&& f) const {
    if (!GrilleAmas_.empty()) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t y = p.y + dy - GrilleY0_;
        if (y < 0 || y >= GrilleH_) continue;
        for (int32_t dx = -1; dx <= 1; ++dx) {
          const int32_t x = p.x + dx - GrilleX0_;
          if ((dx == 0 && dy == 0) || x < 0 || x >= GrilleL_) continue;
          const int32_t k = GrilleAmas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(GrilleL_) +
                                        static_cast<std::size_t>(x)];
          if (k != TTablePixels::Absent) f(static_cast<std::size_t>(k));
        }
      }
      return;
    }
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || !Bmp_.Contient(p.x + dx, p.y + dy)) continue;
        const int32_t k = IndicesAmas_.Lit(Indice({p.x + dx, p.y + dy}));
        if (k != TTablePixels::Absent) f(static_cast<std::size_t>(k));
      }
  }

  TVueImage Bmp_{};
  TCouleur Couleur_ = 0;
  TPoint Clic_{};
  // How the first walk from a plain click reached a node: the arm it came
  // in by and the click's distance from that arm's end pixel.
  uint64_t CleClic_ = 0;
  int32_t DistanceClic_ = -1;
  int32_t AreteClic_ = Aucun;  // the click's edge when it was walked from the click

  std::vector<TArete> Aretes_;
  std::vector<TAmas> Amas_;
  std::vector<int32_t> File_;
  TCodes Codes_;
  TTablePixels PixelsAmas_;          // junction pixel -> its cluster
  TTablePixels Bras_;                // arm key -> edge * 2 + side
  std::vector<TPoint> Pool_;         // the pixels of the passes through clusters
  TTablePixels IndicesAmas_;         // a cluster's pixel -> its index, for VersEpais and Tour
  std::vector<int32_t> GrilleAmas_;  // the same over its box, when it fills it
  int32_t GrilleX0_ = 0, GrilleY0_ = 0, GrilleL_ = 0, GrilleH_ = 0;
  std::vector<int32_t> BrasIndice_;  // per edge end, its arm in its cluster
  int64_t NbPixels_ = 0, NbBlocs_ = 0;
  bool Final_ = false;  // clusters folded: arms are measured through two-arm clusters
  std::vector<std::pair<bool, TGeometrie>> Mesures_;  // per edge end, while folding
  // Fusionne's: its stack of blocks, when each cluster's arms were last put
  // back, each edge end's place in its cluster's arms, the absorbed arms
  // each cluster's list holds, the parallels it weighs.
  struct TBlocFusion {
    int32_t Amas;         // Aucun: the first block, every edge
    uint32_t Heure;       // when it was put on the stack
    std::size_t Suivant;  // its entries left: those before this place
  };
  std::vector<TBlocFusion> FileFusion_;
  std::vector<uint32_t> HeureFusion_;
  std::vector<int32_t> PositionBras_;
  std::vector<int32_t> MortsFusion_;
  std::vector<int32_t> ParentsFusion_;  // Parent of each cluster, paths halved
  std::vector<std::pair<int32_t, int32_t>> ParallelesFusion_;
};

}  // namespace traject::suivi
