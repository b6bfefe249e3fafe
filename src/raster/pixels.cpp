#include "pixels.h"

#include <array>
#include <cstring>

namespace traject {

namespace {

// Bytes 0..8 of a row of three pixels against the colour: one bit per pixel,
// the west one lowest.
inline uint32_t TroisPixels(const uint8_t* p, uint64_t motif, uint8_t rouge) {
  uint64_t huit;
  std::memcpy(&huit, p, 8);
  huit ^= motif;
  return static_cast<uint32_t>((huit & 0xFFFFFFu) == 0) | (static_cast<uint32_t>(((huit >> 24) & 0xFFFFFFu) == 0) << 1) |
         (static_cast<uint32_t>(((huit >> 48) == 0) & (p[8] == rouge)) << 2);
}

// From the three bits of a row to the cells, the count and the mask.
struct TRangee {
  uint64_t Cellules;  // flag bytes at 0, 3 and 6, to be shifted by the row
  uint8_t Nombre;
  uint8_t Masque[3];  // direction bits for the top, middle and bottom row
};

constexpr std::array<TRangee, 8> ConstruitRangees() {
  std::array<TRangee, 8> t{};
  for (uint32_t v = 0; v < 8; ++v) {
    const uint32_t o = v & 1, c = (v >> 1) & 1, e = (v >> 2) & 1;  // west, centre, east
    t[v].Cellules = o | (uint64_t{c} << 24) | (uint64_t{e} << 48);
    t[v].Nombre = static_cast<uint8_t>(o + c + e);
    t[v].Masque[0] = static_cast<uint8_t>((o ? Bit(NordOuest) : 0) | (c ? Bit(Nord) : 0) | (e ? Bit(NordEst) : 0));
    t[v].Masque[1] = static_cast<uint8_t>((o ? Bit(Ouest) : 0) | (e ? Bit(Est) : 0));
    t[v].Masque[2] = static_cast<uint8_t>((o ? Bit(SudOuest) : 0) | (c ? Bit(Sud) : 0) | (e ? Bit(SudEst) : 0));
  }
  return t;
}

constexpr auto Rangees = ConstruitRangees();

}  // namespace

TMasque LitMire(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj, TMire& m) {
  m = TMire{};
  const int32_t h = Bmp.Hauteur;
  const int32_t w = Bmp.Largeur;
  // A colour with bits above 0xFFFFFF (or -1) is never in a picture.
  if (static_cast<uint32_t>(CouleurTraj) > 0xFFFFFFu) return 0;
  const uint8_t b = Bleu(CouleurTraj), v = Vert(CouleurTraj), r = Rouge(CouleurTraj);
  if (x >= 1 && y >= 1 && x < w - 1 && y < h - 1) {
    // Inside: the nine pixels lie in three runs of nine bytes.
    const uint64_t un = b | (uint64_t{v} << 8) | (uint64_t{r} << 16);
    const uint64_t motif = un | (un << 24) | (un << 48);
    const uint8_t* haut = Bmp.Ligne(y - 1) + 3 * static_cast<std::ptrdiff_t>(x - 1);
    const TRangee& r0 = Rangees[TroisPixels(haut, motif, r)];
    const TRangee& r1 = Rangees[TroisPixels(haut + Bmp.OctetsParLigne, motif, r)];
    const uint32_t l2 = TroisPixels(haut + 2 * Bmp.OctetsParLigne, motif, r);
    const TRangee& r2 = Rangees[l2];
    // Cell (dx + 1) * 3 + (dy + 1): the top row at bytes 0, 3, 6, the middle
    // one a byte further, the bottom one two (its east cell is byte 8).
    const uint64_t cellules = r0.Cellules | (r1.Cellules << 8) | (r2.Cellules << 16);
    std::memcpy(m.Cellule, &cellules, 8);
    m.Cellule[cSE] = static_cast<uint8_t>(l2 >> 2);
    m.S = static_cast<uint8_t>(r0.Nombre + r1.Nombre + r2.Nombre);
    return static_cast<TMasque>(r0.Masque[0] | r1.Masque[1] | r2.Masque[2]);
  }
  uint8_t s = 0;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const int32_t yy = y + dy;
    if (yy < 0 || yy > h - 1) continue;
    const uint8_t* ligne = Bmp.Ligne(yy);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx;
      if (xx < 0 || xx > w - 1) continue;
      const uint8_t* p = ligne + 3 * static_cast<std::ptrdiff_t>(xx);
      const uint8_t marque = (p[0] == b) & (p[1] == v) & (p[2] == r);
      m.Cellule[(dx + 1) * 3 + (dy + 1)] = marque;
      s = static_cast<uint8_t>(s + marque);
    }
  }
  m.S = s;
  return Masque(m);
}

void LitMireCouleurs(const TVueImage& Bmp, int32_t x, int32_t y, TMireCouleurs& m) {
  m = TMireCouleurs{};
  const int32_t h = Bmp.Hauteur;
  const int32_t w = Bmp.Largeur;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const int32_t yy = y + dy;
    if (yy < 0 || yy > h - 1) continue;
    const uint8_t* ligne = Bmp.Ligne(yy);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx;
      if (xx < 0 || xx > w - 1) continue;
      const uint8_t* p = ligne + 3 * static_cast<std::ptrdiff_t>(xx);
      m.Cellule[(dx + 1) * 3 + (dy + 1)] = p[2] | (p[1] << 8) | (p[0] << 16);
    }
  }
}

namespace {

// Reads the neighbour's own Mire and checks the listed cells of it.
template <TCellule... Cellules>
bool Vide(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj) {
  TMire m;
  LitMire(Bmp, x, y, CouleurTraj, m);
  return ((m.Cellule[Cellules] == 0) && ...);
}

}  // namespace

bool VideAuNord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cNO, cN, cNE>(Bmp, x, y - 1, c);
}
bool VideAOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cNO, cO, cSO>(Bmp, x - 1, y, c);
}
bool VideAuSud(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cSO, cS, cSE>(Bmp, x, y + 1, c);
}
bool VideAEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cNE, cE, cSE>(Bmp, x + 1, y, c);
}
bool VideAuNordOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cNE, cN, cNO, cO, cSO>(Bmp, x - 1, y - 1, c);
}
bool VideAuSudOuest(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cNO, cO, cSO, cS, cSE>(Bmp, x - 1, y + 1, c);
}
bool VideAuSudEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cSO, cS, cSE, cE, cNE>(Bmp, x + 1, y + 1, c);
}
bool VideAuNordEst(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur c) {
  return Vide<cSE, cE, cNE, cN, cNO>(Bmp, x + 1, y - 1, c);
}

}  // namespace traject
