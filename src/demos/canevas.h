// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing on a 24-bit picture (QImage::Format_BGR888) with exact, thin,
// 8-connected primitives of our own. A line covers its start pixel and stops
// one pixel short of its end point; a polyline is a chain of such lines.
// Text goes through QPainter without antialiasing on an opaque cell filled
// with the brush colour, so every pixel has an exact colour.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <span>
#include <vector>

#include "demos/polices.h"
#include "raster/couleur.h"

namespace traject::demos {

class TCanevas {
 public:
  explicit TCanevas(QImage& image);  // the image must be Format_BGR888

  QImage& Image() { return Image_; }

  // Drawing state, kept from one operation to the next.
  void CouleurStylo(TCouleur c);
  // 1 by default. A wider pen stamps a round brush of that diameter on
  // every pixel of the thin line (6 gives a 6 x 6 square with cut corners).
  void EpaisseurStylo(int pixels);
  void CouleurPinceau(TCouleur c);
  // Size in points at 96 dpi, in the bundled font that stands for face
  // (FamillePolice); no antialiasing, full hinting, no kerning, no glyph
  // taken from another font.
  void Police(const QString& face, int points, bool gras);
  void CouleurPolice(TCouleur c);

  void Pixel(int x, int y, TCouleur c);  // ignored outside the picture
  void DeplaceVers(int x, int y);
  void LigneVers(int x, int y);  // end pixel left out; the pen moves there
  // Neither uses nor moves the pen position. The Bézier curve is sampled
  // finely enough that each step moves less than a pixel, the samples are
  // joined by lines and the chain is thinned (see PixelsBezier); its end
  // pixel is left out like a line's.
  void Polyligne(std::span<const QPoint> points);
  void Bezier(QPoint debut, QPoint controle1, QPoint controle2, QPoint fin);
  // Inscribed in the rectangle (x1, y1)-(x2, y2), right and bottom excluded:
  // outline with the pen, inside with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  void RemplitRectangle(int x1, int y1, int x2, int y2);  // right and bottom excluded
  void Texte(int x, int y, const QString& texte);         // (x, y): top left of the cell
  // The height of a text's cell, as Texte fills it: the font's ascent plus
  // descent, the same whatever the characters.
  int HauteurTexte() const;

  TCouleur CouleurStylo() const { return Stylo_; }
  TCouleur CouleurPinceau() const { return Pinceau_; }
  TCouleur CouleurPolice() const { return CouleurPolice_; }
  const QFont& Police() const { return Police_; }
  QPoint Position() const { return Position_; }

 private:
  void PixelStylo(QPoint p);
  void TraceChaine(const std::vector<QPoint>& pixels);
  void TraceLigne(QPoint a, QPoint b);

  QImage& Image_;
  TCouleur Stylo_ = clNoir;
  int Epaisseur_ = 1;
  TCouleur Pinceau_ = clBlanc;
  QFont Police_;
  TCouleur CouleurPolice_ = clNoir;
  QPoint Position_;
};

// Resolution given to the pictures the canvas draws on, so that a size in
// points means the same number of pixels everywhere: 96 dpi.
inline constexpr int PointsParMetre = 3780;

}  // namespace traject::demos
