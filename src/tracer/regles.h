// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The case analysis as data. A set of marked neighbours is a mask, bit d-1
// for direction code d; a rule row gives one entry per DirPrec, Station
// first, then the codes in order. A 256-entry index gives the rule of a mask
// in one step. Tables are written in the same order and shape as the case
// tables they come from, so they can be checked row by row.
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "raster/directions.h"
#include "raster/pixels.h"

namespace traject::regles {

// Cells named by the direction that leads to them from the centre.
inline constexpr TDirection NO = NordOuest, N = Nord, NE = NordEst, O = Ouest, E = Est, SO = SudOuest,
                            S = Sud, SE = SudEst;

template <class... T>
constexpr TMasque Cel(T... cellules) {
  return static_cast<TMasque>((Bit(cellules) | ...));
}

// An entry: a direction 1..8 sets DirSuiv; the others keep it.
using TEntree = uint8_t;
inline constexpr TEntree Garde = 9;       // keep, silently
inline constexpr TEntree Msg = 10;        // keep, and show the row's message in test mode
inline constexpr TEntree Arret = 11;      // stop the trace (CasNonResolu)
using TEntrees = std::array<TEntree, 9>;  // by DirPrec: Station, Nord ... NordEst

constexpr TEntrees Partout(TEntree e) {
  TEntrees t{};
  t.fill(e);
  return t;
}

// What a branch looks at before it applies: one pixel that must be marked,
// and an emptiness test beyond a neighbour (Vide, Station for none) that
// must give VideAttendu.
struct TCondition {
  bool Sonde = false;
  int8_t dx = 0, dy = 0;
  TDirection Vide = Station;
  bool VideAttendu = true;
};
inline constexpr TCondition Sinon{};
constexpr TCondition SiVide(TDirection d) { return {false, 0, 0, d, true}; }
constexpr TCondition SiPasVide(TDirection d) { return {false, 0, 0, d, false}; }
constexpr TCondition SiMarque(int8_t dx, int8_t dy, TDirection vide = Station) {
  return {true, dx, dy, vide, true};
}

// What follows the message of a row.
enum TAjout : uint8_t { SansAjout = 0, AvecNom = 1, AvecDump = 2 };  // NomDirection(DirPrec); the Mire dump

// One row, or one branch of a set tried in order: the first branch whose
// condition holds applies, and the last branch of a set is always Sinon.
struct TRangee {
  TMasque Cellules = 0;  // 0: a further branch of the set above
  TCondition Condition{};
  bool Enregistre = false;  // records (x + dxEnr, y + dyEnr) in pass 2, whatever DirPrec
  int8_t dxEnr = 0, dyEnr = 0;
  TEntrees Entrees{};
  std::string_view Message{};
  uint8_t Ajout = SansAjout;
};

constexpr TRangee Rangee(TMasque cellules, TEntrees e, std::string_view message = {},
                         uint8_t ajout = SansAjout) {
  return {cellules, Sinon, false, 0, 0, e, message, ajout};
}
constexpr TRangee Branche(TMasque cellules, TCondition condition, TEntrees e, std::string_view message = {},
                          uint8_t ajout = SansAjout) {
  return {cellules, condition, false, 0, 0, e, message, ajout};
}

// Skew crossings: two values of DirPrec leave one way; any other DirPrec is
// decided by DirAnte, and an unforeseen DirAnte shows the message.
struct TRegleAnte {
  TMasque Cellules;
  TDirection Prec1, Prec2;
  TDirection Sortie;
  TEntrees ParAnte;  // by DirAnte
  std::string_view Message;
};

struct TPassage {
  TDirection De, Vers;  // DirPrec -> DirSuiv
};

template <class... P>
constexpr TEntrees ParAnte(P... passages) {
  TEntrees t = Partout(Msg);
  ((t[passages.De] = passages.Vers), ...);
  return t;
}

// A sharp tip resolved in one iteration. The detector runs from the current
// pixel plus (dx0, dy0); six-cell cases apply only after a move PrecRequise.
struct TReglePointe {
  TMasque Cellules;
  TDirection PrecRequise;  // Station: any DirPrec (five cells)
  TDirection Sens, Cote;
  int8_t dx0, dy0;
  TDirection Sortie;
  std::string_view Succes, Echec;
};

// Where the recorded runs of a tip start and end: the current pixel as it
// was when the case started, or one of the two points of the detector.
enum TOrigine : uint8_t { Cour, P1, P2 };
inline constexpr int8_t Bas = -1, Haut = +1;  // coordinates run down or up

// One straight run of recorded points along the row (or column) of Ligne,
// from the coordinate of De + DecalDe to that of A + DecalA, both included.
struct TParcours {
  TOrigine Ligne;
  TOrigine De;
  int8_t DecalDe;
  TOrigine A;
  int8_t DecalA;
  int8_t Pas;
};

// The three runs of a family of tip cases and the point whose row (or
// column) becomes the current one. Sens Ouest and Est run along rows.
struct TEnregistrements {
  bool Six;
  TDirection Sens;
  TParcours Parcours[3];
  TOrigine Saut;
};

// The rule of a mask: at most one of the three is set.
struct TRegle {
  const TRangee* Rangees = nullptr;
  const TRegleAnte* Ante = nullptr;
  const TReglePointe* Pointe = nullptr;
};

// What names each mask, beside the rules, for the checks made while the
// index is built: there a pointer into an inline table cannot always be
// compared with null (not under -fno-delete-null-pointer-checks, which the
// sanitizers imply).
enum class TFormeRegle : uint8_t { Aucun, Rangees, Ante, Pointe };

struct TIndex {
  std::array<TRegle, 256> Regles{};
  std::array<TFormeRegle, 256> Formes{};
  constexpr const TRegle& operator[](std::size_t m) const { return Regles[m]; }
};

// Index building, at compile time: a mask of the wrong size, a set named
// twice, a set of branches without a last Sinon, an entry that is neither a
// direction nor Garde, Msg or Arret, or a Msg on a row without a message
// does not compile.
consteval TRegle& Place(TIndex& index, TMasque m, int nbCellules, TFormeRegle forme) {
  if (NombreDeVoisins(m) != nbCellules) throw "set of the wrong size";
  if (index.Formes[m] != TFormeRegle::Aucun) throw "set named twice";
  index.Formes[m] = forme;
  return index.Regles[m];
}

consteval void VerifieEntrees(const TEntrees& e, std::string_view message) {
  for (TEntree v : e) {
    if (v == Station || v > Arret) throw "an entry that is no direction, Garde, Msg or Arret";
    if (v == Msg && message.empty()) throw "a Msg entry on a row without a message";
  }
}

// Rows of a table, a plain array or a built std::array.
template <class TTable>
consteval void IndexeRangees(TIndex& index, const TTable& t, int nbCellules) {
  const std::size_t n = std::size(t);
  for (std::size_t i = 0; i < n; ++i) {
    VerifieEntrees(t[i].Entrees, t[i].Message);
    if (t[i].Cellules == 0) continue;
    std::size_t j = i;
    while (j + 1 < n && t[j + 1].Cellules == 0) ++j;
    const TCondition& k = t[j].Condition;
    if (k.Sonde || k.Vide != Station) throw "set without a last Sinon branch";
    Place(index, t[i].Cellules, nbCellules, TFormeRegle::Rangees).Rangees = &t[i];
  }
}

template <std::size_t n>
consteval void Indexe(TIndex& index, const TRegleAnte (&t)[n], int nbCellules) {
  for (const TRegleAnte& r : t) {
    VerifieEntrees(r.ParAnte, r.Message);
    Place(index, r.Cellules, nbCellules, TFormeRegle::Ante).Ante = &r;
  }
}

template <std::size_t n>
consteval void Indexe(TIndex& index, const TReglePointe (&t)[n], int nbCellules) {
  for (const TReglePointe& p : t) Place(index, p.Cellules, nbCellules, TFormeRegle::Pointe).Pointe = &p;
}

// The number of sets an index gives a rule.
consteval int NbRegles(const TIndex& index) {
  int n = 0;
  for (TFormeRegle g : index.Formes) n += g != TFormeRegle::Aucun;
  return n;
}

// The emptiness test beyond the neighbour in direction d.
bool VideAu(TDirection d, const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);

}  // namespace traject::regles
