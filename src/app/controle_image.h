// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture control: owns the displayed 24-bit picture and paints it at
// a scale from 1/8 to 32 (1 at first), nearest neighbour, its top left
// pixel at the view's top left when not scrolled. A picture larger than
// the view scrolls (bars, wheel, Shift+wheel); Ctrl+wheel zooms around the
// cursor. Every position it gives or takes is a pixel of the picture. Only
// the rectangle asked for is repainted, and only the picture's pixels in it
// are read. Over the picture it draws the kept curves, never in it, the
// axes' calibration and a loupe beside the cursor.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/echelle.h"
#include "raster/couleur.h"
#include "raster/trajectoire.h"

class QScrollBar;

namespace traject::app {

// A curve drawn over the picture in its colour, one picture pixel a point.
struct TTraceCalque {
  TCouleur Couleur = 0;
  std::vector<TPoint> Points;
};

// The calibration drawn over the picture, in picture positions (a pixel's
// centre at whole coordinates), one view pixel wide at any scale.
struct TCalqueRepere {
  struct TMarque {
    QPointF Position;
    QColor Couleur;
    QString Texte;        // beside it, boxed, empty for none
    bool Majeure = true;  // a cross in a ring; false: a small dot
  };
  struct TSegment {
    QPointF A, B;
    QColor Couleur;
  };
  std::vector<TSegment> Segments;
  std::vector<TMarque> Marques;
  bool Vide() const { return Segments.empty() && Marques.empty(); }
};

class TControleImage : public QWidget {
 public:
  explicit TControleImage(QWidget* parent);

  // Format_BGR888 always: the engine reads these bytes.
  QImage& Image() { return Image_; }
  const QImage& Image() const { return Image_; }
  // etendue: the part of the picture the view can scroll over, the whole
  // picture when empty (a demonstration page is wider than what it shows).
  // A new picture is shown from its top left, at scale 1.
  void FixeImage(QImage image, QSize etendue = {});
  QSize Etendue() const { return Etendue_; }
  // Narrows the part the view can scroll over.
  void BorneEtendue(QSize etendue);

  // The picture pixel at the view's top left, and the view's size: the
  // control less its scroll bars, in the control's pixels.
  QPoint Decalage() const;
  QSize Vue() const;
  // Scrolls the view so that the pixel is in it, when it is not already.
  void MontrePoint(QPoint pixel);
  // Repaints a rectangle of the picture, at once or once events are handled.
  void Repeint(const QRect& zone);
  void MetAJour(const QRect& zone);
  // The picture pixel under a position of the control, and the position
  // of a pixel's centre (its top left view pixel below scale 1).
  QPoint PixelSous(QPoint position) const;
  QPoint PositionDe(QPoint pixel) const;

  // The scale. Changing it keeps the picture point under autour (a
  // position of the control) where it is, as far as the bars allow.
  TEchelle Echelle() const { return Echelle_; }
  void FixeEchelle(TEchelle e, QPoint autour);
  void FixeEchelle(TEchelle e) { FixeEchelle(e, CentreVue()); }
  void Zoome(int sens, QPoint autour);  // to the next step, sens > 0 in
  void Ajuste();                        // the whole extent in the view
  QPoint CentreVue() const;
  // Where the keys zoom around: the cursor over the view, else its centre.
  QPoint PointZoom() const;
  // Scrolls by pages (PageUp, PageDown; sideways with dx), or to an end
  // (Home, End) in one direction.
  void DefilePages(int dx, int dy);
  void DefileAuBord(bool debut, Qt::Orientation sens);

  // The curves over the picture, in order (the last on top).
  void FixeCalque(std::vector<TTraceCalque> calque);
  const std::vector<TTraceCalque>& Calque() const { return Calque_; }
  // The calibration over the picture and the curves.
  void FixeCalqueRepere(TCalqueRepere calque);
  const TCalqueRepere& CalqueRepere() const { return CalqueRepere_; }
  // Where a picture position is drawn in the control, at the scale and
  // scroll of the moment.
  QPointF VersControle(QPointF image) const;

  // The loupe: LoupeCote pixels of the picture around the cursor, each
  // LoupeFacteur view pixels wide, with the curves over them.
  static constexpr int LoupeCote = 15;
  static constexpr int LoupeFacteur = 8;
  void BasculeLoupe();
  bool Loupe() const { return Loupe_; }
  // Where the loupe is in the control, and the picture pixel at its centre.
  QRect RectLoupe() const;
  QPoint CentreLoupe() const { return CentreLoupe_; }

  QScrollBar* BarreH() const { return BarreH_; }
  QScrollBar* BarreV() const { return BarreV_; }

  // Mouse events in picture pixels, with the buttons held after the event.
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisEnfoncee;
  std::function<void(Qt::MouseButtons boutons, int x, int y)> SourisDeplacee;
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisRelachee;
  // After the scale changed.
  std::function<void()> EchelleChangee;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  // A run of at most this many points of a curve and its box: a paint
  // reads only the runs whose box it meets.
  static constexpr std::size_t PointsParBloc = 256;
  struct TBloc {
    std::size_t Trace, Debut, Fin;
    QRect Boite;
  };

  void DisposeBarres();
  QRect VersVue(const QRect& zone) const;
  QPoint Defilement() const;
  // The view pixels of rectangle cible (in the control) drawn into tampon.
  void Compose(QImage& tampon, const QRect& cible) const;
  void PeintLoupe(QPainter& p) const;
  void PeintRepere(QPainter& p) const;
  void SuitCurseur(QPoint position);

  QImage Image_;
  QSize Etendue_;
  TEchelle Echelle_;
  QScrollBar* BarreH_;
  QScrollBar* BarreV_;
  std::vector<TTraceCalque> Calque_;
  std::vector<TBloc> Blocs_;
  TCalqueRepere CalqueRepere_;
  int MoletteZoom_ = 0;  // the wheel's eighths of a degree not yet a step
  bool Loupe_ = false;
  QPoint CurseurVue_{-1, -1};  // the mouse in the control, (-1, -1) when away
  QPoint CentreLoupe_;
};

}  // namespace traject::app
