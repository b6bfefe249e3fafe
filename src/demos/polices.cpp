// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the pages name are Windows fonts; Debian's fonts-liberation
// stands in: Liberation Sans has Arial's metrics and stays legible at Small
// Fonts' 7 points (its cell there is 10 pixels high, under the 12 that the
// crossing labels need to clear their segments); Liberation Sans Narrow,
// drawn bold, has Impact's narrow heavy look. DejaVu Sans is the fallback.
#include <QFont>
#include <QStringList>

#include "demos/canevas.h"

namespace traject::demos {

void InstallePolices() {
  const QString sans = QStringLiteral("Liberation Sans"), etroite = QStringLiteral("Liberation Sans Narrow");
  const QString repli = QStringLiteral("DejaVu Sans");
  const auto remplace = [](const QString& face, const QStringList& substituts) {
    QFont::removeSubstitutions(face);  // calling twice changes nothing
    QFont::insertSubstitutions(face, substituts);
  };
  remplace(QStringLiteral("Arial"), {sans, repli});
  remplace(QStringLiteral("MS Sans Serif"), {sans, repli});
  remplace(QStringLiteral("Impact"), {etroite, sans, repli});
  remplace(QStringLiteral("Small Fonts"), {sans, repli});
  // The window's narrow face for a result too wide for its place.
  remplace(QStringLiteral("Arial Narrow"), {etroite, sans, repli});
}

}  // namespace traject::demos
