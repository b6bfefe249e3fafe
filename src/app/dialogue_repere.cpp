// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogue_repere.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

#include "app/messages.h"
#include "repere/axes_auto.h"

namespace traject::app {

namespace {

QComboBox* ChoixEchelle(QWidget* parent, TEchelleAxe e, const char* nom) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(nom));
  c->addItem(QStringLiteral("linéaire"));
  c->addItem(QStringLiteral("logarithmique"));
  c->setCurrentIndex(e == TEchelleAxe::Log10 ? 1 : 0);
  return c;
}

QString Texte(const std::optional<double>& v) {
  return v ? QString::number(*v, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(',')) : QString();
}

}  // namespace

std::optional<double> TDialogueRepere::LitValeur(const QString& texte) {
  QString t = texte.trimmed();
  // The middle dot and the letter x both write a product: 2,5·10^3.
  t.replace(QChar(0x00B7), QLatin1Char('x')).replace(QChar(0x22C5), QLatin1Char('x'));
  t.remove(QChar(0x00A0)).remove(QChar(0x202F));                               // spaces between thousands
  if (t.contains(QLatin1Char('o'), Qt::CaseInsensitive)) return std::nullopt;  // no OCR's O for 0 here
  return ValeurEtiquette(t.toStdString());
}

TDialogueRepere::TDialogueRepere(QWidget* parent, QPoint pixel, const TPointRepere* existant, TGenre genre,
                                 TEchelleAxe x, TEchelleAxe y)
    : QDialog(parent), Pixel_(pixel) {
  setWindowTitle(existant ? QStringLiteral("Point de repère") : QStringLiteral("Nouveau point de repère"));
  auto* mise = new QVBoxLayout(this);
  mise->addWidget(new QLabel(
      QStringLiteral("Position dans l'image : x = %1, y = %2").arg(pixel.x()).arg(pixel.y()), this));
  Genres_ = new QButtonGroup(this);
  TypeX_ = new QRadioButton(QStringLiteral("Graduation de l'axe X (sa valeur X)"), this);
  TypeY_ = new QRadioButton(QStringLiteral("Graduation de l'axe Y (sa valeur Y)"), this);
  TypeXY_ = new QRadioButton(QStringLiteral("Point connu (ses valeurs X et Y)"), this);
  TypeX_->setObjectName(QStringLiteral("typeX"));
  TypeY_->setObjectName(QStringLiteral("typeY"));
  TypeXY_->setObjectName(QStringLiteral("typeXY"));
  for (QRadioButton* b : {TypeX_, TypeY_, TypeXY_}) {
    Genres_->addButton(b);
    mise->addWidget(b);
  }
  auto* formulaire = new QFormLayout();
  ValeurX_ = new QLineEdit(this);
  ValeurY_ = new QLineEdit(this);
  ValeurX_->setObjectName(QStringLiteral("valeurX"));
  ValeurY_->setObjectName(QStringLiteral("valeurY"));
  const QString bulle = QStringLiteral("Un nombre : -2,5 ; 0.25 ; 1e3 ; 10^-2 ; 2,5x10^3");
  ValeurX_->setToolTip(bulle);
  ValeurY_->setToolTip(bulle);
  EchelleX_ = ChoixEchelle(this, x, "echelleX");
  EchelleY_ = ChoixEchelle(this, y, "echelleY");
  formulaire->addRow(QStringLiteral("X ="), ValeurX_);
  formulaire->addRow(QStringLiteral("Y ="), ValeurY_);
  formulaire->addRow(QStringLiteral("Axe X :"), EchelleX_);
  formulaire->addRow(QStringLiteral("Axe Y :"), EchelleY_);
  mise->addLayout(formulaire);
  Message_ = LigneErreur(this);
  mise->addWidget(Message_);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("valider"));
  boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("annuler"));
  if (existant) {
    QPushButton* supprimer =
        boutons->addButton(QStringLiteral("Supprimer ce point"), QDialogButtonBox::DestructiveRole);
    supprimer->setObjectName(QStringLiteral("supprimer"));
    Relie(supprimer, &QPushButton::clicked, this, [this] {
      Supprime_ = true;
      QDialog::accept();
    });
  }
  Relie(boutons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  Relie(boutons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  mise->addWidget(boutons);

  if (existant) {
    genre = existant->X && existant->Y ? TGenre::Point
            : existant->X              ? TGenre::GraduationX
                                       : TGenre::GraduationY;
    ValeurX_->setText(Texte(existant->X));
    ValeurY_->setText(Texte(existant->Y));
  }
  (genre == TGenre::Point ? TypeXY_ : genre == TGenre::GraduationX ? TypeX_ : TypeY_)->setChecked(true);
  Relie(Genres_, &QButtonGroup::buttonToggled, this, [this] { GenreChange(); });
  GenreChange();
  setMinimumWidth(LargeurTitre(*this, windowTitle()));
}

TDialogueRepere::TGenre TDialogueRepere::Genre() const {
  return TypeXY_->isChecked()  ? TGenre::Point
         : TypeX_->isChecked() ? TGenre::GraduationX
                               : TGenre::GraduationY;
}

TEchelleAxe TDialogueRepere::EchelleX() const {
  return EchelleX_->currentIndex() == 1 ? TEchelleAxe::Log10 : TEchelleAxe::Lineaire;
}

TEchelleAxe TDialogueRepere::EchelleY() const {
  return EchelleY_->currentIndex() == 1 ? TEchelleAxe::Log10 : TEchelleAxe::Lineaire;
}

void TDialogueRepere::GenreChange() {
  const TGenre g = Genre();
  ValeurX_->setEnabled(g != TGenre::GraduationY);
  ValeurY_->setEnabled(g != TGenre::GraduationX);
  (g == TGenre::GraduationY ? ValeurY_ : ValeurX_)->setFocus();
}

void TDialogueRepere::accept() {
  const TGenre g = Genre();
  TPointRepere p;
  p.Image = {static_cast<double>(Pixel_.x()), static_cast<double>(Pixel_.y())};
  // A tick is moved onto its mark; a known point stays where it was clicked.
  p.Graduation = g != TGenre::Point;
  QString erreur;
  for (const auto& [axe, saisie, echelle, utile] :
       {std::tuple{'X', ValeurX_, EchelleX(), g != TGenre::GraduationY},
        std::tuple{'Y', ValeurY_, EchelleY(), g != TGenre::GraduationX}}) {
    if (!utile || !erreur.isEmpty()) continue;
    const QString texte = saisie->text().trimmed();
    const std::optional<double> v = LitValeur(texte);
    if (texte.isEmpty()) {
      erreur = QStringLiteral("Tapez la valeur de %1.").arg(axe);
    } else if (!v) {
      erreur = QStringLiteral("« %1 » n'est pas un nombre : tapez par exemple -2,5, 0.25, 1e3 ou 10^-2.")
                   .arg(texte);
    } else if (echelle == TEchelleAxe::Log10 && *v <= 0) {
      erreur = QStringLiteral("Sur un axe logarithmique, %1 doit être plus grand que 0 (%2 tapé).")
                   .arg(axe)
                   .arg(texte);
    } else {
      (axe == 'X' ? p.X : p.Y) = *v;
    }
    if (!erreur.isEmpty()) saisie->setFocus();
  }
  for (std::size_t i = 0; i < Autres_.size() && erreur.isEmpty(); ++i)
    for (const auto& [axe, v, echelle] :
         {std::tuple{'X', Autres_[i].X, EchelleX()}, std::tuple{'Y', Autres_[i].Y, EchelleY()}})
      if (erreur.isEmpty() && v && echelle == TEchelleAxe::Log10 && *v <= 0)
        erreur =
            QStringLiteral("L'axe %1 ne peut pas être logarithmique : un autre point du repère a %1 = %2.")
                .arg(axe)
                .arg(Texte(v));
  if (!erreur.isEmpty()) {
    Message_->setText(erreur);
    Message_->show();
    return;
  }
  Point_ = p;
  QDialog::accept();
}

}  // namespace traject::app
