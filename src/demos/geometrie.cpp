// SPDX-License-Identifier: GPL-3.0-or-later
#include "demos/geometrie.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace traject::demos {

// nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4. The
// rounded value must fit an int.
int Arrondi(double v) { return static_cast<int>(std::nearbyint(v)); }
double Radians(double degres) { return degres * std::numbers::pi / 180; }

// A sine of amplitude 20 that climbs one pixel every 5 columns. At x = 30, u is 0 and y is 240; at
// x = 180, u is 30 and y is 240 - 19.8 - 30, rounded to 190.
std::vector<QPoint> PointsFigureA() {
  std::vector<QPoint> r;
  for (int x = 30; x <= 180; ++x) {
    const double u = (x - 30) / 5.0;
    r.emplace_back(x, Arrondi(240 + 20 * std::sin(u) - u));
  }
  return r;
}

std::array<QPoint, 5> PointsFigureC() {
  return {QPoint(320, 220), QPoint(345, 262), QPoint(413, 222), QPoint(388, 180), QPoint(320, 220)};
}

// Only the first 13 offsets are written out, one side of the figure around its centre; the loop
// derives the other 36 from them.
std::vector<QPoint> PointsFigureE() {
  std::array<QPoint, 49> q = {QPoint(-29, -29), QPoint(-29, -13), QPoint(-23, -19), QPoint(-7, -3),
                              QPoint(-18, -3),  QPoint(-18, -11), QPoint(-29, 0),   QPoint(-18, 11),
                              QPoint(-18, 3),   QPoint(-7, 3),    QPoint(-23, 19),  QPoint(-29, 13),
                              QPoint(-29, 29)};
  // k must rise, since from k = 13 on it reads entries that earlier turns wrote. (x, y) becomes
  // (y, -x): q[0] = (-29, -29) gives q[12] = (-29, 29), the value already listed, and q[36] = (29,
  // -29) gives q[48] = (-29, -29), which closes the outline.
  for (std::size_t k = 0; k + 12 < q.size(); ++k) q[k + 12] = QPoint(q[k].y(), -q[k].x());  // a quarter turn
  std::vector<QPoint> r;
  for (const QPoint& p : q) r.push_back(QPoint(580, 220) + p);
  return r;
}

std::vector<QPoint> PointsFigureF() {
  return {QPoint(0, 305),   QPoint(20, 305),  QPoint(35, 285),  QPoint(50, 285),
          QPoint(85, 315),  QPoint(120, 275), QPoint(140, 305), QPoint(170, 305),
          QPoint(190, 290), QPoint(610, 320), QPoint(0, 320)};
}

// A chain of loops built from one motif of four points, repeated every pas pixels. Here d is 14
// and e is 8, so P0 to P4 are (30, 385), (44, 371), (58, 385), (44, 399) and (36, 391).
std::vector<QPoint> PointsFigureG() {
  const int Y = 385;
  const int d = Arrondi(20 * std::numbers::sqrt2 / 2), e = Arrondi(d * 0.6);
  std::vector<QPoint> p(98);
  p[0] = QPoint(30, Y);
  p[1] = QPoint(p[0].x() + d, Y - d);
  p[2] = QPoint(p[1].x() + d, Y);
  p[3] = QPoint(p[2].x() - d, Y + d);
  p[4] = QPoint(p[3].x() - e, p[3].y() - e);
  // P4 lies 6 pixels right of P0, so the step is 12. P5 is P1 moved to (56, 371), and P97 ends at
  // (332, 371).
  const int pas = 2 * (p[4].x() - p[0].x());
  for (int j = 5; j <= 97; ++j) {
    const QPoint avant = p[static_cast<std::size_t>(j - 4)];
    int y = avant.y();
    // The three tests cover j % 4 equal to 1, 2 and 3; when j is a multiple of 4 the height of the
    // point four places back is kept, 391 for P8.
    if ((j - 1) % 4 == 0)
      y = Y - d;
    else if ((j - 2) % 4 == 0)
      y = Y;
    else if ((j - 3) % 4 == 0)
      y = Y + d;
    p[static_cast<std::size_t>(j)] = QPoint(avant.x() + pas, y);
  }
  return p;
}

QString TexteDegres(double angle) { return QString::number(angle) + QStringLiteral("°"); }

// The vertex is P1, between the horizontal side to P0 and the slanted side to P2.
TPointe GeometriePointe(int X, int Y, double angle) {
  TPointe t;
  t.Y = Y;
  const double a = Radians(angle);
  // Tips of 1° or less get longer sides so that they still open after rounding: at 0.5° a length
  // of 100 rises 0.87, rounded to 1, where 50 would rise 0.44, rounded to 0.
  const int L = angle > 1 ? 50 : 100;
  if (angle <= 90) {
    t.P2 = QPoint(X + Arrondi(L * std::cos(a)), Y - Arrondi(L * std::sin(a)));
    t.P1 = QPoint(X, Y);
    t.P0 = QPoint(t.P2.x() + 20, Y);
  } else {
    // Past 90° the slanted side leans left, so P2 takes column X and the vertex moves right, the
    // cosine being negative. At 135°, P2 is (X, Y - 35) and P1 is (X + 35, Y).
    t.P2 = QPoint(X, Y - Arrondi(L * std::sin(a)));
    t.P1 = QPoint(X - Arrondi(L * std::cos(a)), Y);
    t.P0 = QPoint(t.P1.x() + 20, Y);
  }
  t.Etiquette = QPoint(t.P2.x() + 3, Y - 14);
  t.Texte = TexteDegres(angle);
  t.XSuivant = t.P2.x() + 35;
  return t;
}

TPointe GeometriePointeOrientee(int X, int Y, double ouverture, double orientation) {
  TPointe t;
  t.Y = Y;
  const double theta = Radians(orientation), alpha = Radians(ouverture);
  const int L = ouverture > 1 ? 50 : 100;
  t.P0 = QPoint(X, Y);
  t.P1 = QPoint(X + Arrondi(L * std::cos(theta)), Y - Arrondi(L * std::sin(theta)));
  // The direction from P1 back to P0, turned by the opening. With orientation 0 and opening 90, P1
  // is (X + 50, Y), psi is 90° and P2 is (X + 50, Y - 50).
  const double psi = theta + std::numbers::pi - alpha;
  t.P2 = QPoint(t.P1.x() + Arrondi(L * std::cos(psi)), t.P1.y() - Arrondi(L * std::sin(psi)));
  const int mx = std::max({0, t.P0.x(), t.P1.x(), t.P2.x()});
  const int my = std::max({0, t.P0.y(), t.P1.y(), t.P2.y()});
  t.Etiquette = QPoint(mx + 3, my - 14);
  t.Texte = TexteDegres(orientation);
  t.XSuivant = mx + 35;
  return t;
}

TCroisement GeometrieCroisement(int X, int Y, double angle) {
  TCroisement c;
  c.Y = Y;
  const double a = Radians(angle);
  c.DebutHorizontal = QPoint(X, Y);
  c.FinHorizontal = QPoint(X + 40, Y);
  // Both segments share the centre (X + 20, Y) and reach 20 pixels each way. At 44° the second
  // runs from (X + 6, Y + 14) to (X + 34, Y - 14).
  c.DebutSecond = QPoint(X + Arrondi(20 * (1 - std::cos(a))), Y + Arrondi(20 * std::sin(a)));
  c.FinSecond = QPoint(X + Arrondi(20 * (1 + std::cos(a))), Y - Arrondi(20 * std::sin(a)));
  // From 90° on, the second segment's upper end is no longer right of the centre, so the label
  // sits at a fixed 3 pixels right of it.
  c.Etiquette = angle >= 90 ? QPoint(X + 23, Y - 12) : QPoint(c.FinSecond.x(), Y - 12);
  c.Texte = TexteDegres(angle);
  c.XSuivant = X + 50;
  return c;
}

// Each end is a right-angled tip on 2x3 pixels. In the middle, the stroke from (x0 + 200, B - 2)
// to (x0 + 202, B) and the returning one from (x0 + 202, B - 2) to (x0 + 200, B) cross at right
// angles on 3x3 pixels. Moving one of these points by a pixel breaks that shape.
std::vector<QPoint> PointsParade(int x0, int B) {
  return {QPoint(x0, B),
          QPoint(x0 - 1, B - 1),
          QPoint(x0, B - 2),
          QPoint(x0 + 100, B - 5),
          QPoint(x0 + 200, B - 2),
          QPoint(x0 + 202, B),
          QPoint(x0 + 302, B + 23),
          QPoint(x0 + 402, B + 20),
          QPoint(x0 + 403, B + 19),
          QPoint(x0 + 402, B + 18),
          QPoint(x0 + 302, B + 5),
          QPoint(x0 + 202, B - 2),
          QPoint(x0 + 200, B),
          QPoint(x0 + 100, B + 3),
          QPoint(x0, B)};
}

QPoint CentreCourbe(TCourbe c, int B) {
  switch (c) {
    case TCourbe::RoseTrois: return QPoint(70, B + 73);
    case TCourbe::RoseQuatre: return QPoint(170, B + 63);
    case TCourbe::Coeur: return QPoint(270, B + 63);
    case TCourbe::Lentille: return QPoint(370, B + 83);
    case TCourbe::Fleur: return QPoint(530, B + 133);
  }
  return {};
}

bool CourbeJaune(TCourbe c) { return c != TCourbe::RoseQuatre && c != TCourbe::Fleur; }

std::vector<QPoint> PointsCourbe(TCourbe c, int B) {
  const QPoint centre = CentreCourbe(c, B);
  const int xc = centre.x(), yc = centre.y();
  std::vector<QPoint> r;
  r.reserve(361);
  // Both 0° and 360° are included, so the last point repeats the first and the curve closes.
  for (int degres = 0; degres <= 360; ++degres) {
    const double t = Radians(degres), ct = std::cos(t), st = std::sin(t);
    double rayon = 0;
    switch (c) {
      case TCourbe::RoseTrois:
        // A negative radius lands on the opposite side of the centre: at 90° it is -50, giving
        // (xc, yc - 50). The three petals are therefore covered twice in a full turn.
        rayon = 50 * std::sin(3 * t);
        r.emplace_back(xc + Arrondi(rayon * ct), yc + Arrondi(rayon * st));
        break;
      case TCourbe::RoseQuatre:
        rayon = 50 * std::sin(2 * t);
        r.emplace_back(xc + Arrondi(rayon * ct), yc + Arrondi(rayon * st));
        break;
      case TCourbe::Coeur:
        r.emplace_back(xc + Arrondi(40 * st * st * st), yc - Arrondi(40 * (ct - ct * ct * ct * ct)));
        break;
      case TCourbe::Lentille: r.emplace_back(xc + Arrondi(30 * ct), yc - Arrondi(30 * st * st * st)); break;
      case TCourbe::Fleur: {
        const double s4 = std::sin(4 * t);
        // The radius is 80 at 0° and falls to 0 at 45°, 135°, 225° and 315°, where the branches
        // meet at the centre.
        rayon = 40 * (s4 * s4 + std::cos(4 * t) + 1);
        r.emplace_back(xc + Arrondi(rayon * ct), yc + Arrondi(rayon * st));
        break;
      }
    }
  }
  return r;
}

}  // namespace traject::demos
