// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/pixels.h"

namespace traject {

namespace {

// Visits the cells of the square around (x, y) that lie inside the picture,
// with their index and their first byte; width and height are read once.
template <class F>
void PourLesCellules(const TVueImage& Bmp, int32_t x, int32_t y, F&& f) {
  const int32_t h = Bmp.Hauteur;
  const int32_t w = Bmp.Largeur;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    const int32_t yy = y + dy;
    if (yy < 0 || yy > h - 1) continue;
    const uint8_t* ligne = Bmp.Ligne(yy);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t xx = x + dx;
      if (xx < 0 || xx > w - 1) continue;
      f((dx + 1) * 3 + (dy + 1), ligne + 3 * static_cast<std::ptrdiff_t>(xx));
    }
  }
}

}  // namespace

TVoisinage LitVoisinageBord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj) {
  if (static_cast<uint32_t>(CouleurTraj) > 0xFFFFFFu) return 0;
  TVoisinage v = 0;
  PourLesCellules(Bmp, x, y, [&](int i, const uint8_t* p) {
    // Cell (dx + 1) * 3 + (dy + 1) is bit (dy + 1) * 3 + (dx + 1).
    v |= static_cast<TVoisinage>(LitPixel(p) == CouleurTraj) << ((i % 3) * 3 + i / 3);
  });
  return v;
}

void LitMireCouleurs(const TVueImage& Bmp, int32_t x, int32_t y, TMireCouleurs& m) {
  m = TMireCouleurs{};
  PourLesCellules(Bmp, x, y, [&](int i, const uint8_t* p) { m.Cellule[i] = LitPixel(p); });
}

namespace {

// Reads the neighbour's own square and checks the listed cells of it.
template <TCellule... Cellules>
bool Vide(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj) {
  constexpr TVoisinage bits = ((TVoisinage{1} << ((Cellules % 3) * 3 + Cellules / 3)) | ...);
  return (TLecteurMire(Bmp, CouleurTraj).Lit(x, y) & bits) == 0;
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
