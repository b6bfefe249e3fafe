// The faces the pages name are Windows fonts; these Debian fonts stand in:
// Liberation Sans has Arial's metrics, Liberation Sans Narrow is as narrow as
// Impact and as small as Small Fonts needs (its 7-point cell is at most 12
// pixels high, which the crossing labels need to clear their segments).
#include <QFont>
#include <QStringList>

#include "canevas.h"

namespace traject::demos {

void InstallePolices() {
  const QString sans = QStringLiteral("Liberation Sans"), etroite = QStringLiteral("Liberation Sans Narrow");
  const QString repli = QStringLiteral("DejaVu Sans");
  QFont::insertSubstitutions(QStringLiteral("Arial"), {sans, repli});
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {sans, repli});
  QFont::insertSubstitutions(QStringLiteral("Impact"), {etroite, sans, repli});
  QFont::insertSubstitutions(QStringLiteral("Small Fonts"), {etroite, sans, repli});
}

}  // namespace traject::demos
