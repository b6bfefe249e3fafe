// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/courbes/generateur.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "imageio/fichier_image_qt.h"
#include "preparation/couleurs.h"

namespace traject::test {

namespace {

// Turns a seeded parameter set into a picture and the geometry behind it. Two random cubic curves
// serve twice: QPainter strokes them for the image, and they are sampled, shifted by half a pixel,
// as the true curves. GenereScene takes colours, curves, cap and click from a single TAlea, so
// adding or moving a draw changes those after it. JeuComplet lists parameter sets to feed it.
constexpr int LargeurImage = 360, HauteurImage = 260;

struct TBezier {
  TPointReel P[4];
  // The weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  TPointReel En(double t) const {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * P[0].x + b * P[1].x + c * P[2].x + d * P[3].x,
            a * P[0].y + b * P[1].y + c * P[2].y + d * P[3].y};
  }
};

// From one side to the other, bending gently so that a thick stroke does
// not fold over itself. Horizontal: from left to right; otherwise from
// top to bottom.
TBezier Courbe(TAlea& a, bool horizontale) {
  TBezier b;
  auto point = [&](double u, double v) {
    return horizontale ? TPointReel{u * LargeurImage, v * HauteurImage}
                       : TPointReel{v * LargeurImage, u * HauteurImage};
  };
  // The ranges of u, the share of the way along, rise without overlapping, so the curve never
  // turns back. A horizontal one starts at x between 21.6 and 50.4, 0.06 and 0.14 of 360.
  b.P[0] = point(a.Reel(0.06, 0.14), a.Reel(0.3, 0.7));
  b.P[1] = point(a.Reel(0.3, 0.4), a.Reel(0.1, 0.9));
  b.P[2] = point(a.Reel(0.6, 0.7), a.Reel(0.1, 0.9));
  b.P[3] = point(a.Reel(0.86, 0.94), a.Reel(0.3, 0.7));
  return b;
}

// Our pixel centres are QPainter's (x + 0.5, y + 0.5).
TCourbeVraie Echantillons(const TBezier& b) {
  TCourbeVraie c;
  // Both ends are included: 4001 points less than a quarter pixel apart, close enough for
  // MesurePrecision to file a segment by its first end.
  for (int i = 0; i <= 4000; ++i) {
    const TPointReel p = b.En(i / 4000.0);
    c.push_back({p.x - 0.5, p.y - 0.5});
  }
  return c;
}

QPainterPath Chemin(const TBezier& b) {
  QPainterPath chemin(QPointF(b.P[0].x, b.P[0].y));
  chemin.cubicTo(QPointF(b.P[1].x, b.P[1].y), QPointF(b.P[2].x, b.P[2].y), QPointF(b.P[3].x, b.P[3].y));
  return chemin;
}

// A name before :: is never looked up as a function, so Qt::RoundCap below still finds the
// namespace.
QColor Qt(TCouleur c) { return QColor(Rouge(c), Vert(c), Bleu(c)); }

}  // namespace

std::string TScene::Nom() const {
  const TParametresScene& p = Parametres;
  return "largeur " + std::to_string(p.Largeur) +
         (p.ClairSurSombre ? ", clair sur sombre" : ", sombre sur clair") +
         (p.Lisse ? "" : ", sans lissage") + (p.Croisement ? ", croisement" : "") + (p.Jpeg ? ", JPEG" : "") +
         ", graine " + std::to_string(p.Graine);
}

int ToleranceDeMesure(TCouleur suivie, TCouleur fond) {
  return static_cast<int>(std::lround(0.55 * ToleranceMaximale * Distance(suivie, fond)));
}

TScene GenereScene(const TParametresScene& p) {
  TAlea a(p.Graine * 0x100000001B3u + static_cast<uint64_t>(p.Largeur) * 7919u + (p.ClairSurSombre ? 17 : 0) +
          (p.Croisement ? 101 : 0) + (p.Lisse ? 0 : 1009));
  TScene s;
  s.Parametres = p;
  static const TCouleur Sombres[] = {RVB(0, 0, 0),     RVB(214, 39, 40),   RVB(31, 119, 180),
                                     RVB(44, 160, 44), RVB(148, 103, 189), RVB(40, 40, 40)};
  static const TCouleur Clairs[] = {RVB(255, 255, 0), RVB(255, 255, 255), RVB(0, 255, 255), RVB(255, 160, 60),
                                    RVB(120, 255, 120)};
  if (p.ClairSurSombre) {
    s.Encre = Clairs[a.Entier(0, 4)];
    const int g = a.Entier(0, 40);
    s.Fond = RVB(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
  } else {
    s.Encre = Sombres[a.Entier(0, 5)];
    const int g = a.Entier(225, 255);
    s.Fond = RVB(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
  }
  const TBezier premiere = Courbe(a, true);
  const TBezier seconde = Courbe(a, false);
  const Qt::PenCapStyle bout = a.Entier(0, 1) ? Qt::RoundCap : Qt::SquareCap;

  QImage image(LargeurImage, HauteurImage, QImage::Format_RGB32);
  image.fill(Qt(s.Fond));
  {
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing, p.Lisse);
    peintre.setPen(QPen(Qt(s.Encre), p.Largeur, Qt::SolidLine, bout, Qt::RoundJoin));
    peintre.drawPath(Chemin(premiere));
    if (p.Croisement) peintre.drawPath(Chemin(seconde));
  }
  s.Courbe = Echantillons(premiere);
  if (p.Croisement) s.Autre = Echantillons(seconde);
  // Away from the middle, where the other curve crosses.
  const TPointReel clic = premiere.En(a.Reel(0.15, 0.3));
  s.Clic = {static_cast<int32_t>(std::lround(clic.x - 0.5)), static_cast<int32_t>(std::lround(clic.y - 0.5))};

  if (p.Jpeg) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPG", 75);
    QString raison;
    if (!ChargeImageMemoire(octets, s.Image, raison)) s.Image = QImage();
  } else {
    s.Image = image.convertToFormat(QImage::Format_BGR888);
  }
  return s;
}

// Gives 96 combinations times graines, 288 for three; zero or less gives an empty list.
std::vector<TParametresScene> JeuComplet(int graines) {
  std::vector<TParametresScene> r;
  for (int largeur = 1; largeur <= 6; ++largeur)
    for (const bool clair : {false, true})
      for (const bool lisse : {true, false})
        for (const bool croisement : {false, true})
          for (const bool jpeg : {false, true})
            for (int g = 1; g <= graines; ++g)
              r.push_back({largeur, clair, lisse, croisement, jpeg, static_cast<uint64_t>(g)});
  return r;
}

}  // namespace traject::test
