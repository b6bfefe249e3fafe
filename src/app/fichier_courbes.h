// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kept curves on disk: NAME.courbes.json beside the picture NAME.ext
// (or in the user's data folder when that folder cannot be written), read
// again with the picture; and the CSV of every kept curve.
#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QString>
#include <string>
#include <vector>

#include "app/courbes.h"

namespace traject::app {

// Picture pixels to the plot's units, once its axes are calibrated (the
// calibration, module repere, provides one). The window holds none until
// then, and the CSV has its pixel columns only.
class TConversionAxes {
 public:
  virtual ~TConversionAxes() = default;
  virtual QPointF VersTrace(QPointF pixel) const = 0;
};

// "serie,n,x,y" (and ",X,Y" with axes), one row per point, each curve's
// points numbered from 0; a name with a comma, a quote or a line break is
// quoted, its quotes doubled. UTF-8, LF.
std::string TexteCsvCourbes(const std::vector<TCourbe>& courbes, const TConversionAxes* axes = nullptr);

// Beside the picture, and in the user's data folder: the second named
// after the picture's full path too, so that two pictures of one name in
// two folders keep their curves apart.
QString CheminCourbes(const QString& cheminImage);
QString CheminCourbesSecours(const QString& cheminImage);

// The file: its format and version, the picture's name and size, then the
// curves with their name, colour ("#rrggbb") and points ([x, y] pairs).
QByteArray JsonCourbes(const std::vector<TCourbe>& courbes, const QString& cheminImage, QSize taille);

// Reads what JsonCourbes wrote for a picture of that size. On failure
// returns false with a French reason and leaves courbes untouched.
bool LitJsonCourbes(const QByteArray& octets, QSize taille, std::vector<TCourbe>& courbes, QString& raison);

}  // namespace traject::app
