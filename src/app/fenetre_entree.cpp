// SPDX-License-Identifier: GPL-3.0-or-later
// Picture input: loading a file and drawing with the right button.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>

#include "app/controle_image.h"
#include "app/dialogue_fichier.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "demos/canevas.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"
#include "preparation/fond.h"
#include "preparation/palette.h"

namespace traject::app {

void TF_Contour::btnChargerBMPClick() {
  Controles_.OpenDialog1->setWindowTitle(QStringLiteral(" Sélectionner fichier trajectoire"));
  Controles_.OpenDialog1->setNameFilters({QStringLiteral("fichiers (*.bmp)"), QStringLiteral("tous (*.*)")});
  Controles_.OpenDialog1->selectNameFilter(QStringLiteral("fichiers (*.bmp)"));
  Controles_.OpenDialog1->setDefaultSuffix(QStringLiteral("bmp"));
  Controles_.OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  Controles_.OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  const QString chemin = ChoisitFichier(Controles_.OpenDialog1, DernierDossier());
  // The next dialog starts where this one was left, whether the file can
  // be read or not.
  DernierDossier_ = chemin.isEmpty() ? Controles_.OpenDialog1->directory().absolutePath()
                                     : QFileInfo(chemin).absolutePath();
  if (chemin.isEmpty()) return;

  QImage lue;
  QString raison;
  if (!ChargeImage(chemin, lue, raison)) {
    Erreur(this, MessageEchecLecture(chemin, raison));
    return;
  }
  Controles_.Image1->FixeImage(std::move(lue));
  InstalleAffichee();
  AdapteSuivi(Controles_.Image1->Image());
}

void TF_Contour::AdapteSuivi(const QImage& image) {
  if (!SurFondNoir(VueDe(image))) {
    if (!Controles_.ChkEtendu->isChecked()) EtenduAuto_ = true;
    Controles_.ChkEtendu->setChecked(true);
    Controles_.SpinTolerance->setEnabled(true);
    Controles_.SpinTolerance->setValue(ToleranceAuto);
    Info(
        QStringLiteral("Fond non noir : « Suivi étendu » coché, tolérance automatique "
                       "(décocher pour le suivi exact)"));
  } else if (EtenduAuto_) {
    EtenduAuto_ = false;
    Controles_.ChkEtendu->setChecked(false);
    Controles_.SpinTolerance->setEnabled(false);
    Info(QStringLiteral("Fond noir : suivi exact"));
  }
}

QString TF_Contour::DernierDossier() const {
  return DernierDossier_.isEmpty() ? DossierDepart() : DernierDossier_;
}

// The displayed picture becomes the working picture itself.
void TF_Contour::InstalleAffichee() {
  const QImage& affichee = TravailSurAffichee();
  Numeriseur.Trajectoire.FixeCapacite(
      2 * (static_cast<std::size_t>(affichee.width()) + static_cast<std::size_t>(affichee.height())));
  Numeriseur.Trajectoire.NbPoints = 0;
  RazLabel();
  OublieCurseur();
}

void TF_Contour::Image1MouseDown(Qt::MouseButton, Qt::MouseButtons boutons, int X, int Y) {
  if (!(boutons & Qt::RightButton)) return;
  // A drawing changes the picture itself: the extended runs' traces, drawn
  // over it, stay out of it.
  RetireTracesEtendues();
  DessinModifie = true;
  Controles_.labCoor->setText(QString());
  PositionStylo_ = QPoint(X, Y);
  StyloGomme_ = ModeGomme;
}

void TF_Contour::TraitStylo(int X, int Y) {
  const int epaisseur = StyloGomme_ ? 6 : 1;
  demos::TCanevas canevas(Controles_.Image1->Image());
  canevas.CouleurStylo(StyloGomme_ ? clNoir : clJaune);
  canevas.EpaisseurStylo(epaisseur);
  canevas.DeplaceVers(PositionStylo_.x(), PositionStylo_.y());
  canevas.LigneVers(X, Y);
  // Only the segment's box, widened by the pen, is repainted.
  const QRect boite =
      QRect(PositionStylo_, QPoint(X, Y)).normalized().adjusted(-epaisseur, -epaisseur, epaisseur, epaisseur);
  PositionStylo_ = QPoint(X, Y);
  Controles_.Image1->MetAJour(boite);
}

void TF_Contour::FinDessin() {
  if (!DessinModifie) return;
  DessinModifie = false;
  InstalleAffichee();
}

}  // namespace traject::app
