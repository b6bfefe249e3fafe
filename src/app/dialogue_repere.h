// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small dialog of a reference point: which axis it is a tick of (or
// both coordinates of a known point), its value, and each axis's scale.
// A value that is not a number, or not above 0 on a log axis, is said in
// the dialog, which stays open with what was typed.
#include <QDialog>
#include <optional>
#include <vector>

#include "repere/repere.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace traject::app {

class TDialogueRepere : public QDialog {
 public:
  enum class TGenre { GraduationX, GraduationY, Point };
  // The point clicked at (x, y) of the picture; existant when it edits a
  // point already there, which it may then remove.
  TDialogueRepere(QWidget* parent, QPoint pixel, const TPointRepere* existant, TGenre genre, TEchelleAxe x,
                  TEchelleAxe y);

  // The calibration's other points: a scale they would not fit (a value
  // not above 0 on a log axis) is refused in the dialog.
  void FixeAutres(std::vector<TPointRepere> autres) { Autres_ = std::move(autres); }

  // Once accepted: the point (its position the click's), and the scales.
  TPointRepere Point() const { return Point_; }
  TEchelleAxe EchelleX() const;
  TEchelleAxe EchelleY() const;
  TGenre Genre() const;
  // Accepted to remove the point.
  bool Supprime() const { return Supprime_; }

  // A typed value to a number: "-0,5", "1e3", "2,5·10^3" and "10^-2" as
  // tick labels are written; nullopt when it is not one.
  static std::optional<double> LitValeur(const QString& texte);

  void accept() override;

 private:
  void GenreChange();

  QPoint Pixel_;
  std::vector<TPointRepere> Autres_;
  TPointRepere Point_;
  bool Supprime_ = false;
  QButtonGroup* Genres_;
  QRadioButton* TypeX_;
  QRadioButton* TypeY_;
  QRadioButton* TypeXY_;
  QLineEdit* ValeurX_;
  QLineEdit* ValeurY_;
  QComboBox* EchelleX_;
  QComboBox* EchelleY_;
  QLabel* Message_;
};

}  // namespace traject::app
