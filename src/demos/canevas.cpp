// SPDX-License-Identifier: GPL-3.0-or-later
#include "demos/canevas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>

#include "demos/rasterisation.h"

namespace traject::demos {

namespace {

QColor EnQColor(TCouleur c) { return QColor(Rouge(c), Vert(c), Bleu(c)); }

}  // namespace

TCanevas::TCanevas(QImage& image) : Image_(image) {
  if (Image_.dotsPerMeterX() != PointsParMetre) Image_.setDotsPerMeterX(PointsParMetre);
  if (Image_.dotsPerMeterY() != PointsParMetre) Image_.setDotsPerMeterY(PointsParMetre);
  Police(QStringLiteral("MS Sans Serif"), 8, false);
}

void TCanevas::CouleurStylo(TCouleur c) { Stylo_ = c; }
void TCanevas::EpaisseurStylo(int pixels) { Epaisseur_ = std::max(1, pixels); }
void TCanevas::CouleurPinceau(TCouleur c) { Pinceau_ = c; }
void TCanevas::CouleurPolice(TCouleur c) { CouleurPolice_ = c; }

void TCanevas::Police(const QString& face, int points, bool gras) {
  QFont f(FamillePolice(face));
  f.setPointSize(points);
  // Impact has a single, heavy weight; its stand-in is drawn bold to look alike.
  f.setBold(gras || face == QLatin1String("Impact"));
  // Exact two-colour glyphs, the same on every machine: no grey levels,
  // hinting chosen here rather than by the desktop's settings, and a glyph
  // the font lacks drawn as its box rather than taken from an installed font.
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  Police_ = f;
}

void TCanevas::Pixel(int x, int y, TCouleur c) {
  if (x < 0 || y < 0 || x >= Image_.width() || y >= Image_.height()) return;
  EcritPixel(Image_.scanLine(y) + 3 * x, c);
}

void TCanevas::PixelStylo(QPoint p) {
  if (Epaisseur_ == 1) {
    Pixel(p.x(), p.y(), Stylo_);
    return;
  }
  // A disc of diameter w centred on the pixel (between pixels when w is
  // even): cells whose centre lies within w / 2 of the disc's centre.
  const int w = Epaisseur_, bas = -(w / 2), haut = bas + w - 1;
  const double centre = (bas + haut) / 2.0, r2 = w * w / 4.0;
  for (int dy = bas; dy <= haut; ++dy)
    for (int dx = bas; dx <= haut; ++dx) {
      const double ex = dx - centre, ey = dy - centre;
      if (ex * ex + ey * ey <= r2) Pixel(p.x() + dx, p.y() + dy, Stylo_);
    }
}

void TCanevas::TraceChaine(const std::vector<QPoint>& pixels) {
  for (const QPoint& p : pixels) PixelStylo(p);
}

void TCanevas::TraceLigne(QPoint a, QPoint b) { TraceChaine(PixelsLigne(a, b)); }

void TCanevas::DeplaceVers(int x, int y) { Position_ = QPoint(x, y); }

void TCanevas::LigneVers(int x, int y) {
  TraceLigne(Position_, QPoint(x, y));
  Position_ = QPoint(x, y);
}

void TCanevas::Polyligne(std::span<const QPoint> points) {
  for (std::size_t i = 1; i < points.size(); ++i) TraceLigne(points[i - 1], points[i]);
}

void TCanevas::Bezier(QPoint debut, QPoint controle1, QPoint controle2, QPoint fin) {
  TraceChaine(PixelsBezier(debut, controle1, controle2, fin));
}

void TCanevas::Ellipse(int x1, int y1, int x2, int y2) {
  const std::vector<QPoint> contour = PixelsEllipse(x1, y1, x2, y2);
  if (contour.empty()) return;
  // Inside: every row between its leftmost and rightmost outline pixels.
  int haut = contour.front().y(), bas = haut;
  for (const QPoint& p : contour) {
    haut = std::min(haut, p.y());
    bas = std::max(bas, p.y());
  }
  std::vector<int> gauche(static_cast<std::size_t>(bas - haut + 1), INT_MAX);
  std::vector<int> droite(gauche.size(), INT_MIN);
  for (const QPoint& p : contour) {
    auto i = static_cast<std::size_t>(p.y() - haut);
    gauche[i] = std::min(gauche[i], p.x());
    droite[i] = std::max(droite[i], p.x());
  }
  for (std::size_t i = 0; i < gauche.size(); ++i)
    for (int x = gauche[i] + 1; x < droite[i]; ++x) Pixel(x, haut + static_cast<int>(i), Pinceau_);
  TraceChaine(contour);
}

void TCanevas::RemplitRectangle(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Image_.width());
  y2 = std::min(y2, Image_.height());
  for (int y = y1; y < y2; ++y) {
    uchar* p = Image_.scanLine(y) + 3 * x1;
    for (int x = x1; x < x2; ++x, p += 3) EcritPixel(p, Pinceau_);
  }
}

void TCanevas::Texte(int x, int y, const QString& texte) {
  QPainter p(&Image_);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(Police_);
  const QFontMetrics fm = p.fontMetrics();
  const QRect cellule(x, y, fm.horizontalAdvance(texte), fm.height());
  p.fillRect(cellule, EnQColor(Pinceau_));
  // Glyphs that overhang their advance stay inside the cell, so a text never
  // touches a figure next to it.
  p.setClipRect(cellule);
  p.setPen(EnQColor(CouleurPolice_));
  p.drawText(x, y + fm.ascent(), texte);
}

int TCanevas::HauteurTexte() const { return QFontMetrics(Police_, &Image_).height(); }

}  // namespace traject::demos
