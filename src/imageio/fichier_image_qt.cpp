// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/fichier_image_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <string>

#include "imageio/ecriture_fichier.h"
#include "imageio/vue_image.h"

namespace traject {

namespace {

std::string Chemin(const QString& chemin) { return QFile::encodeName(chemin).toStdString(); }

bool Transmet(bool fait, const std::string& raison, QString& raisonQt) {
  if (!fait) raisonQt = QString::fromStdString(raison);
  return fait;
}

// A picture Qt cannot hold says so with its size, as any refusal does.
bool EnQImage(TImageLue& lue, QImage& image, QString& raison) {
  const int32_t largeur = lue.Largeur(), hauteur = lue.Hauteur();
  QImage q = VersQImage(lue);
  if (q.isNull()) {
    raison = QStringLiteral("image trop grande pour la fenêtre (%1 x %2 pixels ; traject-cli la lit)")
                 .arg(largeur)
                 .arg(hauteur);
    return false;
  }
  image = std::move(q);
  return true;
}

}  // namespace

QImage VersQImage(TImageLue& image) {
  if (image.Vide()) return QImage();
  // Qt counts a row's bits in an int.
  if (image.Largeur() > (std::numeric_limits<int>::max() - 31) / 24) return QImage();
  const int largeur = image.Largeur(), hauteur = image.Hauteur();
  const qsizetype octetsLigne = image.OctetsParLigne();
  uchar* octets = image.Cede();
  QImage q(
      octets, largeur, hauteur, octetsLigne, QImage::Format_BGR888, [](void* p) { std::free(p); }, octets);
  if (q.isNull()) std::free(octets);
  return q;
}

bool ChargeImage(const QString& chemin, QImage& image, QString& raison, int64_t limitePixels) {
  TImageLue lue;
  std::string pourquoi;
  if (!ChargeImage(Chemin(chemin), lue, pourquoi, limitePixels)) return Transmet(false, pourquoi, raison);
  return EnQImage(lue, image, raison);
}

bool ChargeImageMemoire(QByteArrayView octets, QImage& image, QString& raison, int64_t limitePixels) {
  TImageLue lue;
  std::string pourquoi;
  if (!ChargeImageMemoire(std::string_view(octets.data(), static_cast<std::size_t>(octets.size())), lue,
                          pourquoi, limitePixels))
    return Transmet(false, pourquoi, raison);
  return EnQImage(lue, image, raison);
}

bool SauveBmp24(const QImage& image, const QString& chemin, QString& raison) {
  const QImage bgr =
      image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
  std::string pourquoi;
  return Transmet(SauveBmp24(VueDe(bgr), Chemin(chemin), pourquoi), pourquoi, raison);
}

QString MessageEchecLecture(const QString& chemin, const QString& raison) {
  return QString::fromStdString(MessageEchecLecture(chemin.toStdString(), raison.toStdString()));
}

bool EcritFichier(const QString& chemin, const QByteArray& octets, QString& raison) {
  std::string pourquoi;
  return Transmet(EcritFichier(Chemin(chemin), std::string_view(octets.constData(), octets.size()), pourquoi),
                  pourquoi, raison);
}

QString MessageEchecEcriture(const QString& chemin, const QString& raison, bool creation) {
  return QString::fromStdString(MessageEchecEcriture(chemin.toStdString(), raison.toStdString(), creation));
}

QString EcritIciOuAilleurs(const QString& premier, const QString& second, const QByteArray& octets) {
  QString raisonPremier, raisonSecond;
  if (EcritFichier(premier, octets, raisonPremier)) {
    if (QFile::exists(second)) QFile::remove(second);
    return {};
  }
  QDir().mkpath(QFileInfo(second).path());
  if (EcritFichier(second, octets, raisonSecond)) return {};
  return MessageEchecEcriture(premier, raisonPremier) + QLatin1Char('\n') +
         MessageEchecEcriture(second, raisonSecond);
}

}  // namespace traject
