// SPDX-License-Identifier: GPL-3.0-or-later
// A sharp tip in one iteration: detection, the three recorded runs (pass 2
// only), the jump across the fold and the way out.
#include "tracer/pointes.h"

#include "tracer/detecte_pointe.h"
#include "tracer/traceur.h"

namespace traject {

using namespace regles;

void TTraceur::TraitePointe(TCourse& c, const TReglePointe& p, bool six) {
  // A six-cell tip met after any other move is left before detection: DirSuiv, the position and
  // the recording stay as they were.
  if (six && DirPrec != p.PrecRequise) {
    Message(p.Echec);
    return;
  }
  TPoint Pointe1, Pointe2;
  if (!DetectePointe(p.Sens, p.Cote, c.Bmp, CouleurTraj, c.xCour + p.dx0, c.yCour + p.dy0, Pointe1,
                     Pointe2)) {
    Message(p.Echec);
    return;
  }
  const TEnregistrements* g = nullptr;
  for (const TEnregistrements& e : Enregistrements)
    if (e.Six == six && e.Sens == p.Sens) g = &e;
  const bool enRangee = p.Sens == Ouest || p.Sens == Est;
  // Kept apart because the jump below overwrites one coordinate of c, while the runs and the jump
  // are all stated from the pixel where the case began.
  const TPoint cour{c.xCour, c.yCour};
  const auto point = [&](TOrigine o) { return o == Cour ? cour : o == P1 ? Pointe1 : Pointe2; };

  if (c.Passe == 2) {
    for (const TParcours& r : g->Parcours) {
      const TPoint ligne = point(r.Ligne);
      const int32_t de = enRangee ? point(r.De).x + r.DecalDe : point(r.De).y + r.DecalDe;
      const int32_t a = enRangee ? point(r.A).x + r.DecalA : point(r.A).y + r.DecalA;
      // Both ends are recorded, and a run whose start already lies past its end records nothing.
      // For five cells and Ouest, Pointe2.x = 10 and Pointe1.x = 12 make run 2 record 10 and 11;
      // with both at 10 it would go from 10 up to 9, so no point is added.
      for (int32_t v = de; r.Pas > 0 ? v <= a : v >= a; v += r.Pas) {
        if (enRangee)
          Enregistre(c, v, ligne.y);
        else
          Enregistre(c, ligne.x, v);
      }
    }
  }
  // Done in both passes, so pass 1 crosses the fold too without recording. Only the coordinate
  // across the runs changes.
  const TPoint saut = point(g->Saut);
  if (enRangee)
    c.yCour = saut.y;
  else
    c.xCour = saut.x;
  DirSuiv = p.Sortie;
  Message(p.Succes);
}

}  // namespace traject
