#pragma once
// The only way the program looks at pixels: one colour, the two 3 x 3 views
// (presence and colours) and the emptiness tests beyond a neighbour.
// Everything outside the picture reads as empty; callers never check bounds.
#include <cstdint>

#include "couleur.h"
#include "directions.h"
#include "image.h"

namespace traject {

// Flat cell index (dx + 1) * 3 + (dy + 1): the west column first.
enum TCellule : uint8_t { cNO = 0, cO = 1, cSO = 2, cN = 3, cMi = 4, cS = 5, cNE = 6, cE = 7, cSE = 8 };

// Cell reached by a move in direction d (1..8).
inline constexpr uint8_t CelluleDeDirection[9] = {cMi, cN, cNO, cO, cSO, cS, cSE, cE, cNE};

struct TMire {
  uint8_t Cellule[9] = {};
  uint8_t S = 0;  // marked cells, centre included
};

struct TMireCouleurs {
  int32_t Cellule[9] = {};
};

// Set of marked neighbours: bit d-1 for direction code d.
using TMasque = uint8_t;
constexpr TMasque Bit(TDirection d) { return static_cast<TMasque>(1u << (d - 1)); }

inline TMasque Masque(const TMire& m) {
  TMasque r = 0;
  for (uint8_t d = 1; d <= 8; ++d) r |= static_cast<TMasque>(m.Cellule[CelluleDeDirection[d]] << (d - 1));
  return r;
}

inline TCouleur CouleurPixel(const TVueImage& Bmp, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x > Bmp.Largeur - 1 || y > Bmp.Hauteur - 1) return PasDeCouleur;
  const uint8_t* p = Bmp.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x);
  return p[2] | (p[1] << 8) | (p[0] << 16);
}

inline bool EstCouleurTraj(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj) {
  return CouleurPixel(Bmp, x, y) == CouleurTraj;
}

// Fills m and returns the set of marked neighbours (the Masque of m).
TMasque LitMire(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj, TMire& m);
void LitMireCouleurs(const TVueImage& Bmp, int32_t x, int32_t y, TMireCouleurs& m);

bool VideAuNord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAuSud(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAuNordOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAuSudOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAuSudEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);
bool VideAuNordEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);

}  // namespace traject

namespace traject {

// The colour a click takes: the first non-black cell in index order (the
// west column first, top to bottom), 0 when there is none.
inline TCouleur PremiereCouleur(const TMireCouleurs& m) {
  for (int32_t c : m.Cellule)
    if (c != 0) return c;
  return 0;
}

}  // namespace traject
