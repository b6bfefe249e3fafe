// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogue_donnees.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogue_repere.h"
#include "app/messages.h"

namespace traject::app {

TDialogueDonnees::TDialogueDonnees(QWidget* parent, const QString& unitePas) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Enregistrer les données"));
  auto* mise = new QVBoxLayout(this);
  auto* grille = new QGridLayout();
  Tous_ = new QRadioButton(QStringLiteral("Tous les points de la trajectoire"), this);
  ParPas_ = new QRadioButton(QStringLiteral("Un point tous les"), this);
  ParNombre_ = new QRadioButton(QStringLiteral("Un nombre de points régulièrement espacés :"), this);
  Tous_->setObjectName(QStringLiteral("tous"));
  ParPas_->setObjectName(QStringLiteral("parPas"));
  ParNombre_->setObjectName(QStringLiteral("parNombre"));
  SaisiePas_ = new QLineEdit(this);
  SaisiePas_->setObjectName(QStringLiteral("pas"));
  SaisiePas_->setToolTip(QStringLiteral("Le pas le long de x, par exemple 0,5 ou 1e-3"));
  SaisieNombre_ = new QSpinBox(this);
  SaisieNombre_->setObjectName(QStringLiteral("nombre"));
  SaisieNombre_->setRange(1, 10'000'000);
  SaisieNombre_->setValue(100);
  grille->addWidget(Tous_, 0, 0, 1, 3);
  grille->addWidget(ParPas_, 1, 0);
  grille->addWidget(SaisiePas_, 1, 1);
  grille->addWidget(new QLabel(QStringLiteral("en x (%1)").arg(unitePas), this), 1, 2);
  grille->addWidget(ParNombre_, 2, 0);
  grille->addWidget(SaisieNombre_, 2, 1);
  mise->addLayout(grille);
  PointVirgule_ =
      new QCheckBox(QStringLiteral("Séparés par « ; », décimales à virgule (tableurs français)"), this);
  PointVirgule_->setObjectName(QStringLiteral("pointVirgule"));
  mise->addWidget(PointVirgule_);
  Message_ = LigneErreur(this);
  mise->addWidget(Message_);
  auto* boutons = new QDialogButtonBox(this);
  boutons->addButton(QStringLiteral("Enregistrer…"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("valider"));
  boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("annuler"));
  Relie(boutons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  Relie(boutons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  mise->addWidget(boutons);
  Tous_->setChecked(true);
  // Typing a step or a count chooses it.
  Relie(SaisiePas_, &QLineEdit::textEdited, this, [this] { ParPas_->setChecked(true); });
  Relie(SaisieNombre_, &QSpinBox::valueChanged, this, [this] { ParNombre_->setChecked(true); });
  setMinimumWidth(LargeurTitre(*this, windowTitle()));
}

TDialogueDonnees::TChoix TDialogueDonnees::Choix() const {
  return ParPas_->isChecked() ? TChoix::PasX : ParNombre_->isChecked() ? TChoix::Nombre : TChoix::Tous;
}

int TDialogueDonnees::Nombre() const { return SaisieNombre_->value(); }

char TDialogueDonnees::Separateur() const { return PointVirgule_->isChecked() ? ';' : ','; }

void TDialogueDonnees::accept() {
  if (Choix() == TChoix::PasX) {
    const QString texte = SaisiePas_->text().trimmed();
    const std::optional<double> v = TDialogueRepere::LitValeur(texte);
    QString erreur;
    if (texte.isEmpty())
      erreur = QStringLiteral("Tapez le pas le long de x.");
    else if (!v)
      erreur = QStringLiteral("« %1 » n'est pas un nombre : tapez par exemple 0,5 ou 1e-3.").arg(texte);
    else if (*v <= 0)
      erreur = QStringLiteral("Le pas doit être plus grand que 0 (%1 tapé).").arg(texte);
    if (!erreur.isEmpty()) {
      Message_->setText(erreur);
      Message_->show();
      SaisiePas_->setFocus();
      return;
    }
    Pas_ = *v;
  }
  QDialog::accept();
}

}  // namespace traject::app
