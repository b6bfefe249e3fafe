// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real picture in small: white, a red cross (one stroke through a
// crossing) and a blue line beside it, four and three pixels wide, drawn
// antialiased so that every stroke has a fringe.
#include <QImage>
#include <QPainter>

#include "raster/couleur.h"

namespace traject::test {

inline constexpr TCouleur RougeTrait = 0x0000FF, BleuTrait = 0xFF0000;

inline QImage DessinTraits() {
  QImage q(140, 90, QImage::Format_RGB32);
  q.fill(Qt::white);
  {
    QPainter p(&q);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.3, 20.4), QPointF(120.6, 24.2));
    p.drawLine(QPointF(64.2, 5.3), QPointF(60.7, 50.6));
    p.setPen(QPen(QColor(0, 0, 255), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 78.3), QPointF(125.4, 64.6));
  }
  return q.convertToFormat(QImage::Format_BGR888);
}

}  // namespace traject::test
