// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture control: owns the displayed 24-bit picture and paints it
// unscaled, its top left pixel at the view's top left when not scrolled.
// A picture larger than the control scrolls (bars, wheel, Shift+wheel);
// every position it gives or takes is a pixel of the picture. Only the
// rectangle asked for is repainted.
#include <QImage>
#include <QWidget>
#include <functional>

class QScrollBar;

namespace traject::app {

class TControleImage : public QWidget {
 public:
  explicit TControleImage(QWidget* parent);

  // Format_BGR888 always: the engine reads these bytes.
  QImage& Image() { return Image_; }
  const QImage& Image() const { return Image_; }
  // etendue: the part of the picture the view can scroll over, the whole
  // picture when empty (a demonstration page is wider than what it shows).
  void FixeImage(QImage image, QSize etendue = {});
  QSize Etendue() const { return Etendue_; }
  // Narrows the part the view can scroll over.
  void BorneEtendue(QSize etendue);

  // The picture pixel at the view's top left, and the view's size: the
  // control less its scroll bars.
  QPoint Decalage() const;
  QSize Vue() const;
  // Scrolls the view so that the pixel is in it, when it is not already.
  void MontrePoint(QPoint pixel);
  // Repaints a rectangle of the picture, at once or once events are handled.
  void Repeint(const QRect& zone);
  void MetAJour(const QRect& zone);
  // The picture pixel under a position of the control.
  QPoint PixelSous(QPoint position) const;

  QScrollBar* BarreH() const { return BarreH_; }
  QScrollBar* BarreV() const { return BarreV_; }

  // Mouse events in picture pixels, with the buttons held after the event.
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisEnfoncee;
  std::function<void(Qt::MouseButtons boutons, int x, int y)> SourisDeplacee;
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisRelachee;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void DisposeBarres();
  QRect VersVue(const QRect& zone) const;

  QImage Image_;
  QSize Etendue_;
  QScrollBar* BarreH_;
  QScrollBar* BarreV_;
};

}  // namespace traject::app
