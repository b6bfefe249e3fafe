// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/haut_bas.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "app/lecture_entier.h"
#include "app/messages.h"

namespace traject::app {

THautBas::THautBas(QWidget* parent, QLineEdit* associe, int min, int max, int position)
    : QWidget(parent), Associe_(associe), Min_(min), Max_(max), Position_(position) {
  Haut_ = new QToolButton(this);
  Bas_ = new QToolButton(this);
  Haut_->setArrowType(Qt::UpArrow);
  Bas_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {Haut_, Bas_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  Relie(Haut_, &QToolButton::clicked, this, [this] { Avance(+1); });
  Relie(Bas_, &QToolButton::clicked, this, [this] { Avance(-1); });
}

void THautBas::resizeEvent(QResizeEvent*) {
  const int h = height() / 2;
  Haut_->setGeometry(0, 0, width(), h);
  // The lower button takes the odd row: a height of 25 gives 12 and 13.
  Bas_->setGeometry(0, h, width(), height() - h);
}

void THautBas::Avance(int increment) {
  // Starts from what the box shows, as the user may have typed in it.
  Position_ = std::clamp(ValeurTexte(Associe_->text()), Min_, Max_);
  Position_ = std::clamp(Position_ + increment, Min_, Max_);
  Associe_->setText(QString::number(Position_));
}

}  // namespace traject::app
