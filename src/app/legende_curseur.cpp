// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/legende_curseur.h"

#include <QPainter>

namespace traject::app {

QColor FondContraste(const QColor& texte) {
  // Relative luminance with the sRGB weights, on the 0-255 components:
  // close enough to the eye to pick a side.
  const double y = 0.2126 * texte.red() + 0.7152 * texte.green() + 0.0722 * texte.blue();
  return y >= 128 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

TLegendeCurseur::TLegendeCurseur(const QString& texte, QWidget* parent) : QLabel(texte, parent) {
  setMargin(2);
}

void TLegendeCurseur::FixeTeinte(const QColor& teinte) {
  QPalette p = palette();
  if (p.color(QPalette::WindowText) == teinte) return;
  p.setColor(QPalette::WindowText, teinte);
  p.setColor(QPalette::Window, FondContraste(teinte));
  setPalette(p);
}

void TLegendeCurseur::paintEvent(QPaintEvent* e) {
  if (text().isEmpty()) return;
  {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  QLabel::paintEvent(e);
}

}  // namespace traject::app
