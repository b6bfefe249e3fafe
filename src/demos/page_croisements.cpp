// SPDX-License-Identifier: GPL-3.0-or-later
// The crossings page: pairs of segments at given angles and five closed
// curves whose branches cross or meet.
#include "demos/pages.h"

namespace traject::demos {

// X is both input and output: it moves 50 pixels right for the next crossing of the row. The pen
// colour, font and text colour set here stay on the canvas, so a caller must set its own again
// afterwards.
TCroisement DessineCroisement(TCanevas& c, int& X, int Y, bool Jaune, double Angle) {
  c.CouleurStylo(Jaune ? clJaune : clBleuClair);
  c.Police(QStringLiteral("Small Fonts"), 7, c.Police().bold());
  c.CouleurPolice(clVertCitron);
  TCroisement x = GeometrieCroisement(X, Y, Angle);
  x.Jaune = Jaune;
  c.DeplaceVers(x.DebutHorizontal.x(), x.DebutHorizontal.y());
  c.LigneVers(x.FinHorizontal.x(), x.FinHorizontal.y());
  c.DeplaceVers(x.DebutSecond.x(), x.DebutSecond.y());
  c.LigneVers(x.FinSecond.x(), x.FinSecond.y());
  // Drawn after the segments: the label's cell is opaque and covers whatever lies under it.
  c.Texte(x.Etiquette.x(), x.Etiquette.y(), x.Texte);
  X = x.XSuivant;
  return x;
}

void DessineCroisements(TCanevas& c) { DessineCroisements(c, nullptr); }

void DessineCroisements(TCanevas& c, std::vector<TCroisement>* croisements) {
  std::vector<TCroisement> ignores;
  // croisements may be null, and the records then go to a local list. A list passed in loses its
  // former contents.
  std::vector<TCroisement>& releve = croisements ? *croisements : ignores;
  releve.clear();
  auto croisement = [&](int& X, int Y, bool jaune, double angle) {
    releve.push_back(DessineCroisement(c, X, Y, jaune, angle));
  };

  int X = 30, Y = 20;
  const int s = EnTeteCasLimites(c, QStringLiteral("(cas intermédiaires non représentés)"));
  c.CouleurPolice(clJaune);
  c.Texte(30, 80, QStringLiteral("Croisements :"));

  Y = 120;
  X = 40;
  croisement(X, Y, true, 90);
  croisement(X, Y, true, 44);
  for (double angle : {43, 5, 4, 3}) croisement(X, Y, false, angle);
  Y = 180;
  // Starting at 90 puts each angle under its supplement in the row above: 136 below 44, 137 below
  // 43, up to 177 below 3.
  X = 90;
  croisement(X, Y, true, 136);
  for (double angle : {137, 175, 176, 177}) croisement(X, Y, false, angle);

  // The crossings left the text colour at clVertCitron.
  c.CouleurPolice(clJaune);
  c.Texte(30, 230,
          QStringLiteral("Parade pour le cas de vivazoverare avec angles ou croisements non déjà résolus : "
                         "Prévoir"));
  c.Texte(30, 230 + s,
          QStringLiteral("des pointes en angle droit sur 2x3 pixels, et des croisements en angle droit sur "
                         "3x3 pixels"));
  // s shifts the second text line, the workaround figure and the curves together.
  const int B = 265 + s;
  c.CouleurStylo(clJaune);
  FigureParade(c, 31, B);

  for (TCourbe courbe : Courbes) {
    c.CouleurStylo(CourbeJaune(courbe) ? clJaune : clBleuClair);
    const std::vector<QPoint> points = PointsCourbe(courbe, B);
    // The pen must be moved first, or a line would join this curve to the previous drawing.
    c.DeplaceVers(points.front().x(), points.front().y());
    for (std::size_t i = 1; i < points.size(); ++i) c.LigneVers(points[i].x(), points[i].y());
  }
}

}  // namespace traject::demos
