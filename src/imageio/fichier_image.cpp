#include "fichier_image.h"

#include "ecriture_fichier.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>

namespace traject {

namespace {

uint32_t Lit32(const uchar* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Lit16(const uchar* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

QString RaisonFichier(QFileDevice::FileError e, const QString& chemin) {
  switch (e) {
    case QFileDevice::PermissionsError: return QStringLiteral("permission refusée");
    case QFileDevice::OpenError:
      return QFileInfo::exists(chemin) ? QStringLiteral("ouverture impossible") : QStringLiteral("fichier introuvable");
    case QFileDevice::ReadError: return QStringLiteral("erreur de lecture");
    case QFileDevice::WriteError: return QStringLiteral("erreur d'écriture (disque plein ?)");
    case QFileDevice::ResourceError: return QStringLiteral("ressources insuffisantes (disque plein ?)");
    default: return QStringLiteral("erreur d'accès au fichier");
  }
}

// Checks what a BMP header promises against the bytes there are.
bool VerifieBmp(const QByteArray& tete, qint64 tailleFichier, QString& raison) {
  const auto* p = reinterpret_cast<const uchar*>(tete.constData());
  if (tete.size() < 26) {
    raison = QStringLiteral("en-tête BMP tronqué");
    return false;
  }
  const uint32_t debutPixels = Lit32(p + 10);
  const uint32_t tailleEntete = Lit32(p + 14);
  int64_t largeur, hauteur;
  uint16_t bits;
  uint32_t compression = 0;
  if (tailleEntete == 12) {
    largeur = Lit16(p + 18);
    hauteur = static_cast<int16_t>(Lit16(p + 20));
    bits = Lit16(p + 24);
  } else if (tailleEntete >= 40) {
    if (tete.size() < 14 + 40) {
      raison = QStringLiteral("en-tête BMP tronqué");
      return false;
    }
    largeur = static_cast<int32_t>(Lit32(p + 18));
    hauteur = static_cast<int32_t>(Lit32(p + 22));
    bits = Lit16(p + 28);
    compression = Lit32(p + 30);
  } else {
    raison = QStringLiteral("en-tête BMP inconnu (%1 octets)").arg(tailleEntete);
    return false;
  }
  if (largeur <= 0 || hauteur == 0 || hauteur == INT32_MIN) {
    raison = QStringLiteral("dimensions invalides (%1 x %2)").arg(largeur).arg(hauteur);
    return false;
  }
  if (hauteur < 0) hauteur = -hauteur;
  if (largeur * hauteur > LimitePixels) {
    raison = QStringLiteral("image trop grande (%1 x %2 pixels, limite %3 pixels)")
                 .arg(largeur)
                 .arg(hauteur)
                 .arg(LimitePixels);
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    raison = QStringLiteral("profondeur de couleur non prise en charge (%1 bits)").arg(bits);
    return false;
  }
  if (debutPixels >= tailleFichier) {
    raison = QStringLiteral("données de pixels absentes (début annoncé après la fin du fichier)");
    return false;
  }
  const bool rle = compression == 1 || compression == 2;
  if (!rle) {
    const int64_t octetsLigne = ((largeur * bits + 31) / 32) * 4;
    const int64_t attendu = int64_t{debutPixels} + octetsLigne * hauteur;
    if (attendu > tailleFichier) {
      raison = QStringLiteral("données de pixels tronquées (%1 octets attendus, %2 présents)")
                   .arg(attendu)
                   .arg(tailleFichier);
      return false;
    }
  }
  return true;
}

QString RaisonLecteur(const QImageReader& lecteur) {
  switch (lecteur.error()) {
    case QImageReader::FileNotFoundError: return QStringLiteral("fichier introuvable");
    case QImageReader::DeviceError: return QStringLiteral("lecture impossible");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("ce n'est pas une image d'un format reconnu");
    case QImageReader::InvalidDataError: return QStringLiteral("données d'image invalides ou trop volumineuses");
    default: return QStringLiteral("image illisible");
  }
}

}  // namespace

bool ChargeImage(const QString& chemin, QImage& image, QString& raison) {
  const QFileInfo info(chemin);
  if (!info.exists()) {
    raison = QStringLiteral("fichier introuvable");
    return false;
  }
  if (info.isDir()) {
    raison = QStringLiteral("c'est un dossier, pas un fichier");
    return false;
  }
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    raison = RaisonFichier(fichier.error(), chemin);
    return false;
  }
  const qint64 taille = fichier.size();
  if (taille == 0) {
    raison = QStringLiteral("fichier vide");
    return false;
  }
  const QByteArray tete = fichier.peek(14 + 124);
  if (tete.startsWith("BM") && !VerifieBmp(tete, taille, raison)) return false;

  QImageReader lecteur(&fichier);
  lecteur.setAllocationLimit(static_cast<int>((LimitePixels * 4) >> 20));  // in MiB, for Qt's 32-bit buffers
  QImage lue = lecteur.read();
  if (lue.isNull()) {
    raison = RaisonLecteur(lecteur);
    return false;
  }
  if (int64_t{lue.width()} * lue.height() > LimitePixels) {
    raison = QStringLiteral("image trop grande (%1 x %2 pixels)").arg(lue.width()).arg(lue.height());
    return false;
  }
  QImage convertie = lue.convertToFormat(QImage::Format_BGR888);
  if (convertie.isNull()) {
    raison = QStringLiteral("mémoire insuffisante pour convertir l'image");
    return false;
  }
  image = std::move(convertie);
  return true;
}

bool SauveBmp24(const QImage& source, const QString& chemin, QString& raison) {
  const QImage img = source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
  const int w = img.width(), h = img.height();
  const int octetsLigne = ((w * 24 + 31) / 32) * 4;
  const int64_t tailleImage = int64_t{octetsLigne} * h;
  if (img.isNull() || tailleImage + 54 > 0xFFFFFFFFll) {
    raison = QStringLiteral("image vide ou trop grande pour un fichier BMP");
    return false;
  }
  QByteArray entete(54, '\0');
  auto* e = reinterpret_cast<uchar*>(entete.data());
  auto ecrit32 = [&](int pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) e[pos + i] = static_cast<uchar>(v >> (8 * i));
  };
  e[0] = 'B';
  e[1] = 'M';
  ecrit32(2, static_cast<uint32_t>(54 + tailleImage));
  ecrit32(10, 54);
  ecrit32(14, 40);
  ecrit32(18, static_cast<uint32_t>(w));
  ecrit32(22, static_cast<uint32_t>(h));
  e[26] = 1;
  e[28] = 24;
  ecrit32(34, static_cast<uint32_t>(tailleImage));
  ecrit32(38, 3780);  // 96 dpi
  ecrit32(42, 3780);

  // The whole file in memory, then one write that reports the system's
  // reason (a read-only folder, a full disk) in French.
  QByteArray octets = entete;
  octets.reserve(54 + static_cast<qsizetype>(tailleImage));
  QByteArray ligne(octetsLigne, '\0');
  for (int y = h - 1; y >= 0; --y) {  // bottom-up rows
    std::memcpy(ligne.data(), img.constScanLine(y), static_cast<size_t>(w) * 3);
    octets.append(ligne);
  }
  return EcritFichier(chemin, octets, raison);
}

QString MessageEchecLecture(const QString& chemin, const QString& raison) {
  return QStringLiteral("Impossible d'ouvrir le fichier « %1 » : %2.").arg(chemin, raison);
}

}  // namespace traject
