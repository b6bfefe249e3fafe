// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The only way the program looks at pixels: one colour, the two 3 x 3 views
// (presence and colours) and the emptiness tests beyond a neighbour.
// Everything outside the picture reads as empty; callers never check bounds.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "raster/couleur.h"
#include "raster/directions.h"
#include "raster/image.h"

namespace traject {

// Flat cell index (dx + 1) * 3 + (dy + 1): the west column first (the
// numberings side by side: directions.h).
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
constexpr int NombreDeVoisins(TMasque m) { return std::popcount(m); }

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

// The 3 x 3 square as nine bits, row by row from the top and west first:
// bit (dy + 1) * 3 + (dx + 1), the centre at bit 4. A walk keeps it in a
// register and turns it into a count, a mask or a TMire by table.
using TVoisinage = uint32_t;
inline constexpr TVoisinage BitCentre = 1u << 4;

// Pixels near the border, one at a time; the slow path of TLecteurMire.
TVoisinage LitVoisinageBord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj);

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

struct TResume {
  uint8_t Nombre;  // marked cells, centre included: Mire.S
  TMasque Masque;  // marked neighbours
};

// The cell of bit b: (dx + 1) * 3 + (dy + 1) with dx = b % 3 - 1, dy = b / 3 - 1.
constexpr int CelluleDuBit(int b) { return (b % 3) * 3 + b / 3; }

consteval std::array<TResume, 512> ConstruitResumes() {
  std::array<TResume, 512> t{};
  for (uint32_t v = 0; v < 512; ++v) {
    for (int b = 0; b < 9; ++b) {
      if (!((v >> b) & 1)) continue;
      ++t[v].Nombre;
      for (uint8_t d = 1; d <= 8; ++d)
        if (CelluleDeDirection[d] == CelluleDuBit(b)) t[v].Masque |= Bit(static_cast<TDirection>(d));
    }
  }
  return t;
}

// Cells 0..7 of a TMire as the bytes of one word, the lowest first; cell 8
// (SE) is bit 8 in both orders.
consteval std::array<uint64_t, 512> ConstruitCellules() {
  std::array<uint64_t, 512> t{};
  for (uint32_t v = 0; v < 512; ++v)
    for (int b = 0; b < 8; ++b)
      if ((v >> b) & 1) t[v] |= uint64_t{1} << (8 * CelluleDuBit(b));
  return t;
}

inline constexpr auto Resumes = ConstruitResumes();
inline constexpr auto Cellules = ConstruitCellules();

static_assert(CelluleDuBit(4) == cMi && CelluleDuBit(8) == cSE && CelluleDuBit(0) == cNO &&
              CelluleDuBit(2) == cNE);
static_assert(Resumes[511].Nombre == 9 && Resumes[511].Masque == 0xFF && Resumes[BitCentre].Masque == 0);

}  // namespace detail

constexpr uint8_t NombreDe(TVoisinage v) { return detail::Resumes[v].Nombre; }
constexpr TMasque MasqueDe(TVoisinage v) { return detail::Resumes[v].Masque; }

inline void RemplitMire(TVoisinage v, TMire& m) {
  const uint64_t cellules = detail::Cellules[v];
  std::memcpy(m.Cellule, &cellules, 8);
  m.Cellule[cSE] = static_cast<uint8_t>(v >> 8);
  m.S = NombreDe(v);
}

// The picture as a walk reads it: its first byte, its stride, its inside and
// the colour's byte pattern, all held by value so that a walk keeps them in
// registers rather than reloading them after every store.
class TLecteurMire {
 public:
  TLecteurMire(const TVueImage& Bmp, TCouleur CouleurTraj)
      : Octets_(Bmp.Octets),
        OctetsParLigne_(Bmp.OctetsParLigne),
        Largeur_(Bmp.Largeur),
        Hauteur_(Bmp.Hauteur),
        Couleur_(CouleurTraj) {
    // A colour with bits above 0xFFFFFF (or -1) is never in a picture: no
    // inside, and the slow path finds nothing.
    if (static_cast<uint32_t>(CouleurTraj) <= 0xFFFFFFu && Bmp.Largeur >= 3 && Bmp.Hauteur >= 3) {
      LargeurInterieure_ = static_cast<uint32_t>(Bmp.Largeur - 2);
      HauteurInterieure_ = static_cast<uint32_t>(Bmp.Hauteur - 2);
    }
    Rouge_ = Rouge(CouleurTraj);
    const uint64_t un = Bleu(CouleurTraj) | (uint64_t{Vert(CouleurTraj)} << 8) | (uint64_t{Rouge_} << 16);
    Motif_ = un | (un << 24) | (un << 48);
    Couleur24_ = static_cast<int>(un);
  }

  // Inline: the walk reads one neighbourhood per step.
  [[gnu::always_inline]] TVoisinage Lit(int32_t x, int32_t y) const {
    if (static_cast<uint32_t>(x - 1) < LargeurInterieure_ &&
        static_cast<uint32_t>(y - 1) < HauteurInterieure_) {
      // Inside: the nine pixels lie in three runs of nine bytes.
      const uint8_t* haut = Octets_ + OctetsParLigne_ * (y - 1) + 3 * static_cast<std::ptrdiff_t>(x - 1);
      return detail::TroisPixels(haut, Motif_, Rouge_) |
             (detail::TroisPixels(haut + OctetsParLigne_, Motif_, Rouge_) << 3) |
             (detail::TroisPixels(haut + 2 * OctetsParLigne_, Motif_, Rouge_) << 6);
    }
    return LitVoisinageBord({Octets_, Largeur_, Hauteur_, OctetsParLigne_}, x, y, Couleur_);
  }

  // The square at (x, y) after one move in direction d from the square v:
  // the cells the two squares share are moved over, and only the new row,
  // column or corner is read. Exactly Lit(x, y).
  [[gnu::always_inline]] TVoisinage Suit(TVoisinage v, int32_t x, int32_t y, uint8_t d) const {
    if (static_cast<uint32_t>(x - 1) < LargeurInterieure_ &&
        static_cast<uint32_t>(y - 1) < HauteurInterieure_) {
      // Cell (a, b) of the new square was cell (a + dx, b + dy) of the old:
      // bit 3 * dy + dx higher. Masks keep the cells both squares hold.
      const uint8_t* c = Octets_ + OctetsParLigne_ * y + 3 * static_cast<std::ptrdiff_t>(x);
      const uint8_t *haut = c - OctetsParLigne_, *bas = c + OctetsParLigne_;
      switch (d) {
        case Nord: return ((v << 3) & 0x1F8u) | Rangee(haut);
        case Sud: return (v >> 3) | (Rangee(bas) << 6);
        case Est: return ((v >> 1) & 0x0DBu) | (Un(haut + 3) << 2) | (Un(c + 3) << 5) | (Un(bas + 3) << 8);
        case Ouest: return ((v << 1) & 0x1B6u) | Un(haut - 3) | (Un(c - 3) << 3) | (Un(bas - 3) << 6);
        case NordEst: return ((v << 2) & 0x0D8u) | Rangee(haut) | (Un(c + 3) << 5) | (Un(bas + 3) << 8);
        case NordOuest: return ((v << 4) & 0x1B0u) | Rangee(haut) | (Un(c - 3) << 3) | (Un(bas - 3) << 6);
        case SudEst: return ((v >> 4) & 0x01Bu) | (Rangee(bas) << 6) | (Un(haut + 3) << 2) | (Un(c + 3) << 5);
        case SudOuest: return ((v >> 2) & 0x036u) | (Rangee(bas) << 6) | Un(haut - 3) | (Un(c - 3) << 3);
        default: return Lit(x, y);
      }
    }
    return LitVoisinageBord({Octets_, Largeur_, Hauteur_, OctetsParLigne_}, x, y, Couleur_);
  }

 private:
  // The row of three pixels centred on p: bits 0 to 2, west first.
  TVoisinage Rangee(const uint8_t* p) const { return detail::TroisPixels(p - 3, Motif_, Rouge_); }
  // The pixel at p: 1 when it has the colour. Three bytes read, no more.
  TVoisinage Un(const uint8_t* p) const {
    return static_cast<TVoisinage>((p[0] | (p[1] << 8) | (p[2] << 16)) == Couleur24_);
  }

  // The view's fields, copied: a lecteur may outlive the view it was made
  // from, and its address never escapes, so they stay in registers.
  const uint8_t* Octets_;
  std::ptrdiff_t OctetsParLigne_;
  int32_t Largeur_, Hauteur_;
  uint32_t LargeurInterieure_ = 0, HauteurInterieure_ = 0;
  uint64_t Motif_;
  int Couleur24_;
  uint8_t Rouge_;
  TCouleur Couleur_;
};

// Fills m and returns the set of marked neighbours (the Masque of m).
inline TMasque LitMire(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj, TMire& m) {
  const TVoisinage v = TLecteurMire(Bmp, CouleurTraj).Lit(x, y);
  RemplitMire(v, m);
  return MasqueDe(v);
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
