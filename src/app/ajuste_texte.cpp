// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ajuste_texte.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>
#include <functional>

namespace traject::app {

namespace {

// Below this the digits cannot be told apart any more.
constexpr int TaillePlusPetite = 6;

// The control's font as the layout table gave it, kept on first use.
QFont PoliceDeBase(QWidget* w) {
  const QVariant v = w->property("traject_police");
  if (v.isValid()) return v.value<QFont>();
  w->setProperty("traject_police", w->font());
  return w->font();
}

// The base font first, then its narrow face ("Arial Narrow", which
// InstallePolices maps to the bundled Liberation Sans Narrow), then that
// face smaller: the first one in which tient holds is set, or the smallest.
void ChoisitPolice(QWidget* w, const std::function<bool()>& tient) {
  const QFont base = PoliceDeBase(w);
  w->setFont(base);
  if (tient()) return;
  QFont f = base;
  f.setFamily(QStringLiteral("Arial Narrow"));
  for (int taille = base.pixelSize(); taille >= TaillePlusPetite; --taille) {
    f.setPixelSize(taille);
    w->setFont(f);
    if (tient()) return;
  }
}

int Place(const QLabel* l) {
  const QWidget* p = l->parentWidget();
  return p ? p->contentsRect().right() + 1 - l->x() : l->width();
}

}  // namespace

void AjusteLigne(QLabel* l) {
  const int largeur = Place(l);
  ChoisitPolice(l, [&] { return l->sizeHint().width() <= largeur; });
  l->adjustSize();
}

void AjusteBloc(QLabel* l, const QString& texte) {
  // A zero-width space after each slash lets a path wrap between folders.
  QString affiche = texte;
  affiche.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
  l->setText(affiche);
  const QRect boite(0, 0, l->width(), 1 << 20);
  ChoisitPolice(l, [&] {
    const QRect r = QFontMetrics(l->font()).boundingRect(boite, Qt::TextWordWrap, affiche);
    return r.width() <= l->width() && r.height() <= l->height();
  });
}

void AjusteSaisie(QLineEdit* e) {
  // The text area: the box less its frame, Qt's two-pixel margins and the cursor.
  const int cadre = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
  const int largeur = e->width() - 2 * cadre - 4 - 1;
  ChoisitPolice(e, [&] { return QFontMetrics(e->font()).horizontalAdvance(e->text()) <= largeur; });
}

}  // namespace traject::app
