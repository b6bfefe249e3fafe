// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracer/detecte_pointe.h"

#include "raster/pixels.h"
#include "tracer/regles.h"

namespace traject {

namespace {

using namespace regles;

// The end of the marked pixels from (x, y) towards Sens. The bound is
// tested before the pixel, so the last column or row is never looked at.
TPoint Parcourt(TDirection Sens, const TVueImage& Bmp, TCouleur c, int32_t x, int32_t y) {
  switch (Sens) {
    case Ouest:
      while (x > 0 && EstCouleurTraj(Bmp, x, y, c)) --x;
      ++x;
      break;
    case Est:
      while (x < Bmp.Largeur - 1 && EstCouleurTraj(Bmp, x, y, c)) ++x;
      --x;
      break;
    case Nord:
      while (y > 0 && EstCouleurTraj(Bmp, x, y, c)) --y;
      ++y;
      break;
    case Sud:
      while (y < Bmp.Hauteur - 1 && EstCouleurTraj(Bmp, x, y, c)) ++y;
      --y;
      break;
    default: break;
  }
  return {x, y};
}

// The two shapes of a fold's end: group 1 with the other side on the row
// below (or the column to the right), group 2 on the other side.
struct TPli {
  TDirection Sens;
  TMasque Groupe1, Groupe2;
};
constexpr TPli Plis[] = {
    {Ouest, Cel(SO, S, E, SE), Cel(NO, N, NE, E)},
    {Est, Cel(O, SO, S, SE), Cel(NO, O, N, NE)},
    {Sud, Cel(N, NE, E, SE), Cel(NO, O, SO, N)},
    {Nord, Cel(S, NE, E, SE), Cel(NO, O, SO, S)},
};

// Start of the second run: one step beyond Pointe1, on the line opposite Cote.
struct TDepart {
  TDirection Sens, Cote;
  int8_t dx, dy;
};
constexpr TDepart Departs[] = {
    {Ouest, Nord, -1, +1}, {Ouest, Sud, -1, -1}, {Est, Nord, +1, +1},   {Est, Sud, +1, -1},
    {Sud, Ouest, +1, +1},  {Sud, Est, -1, +1},   {Nord, Ouest, +1, -1}, {Nord, Est, -1, -1},
};

}  // namespace

bool DetectePointe(TDirection Sens, TDirection Cote, const TVueImage& Bmp, TCouleur CouleurTraj, int32_t x0,
                   int32_t y0, TPoint& Pointe1, TPoint& Pointe2) {
  Pointe1 = {-1, -1};
  Pointe2 = {-1, -1};
  const TPli* pli = nullptr;
  for (const TPli& p : Plis)
    if (p.Sens == Sens) pli = &p;
  if (!pli) return false;

  const TPoint f = Parcourt(Sens, Bmp, CouleurTraj, x0, y0);
  TMire m;
  const TMasque masque = LitMire(Bmp, f.x, f.y, CouleurTraj, m);
  if (m.S != 5 || (masque != pli->Groupe1 && masque != pli->Groupe2)) return false;
  Pointe1 = f;

  TPoint depart = f;
  for (const TDepart& d : Departs)
    if (d.Sens == Sens && d.Cote == Cote) depart = {f.x + d.dx, f.y + d.dy};
  const TPoint g = Parcourt(Sens, Bmp, CouleurTraj, depart.x, depart.y);
  LitMire(Bmp, g.x, g.y, CouleurTraj, m);
  if (m.S != 2 && m.S != 3) return false;
  Pointe2 = g;
  return true;
}

}  // namespace traject
