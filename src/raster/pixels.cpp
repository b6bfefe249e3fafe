#include "pixels.h"


namespace traject {

TMasque LitMireBord(const TVueImage& Bmp, int32_t x, int32_t y, TCouleur CouleurTraj, TMire& m) {
  m = TMire{};
  const int32_t h = Bmp.Hauteur;
  const int32_t w = Bmp.Largeur;
  if (static_cast<uint32_t>(CouleurTraj) > 0xFFFFFFu) return 0;
  const uint8_t b = Bleu(CouleurTraj), v = Vert(CouleurTraj), r = Rouge(CouleurTraj);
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
