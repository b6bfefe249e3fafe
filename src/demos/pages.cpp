// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome screen and the examples page.
#include "demos/pages.h"

#include <cmath>

namespace traject::demos {

namespace {

// Title and instructions, shared by the welcome screen and the examples page;
// the examples page puts the note on the control trace on one line.
void EnTete(TCanevas& c, bool uneLigne) {
  c.CouleurPolice(clJaune);
  c.Police(QStringLiteral("Impact"), 12, false);
  c.Texte(130, 30, QStringLiteral("RECONNAISSANCE DE VIVAZOVERARE SUR *.bmp"));
  const int s = PasDeLigne(c);
  c.Texte(30, 80, QStringLiteral("1) Dessiner un contour à l'aide du bouton droit de la souris"));
  c.Texte(30, 80 + s, QStringLiteral("   ou bien charger un fichier de trajectoire(s) *.bmp"));
  c.Texte(30, 80 + 2 * s, QStringLiteral("2) Cliquer sur une trajectoire pour la numériser"));
  c.Police(QStringLiteral("Arial"), 8, false);
  c.CouleurPolice(clBleuClair);
  c.Texte(30, 80 + 3 * s, QStringLiteral("Cette numérisation s'achève par un "));
  c.CouleurPolice(clVertCitron);
  c.Texte(205, 80 + 3 * s, QStringLiteral("tracé de contrôle en Vert-citron"));
  c.CouleurPolice(clBleuClair);
  if (uneLigne) {
    c.Texte(360, 80 + 3 * s,
            QStringLiteral(" qui ne doit laisser subsister aucun point de couleur identique à celle du tracé "
                           "initial de la trajectoire."));
  } else {
    c.Texte(360, 80 + 3 * s,
            QStringLiteral(" qui ne doit laisser subsister aucun point de couleur identique"));
    c.Texte(30, 80 + 4 * s, QStringLiteral("à celle du tracé initial de la trajectoire."));
  }
}

}  // namespace

QImage ImageNoire(int W, int H, int Wi, int Hi) {
  QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_BGR888);
  image.fill(Qt::white);
  TCanevas c(image);
  c.CouleurPinceau(clNoir);
  c.RemplitRectangle(0, 0, Wi, Hi);
  return image;
}

int PasDeLigne(TCanevas& c) {
  c.Police(QStringLiteral("Arial"), 8, true);
  return c.HauteurTexte() + 4;
}

int EnTeteCasLimites(TCanevas& c, const QString& note) {
  c.CouleurPinceau(clNoir);
  const int s = PasDeLigne(c);
  c.CouleurPolice(clJaune);
  c.Texte(30, 20, QStringLiteral("Limites : Jaune = cas résolus "));
  c.CouleurPolice(clBleuClair);
  c.Texte(200, 20, QStringLiteral("Bleu-clair = cas à développer si besoin est"));
  c.Police(QStringLiteral("Small Fonts"), 7, true);
  c.CouleurPolice(clVertCitron);
  c.Texte(30, 20 + s, note);
  return s;
}

void DessineAccueil(TCanevas& c) {
  c.CouleurPinceau(clNoir);
  EnTete(c, false);
}

void DessineExemples(TCanevas& c) {
  c.CouleurPinceau(clNoir);
  EnTete(c, true);
  c.CouleurPolice(clJaune);
  c.Police(QStringLiteral("Arial"), 8, true);
  c.Texte(30, 160, QStringLiteral("Exemples de Vivazoverare :"));
  c.Police(QStringLiteral("Arial"), 8, false);
  c.Texte(180, 160, QStringLiteral("Cliquer"));
  c.Police(QStringLiteral("Small Fonts"), 7, false);
  c.CouleurStylo(clJaune);

  // A: a wavy curve, one line per column.
  c.DeplaceVers(30, 240);
  for (const QPoint& p : PointsFigureA()) c.LigneVers(p.x(), p.y());
  // B: an ellipse, black inside like the background.
  c.Ellipse(200, 200, 300, 240);
  // C: a tilted rectangle.
  const auto rectangle = PointsFigureC();
  c.Polyligne(rectangle);
  // D: a Bézier curve.
  c.Bezier(QPoint(435, 190), QPoint(535, 190), QPoint(385, 250), QPoint(535, 250));
  // E: narrow tips and right-angle bends.
  const auto e = PointsFigureE();
  c.Polyligne(e);
  // F: a zig-zag ending in a very sharp tip.
  const auto f = PointsFigureF();
  c.Polyligne(f);
  c.CouleurPolice(clVertCitron);
  c.Texte(30, 335,
          QStringLiteral("^ OK pour zig-zag avec pointes très effilées si un des bords de la pointe est "
                         "horizontal ou vertical ^"));
  // G: loops crossing at right angles.
  c.DeplaceVers(0, 385);
  c.LigneVers(30, 385);
  const auto g = PointsFigureG();
  c.Polyligne(g);
  c.CouleurPolice(clVertCitron);
  c.Texte(342, 377, QStringLiteral("<-- OK si croisements à 90°"));
}

}  // namespace traject::demos
