// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The geometry of the demonstration figures as plain point lists, computed
// once here and used both by the pages that draw them and by the tests.
#include <QPoint>
#include <QString>
#include <array>
#include <vector>

namespace traject::demos {

// Every computed coordinate: to the nearest integer, an exact half to even.
int Arrondi(double v);
double Radians(double degres);

// The examples page. A: the points reached by lines after the move to
// (30, 240), one per x from 30 to 180. C, E, F: the polylines. G: P0 to P97
// (the page draws a line from (0, 385) to P0 first).
std::vector<QPoint> PointsFigureA();
std::array<QPoint, 5> PointsFigureC();
std::vector<QPoint> PointsFigureE();
std::vector<QPoint> PointsFigureF();
std::vector<QPoint> PointsFigureG();

// A tip or a crossing as a page draws it, in picture coordinates.
struct TPointe {
  int Y = 0;  // the baseline of its call
  QPoint P0, P1, P2;
  QPoint Etiquette;  // top left of the label's cell
  QString Texte;     // the label: the angle and "°"
  int XSuivant = 0;
  bool Jaune = true;
};

struct TCroisement {
  int Y = 0;
  QPoint DebutHorizontal, FinHorizontal, DebutSecond, FinSecond;
  QPoint Etiquette;
  QString Texte;
  int XSuivant = 0;
  bool Jaune = true;
};

// A tip whose lower side is horizontal and whose vertex angle is angle.
TPointe GeometriePointe(int X, int Y, double angle);
// A tip of vertex angle ouverture whose first side leaves (X, Y) towards
// orientation (degrees, counter-clockwise on the screen).
TPointe GeometriePointeOrientee(int X, int Y, double ouverture, double orientation);
TCroisement GeometrieCroisement(int X, int Y, double angle);
// The degree label: "35°".
QString TexteDegres(double angle);

// The workaround figure from (x0, B): the start of the pen, then the 14 ends
// of its lines; the last equals the first.
std::vector<QPoint> PointsParade(int x0, int B);

// The five closed curves of the crossings page, 361 points each (t = 0° to
// 360°), for the baseline B of the workaround figure above them.
enum class TCourbe { RoseTrois, RoseQuatre, Coeur, Lentille, Fleur };
inline constexpr std::array<TCourbe, 5> Courbes = {TCourbe::RoseTrois, TCourbe::RoseQuatre, TCourbe::Coeur,
                                                   TCourbe::Lentille, TCourbe::Fleur};
QPoint CentreCourbe(TCourbe c, int B);
bool CourbeJaune(TCourbe c);
std::vector<QPoint> PointsCourbe(TCourbe c, int B);

}  // namespace traject::demos
