// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageio/fichier_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "imageio/controle_format.h"
#include "imageio/ecriture_fichier.h"

namespace traject {

namespace {

QString RaisonFichier(QFileDevice::FileError e, const QString& chemin) {
  switch (e) {
    case QFileDevice::PermissionsError: return QStringLiteral("permission refusée");
    case QFileDevice::OpenError:
      return QFileInfo::exists(chemin) ? QStringLiteral("ouverture impossible")
                                       : QStringLiteral("fichier introuvable");
    case QFileDevice::ReadError: return QStringLiteral("erreur de lecture");
    case QFileDevice::WriteError: return QStringLiteral("erreur d'écriture (disque plein ?)");
    case QFileDevice::ResourceError: return QStringLiteral("ressources insuffisantes (disque plein ?)");
    default: return QStringLiteral("erreur d'accès au fichier");
  }
}

QString RaisonLecteur(const QImageReader& lecteur) {
  switch (lecteur.error()) {
    case QImageReader::FileNotFoundError: return QStringLiteral("fichier introuvable");
    case QImageReader::DeviceError: return QStringLiteral("lecture impossible");
    case QImageReader::UnsupportedFormatError:
      return QStringLiteral("ce n'est pas une image d'un format reconnu");
    case QImageReader::InvalidDataError:
      return QStringLiteral("données d'image invalides ou trop volumineuses");
    default: return QStringLiteral("image illisible");
  }
}

// Qt's readers warn in English on stderr; the reason we give replaces that,
// and a JPEG decoder's warning is a refusal (libjpeg fills what it could
// not decode with grey and goes on). Qt has one message handler for the
// whole process: ours is installed while any thread loads, takes the
// messages of the loading threads and passes the others' on, so that loads
// in several threads at once neither swallow another thread's messages nor
// leave the handler behind.
struct TEcouteQt {
  int Avertissements = 0;  // of the decoder itself, Qt's colour profile messages aside
};
thread_local TEcouteQt* EcouteDuFil = nullptr;
std::mutex VerrouEcoute;
int NbEcoutes = 0;  // under VerrouEcoute
std::atomic<QtMessageHandler> GestionnairePrecedent{nullptr};

void Ecoute(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
  if (TEcouteQt* e = EcouteDuFil) {
    const bool profil = contexte.category && std::strncmp(contexte.category, "qt.gui.icc", 10) == 0;
    if (type != QtDebugMsg && type != QtInfoMsg && !profil) ++e->Avertissements;
    return;
  }
  if (const QtMessageHandler precedent = GestionnairePrecedent.load()) {
    precedent(type, contexte, message);
  } else {
    // Qt's default handler is not public: its plain form.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, contexte, message)));
  }
}

class TSilenceQt {
 public:
  TSilenceQt() : Parent_(EcouteDuFil) {
    EcouteDuFil = &Ecoute_;
    const std::lock_guard verrou(VerrouEcoute);
    if (NbEcoutes++ == 0) GestionnairePrecedent = qInstallMessageHandler(Ecoute);
  }
  ~TSilenceQt() {
    EcouteDuFil = Parent_;
    const std::lock_guard verrou(VerrouEcoute);
    if (--NbEcoutes == 0) qInstallMessageHandler(GestionnairePrecedent.load());
  }
  TSilenceQt(const TSilenceQt&) = delete;
  TSilenceQt& operator=(const TSilenceQt&) = delete;

  int Avertissements() const { return Ecoute_.Avertissements; }

 private:
  TEcouteQt Ecoute_;
  TEcouteQt* Parent_;
};

QString NomFormat(TFormatImage f) {
  switch (f) {
    case TFormatImage::Bmp: return QStringLiteral("bitmap Windows");
    case TFormatImage::Png: return QStringLiteral("image PNG");
    case TFormatImage::Pnm: return QStringLiteral("image PNM");
    case TFormatImage::Jpeg: return QStringLiteral("image JPEG");
    default: return QString();
  }
}

uint32_t Lit32(const uchar* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Lit16(const uchar* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The layout of an uncompressed 24-bit bitmap with a header Qt reads.
struct TBmp24 {
  int64_t Largeur = 0, Hauteur = 0;
  bool DeHautEnBas = false;
  int64_t Debut = 0, OctetsLigne = 0;
  int32_t DpmX = 0, DpmY = 0;
  int64_t Fin() const { return Debut + OctetsLigne * Hauteur; }
};

// From the file's first bytes; false for any other form.
bool LitEnteteBmp24(QByteArrayView octets, TBmp24& b) {
  const auto* p = reinterpret_cast<const uchar*>(octets.data());
  const int64_t taille = octets.size();
  if (taille < 18 || p[0] != 'B' || p[1] != 'M') return false;
  const uint32_t entete = Lit32(p + 14);
  if (14 + int64_t{entete} > taille) return false;
  b.Debut = Lit32(p + 10);
  if (entete == 12) {
    b.Largeur = static_cast<int16_t>(Lit16(p + 18));
    b.Hauteur = static_cast<int16_t>(Lit16(p + 20));
    if (Lit16(p + 24) != 24) return false;
  } else if (entete == 40 || entete == 108 || entete == 124) {
    // Qt refuses the 52- and 56-byte headers at 24 bits; they stay its case.
    b.Largeur = static_cast<int32_t>(Lit32(p + 18));
    b.Hauteur = static_cast<int32_t>(Lit32(p + 22));
    if (Lit16(p + 28) != 24 || Lit32(p + 30) != 0) return false;
    b.DpmX = static_cast<int32_t>(Lit32(p + 38));
    b.DpmY = static_cast<int32_t>(Lit32(p + 42));
  } else {
    return false;
  }
  b.DeHautEnBas = b.Hauteur < 0;
  if (b.DeHautEnBas) b.Hauteur = -b.Hauteur;
  b.OctetsLigne = (b.Largeur * 24 + 31) / 32 * 4;
  // ControleBmp refuses these; the copy does not rely on it.
  return b.Largeur > 0 && b.Hauteur > 0 && b.Largeur <= 0x7FFFFFFF / 3 && b.Hauteur <= 0x7FFFFFFF;
}

// The picture the rows go into, with the resolution Qt's reader sets (a
// value of 0 leaves QImage's default).
// Large pictures in 2 MB pages where the system has them: the rows are
// written once as they are read, and a walk going up or down a large
// picture would otherwise change 4 KB page at nearly every step. Asked
// before the first write, so the pages come in large ones from the start.
void GrandesPages(QImage& image) {
  if (image.isNull()) return;
  constexpr auto Grande = std::uintptr_t{2} << 20;
  const auto debut = reinterpret_cast<std::uintptr_t>(image.bits());
  const auto fin = debut + static_cast<std::uintptr_t>(image.sizeInBytes());
  const std::uintptr_t a = (debut + Grande - 1) & ~(Grande - 1), z = fin & ~(Grande - 1);
  if (z > a)
    ::madvise(reinterpret_cast<void*>(a), z - a, MADV_HUGEPAGE);  // a hint: its failure changes nothing
}

QImage ImageBmp24(const TBmp24& b) {
  QImage image(static_cast<int>(b.Largeur), static_cast<int>(b.Hauteur), QImage::Format_BGR888);
  GrandesPages(image);
  image.setDotsPerMeterX(b.DpmX);
  image.setDotsPerMeterY(b.DpmY);
  return image;
}

// Row y of the picture is row Ligne(y) of the file.
int64_t Ligne(const TBmp24& b, int64_t y) { return b.DeHautEnBas ? y : b.Hauteur - 1 - y; }

// All n bytes at position, or false.
bool LitA(int fd, uchar* dest, int64_t n, int64_t position) {
  while (n > 0) {
    const ssize_t lu = ::pread(fd, dest, static_cast<std::size_t>(n), position);
    if (lu < 0 && errno == EINTR) continue;
    if (lu <= 0) return false;
    dest += lu;
    n -= lu;
    position += lu;
  }
  return true;
}

// The pixels of a file found to be an uncompressed 24-bit bitmap (its head
// holds its headers), read in blocks of rows that go straight into the
// picture: no copy of the whole file is held beside it.
bool ChargeBmp24(QFile& fichier, QByteArrayView tete, int64_t taille, const TBmp24& b, QImage& image,
                 QString& raison, int64_t limitePixels) {
  if (!ControleBmp24(tete, taille, limitePixels, raison)) return false;
  QImage lue = ImageBmp24(b);
  if (lue.isNull()) {
    raison = QStringLiteral("mémoire insuffisante pour lire l'image");
    return false;
  }
  const auto n = static_cast<std::size_t>(b.Largeur) * 3;
  const int64_t lignesParBloc = std::max<int64_t>(1, (int64_t{1} << 20) / b.OctetsLigne);
  std::vector<uchar> bloc(static_cast<std::size_t>(std::min(lignesParBloc, b.Hauteur) * b.OctetsLigne));
  for (int64_t k = 0; k < b.Hauteur; k += lignesParBloc) {  // k-th row of the file
    const int64_t m = std::min(lignesParBloc, b.Hauteur - k);
    if (!LitA(fichier.handle(), bloc.data(), m * b.OctetsLigne, b.Debut + k * b.OctetsLigne)) {
      raison = QStringLiteral("erreur de lecture (fichier modifié pendant la lecture ?)");
      return false;
    }
    for (int64_t i = 0; i < m; ++i) {
      const int64_t y = Ligne(b, k + i);  // the same mapping both ways
      std::memcpy(lue.scanLine(static_cast<int>(y)), bloc.data() + i * b.OctetsLigne, n);
    }
  }
  image = std::move(lue);
  return true;
}

}  // namespace

TCopieBmp24 CopieBmp24(QByteArrayView octets, QImage& image) {
  TBmp24 b;
  if (!LitEnteteBmp24(octets, b) || b.Fin() > octets.size()) return TCopieBmp24::AutreForme;
  QImage copie = ImageBmp24(b);
  if (copie.isNull()) return TCopieBmp24::MemoireInsuffisante;
  const auto* p = reinterpret_cast<const uchar*>(octets.data());
  const auto n = static_cast<std::size_t>(b.Largeur) * 3;
  for (int64_t y = 0; y < b.Hauteur; ++y)
    std::memcpy(copie.scanLine(static_cast<int>(y)), p + b.Debut + Ligne(b, y) * b.OctetsLigne, n);
  image = std::move(copie);
  return TCopieBmp24::Copiee;
}

TExtension ExtensionDe(const QString& chemin) {
  const QString suffixe = QFileInfo(chemin).suffix();
  if (suffixe.compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0) return TExtension::Bmp;
  if (suffixe.compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0 ||
      suffixe.compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0)
    return TExtension::Jpeg;
  return TExtension::Autre;
}

bool ChargeImageMemoire(QByteArrayView octets, TExtension extension, QImage& image, QString& raison,
                        int64_t limitePixels, TDecodage decodage) {
  if (octets.isEmpty()) {
    raison = QStringLiteral("fichier vide");
    return false;
  }
  const TFormatImage format = DetecteFormat(octets);
  if (extension == TExtension::Bmp && format != TFormatImage::Bmp && format != TFormatImage::Inconnu) {
    raison = QStringLiteral("le nom finit par .bmp mais le contenu est une %1, pas un bitmap Windows")
                 .arg(NomFormat(format));
    return false;
  }
  if (extension == TExtension::Jpeg && format != TFormatImage::Jpeg && format != TFormatImage::Inconnu) {
    raison = QStringLiteral("le nom finit par .jpg ou .jpeg mais le contenu est %1 %2, pas une image JPEG")
                 .arg(format == TFormatImage::Bmp ? QStringLiteral("un") : QStringLiteral("une"),
                      NomFormat(format));
    return false;
  }
  const QByteArray brut = QByteArray::fromRawData(octets.data(), octets.size());
  QBuffer tampon;
  tampon.setData(brut);
  tampon.open(QIODevice::ReadOnly);
  const char* nomQt = nullptr;
  bool admis = false;
  switch (format) {
    case TFormatImage::Bmp:
      nomQt = "bmp";
      admis = ControleBmp(octets, limitePixels, raison);
      break;
    case TFormatImage::Png:
      nomQt = "png";
      admis = ControlePng(octets, limitePixels, raison);
      break;
    case TFormatImage::Pnm:
      nomQt = "ppm";
      admis = ControlePnm(octets, limitePixels, raison);
      break;
    case TFormatImage::Jpeg:
      nomQt = "jpeg";
      admis = ControleJpeg(octets, limitePixels, raison);
      break;
    case TFormatImage::Inconnu: {
      const TSilenceQt silence;
      const QByteArray autre = QImageReader::imageFormat(&tampon);
      raison = autre.isEmpty()
                   ? QStringLiteral("ce n'est pas une image (contenu non reconnu)")
                   : QStringLiteral(
                         "format « %1 » non pris en charge (formats lus : BMP, PNG, PBM, PGM, PPM, JPEG)")
                         .arg(QString::fromLatin1(autre));
      return false;
    }
  }
  if (!admis) return false;
  if (format == TFormatImage::Bmp && decodage == TDecodage::CopieBmp24) {
    switch (CopieBmp24(octets, image)) {
      case TCopieBmp24::Copiee: return true;
      case TCopieBmp24::MemoireInsuffisante:
        raison = QStringLiteral("mémoire insuffisante pour lire l'image");
        return false;
      case TCopieBmp24::AutreForme: break;
    }
  }

  QImageReader lecteur(&tampon, nomQt);
  lecteur.setDecideFormatFromContent(false);
  // In MiB; room for Qt's 64-bit formats of 16-bit samples.
  lecteur.setAllocationLimit(static_cast<int>(std::max<int64_t>(1, (limitePixels * 8) >> 20)));
  const TSilenceQt silence;
  // Qt's RLE decoder writes only the pixels the data names and leaves the
  // ones a move or an early end of line skips as the memory was: read into
  // a picture of index 0 instead, as a fresh bitmap holds.
  QImage lue;
  if (format == TFormatImage::Bmp && lecteur.size().isValid() &&
      lecteur.imageFormat() != QImage::Format_Invalid) {
    lue = QImage(lecteur.size(), lecteur.imageFormat());
    lue.fill(0);
    if (!lecteur.read(&lue)) lue = QImage();
  } else {
    lue = lecteur.read();
  }
  if (!lue.isNull() && format == TFormatImage::Jpeg && silence.Avertissements() > 0) {
    // The structure held, so the coded data itself is bad somewhere.
    raison = QStringLiteral("données JPEG corrompues (le décodage a signalé des données invalides)");
    return false;
  }
  if (lue.isNull()) {
    // The chunks held, so libpng found the compressed pixels short or bad.
    if (format == TFormatImage::Png && lecteur.error() == QImageReader::InvalidDataError)
      raison = QStringLiteral("données PNG invalides ou incomplètes (pixels compressés)");
    else if (format == TFormatImage::Jpeg && lecteur.error() == QImageReader::InvalidDataError)
      raison = QStringLiteral("données JPEG invalides (le décodage a échoué)");
    else
      raison = RaisonLecteur(lecteur);
    return false;
  }
  if (int64_t{lue.width()} * lue.height() > limitePixels) {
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

bool ChargeImage(const QString& chemin, QImage& image, QString& raison, int64_t limitePixels,
                 TDecodage decodage) {
  const QFileInfo info(chemin);
  if (!info.exists()) {
    raison = info.isSymLink() ? QStringLiteral("lien symbolique vers un fichier introuvable")
                              : QStringLiteral("fichier introuvable");
    return false;
  }
  if (info.isDir()) {
    raison = QStringLiteral("c'est un dossier, pas un fichier");
    return false;
  }
  // A pipe or a device would block or never end.
  if (!info.isFile()) {
    raison = QStringLiteral("ce n'est pas un fichier ordinaire");
    return false;
  }
  if (!info.isReadable()) {
    raison = QStringLiteral("lecture interdite (droits du fichier)");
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
  // No picture within the limit needs more bytes than this.
  const int64_t tailleMaximale = limitePixels * 8 + (int64_t{1} << 20);
  if (taille > tailleMaximale) {
    const QByteArray tete = fichier.read(16);
    raison = DetecteFormat(tete) == TFormatImage::Inconnu
                 ? QStringLiteral("ce n'est pas une image (contenu non reconnu)")
                 : QStringLiteral("fichier trop volumineux (%1 octets, limite %2)")
                       .arg(taille)
                       .arg(tailleMaximale);
    return false;
  }
  // Enough for any bitmap's headers.
  const QByteArray tete = fichier.read(std::min<qint64>(taille, 4096));
  // A bitmap under a JPEG name goes the common way, which refuses it.
  const TExtension extension = ExtensionDe(chemin);
  TBmp24 bmp24;
  if (decodage == TDecodage::CopieBmp24 && extension != TExtension::Jpeg && LitEnteteBmp24(tete, bmp24))
    return ChargeBmp24(fichier, tete, taille, bmp24, image, raison, limitePixels);
  QByteArray octets;
  try {
    if (!fichier.seek(0)) {
      raison = RaisonFichier(fichier.error(), chemin);
      return false;
    }
    octets = fichier.readAll();
  } catch (const std::bad_alloc&) {
    raison = QStringLiteral("mémoire insuffisante pour lire le fichier");
    return false;
  }
  if (octets.size() != taille) {
    raison = QStringLiteral("erreur de lecture (fichier modifié pendant la lecture ?)");
    return false;
  }
  return ChargeImageMemoire(octets, extension, image, raison, limitePixels, decodage);
}

bool SauveBmp24(const QImage& source, const QString& chemin, QString& raison) {
  const QImage img =
      source.format() == QImage::Format_BGR888 ? source : source.convertToFormat(QImage::Format_BGR888);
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
