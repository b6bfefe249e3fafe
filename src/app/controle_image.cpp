// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controle_image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/messages.h"

namespace traject::app {

namespace {

QPoint PositionDe(const QMouseEvent* e) {
  const QPointF p = e->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// One notch of the wheel moves the view by this many pixels.
constexpr int PasMolette = 60;

}  // namespace

TControleImage::TControleImage(QWidget* parent)
    : QWidget(parent),
      BarreH_(new QScrollBar(Qt::Horizontal, this)),
      BarreV_(new QScrollBar(Qt::Vertical, this)) {
  setMouseTracking(true);
  // A click on the picture takes the keys from the edit boxes: Ctrl+Z then
  // undoes a stroke, not the typing.
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
  for (QScrollBar* b : {BarreH_, BarreV_}) {
    b->hide();
    b->setSingleStep(20);
    Relie(b, &QScrollBar::valueChanged, this, [this] { update(); });
  }
}

void TControleImage::FixeImage(QImage image, QSize etendue) {
  Image_ = std::move(image);
  Etendue_ = etendue.isEmpty() ? Image_.size() : etendue.boundedTo(Image_.size());
  // A new picture is shown from its top left.
  BarreH_->setValue(0);
  BarreV_->setValue(0);
  DisposeBarres();
  update();
}

void TControleImage::BorneEtendue(QSize etendue) {
  if (Etendue_.width() <= etendue.width() && Etendue_.height() <= etendue.height()) return;
  Etendue_ = Etendue_.boundedTo(etendue);
  DisposeBarres();
  update();
}

QPoint TControleImage::Decalage() const {
  return {BarreH_->isHidden() ? 0 : BarreH_->value(), BarreV_->isHidden() ? 0 : BarreV_->value()};
}

QSize TControleImage::Vue() const {
  return {width() - (BarreV_->isHidden() ? 0 : BarreV_->width()),
          height() - (BarreH_->isHidden() ? 0 : BarreH_->height())};
}

// Bars only where the picture is larger than the view; a bar takes room
// from the view, which may then call for the other bar too.
void TControleImage::DisposeBarres() {
  const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  bool h = false, v = false;
  for (int passe = 0; passe < 2; ++passe) {
    h = Etendue_.width() > width() - (v ? epaisseur : 0);
    v = Etendue_.height() > height() - (h ? epaisseur : 0);
  }
  const int lv = width() - (v ? epaisseur : 0), hv = height() - (h ? epaisseur : 0);
  BarreH_->setGeometry(0, height() - epaisseur, lv, epaisseur);
  BarreV_->setGeometry(width() - epaisseur, 0, epaisseur, hv);
  BarreH_->setRange(0, std::max(0, Etendue_.width() - lv));
  BarreV_->setRange(0, std::max(0, Etendue_.height() - hv));
  BarreH_->setPageStep(std::max(1, lv));
  BarreV_->setPageStep(std::max(1, hv));
  BarreH_->setVisible(h);
  BarreV_->setVisible(v);
}

void TControleImage::MontrePoint(QPoint pixel) {
  const QRect vue(Decalage(), Vue());
  if (vue.contains(pixel)) return;
  // Centred, as far as the bars go.
  if (pixel.x() < vue.left() || pixel.x() > vue.right()) BarreH_->setValue(pixel.x() - vue.width() / 2);
  if (pixel.y() < vue.top() || pixel.y() > vue.bottom()) BarreV_->setValue(pixel.y() - vue.height() / 2);
}

QRect TControleImage::VersVue(const QRect& zone) const {
  return zone.translated(-Decalage()) & QRect(QPoint(0, 0), Vue());
}

void TControleImage::Repeint(const QRect& zone) {
  const QRect r = VersVue(zone);
  if (!r.isEmpty()) repaint(r);
}

void TControleImage::MetAJour(const QRect& zone) {
  const QRect r = VersVue(zone);
  if (!r.isEmpty()) update(r);
}

QPoint TControleImage::PixelSous(QPoint position) const { return position + Decalage(); }

void TControleImage::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QPoint decalage = Decalage();
  const QRect dessin = e->rect() & QRect(QPoint(0, 0), Vue()) & Image_.rect().translated(-decalage);
  if (!dessin.isEmpty()) p.drawImage(dessin.topLeft(), Image_, dessin.translated(decalage));
  // Beyond the picture, and in the corner between two bars: the window's
  // background, as an empty picture shows.
  const QRegion reste = QRegion(e->rect()).subtracted(QRegion(dessin));
  for (const QRect& r : reste) p.fillRect(r, palette().window());
}

void TControleImage::resizeEvent(QResizeEvent*) {
  Protege(this, [&] { DisposeBarres(); });
}

void TControleImage::wheelEvent(QWheelEvent* e) {
  QPoint pas = e->angleDelta();
  // Shift turns the wheel sideways, as in other programs.
  if (e->modifiers() & Qt::ShiftModifier && pas.x() == 0) pas = QPoint(pas.y(), 0);
  const int avantH = BarreH_->value(), avantV = BarreV_->value();
  if (!BarreH_->isHidden()) BarreH_->setValue(avantH - pas.x() * PasMolette / 120);
  if (!BarreV_->isHidden()) BarreV_->setValue(avantV - pas.y() * PasMolette / 120);
  // A picture that cannot scroll further lets the wheel go to the window.
  e->setAccepted(BarreH_->value() != avantH || BarreV_->value() != avantV);
}

void TControleImage::mousePressEvent(QMouseEvent* e) {
  const QPoint q = PixelSous(PositionDe(e));
  if (SourisEnfoncee) SourisEnfoncee(e->button(), e->buttons(), q.x(), q.y());
}

void TControleImage::mouseMoveEvent(QMouseEvent* e) {
  const QPoint q = PixelSous(PositionDe(e));
  if (SourisDeplacee) SourisDeplacee(e->buttons(), q.x(), q.y());
}

void TControleImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint q = PixelSous(PositionDe(e));
  if (SourisRelachee) SourisRelachee(e->button(), e->buttons(), q.x(), q.y());
}

}  // namespace traject::app
