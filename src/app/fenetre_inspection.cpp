// SPDX-License-Identifier: GPL-3.0-or-later
// Cursor inspection, the nine-cell panel and the keyboard.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/lecture_entier.h"
#include "app/legende_curseur.h"
#include "app/messages.h"
#include "app/texte_couleur.h"
#include "imageio/vue_image.h"

namespace traject::app {

namespace {

QColor VersQColor(TCouleur c) { return QColor(Rouge(c), Vert(c), Bleu(c)); }

int32_t Borne32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void TF_Contour::Image1MouseMove(Qt::MouseButtons boutons, int X, int Y) {
  if (boutons & Qt::RightButton) {
    TraitStylo(X, Y);
    return;
  }
  if (NumerisationEnCours) return;
  Inspecte(X, Y);
}

void TF_Contour::Inspecte(int X, int Y) {
  TControleImage* const image = Controles_.Image1;
  QLabel* const coor = Controles_.labCoor;
  // The distance to the view's right and bottom edges decides the side,
  // both measured in the view, as the cursor is; X and Y are the picture's.
  const QPoint vue = image->PositionDe(QPoint(X, Y));
  const int L = image->x(), T = image->y(), W = image->Vue().width(), H = image->Vue().height();
  const int gauche = W < vue.x() + 80 ? L + vue.x() - 40 : L + vue.x() + 20;
  const int haut = H < vue.y() + 30 ? T + vue.y() - 30 : T + vue.y();

  CouleurSouris = 0;
  LitMireCouleurs(VueDe(image->Image()), X, Y, MireCouleurs);
  CouleurSouris = PremiereCouleur(MireCouleurs);

  static_cast<TLegendeCurseur*>(coor)->FixeTeinte(
      VersQColor(CouleurSouris != 0 ? CouleurSouris : clBleuClair));
  coor->setText(QStringLiteral("x=%1\ny=%2\n").arg(X).arg(Y) + TexteCouleur(CouleurSouris) +
                LegendeRepere(X, Y));
  coor->adjustSize();
  coor->move(gauche, haut);
  coor->repaint();
  PositionneMire(X, Y);
}

// A new picture: the cursor's caption and the nine colours were the old one's.
void TF_Contour::OublieCurseur() {
  Controles_.labCoor->setText(QString());
  AfficheMire(ValeurTexte(Controles_.editX->text()), ValeurTexte(Controles_.editY->text()));
}

void TF_Contour::AfficheMire(int32_t x, int32_t y) {
  TMireCouleurs m;
  LitMireCouleurs(VueDe(Controles_.Image1->Image()), x, y, m);
  for (int i = 0; i < 9; ++i) {
    if (CouleursCellules_[i] == m.Cellule[i]) continue;  // an unchanged cell is not repainted
    CouleursCellules_[i] = m.Cellule[i];
    QPalette p = Controles_.Cellules[i]->palette();
    p.setColor(QPalette::Window, VersQColor(m.Cellule[i]));
    Controles_.Cellules[i]->setPalette(p);
  }
}

void TF_Contour::PositionneMire(int32_t x, int32_t y) {
  // A box that reads its value already keeps its text, and so its selection
  // and caret: Ctrl+A then a digit replaces the text, as it should.
  for (const auto& [e, v] : {std::pair{Controles_.editX, x}, std::pair{Controles_.editY, y}})
    if (e->text() != QString::number(v)) e->setText(QString::number(v));
  AfficheMire(x, y);
}

void TF_Contour::editXChange() {
  AfficheMire(ValeurTexte(Controles_.editX->text()), ValeurTexte(Controles_.editY->text()));
}

void TF_Contour::editYChange() {
  AfficheMire(ValeurTexte(Controles_.editX->text()), ValeurTexte(Controles_.editY->text()));
}

bool TF_Contour::editXKeyPress(QChar touche) {
  const char16_t c = touche.unicode();
  return c == 8 || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

void TF_Contour::FormKeyUp(int touche) {
  int64_t x = ValeurTexte(Controles_.editX->text());
  int64_t y = ValeurTexte(Controles_.editY->text());
  switch (touche) {
    case Qt::Key_Left: --x; break;
    case Qt::Key_Up: --y; break;
    case Qt::Key_Right: ++x; break;
    case Qt::Key_Down: ++y; break;
    default: break;
  }
  PositionneMire(Borne32(x), Borne32(y));
}

void TF_Contour::FormKeyPress(QChar touche) {
  if (touche != u'c') return;
  const QPoint p = Controles_.Image1->PixelSous(Controles_.Image1->mapFromGlobal(QCursor::pos()));
  LitMireCouleurs(VueDe(Controles_.Image1->Image()), p.x(), p.y(), MireCouleurs);
  for (int co = -1; co <= 1; ++co)
    for (int li = -1; li <= 1; ++li)
      MessageTest(QStringLiteral("mireCL \nco=%1\nli=%2\n").arg(co).arg(li) +
                  TexteCouleur(MireCouleurs.Cellule[(co + 1) * 3 + (li + 1)]));
}

// Key preview: the window's own QWindow sees every key before the widget
// that has the focus, exactly once.
void TF_Contour::ApercuClavier() {
  if (QWindow* w = windowHandle()) w->installEventFilter(this);
}

bool TF_Contour::eventFilter(QObject* objet, QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return QWidget::eventFilter(objet, e);
  auto* touche = static_cast<QKeyEvent*>(e);
  if (objet == windowHandle()) {
    // Entrée keeps the last run, unless a box that takes text has the keys.
    if (type == QEvent::KeyPress && (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        touche->modifiers() == Qt::NoModifier) {
      const QWidget* focus = QApplication::focusWidget();
      if (!qobject_cast<const QLineEdit*>(focus) && !qobject_cast<const QAbstractSpinBox*>(focus) &&
          !qobject_cast<const QAbstractItemView*>(focus) && !QApplication::activeModalWidget() &&
          !QApplication::activePopupWidget())
        Protege(this, [&] { GarderClick(); });
    }
    if (type == QEvent::KeyPress && touche->text().size() == 1) {
      const QChar c = touche->text().front();
      Protege(this, [&] { FormKeyPress(c); });
    } else if (type == QEvent::KeyRelease && !touche->isAutoRepeat()) {
      Protege(this, [&] { FormKeyUp(touche->key()); });
    }
    return false;
  }
  // The character filter of the three edit boxes. Keys without a character
  // (arrows, Delete) and Tab are not characters and pass; so do the
  // editing shortcuts (Ctrl+A, C, X, Z), but a paste keeps only the
  // characters the filter would have let through.
  if (type == QEvent::KeyPress &&
      (objet == Controles_.editX || objet == Controles_.editY || objet == Controles_.EditRalenti)) {
    const QString t = touche->text();
    if (touche->matches(QKeySequence::Paste)) {
      Protege(this, [&] {
        QString garde;
        for (QChar ch : QGuiApplication::clipboard()->text())
          if (ch.unicode() != 8 && editXKeyPress(ch)) garde += ch;
        static_cast<QLineEdit*>(objet)->insert(garde);
      });
      return true;
    }
    if (touche->modifiers() & Qt::ControlModifier) return false;
    if (t.isEmpty() || t == QStringLiteral("\t")) return false;
    bool garde = true;
    Protege(this, [&] {
      for (QChar ch : t) garde = garde && editXKeyPress(ch);
    });
    return !garde;
  }
  return QWidget::eventFilter(objet, e);
}

}  // namespace traject::app
