// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture a run reads. Only this file decides it.
#include <QFrame>

#include "app/controle_image.h"
#include "app/fenetre.h"

namespace traject::app {

QImage* TF_Contour::BmpTravail() {
  switch (ImageTravail_) {
    case TImageTravail::Aucune: return nullptr;
    case TImageTravail::Affichee: return &Controles_.Image1->Image();
    case TImageTravail::Propre:
    case TImageTravail::Copie: return &ImageDemo_;
  }
  return nullptr;
}

// The displayed picture becomes the working picture itself, in the format
// the engine reads; a picture of the window's own is released.
QImage& TF_Contour::TravailSurAffichee() {
  QImage& affichee = Controles_.Image1->Image();
  if (affichee.format() != QImage::Format_BGR888) affichee.convertTo(QImage::Format_BGR888);
  ImageTravail_ = TImageTravail::Affichee;
  ImageDemo_ = QImage();
  AvantSuiviEtendu_ = QImage();
  return affichee;
}

QImage& TF_Contour::TravailPropre(QImage image, QSize etendue) {
  ImageDemo_ = std::move(image);
  EtenduePage_ = etendue;
  ImageTravail_ = TImageTravail::Propre;
  AvantSuiviEtendu_ = QImage();
  return ImageDemo_;
}

// The working picture of an extended run, which its trace must leave as it
// is. The display that is the working picture shares its pixels with a
// picture of the window's own, which stays as it is when the trace
// detaches the display: a copy once, at the first trace.
QImage* TF_Contour::TravailIntact() {
  if (!BmpTravail()) return nullptr;
  QImage& affichee = Controles_.Image1->Image();
  if (AvantSuiviEtendu_.isNull()) AvantSuiviEtendu_ = affichee;
  if (ImageTravail_ == TImageTravail::Affichee) {
    ImageDemo_ = affichee;
    ImageTravail_ = TImageTravail::Copie;
  }
  return BmpTravail();
}

// The display without the extended runs' traces, as the exact following
// and a drawing expect it: after a load or a drawing, the working picture
// itself again.
void TF_Contour::RetireTracesEtendues() {
  if (AvantSuiviEtendu_.isNull()) return;
  Controles_.Image1->Image() = std::move(AvantSuiviEtendu_);
  AvantSuiviEtendu_ = QImage();
  if (ImageTravail_ == TImageTravail::Copie) {
    ImageDemo_ = QImage();
    ImageTravail_ = TImageTravail::Affichee;
  }
  Controles_.Image1->update();
}

// A copy: the control trace stays out of the working picture. The display
// that is the working picture has nothing to copy.
void TF_Contour::AfficheCopieTravail() {
  if (ImageTravail_ == TImageTravail::Propre) Controles_.Image1->FixeImage(ImageDemo_, EtenduePage_);
  BornePage();
}

// A page is drawn for the control's size as the window expects it once
// maximized, before the window manager has framed it: a few rows more than
// the maximized control shows. While maximized, those rows were never
// meant to be seen and get no bars; a window made smaller scrolls. The
// curves' panel narrows the control, not the page: the page scrolls under it.
void TF_Contour::BornePage() {
  if (ImageTravail_ != TImageTravail::Propre || !(windowState() & Qt::WindowMaximized)) return;
  QSize vue = Controles_.Image1->size();
  if (!Controles_.PanelCourbes->isHidden()) vue.rwidth() += LargeurPanelCourbes;
  Controles_.Image1->BorneEtendue(vue);
}

}  // namespace traject::app
