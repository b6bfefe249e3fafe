#pragma once
// The only way the program looks at pixels: one colour, the two 3 x 3 views
// (presence and colours) and the emptiness tests beyond a neighbour.
// Everything outside the picture reads as empty; callers never check bounds.
#include <array>
#include <cstdint>
#include <cstring>

#include "raster/couleur.h"
#include "raster/directions.h"
#include "raster/image.h"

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
  return LitPixel(Bmp.Ligne(y) + 3 * static_cast<std::ptrdiff_t>(x));
}

inline bool EstCouleurTraj(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj) {
  return CouleurPixel(Bmp, x, y) == CouleurTraj;
}

// Pixels near the border, one at a time; LitMire's slow path.
TMasque LitMireBord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj, TMire& m);

namespace detail {

// Bytes 0..8 of a row of three pixels against the colour: one bit per pixel,
// the west one lowest.
inline uint32_t TroisPixels(const uint8_t* p, uint64_t motif, uint8_t rouge) {
  uint64_t huit;
  std::memcpy(&huit, p, 8);
  huit ^= motif;
  return static_cast<uint32_t>((huit & 0xFFFFFFu) == 0) |
         (static_cast<uint32_t>(((huit >> 24) & 0xFFFFFFu) == 0) << 1) |
         (static_cast<uint32_t>(((huit >> 48) == 0) & (p[8] == rouge)) << 2);
}

// A row of three pixels of the neighbourhood, from its three bits: the cells,
// the count and the mask.
struct TTriplet {
  uint64_t Cellules;  // flag bytes at 0, 3 and 6, to be shifted by the row
  uint8_t Nombre;
  uint8_t Masque[3];  // direction bits for the top, middle and bottom row
};

consteval std::array<TTriplet, 8> ConstruitTriplets() {
  std::array<TTriplet, 8> t{};
  for (uint32_t v = 0; v < 8; ++v) {
    const uint32_t o = v & 1, c = (v >> 1) & 1, e = (v >> 2) & 1;  // west, centre, east
    t[v].Cellules = o | (uint64_t{c} << 24) | (uint64_t{e} << 48);
    t[v].Nombre = static_cast<uint8_t>(o + c + e);
    t[v].Masque[0] =
        static_cast<uint8_t>((o ? Bit(NordOuest) : 0) | (c ? Bit(Nord) : 0) | (e ? Bit(NordEst) : 0));
    t[v].Masque[1] = static_cast<uint8_t>((o ? Bit(Ouest) : 0) | (e ? Bit(Est) : 0));
    t[v].Masque[2] =
        static_cast<uint8_t>((o ? Bit(SudOuest) : 0) | (c ? Bit(Sud) : 0) | (e ? Bit(SudEst) : 0));
  }
  return t;
}

constexpr auto Triplets = ConstruitTriplets();

// A full row counts three, and three full rows give each of the eight
// neighbours once.
static_assert([] {
  const auto [haut, milieu, bas] = Triplets[7].Masque;
  return Triplets[7].Nombre == 3 && (haut & milieu) == 0 && (haut & bas) == 0 && (milieu & bas) == 0 &&
         (haut | milieu | bas) == 0xFF;
}());

}  // namespace detail

// Fills m and returns the set of marked neighbours (the Masque of m).
// Inline: the walk reads one neighbourhood per step.
[[gnu::always_inline]] inline TMasque LitMire(const TVueImage& Bmp, int32_t x, int32_t y,
                                              TCouleur CouleurTraj, TMire& m) {
  // A colour with bits above 0xFFFFFF (or -1) is never in a picture.
  if (x >= 1 && y >= 1 && x < Bmp.Largeur - 1 && y < Bmp.Hauteur - 1 &&
      static_cast<uint32_t>(CouleurTraj) <= 0xFFFFFFu) {
    const uint8_t b = Bleu(CouleurTraj), v = Vert(CouleurTraj), r = Rouge(CouleurTraj);
    // Inside: the nine pixels lie in three runs of nine bytes.
    const uint64_t un = b | (uint64_t{v} << 8) | (uint64_t{r} << 16);
    const uint64_t motif = un | (un << 24) | (un << 48);
    const uint8_t* haut = Bmp.Ligne(y - 1) + 3 * static_cast<std::ptrdiff_t>(x - 1);
    const detail::TTriplet& t0 = detail::Triplets[detail::TroisPixels(haut, motif, r)];
    const detail::TTriplet& t1 = detail::Triplets[detail::TroisPixels(haut + Bmp.OctetsParLigne, motif, r)];
    const uint32_t l2 = detail::TroisPixels(haut + 2 * Bmp.OctetsParLigne, motif, r);
    const detail::TTriplet& t2 = detail::Triplets[l2];
    // Cell (dx + 1) * 3 + (dy + 1): the top row at bytes 0, 3, 6, the middle
    // one a byte further, the bottom one two (its east cell is byte 8).
    const uint64_t cellules = t0.Cellules | (t1.Cellules << 8) | (t2.Cellules << 16);
    std::memcpy(m.Cellule, &cellules, 8);
    m.Cellule[cSE] = static_cast<uint8_t>(l2 >> 2);
    m.S = static_cast<uint8_t>(t0.Nombre + t1.Nombre + t2.Nombre);
    return static_cast<TMasque>(t0.Masque[0] | t1.Masque[1] | t2.Masque[2]);
  }
  return LitMireBord(Bmp, x, y, CouleurTraj, m);
}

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
