// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calibration as the window uses it: picture pixels to plot units for
// the cursor's caption and the kept curves' CSV.
#include "app/fichier_courbes.h"
#include "repere/repere.h"

namespace traject::app {

class TConversionRepere : public TConversionAxes {
 public:
  explicit TConversionRepere(TRepere r) : Repere(std::move(r)) {}
  QPointF VersTrace(QPointF pixel) const override {
    const TPointReel p = Repere.VersPlan({pixel.x(), pixel.y()});
    return {p.x, p.y};
  }
  TRepere Repere;
};

// Where a picture's calibration is kept: NAME.repere.json beside it, or in
// the user's data folder (named after its full path) when that could not
// be written.
QString CheminRepere(const QString& cheminImage);
QString CheminRepereSecours(const QString& cheminImage);

}  // namespace traject::app
