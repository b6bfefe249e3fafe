// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome screen and the steps the demonstration pictures share.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "demos/pages.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image_qt.h"

namespace traject::app {

QString CheminImageDemo() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/TrajExemples.bmp");
}

QString CheminImageDemoSecours() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/TrajExemples.bmp");
}

// The window's screen position and client size once maximized: window
// systems apply the state later, so the screen's free area stands in for it.
QRect TF_Contour::PlaceMaximisee() const {
  if (!(windowState() & Qt::WindowMaximized) || !screen() || !windowHandle()) return QRect(pos(), size());
  const QMargins cadre = windowHandle()->frameMargins();
  const QRect libre = screen()->availableGeometry();
  return QRect(libre.topLeft(),
               libre.size() - QSize(cadre.left() + cadre.right(), cadre.top() + cadre.bottom()));
}

demos::TCanevas TF_Contour::PrepareImageNoire() {
  const QRect place = PlaceMaximisee();
  const QSize client = place.size();
  const int Wi = std::max(0, client.width() - LargeurPanel1);
  const int Hi = std::max(0, client.height() - HauteurPanel2);
  // As the window's position enters the size, a window moved right or down
  // could leave part of the control uncovered: never less than the control.
  const int W = std::max({client.width() - place.x(), Wi, 1});
  const int H = std::max({client.height() - place.y(), Hi, 1});
  QImage& travail = TravailPropre(demos::ImageNoire(W, H, Wi, Hi), QSize(Wi, Hi));
  Numeriseur.Trajectoire.FixeCapacite(4 * (static_cast<std::size_t>(W) + static_cast<std::size_t>(H)));
  return demos::TCanevas(travail);
}

void TF_Contour::InstalleImage() {
  // The curves' panel goes first: the page was drawn for the control
  // without it, and is shown for the control's size.
  Courbes_.Efface();
  MontreCourbes();
  AfficheCopieTravail();
  Historique_.Reinitialise(Controles_.Image1->Image());
  Journal_.Efface();
  CheminImage_.clear();
  // The pages are drawings on black.
  if (EtenduAuto_) AdapteSuivi(ImageDemo_);
  Numeriseur.Trajectoire.NbPoints = 0;
  DernierEtendu_ = false;
  RazLabel();
}

// Beside the program first, which suits a build tree or a portable copy;
// an installed program's folder is not its users' to write, so then in the
// user's data folder. Only when neither can be written does a box say why,
// for both; the page is shown all the same.
void TF_Contour::SauveImageDemo() {
  const QImage& page = *BmpTravail();
  const QString premier = CheminImageDemo(), second = CheminImageDemoSecours();
  QString raisonPremier, raisonSecond;
  QString chemin = premier;
  if (!SauveBmp24(page, premier, raisonPremier)) {
    chemin = second;
    QDir().mkpath(QFileInfo(second).path());  // a failure shows in the save's reason
    if (!SauveBmp24(page, second, raisonSecond)) {
      Info(QStringLiteral("Page non enregistrée"));
      Erreur(this, MessageEchecEcriture(premier, raisonPremier, true) + QLatin1Char('\n') +
                       MessageEchecEcriture(second, raisonSecond, true));
      return;
    }
  }
  Info(QStringLiteral("Page enregistrée dans ") + chemin);
}

void TF_Contour::EcranNoir() {
  demos::TCanevas canevas = PrepareImageNoire();
  demos::DessineAccueil(canevas);
  InstalleImage();
}

// A page replaces whatever picture was there: the cursor's caption and the
// nine colours go with it.
void TF_Contour::AffichePage(void (*dessine)(demos::TCanevas&)) {
  demos::TCanevas canevas = PrepareImageNoire();
  dessine(canevas);
  SauveImageDemo();
  InstalleImage();
  OublieCurseur();
}

void TF_Contour::btnExemplesClick() { AffichePage(demos::DessineExemples); }

void TF_Contour::PointesDAnglesClick() { AffichePage(demos::DessinePointesDAngles); }

void TF_Contour::CroisementsClick() { AffichePage(demos::DessineCroisements); }

}  // namespace traject::app
