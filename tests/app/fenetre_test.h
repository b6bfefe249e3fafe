// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: a shown window, boxes captured instead of
// shown, pictures written as BMP files and loaded through the real dialog,
// and the mouse moves of a user.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>
#include <vector>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "imageio/fichier_image_qt.h"

namespace traject::test {

using app::TF_Contour;

// The window's controls and state as the tests read them, and the
// handlers they call without a gesture; TF_Contour names this class its
// friend. The controls never change once the window is built, so a copy of
// their pointers stays true; the state is read where it lives.
class TAccesFenetre : public app::TControles {
 public:
  explicit TAccesFenetre(TF_Contour& f)
      : app::TControles(f.Controles_),
        Trajectoire(f.Numeriseur.Trajectoire),
        Traceur(f.Numeriseur.Traceur),
        CouleurSouris(f.CouleurSouris),
        CouleurControle(f.CouleurControle),
        ModeTest(f.ModeTest),
        ModeGomme(f.ModeGomme),
        NumerisationEnCours(f.NumerisationEnCours),
        ProcessusNotePad(f.ProcessusNotePad),
        ValSurface(f.ValSurface),
        Courbes(f.Courbes_),
        F_(f) {}

  const TTrajectoire& Trajectoire;
  const TTraceur& Traceur;
  const TCouleur& CouleurSouris;
  const TCouleur& CouleurControle;
  const bool& ModeTest;
  const bool& ModeGomme;
  const bool& NumerisationEnCours;
  const int64_t& ProcessusNotePad;
  const long double& ValSurface;
  const app::TCourbesGardees& Courbes;
  // Stands in for a calibration of the axes.
  void FixeAxes(const app::TConversionAxes* axes) const { F_.Axes_ = axes; }
  // Stands in for the OCR that reads the tick labels of the axes found alone.
  void FixeLecteurAxes(std::unique_ptr<TLecteurTexte> l) const { F_.LecteurAxes_ = std::move(l); }

  const QImage* BmpTravail() const { return F_.BmpTravail(); }
  void PositionneMire(int32_t x, int32_t y) const { F_.PositionneMire(x, y); }
  int64_t LanceNotePad(const QString& nom) const { return F_.LanceNotePad(nom); }
  void Etiquette(TEtiquette e, std::string_view texte) const { F_.Rapports.Etiquette(e, texte); }
  void Info(const QString& texte) const { F_.Info(texte); }
  // A page of the window's own, of which etendue is the part drawn.
  void InstallePage(QImage image, QSize etendue) const {
    F_.TravailPropre(std::move(image), etendue);
    F_.InstalleImage();
  }
  // The results of a run of nbPoints points, as a run shows them.
  void AfficheResultats(const TMesures& mesures, uint32_t duree, int32_t nbPoints) const {
    F_.Numeriseur.Trajectoire.NbPoints = nbPoints;
    F_.AfficheResultats(mesures, duree);
  }
  bool FermeNotePad(int64_t processus) const { return F_.FermeNotePad(processus); }

 private:
  TF_Contour& F_;
};

// Every box the window asked for, in order.
struct TBoitesCapturees {
  std::vector<app::TBoite> Boites;
  TBoitesCapturees() {
    app::CaptureBoites = [this](const app::TBoite& b) { Boites.push_back(b); };
  }
  ~TBoitesCapturees() { app::CaptureBoites = nullptr; }
  QStringList Textes() const {
    QStringList r;
    for (const auto& b : Boites) r << b.Texte;
    return r;
  }
};

inline std::unique_ptr<TF_Contour> FenetreMontree() {
  auto f = std::make_unique<TF_Contour>();
  f->show();
  if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
  return f;
}

inline TCouleur CouleurAffichee(TF_Contour& f, int x, int y) {
  const QImage& i = TAccesFenetre(f).Image1->Image();
  return LitPixel(i.constScanLine(y) + 3 * x);
}

inline TCouleur CouleurTravail(TF_Contour& f, int x, int y) {
  return LitPixel(TAccesFenetre(f).BmpTravail()->constScanLine(y) + 3 * x);
}

// The user's gestures on the picture control, at pixels of the picture:
// where the view is scrolled or zoomed, the control's position is that of
// the pixel's centre. QTest moves the real cursor, so a move to where it
// already is would not reach the window: come from the next pixel.
inline QPoint SurControle(TF_Contour& f, QPoint pixel) { return TAccesFenetre(f).Image1->PositionDe(pixel); }

inline void Survole(TF_Contour& f, int x, int y) {
  QWidget* image = TAccesFenetre(f).Image1;
  QTest::mouseMove(image, SurControle(f, QPoint(x + 1, y)));
  QTest::mouseMove(image, SurControle(f, QPoint(x, y)));
}

inline void Clique(TF_Contour& f, int x, int y) {
  Survole(f, x, y);
  QWidget* image = TAccesFenetre(f).Image1;
  QTest::mousePress(image, Qt::LeftButton, {}, SurControle(f, QPoint(x, y)));
  QTest::mouseRelease(image, Qt::LeftButton, {}, SurControle(f, QPoint(x, y)));
}

// A stroke with the right button through the given pixels.
inline void Trace(TF_Contour& f, std::initializer_list<QPoint> points) {
  QWidget* image = TAccesFenetre(f).Image1;
  auto it = points.begin();
  QTest::mousePress(image, Qt::RightButton, {}, SurControle(f, *it));
  for (++it; it != points.end(); ++it) QTest::mouseMove(image, SurControle(f, *it));
  QTest::mouseRelease(image, Qt::RightButton, {}, SurControle(f, *(points.end() - 1)));
}

// A turn of the wheel over the control, in notches, Shift held or not.
inline void Molette(TF_Contour& f, int crans, bool maj = false) {
  QWidget* image = TAccesFenetre(f).Image1;
  const QPointF ici(image->width() / 2.0, image->height() / 2.0);
  QWheelEvent e(ici, image->mapToGlobal(ici), QPoint(), QPoint(0, 120 * crans), Qt::NoButton,
                maj ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(image, &e);
}

// Runs quand once the next modal dialog is open, from inside its loop.
inline void QuandModal(std::function<void(QWidget*)> quand) {
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(10);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, quand] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    minuterie->stop();
    minuterie->deleteLater();
    quand(w);
  });
  minuterie->start();
}

// Types chemin in a file dialog's name box and presses Return, as a user
// does. The name box's completer fills in from a thread: when its list
// pops up as Return comes, it takes the key and the dialog stays open, so
// the name is typed again until the dialog closes (a few tries at most).
inline void TapeNomEtValide(QFileDialog* d, QLineEdit* nom, const QString& chemin) {
  for (int essai = 0; essai < 100 && d->isVisible(); ++essai) {
    if (essai > 0) QTest::qWait(20);
    nom->setText(chemin);
    for (QCompleter* c : d->findChildren<QCompleter*>())
      if (c->popup()) c->popup()->hide();
    QTest::keyClick(nom, Qt::Key_Return);
  }
}

// Picks the file in the real open dialog, or cancels it when chemin is empty.
inline void ChargeParDialogue(TF_Contour& f, const QString& chemin) {
  QuandModal([chemin](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (!d) return;
    if (chemin.isEmpty()) {
      d->reject();
      return;
    }
    // As a user types it: the name in the dialog's line, then Return.
    auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nom) return d->reject();
    TapeNomEtValide(d, nom, chemin);
  });
  QTest::mouseClick(TAccesFenetre(f).btnChargerBMP, Qt::LeftButton);
}

// Writes the picture as a BMP in the folder and loads it as a user would.
inline bool ChargeImageTest(TF_Contour& f, const QImage& image, const QString& dossier,
                            const QString& nom = QStringLiteral("essai.bmp")) {
  const QString chemin = dossier + QLatin1Char('/') + nom;
  QString raison;
  if (!SauveBmp24(image, chemin, raison)) return false;
  ChargeParDialogue(f, chemin);
  const TAccesFenetre v(f);
  if (v.BmpTravail() == &v.Image1->Image() && v.Image1->Image() == image) return true;
  // Says what came instead, so that a failure tells a wrong file from a bad read.
  const QImage* travail = v.BmpTravail();
  qWarning("chargé au lieu de %s (%dx%d) : %dx%d", qPrintable(chemin), image.width(), image.height(),
           travail ? travail->width() : -1, travail ? travail->height() : -1);
  return false;
}

// Keys as the window system delivers them: to the window, then the focus.
inline void Touche(TF_Contour& f, Qt::Key touche) { QTest::keyClick(f.windowHandle(), touche); }
inline void Tape(TF_Contour& f, const char* texte) {
  for (const char* c = texte; *c; ++c) QTest::keyClick(f.windowHandle(), *c);
}

// A 24-bit picture from ASCII art: '.' black, 'Y' yellow, 'R' red, 'G' an
// odd grey-blue (10, 20, 30).
inline QImage ImageDe(std::initializer_list<const char*> lignes, int largeur = 0, int hauteur = 0) {
  int w = largeur, h = std::max<int>(hauteur, static_cast<int>(lignes.size()));
  for (const char* l : lignes) w = std::max<int>(w, static_cast<int>(strlen(l)));
  QImage img(w, h, QImage::Format_BGR888);
  img.fill(Qt::black);
  int y = 0;
  for (const char* l : lignes) {
    for (int x = 0; l[x]; ++x) {
      QColor c = Qt::black;
      if (l[x] == 'Y')
        c = QColor(255, 255, 0);
      else if (l[x] == 'R')
        c = QColor(255, 0, 0);
      else if (l[x] == 'G')
        c = QColor(10, 20, 30);
      img.setPixelColor(x, y, c);
    }
    ++y;
  }
  return img;
}

}  // namespace traject::test
