#include "app/controle_image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace traject::app {

namespace {

QPoint PixelDe(const QMouseEvent* e) {
  const QPointF p = e->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace

TControleImage::TControleImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
}

void TControleImage::FixeImage(QImage image) {
  Image_ = std::move(image);
  update();
}

void TControleImage::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QRect zone = e->rect();
  const QRect dessin = zone & Image_.rect();
  if (!dessin.isEmpty()) p.drawImage(dessin.topLeft(), Image_, dessin);
  // Beyond the picture: the window's background, as an empty picture shows.
  const QRegion reste = QRegion(zone).subtracted(QRegion(dessin));
  for (const QRect& r : reste) p.fillRect(r, palette().window());
}

void TControleImage::mousePressEvent(QMouseEvent* e) {
  const QPoint q = PixelDe(e);
  if (SourisEnfoncee) SourisEnfoncee(e->button(), e->buttons(), q.x(), q.y());
}

void TControleImage::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = PixelDe(e);
  if (SourisDeplacee) SourisDeplacee(e->buttons(), q.x(), q.y());
}

void TControleImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint q = PixelDe(e);
  if (SourisRelachee) SourisRelachee(e->button(), e->buttons(), q.x(), q.y());
}

}  // namespace traject::app
