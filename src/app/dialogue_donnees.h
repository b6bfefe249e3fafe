// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the last run's data are written: every point, one per step along x,
// or a number of points evenly spaced along the curve; commas or
// semicolons with decimal commas. A step that is not a number above 0 is
// said in the dialog, which stays open with what was typed.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace traject::app {

class TDialogueDonnees : public QDialog {
 public:
  enum class TChoix { Tous, PasX, Nombre };
  // unitePas: what the step along x counts ("unités de X", "décades",
  // "pixels").
  TDialogueDonnees(QWidget* parent, const QString& unitePas);

  TChoix Choix() const;
  double Pas() const { return Pas_; }
  int Nombre() const;
  char Separateur() const;

  void accept() override;

 private:
  QRadioButton* Tous_;
  QRadioButton* ParPas_;
  QRadioButton* ParNombre_;
  QLineEdit* SaisiePas_;
  QSpinBox* SaisieNombre_;
  QCheckBox* PointVirgule_;
  QLabel* Message_;
  double Pas_ = 0;
};

}  // namespace traject::app
