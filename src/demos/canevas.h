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

#include "raster/couleur.h"

namespace traject::demos {

class TCanevas {
 public:
  explicit TCanevas(QImage& image);  // the image must be Format_BGR888

  QImage& Image() { return Image_; }

  // Drawing state, kept from one operation to the next.
  void CouleurStylo(TCouleur c);
  void EpaisseurStylo(int pixels);  // 1 by default
  void CouleurPinceau(TCouleur c);
  void Police(const QString& face, int points, bool gras);  // size in points at 96 dpi
  void CouleurPolice(TCouleur c);

  void Pixel(int x, int y, TCouleur c);  // ignored outside the picture
  void DeplaceVers(int x, int y);
  void LigneVers(int x, int y);  // end pixel left out; the pen moves there
  void Polyligne(std::span<const QPoint> points);
  void Bezier(QPoint debut, QPoint controle1, QPoint controle2, QPoint fin);
  // Inscribed in the rectangle (x1, y1)-(x2, y2), right and bottom excluded:
  // outline with the pen, inside with the brush.
  void Ellipse(int x1, int y1, int x2, int y2);
  void RemplitRectangle(int x1, int y1, int x2, int y2);  // right and bottom excluded
  void Texte(int x, int y, const QString& texte);         // (x, y): top left of the cell
  int HauteurTexte(const QString& texte) const;

 private:
  QImage& Image_;
  // further state is the implementer's
};

// Maps the faces the pages ask for ("Arial", "Impact", "MS Sans Serif",
// "Small Fonts") to installed fonts of similar shape. Call once at start.
void InstallePolices();

}  // namespace traject::demos
