// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cursor's caption: its text in the colour under the cursor, on a box
// of the opposite lightness, so that white on a white plot or dark blue on
// black stays readable. An empty caption paints nothing.
#include <QColor>
#include <QLabel>

namespace traject::app {

class TLegendeCurseur : public QLabel {
 public:
  explicit TLegendeCurseur(const QString& texte, QWidget* parent);

  // The text's colour; the box takes the opposite lightness.
  void FixeTeinte(const QColor& teinte);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Black behind a light colour, white behind a dark one.
QColor FondContraste(const QColor& texte);

}  // namespace traject::app
