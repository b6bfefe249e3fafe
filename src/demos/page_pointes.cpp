// SPDX-License-Identifier: GPL-3.0-or-later
// The angle-tip page and the figures it shares with the crossings page.
#include "demos/pages.h"

namespace traject::demos {

namespace {

// The label colour is set again for each tip because the page switches it to yellow for its own
// lines of text in between.
void StyloEtEtiquettes(TCanevas& c, bool jaune) {
  c.CouleurStylo(jaune ? clJaune : clBleuClair);
  // Bold or regular as the page left it.
  c.Police(QStringLiteral("Small Fonts"), 7, c.Police().bold());
  c.CouleurPolice(clVertCitron);
}

// The label goes down first, so the strokes stay on top where the two overlap. Three points make
// two edges meeting at P1; the figure is left open.
void DessineTrois(TCanevas& c, const TPointe& t) {
  c.Texte(t.Etiquette.x(), t.Etiquette.y(), t.Texte);
  const std::array<QPoint, 3> points = {t.P0, t.P1, t.P2};
  c.Polyligne(points);
}

}  // namespace

// X is both input and output: the geometry is computed from it, then it takes the figure's
// XSuivant. Calls in a row therefore chain without the caller knowing how wide a tip is.
TPointe DessinePointe(TCanevas& c, int& X, int Y, bool Jaune, double Angle) {
  StyloEtEtiquettes(c, Jaune);
  TPointe t = GeometriePointe(X, Y, Angle);
  t.Jaune = Jaune;
  DessineTrois(c, t);
  X = t.XSuivant;
  return t;
}

TPointe DessinePointeOrientee(TCanevas& c, int& X, int Y, bool Jaune, double Ouverture, double Orientation) {
  StyloEtEtiquettes(c, Jaune);
  TPointe t = GeometriePointeOrientee(X, Y, Ouverture, Orientation);
  t.Jaune = Jaune;
  DessineTrois(c, t);
  X = t.XSuivant;
  return t;
}

// The first point is only moved to, so the loop starts at 1. PointsParade must give at least one
// point, and the pen is the one the caller selected.
void FigureParade(TCanevas& c, int x0, int B) {
  const std::vector<QPoint> points = PointsParade(x0, B);
  c.DeplaceVers(points.front().x(), points.front().y());
  for (std::size_t i = 1; i < points.size(); ++i) c.LigneVers(points[i].x(), points[i].y());
}

void DessinePointesDAngles(TCanevas& c) { DessinePointesDAngles(c, nullptr); }

void DessinePointesDAngles(TCanevas& c, std::vector<TPointe>* pointes) {
  std::vector<TPointe> ignorees;
  // With a null pointer the figures go to a local list that is thrown away, so the two lambdas can
  // append without testing.
  std::vector<TPointe>& releve = pointes ? *pointes : ignorees;
  releve.clear();
  auto pointe = [&](int& X, int Y, bool jaune, double angle) {
    releve.push_back(DessinePointe(c, X, Y, jaune, angle));
  };
  auto orientee = [&](int& X, int Y, bool jaune, double orientation) {
    releve.push_back(DessinePointeOrientee(c, X, Y, jaune, 60, orientation));
  };

  int X = 30, Y = 20;
  // The blocks below are placed from the step s returned here: a step of 17 gives R = 20 + 51 + 45
  // = 116.
  const int s = EnTeteCasLimites(c, QStringLiteral("(Cas intermédiaires non représentés. Cliquer sur un bord "
                                                   "d'angle sauf sur l'extrémité des pointes )"));
  c.CouleurPolice(clJaune);
  c.Texte(30, 20 + 3 * s, QStringLiteral("Pointes d'angles :"));

  const int R = 20 + 3 * s + 45;
  Y = R;
  X = 40;
  for (double angle : {1, 2, 3, 35, 36}) pointe(X, Y, true, angle);
  Y = R + 60;
  X = 40;
  for (double angle : {37, 38, 39, 40, 45, 89, 90, 91, 179}) pointe(X, Y, true, angle);

  X = 30;
  Y = R + 80;
  c.CouleurPolice(clJaune);
  const int ouverture = 60;
  c.Texte(30, R + 80,
          QStringLiteral("Pointes orientées diversement si >= ") + QString::number(ouverture) +
              QStringLiteral("° :"));
  Y = R + 160;
  X = 30;
  for (double orientation : {0, 20, 44, 45, 60, 72}) orientee(X, Y, true, orientation);
  // Added to the X that the previous tip has already moved on.
  X += 10;
  orientee(X, Y, true, 90);
  X += 40;
  orientee(X, Y, true, 110);
  X += 40;
  orientee(X, Y, true, 123);
  X = 80;
  Y = R + 220;
  // The one tip drawn in light blue, the colour the page head gives to cases still to be
  // developed.
  orientee(X, Y, false, 130);
  X += 40;
  orientee(X, Y, true, 136);
  // X is not reset: the row goes on from the 136° tip while Y is lowered by hand, down to R + 215
  // for 360°.
  Y = R + 185;
  for (double orientation : {270, 280, 300}) orientee(X, Y, true, orientation);
  Y = R + 195;
  orientee(X, Y, true, 320);
  Y = R + 200;
  orientee(X, Y, true, 330);
  Y = R + 205;
  orientee(X, Y, true, 340);
  Y = R + 210;
  orientee(X, Y, true, 350);
  Y = R + 215;
  orientee(X, Y, true, 360);

  X = 30;
  c.CouleurPolice(clJaune);
  c.Texte(
      30, R + 255,
      QStringLiteral("Pointes effilées < 60° : Ok si un des bords est sur une verticale ou une horizontale"));
  c.Texte(30, R + 285,
          QStringLiteral("Parade pour le cas de vivazoverare avec angles ou croisements non déjà résolus : "
                         "Prévoir"));
  c.Texte(30, R + 285 + s,
          QStringLiteral("des pointes en angle droit sur 2x3 pixels, et des croisements en angle droit sur "
                         "3x3 pixels"));
  // FigureParade selects no pen of its own.
  c.CouleurStylo(clJaune);
  FigureParade(c, 31, R + 320 + s);
}

}  // namespace traject::demos
