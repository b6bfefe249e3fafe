// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration of the picture shown: read with it, and the cursor's
// caption in plot units while it holds.
#include <QFile>
#include <QFileInfo>

#include "app/conversion_repere.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "repere/fichier_repere.h"

namespace traject::app {

QString CheminRepere(const QString& cheminImage) {
  return QString::fromStdString(NomFichierRepere(cheminImage.toStdString()));
}

QString CheminRepereSecours(const QString& cheminImage) {
  QString c = CheminCourbesSecours(cheminImage);
  c.replace(QStringLiteral("/courbes/"), QStringLiteral("/repere/"));
  c.replace(QStringLiteral(".courbes.json"), QStringLiteral(".repere.json"));
  return c;
}

void TF_Contour::ChargeRepere() {
  Repere_.reset();
  Axes_ = nullptr;
  if (CheminImage_.isEmpty()) return;
  const QString premier = CheminRepere(CheminImage_), second = CheminRepereSecours(CheminImage_);
  const QString chemin = QFileInfo::exists(premier)  ? premier
                         : QFileInfo::exists(second) ? second
                                                     : QString();
  if (chemin.isEmpty()) return;
  QFile fichier(chemin);
  std::string pourquoi;
  if (!fichier.open(QIODevice::ReadOnly)) {
    pourquoi = fichier.errorString().toStdString();
  } else if (auto r = LitRepere(fichier.readAll().toStdString(), pourquoi)) {
    Repere_.emplace(std::move(*r));
    Axes_ = &*Repere_;
    Info(QStringLiteral("Repère relu de %1").arg(chemin));
    return;
  }
  Avertissement(this, QStringLiteral("Le repère « %1 » n'a pas pu être relu : %2.")
                          .arg(chemin, QString::fromStdString(pourquoi)));
}

QString TF_Contour::LegendeRepere(int X, int Y) const {
  if (!Repere_) return {};
  const QPointF p = Repere_->VersTrace(QPointF(X, Y));
  auto nombre = [](double v) {
    return QString::number(v, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
  };
  return QStringLiteral("\nX=%1\nY=%2").arg(nombre(p.x()), nombre(p.y()));
}

}  // namespace traject::app
