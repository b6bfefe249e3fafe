// SPDX-License-Identifier: GPL-3.0-or-later
// The view of the picture: its scale, scrolling by keys, the loupe. The
// picture control does the work; the window gives it buttons and keys.
#include <QLabel>
#include <QLocale>
#include <QShortcut>
#include <QToolButton>
#include <cmath>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/messages.h"

namespace traject::app {

namespace {

// "100 %", "12,5 %", "3 200 %": one decimal where the scale needs it.
QString TexteEchelle(TEchelle e) {
  const double p = 100.0 * e.Valeur();
  const bool entier = std::abs(p - std::round(p)) < 1e-9;
  return QLocale(QLocale::French, QLocale::France).toString(p, 'f', entier ? 0 : 1) +
         QStringLiteral("\u00A0%");
}

}  // namespace

void TF_Contour::CreeRaccourcisVue() {
  TControles& c = Controles_;
  Relie(c.BtnZoomPlus, &QToolButton::clicked, this,
        [this] { Controles_.Image1->Zoome(+1, Controles_.Image1->CentreVue()); });
  Relie(c.BtnZoomMoins, &QToolButton::clicked, this,
        [this] { Controles_.Image1->Zoome(-1, Controles_.Image1->CentreVue()); });
  Relie(c.BtnAjuster, &QToolButton::clicked, this, &TF_Contour::AjusterClick);
  Relie(c.BtnTailleReelle, &QToolButton::clicked, this, &TF_Contour::TailleReelleClick);
  c.Image1->EchelleChangee = GestionnaireProtege(this, &TF_Contour::EchelleChangee);
  // Keys of the whole window. An edit box with the focus keeps its own
  // (a minus sign, Home, End): Qt lets it override them.
  const auto raccourci = [this](QKeySequence k, void (TF_Contour::*g)()) {
    Relie(new QShortcut(k, this), &QShortcut::activated, this, g);
  };
  for (const QKeySequence& k : {QKeySequence(Qt::Key_Plus), QKeySequence(QKeySequence::ZoomIn)})
    raccourci(k, &TF_Contour::ZoomPlusClick);
  for (const QKeySequence& k : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)})
    raccourci(k, &TF_Contour::ZoomMoinsClick);
  raccourci(QKeySequence(Qt::Key_L), &TF_Contour::LoupeClick);
  TControleImage* image = c.Image1;
  const auto defile = [this](QKeySequence k, std::function<void()> f) {
    Relie(new QShortcut(k, this), &QShortcut::activated, this, std::move(f));
  };
  defile(QKeySequence(Qt::Key_PageUp), [image] { image->DefilePages(0, -1); });
  defile(QKeySequence(Qt::Key_PageDown), [image] { image->DefilePages(0, 1); });
  defile(QKeySequence(Qt::SHIFT | Qt::Key_PageUp), [image] { image->DefilePages(-1, 0); });
  defile(QKeySequence(Qt::SHIFT | Qt::Key_PageDown), [image] { image->DefilePages(1, 0); });
  defile(QKeySequence(Qt::Key_Home), [image] { image->DefileAuBord(true, Qt::Vertical); });
  defile(QKeySequence(Qt::Key_End), [image] { image->DefileAuBord(false, Qt::Vertical); });
  defile(QKeySequence(Qt::SHIFT | Qt::Key_Home), [image] { image->DefileAuBord(true, Qt::Horizontal); });
  defile(QKeySequence(Qt::SHIFT | Qt::Key_End), [image] { image->DefileAuBord(false, Qt::Horizontal); });
}

void TF_Contour::ZoomPlusClick() { Controles_.Image1->Zoome(+1, Controles_.Image1->PointZoom()); }

void TF_Contour::ZoomMoinsClick() { Controles_.Image1->Zoome(-1, Controles_.Image1->PointZoom()); }

void TF_Contour::AjusterClick() { Controles_.Image1->Ajuste(); }

void TF_Contour::TailleReelleClick() { Controles_.Image1->FixeEchelle({1, 1}); }

void TF_Contour::EchelleChangee() {
  // The caption stood by a pixel that has moved: the next move puts it back.
  Controles_.labCoor->setText(QString());
  Controles_.LblEchelle->setText(TexteEchelle(Controles_.Image1->Echelle()));
  Controles_.LblEchelle->adjustSize();
}

void TF_Contour::LoupeClick() { Controles_.Image1->BasculeLoupe(); }

}  // namespace traject::app
