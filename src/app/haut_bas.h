// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An up-down spinner bound to an edit box: each click moves its position
// within [Min, Max] and writes it into the box.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace traject::app {

class THautBas : public QWidget {
 public:
  THautBas(QWidget* parent, QLineEdit* associe, int min, int max, int position);
  int Position() const { return Position_; }
  QToolButton* BoutonHaut() const { return Haut_; }
  QToolButton* BoutonBas() const { return Bas_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Avance(int increment);

  QLineEdit* Associe_;
  int Min_, Max_, Position_;
  QToolButton* Haut_;
  QToolButton* Bas_;
};

}  // namespace traject::app
