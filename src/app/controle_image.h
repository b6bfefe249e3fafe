#pragma once
// The picture control: owns the displayed 24-bit picture and paints it
// unscaled from its top left corner, so a mouse position over it is a pixel
// of the picture. Only the rectangle asked for is repainted.
#include <QImage>
#include <QWidget>
#include <functional>

namespace traject::app {

class TControleImage : public QWidget {
 public:
  explicit TControleImage(QWidget* parent);

  // Format_BGR888 always: the engine reads these bytes.
  QImage& Image() { return Image_; }
  const QImage& Image() const { return Image_; }
  void FixeImage(QImage image);

  // Mouse events in picture pixels, with the buttons held after the event.
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisEnfoncee;
  std::function<void(Qt::MouseButtons boutons, int x, int y)> SourisDeplacee;
  std::function<void(Qt::MouseButton bouton, Qt::MouseButtons boutons, int x, int y)> SourisRelachee;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QImage Image_;
};

}  // namespace traject::app
