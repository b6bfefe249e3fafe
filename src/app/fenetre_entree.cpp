// SPDX-License-Identifier: GPL-3.0-or-later
// Picture input: a file by any way in, the clipboard, and drawing with the
// right button.
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "app/controle_image.h"
#include "app/dialogue_fichier.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "app/recents.h"
#include "demos/canevas.h"
#include "imageio/fichier_image_qt.h"
#include "imageio/vue_image.h"
#include "preparation/fond.h"
#include "preparation/palette.h"

namespace traject::app {

void TF_Contour::btnChargerBMPClick() {
  Controles_.OpenDialog1->setWindowTitle(QStringLiteral(" Sélectionner fichier trajectoire"));
  // Every kind the loader reads first; the two of old after it.
  Controles_.OpenDialog1->setNameFilters(
      {FiltreImages(), QStringLiteral("fichiers (*.bmp)"), QStringLiteral("tous (*.*)")});
  Controles_.OpenDialog1->selectNameFilter(FiltreImages());
  Controles_.OpenDialog1->setDefaultSuffix(QStringLiteral("bmp"));
  Controles_.OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  Controles_.OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  const QString chemin = ChoisitFichier(Controles_.OpenDialog1, DernierDossier());
  // The next dialog starts where this one was left, whether the file can
  // be read or not.
  DernierDossier_ = chemin.isEmpty() ? Controles_.OpenDialog1->directory().absolutePath()
                                     : QFileInfo(chemin).absolutePath();
  if (chemin.isEmpty()) return;
  OuvreFichier(chemin);
}

// Every way in ends here: the dialog, the command line, a drop, a recent
// file, a file name pasted. A file that cannot be read changes nothing.
void TF_Contour::OuvreFichier(const QString& chemin) {
  QImage lue;
  QString raison;
  if (!ChargeImage(chemin, lue, raison)) {
    Erreur(this, MessageEchecLecture(chemin, raison));
    return;
  }
  NouvelleImage(std::move(lue), QFileInfo(chemin).absoluteFilePath());
  AjouteRecent(CheminImage_);
}

// A picture of its own becomes the displayed and working picture; chemin
// is where it was read from, empty for a pasted one.
void TF_Contour::NouvelleImage(QImage image, const QString& chemin) {
  if (image.format() != QImage::Format_BGR888) image.convertTo(QImage::Format_BGR888);
  RetireTracesEtendues();
  DessinModifie = false;
  Controles_.Image1->FixeImage(std::move(image));
  Historique_.Reinitialise(Controles_.Image1->Image());
  Journal_.Efface();
  CheminImage_ = chemin;
  InstalleAffichee();
  // The curves kept from this picture, when it has a file and they were.
  Courbes_.Efface();
  EchecCourbesMontre_ = false;
  if (!CheminImage_.isEmpty()) ChargeCourbes();
  MontreCourbes();
  ChargeRepere();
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

void TF_Contour::btnChargerBMPClicDroit(const QPoint& ou) {
  QMenu* menu = Controles_.PopupCharger;
  menu->clear();
  menu->addSection(QStringLiteral("Récents"));
  const QStringList recents = FichiersRecents();
  if (recents.isEmpty()) menu->addAction(QStringLiteral("(aucun)"))->setEnabled(false);
  for (int i = 0; i < recents.size(); ++i) {
    const QFileInfo info(recents[i]);
    QAction* a =
        menu->addAction(QStringLiteral("&%1  %2  (%3)").arg(i + 1).arg(info.fileName(), info.path()));
    a->setData(recents[i]);
    Relie(a, &QAction::triggered, this, [this, chemin = recents[i]] {
      if (!QFileInfo(chemin).isFile()) {
        RetireRecent(chemin);
        Erreur(this, MessageEchecLecture(chemin, QStringLiteral("fichier introuvable")));
        return;
      }
      DernierDossier_ = QFileInfo(chemin).absolutePath();
      OuvreFichier(chemin);
    });
  }
  menu->addSeparator();
  menu->addAction(Controles_.CollerImage);
  menu->popup(Controles_.btnChargerBMP->mapToGlobal(ou));
}

namespace {

// The local file a drop or the clipboard names, when there is one.
QString FichierLocal(const QMimeData* m) {
  if (!m) return {};
  for (const QUrl& u : m->urls())
    if (u.isLocalFile()) return u.toLocalFile();
  return {};
}

}  // namespace

// A picture on the clipboard, or a file copied in a file manager.
void TF_Contour::CollerClick() {
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  if (const QString fichier = FichierLocal(m); !fichier.isEmpty()) return OuvreFichier(fichier);
  if (!m || !m->hasImage()) {
    Avertissement(this, QStringLiteral("Le presse-papiers ne contient pas d'image."));
    return;
  }
  ColleImage(qvariant_cast<QImage>(m->imageData()));
}

// A picture without a file: from the clipboard or a drop.
void TF_Contour::ColleImage(QImage image) {
  if (image.isNull() || int64_t{image.width()} * image.height() > LimitePixels) {
    Erreur(this, image.isNull() ? QStringLiteral("L'image reçue est illisible.")
                                : QStringLiteral("L'image reçue est trop grande : %1 x %2 pixels.")
                                      .arg(image.width())
                                      .arg(image.height()));
    return;
  }
  NouvelleImage(std::move(image), QString());
  Info(QStringLiteral("Image collée"));
}

void TF_Contour::dragEnterEvent(QDragEnterEvent* e) {
  if (!FichierLocal(e->mimeData()).isEmpty() || e->mimeData()->hasImage()) e->acceptProposedAction();
}

void TF_Contour::dropEvent(QDropEvent* e) {
  Protege(this, [&] {
    const QString fichier = FichierLocal(e->mimeData());
    if (!fichier.isEmpty()) {
      e->acceptProposedAction();
      DernierDossier_ = QFileInfo(fichier).absolutePath();
      OuvreFichier(fichier);
    } else if (e->mimeData()->hasImage()) {
      e->acceptProposedAction();
      ColleImage(qvariant_cast<QImage>(e->mimeData()->imageData()));
    }
  });
}

bool TF_Contour::OuvreArguments(const QStringList& arguments, QString& erreur) {
  QStringList fichiers;
  bool options = true;
  for (const QString& a : arguments) {
    if (options && a == QStringLiteral("--")) {
      options = false;
    } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
      erreur = QStringLiteral("option inconnue : %1").arg(a);
      return false;
    } else {
      fichiers << a;
    }
  }
  if (fichiers.size() > 1) {
    erreur = QStringLiteral("un seul fichier à la fois (%1 donnés)").arg(fichiers.size());
    return false;
  }
  if (fichiers.isEmpty()) return true;
  // Once shown: the welcome screen first, then the picture over it, or a
  // box saying why it could not be read over the welcome screen.
  const QString chemin = QFileInfo(fichiers.front()).absoluteFilePath();
  DernierDossier_ = QFileInfo(chemin).absolutePath();
  QTimer::singleShot(0, this, GestionnaireProtege(this, [this, chemin] { OuvreFichier(chemin); }));
  return true;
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
  DernierEtendu_ = false;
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
  // A plot on white is erased in white: the eraser paints the background.
  if (StyloGomme_) CouleurGomme_ = CouleurDeFond(VueDe(Controles_.Image1->Image()));
}

void TF_Contour::TraitStylo(int X, int Y) {
  const int epaisseur = StyloGomme_ ? 6 : 1;
  // The history keeps the tiles along the segment as they were; only its
  // box, widened by the pen, is repainted.
  const QRect boite =
      QRect(PositionStylo_, QPoint(X, Y)).normalized().adjusted(-epaisseur, -epaisseur, epaisseur, epaisseur);
  Historique_.AvantSegment(Controles_.Image1->Image(), PositionStylo_, QPoint(X, Y), epaisseur);
  demos::TCanevas canevas(Controles_.Image1->Image());
  canevas.CouleurStylo(StyloGomme_ ? CouleurGomme_ : clJaune);
  canevas.EpaisseurStylo(epaisseur);
  canevas.DeplaceVers(PositionStylo_.x(), PositionStylo_.y());
  canevas.LigneVers(X, Y);
  PositionStylo_ = QPoint(X, Y);
  Controles_.Image1->MetAJour(boite);
}

void TF_Contour::FinDessin() {
  if (!DessinModifie) return;
  DessinModifie = false;
  Historique_.FinTrait();
  InstalleAffichee();
}

void TF_Contour::AnnuleClick() { AppliqueHistorique(true); }

void TF_Contour::RetablitClick() { AppliqueHistorique(false); }

// Undoing a stroke changes the picture as a stroke does: the display, the
// extended runs' traces first taken away, becomes the working picture.
void TF_Contour::AppliqueHistorique(bool annule) {
  if (NumerisationEnCours || DessinModifie) return;
  if (!(annule ? Historique_.Annulables() : Historique_.Retablissables())) {
    Info(annule ? QStringLiteral("Rien à annuler") : QStringLiteral("Rien à rétablir"));
    return;
  }
  RetireTracesEtendues();
  QRect zone;
  QImage& affichee = Controles_.Image1->Image();
  if (!(annule ? Historique_.Annule(affichee, zone) : Historique_.Retablit(affichee, zone))) return;
  Controles_.Image1->MetAJour(zone);
  InstalleAffichee();
  Info(QStringLiteral("%1 (%2 à annuler, %3 à rétablir)")
           .arg(annule ? QStringLiteral("Trait annulé") : QStringLiteral("Trait rétabli"))
           .arg(Historique_.Annulables())
           .arg(Historique_.Retablissables()));
}

}  // namespace traject::app
