// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fichier_courbes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <cstdio>

namespace traject::app {

namespace {

const QString Format = QStringLiteral("traject-courbes");
constexpr int Version = 1;

std::string ChampCsv(const QString& nom) {
  const std::string t = nom.toStdString();
  if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
  std::string r = "\"";
  for (char c : t) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + '"';
}

QString TexteCouleurHtml(TCouleur c) {
  return QStringLiteral("#%1%2%3")
      .arg(Rouge(c), 2, 16, QLatin1Char('0'))
      .arg(Vert(c), 2, 16, QLatin1Char('0'))
      .arg(Bleu(c), 2, 16, QLatin1Char('0'));
}

bool LitCouleurHtml(const QString& t, TCouleur& c) {
  if (t.size() != 7 || t[0] != QLatin1Char('#')) return false;
  bool ok = false;
  const uint v = t.mid(1).toUInt(&ok, 16);
  if (!ok) return false;
  c = RVB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
  return true;
}

}  // namespace

std::string TexteCsvCourbes(const std::vector<TCourbe>& courbes, const TConversionAxes* axes) {
  std::string r = axes ? "serie,n,x,y,X,Y\n" : "serie,n,x,y\n";
  char tampon[96];
  for (const TCourbe& c : courbes) {
    const std::string serie = ChampCsv(c.Nom);
    for (std::size_t n = 0; n < c.Points.size(); ++n) {
      const TPoint p = c.Points[n];
      r += serie;
      std::snprintf(tampon, sizeof tampon, ",%zu,%d,%d", n, p.x, p.y);
      r += tampon;
      if (axes) {
        const QPointF q = axes->VersTrace(QPointF(p.x, p.y));
        std::snprintf(tampon, sizeof tampon, ",%.17g,%.17g", q.x(), q.y());
        r += tampon;
      }
      r += '\n';
    }
  }
  return r;
}

QString CheminCourbes(const QString& cheminImage) {
  const QFileInfo info(cheminImage);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".courbes.json"));
}

QString CheminCourbesSecours(const QString& cheminImage) {
  const QFileInfo info(cheminImage);
  const QByteArray empreinte =
      QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/courbes/") +
         info.completeBaseName() + QLatin1Char('-') + QString::fromLatin1(empreinte) +
         QStringLiteral(".courbes.json");
}

QByteArray JsonCourbes(const std::vector<TCourbe>& courbes, const QString& cheminImage, QSize taille) {
  QJsonArray liste;
  for (const TCourbe& c : courbes) {
    QJsonArray points;
    for (const TPoint& p : c.Points) points.append(QJsonArray{p.x, p.y});
    liste.append(QJsonObject{{QStringLiteral("nom"), c.Nom},
                             {QStringLiteral("couleur"), TexteCouleurHtml(c.Couleur)},
                             {QStringLiteral("points"), points}});
  }
  const QJsonObject racine{{QStringLiteral("format"), Format},
                           {QStringLiteral("version"), Version},
                           {QStringLiteral("image"), QFileInfo(cheminImage).fileName()},
                           {QStringLiteral("largeur"), taille.width()},
                           {QStringLiteral("hauteur"), taille.height()},
                           {QStringLiteral("courbes"), liste}};
  return QJsonDocument(racine).toJson(QJsonDocument::Compact) + '\n';
}

bool LitJsonCourbes(const QByteArray& octets, QSize taille, std::vector<TCourbe>& courbes, QString& raison) {
  QJsonParseError erreur{};
  const QJsonDocument doc = QJsonDocument::fromJson(octets, &erreur);
  if (erreur.error != QJsonParseError::NoError) {
    raison = QStringLiteral("JSON invalide à l'octet %1 (%2)").arg(erreur.offset).arg(erreur.errorString());
    return false;
  }
  const QJsonObject racine = doc.object();
  if (racine.value(QStringLiteral("format")).toString() != Format) {
    raison = QStringLiteral("ce n'est pas un fichier de courbes de traject");
    return false;
  }
  if (racine.value(QStringLiteral("version")).toInt() != Version) {
    raison = QStringLiteral("version %1 inconnue").arg(racine.value(QStringLiteral("version")).toInt());
    return false;
  }
  const QSize lue(racine.value(QStringLiteral("largeur")).toInt(-1),
                  racine.value(QStringLiteral("hauteur")).toInt(-1));
  if (lue != taille) {
    raison = QStringLiteral("les courbes sont celles d'une image de %1 x %2 pixels, celle-ci en a %3 x %4")
                 .arg(lue.width())
                 .arg(lue.height())
                 .arg(taille.width())
                 .arg(taille.height());
    return false;
  }
  std::vector<TCourbe> r;
  const QJsonArray liste = racine.value(QStringLiteral("courbes")).toArray();
  for (qsizetype i = 0; i < liste.size(); ++i) {
    const QJsonObject o = liste[i].toObject();
    TCourbe c;
    c.Nom = o.value(QStringLiteral("nom")).toString().trimmed();
    const QJsonArray points = o.value(QStringLiteral("points")).toArray();
    bool bonne = !c.Nom.isEmpty() && LitCouleurHtml(o.value(QStringLiteral("couleur")).toString(), c.Couleur);
    c.Points.reserve(static_cast<std::size_t>(points.size()));
    for (qsizetype k = 0; bonne && k < points.size(); ++k) {
      const QJsonArray p = points[k].toArray();
      bonne = p.size() == 2 && p[0].isDouble() && p[1].isDouble();
      const double x = p[0].toDouble(), y = p[1].toDouble();
      // A point is a pixel of the picture, in whole numbers.
      bonne = bonne && x == static_cast<int>(x) && y == static_cast<int>(y) && x >= 0 && y >= 0 &&
              x < taille.width() && y < taille.height();
      if (bonne) c.Points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    if (!bonne) {
      raison = QStringLiteral("courbe %1 mal formée").arg(i + 1);
      return false;
    }
    r.push_back(std::move(c));
  }
  courbes = std::move(r);
  return true;
}

}  // namespace traject::app
