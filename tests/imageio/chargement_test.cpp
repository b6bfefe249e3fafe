// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading: every readable form comes out as the right 24-bit pixels,
// and every broken file is refused with a French reason, quickly and
// without a crash (tests/cli holds the command's side).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/droits_stricts.h"
#include "common/fichiers_casses.h"
#include "imageio/controle_format.h"
#include "imageio/fichier_image.h"

// GCC 12 warns about the members that designated initializers leave to
// their defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::test {
namespace {

void VerifiePixels(const QImage& image, const TPixels& attendu) {
  ASSERT_EQ(image.format(), QImage::Format_BGR888);
  ASSERT_EQ(image.height(), static_cast<int>(attendu.size()));
  ASSERT_EQ(image.width(), static_cast<int>(attendu[0].size()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, attendu[y][x]) << "pixel (" << x << ", " << y << ")";
}

struct TCasValide {
  const char* Nom;
  std::function<QByteArray()> Fichier;
  TPixels Attendu;
};
void PrintTo(const TCasValide& c, std::ostream* os) { *os << c.Nom; }

class ValidFile : public ::testing::TestWithParam<TCasValide> {};

TEST_P(ValidFile, GivesTheFilesPixels) {
  QImage image;
  QString raison;
  ASSERT_TRUE(ChargeImageMemoire(GetParam().Fichier(), false, image, raison)) << raison.toStdString();
  VerifiePixels(image, GetParam().Attendu);
}

// JPEG files of other encoders (jpeg/fabrique.sh): 48 x 160, flat 16 x 16
// blocks of greys, which every encoder gives back exactly.
QByteArray JpegAutre(const char* nom) {
  QFile f(QStringLiteral(TRAJECT_JPEG_AUTRES "/") + QString::fromLatin1(nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
TPixels PixelsJpegAutres() {
  TPixels p(160, std::vector<QRgb>(48));
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 48; ++x) {
      const QRgb g = static_cast<QRgb>((7 * (x / 16) + 23 * (y / 16)) * 9 % 256);
      p[y][x] = (g << 16) | (g << 8) | g;
    }
  return p;
}

// Two fill bytes (0xFF) before every marker after the first: the tables',
// the frame's, the scan's, each restart's inside the coded data, the end's.
QByteArray AvecRemplissage(const QByteArray& o) {
  const auto octet = [&](qsizetype k) { return static_cast<uint8_t>(o[k]); };
  QByteArray r = o.left(2);
  bool codees = false;
  for (qsizetype i = 2; i + 1 < o.size();) {
    const uint8_t a = octet(i), b = octet(i + 1);
    if (codees && (a != 0xFF || b == 0x00)) {  // coded data, a stuffed 0xFF 0x00 included
      const qsizetype n = a == 0xFF ? 2 : 1;
      r += o.mid(i, n);
      i += n;
      continue;
    }
    r += QByteArray(2, '\xFF');
    const bool segment = b != 0xD9 && (b < 0xD0 || b > 0xD7);
    const qsizetype n = segment ? 2 + ((octet(i + 2) << 8) | octet(i + 3)) : 2;
    r += o.mid(i, n);
    i += n;
    codees = codees || b == 0xDA;
  }
  return r;
}

const std::vector<TCasValide>& CasValides() {
  static const std::vector<TCasValide> cas = {
      TCasValide{"bmp24_de_bas_en_haut",
                 [] { return Octets({.Largeur = 3, .Hauteur = 2, .Pixels = Lignes24PetiteImage(false)}); },
                 PixelsPetiteImage},
      TCasValide{"bmp24_de_haut_en_bas",
                 [] { return Octets({.Largeur = 3, .Hauteur = -2, .Pixels = Lignes24PetiteImage(true)}); },
                 PixelsPetiteImage},
      TCasValide{
          "bmp24_entete_v5",
          [] {
            return Octets(
                {.TailleEntete = 124, .Largeur = 3, .Hauteur = 2, .Pixels = Lignes24PetiteImage(false)});
          },
          PixelsPetiteImage},
      TCasValide{"bmp32",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 1,
                                  .Bits = 32,
                                  .Pixels = OctetsBruts({0, 0, 255, 0, 255, 255, 0, 0})});
                 },
                 {{Rouge, 0x00FFFF}}},
      TCasValide{
          "bmp16_555",
          [] {
            return Octets({.Largeur = 2, .Hauteur = 1, .Bits = 16, .Pixels = OctetsBruts({0, 0x7C, 0, 0})});
          },
          {{0xF80000, Noir}}},
      TCasValide{"bmp16_565_masques",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 1,
                                  .Bits = 16,
                                  .Compression = 3,
                                  .Masques = {0xF800, 0x07E0, 0x001F},
                                  .Pixels = OctetsBruts({0xE0, 0x07, 0x1F, 0})});
                 },
                 {{0x00FC00, 0x0000F8}}},
      TCasValide{"bmp8_palette_courte",
                 [] {
                   return Octets({.Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 8,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 1, 0, 0})});
                 },
                 {{Vert, Rouge, Noir}}},
      TCasValide{"bmp8_os2",
                 [] {
                   return Octets({.TailleEntete = 12,
                                  .Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 8,
                                  .Palette = std::vector<QRgb>(256, Bleu),
                                  .Pixels = OctetsBruts({0, 0, 0, 0})});
                 },
                 {{Bleu, Bleu, Bleu}}},
      TCasValide{"bmp4",
                 [] {
                   return Octets({.Largeur = 3,
                                  .Hauteur = 1,
                                  .Bits = 4,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({0x12, 0x00, 0, 0})});
                 },
                 {{Rouge, Vert, Noir}}},
      TCasValide{"bmp1_sur_deux_octets",
                 [] {
                   return Octets({.Largeur = 10,
                                  .Hauteur = 1,
                                  .Bits = 1,
                                  .Palette = {Noir, Blanc},
                                  .Pixels = OctetsBruts({0x81, 0x40, 0, 0})});
                 },
                 {{Blanc, Noir, Noir, Noir, Noir, Noir, Noir, Blanc, Noir, Blanc}}},
      // A run, an end of line, a move, a literal of odd length, the end.
      TCasValide{"rle8",
                 [] {
                   return Octets({.Largeur = 4,
                                  .Hauteur = 2,
                                  .Bits = 8,
                                  .Compression = 1,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({4, 1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 1, 2, 0, 0, 1})});
                 },
                 {{Noir, Vert, Rouge, Vert}, {Rouge, Rouge, Rouge, Rouge}}},
      TCasValide{"rle8_sans_marque_de_fin",
                 [] {
                   return Octets({.Largeur = 2,
                                  .Hauteur = 2,
                                  .Bits = 8,
                                  .Compression = 1,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 1, 0, 0, 2, 2, 0, 0})});
                 },
                 {{Vert, Vert}, {Rouge, Rouge}}},
      TCasValide{"rle4",
                 [] {
                   return Octets({.Largeur = 5,
                                  .Hauteur = 1,
                                  .Bits = 4,
                                  .Compression = 2,
                                  .Palette = Palette3,
                                  .Pixels = OctetsBruts({2, 0x12, 0, 3, 0x21, 0x20, 0, 1})});
                 },
                 {{Rouge, Vert, Vert, Rouge, Vert}}},
      TCasValide{"png", [] { return Png(PetiteImage()); }, PixelsPetiteImage},
      TCasValide{"ppm_binaire",
                 [] {
                   return QByteArray("P6\n# commentaire\n2 1\n255\n") + OctetsBruts({255, 0, 0, 0, 0, 255});
                 },
                 {{Rouge, Bleu}}},
      TCasValide{"ppm_texte", [] { return QByteArray("P3 2 1 255\n255 0 0\n0 255 0\n"); }, {{Rouge, Vert}}},
      TCasValide{"pbm_texte", [] { return QByteArray("P1\n3 1\n0 1 0"); }, {{Blanc, Noir, Blanc}}},
      TCasValide{"jpeg", JpegValide, PixelsBlocs()},
      TCasValide{"jpeg_progressif", [] { return Jpeg(ImageBlocs(), true); }, PixelsBlocs()},
      TCasValide{"jpeg_gris", [] { return Jpeg(ImageBlocs().convertToFormat(QImage::Format_Grayscale8)); },
                 PixelsBlocs()},
      // Other encoders: cjpeg's restart after every row of blocks (RST0 to
      // RST7, then RST0 again), the same with fill bytes before every
      // marker, PIL's progressive (colour) and ImageMagick's (grey).
      TCasValide{"jpeg_cjpeg_redemarrages", [] { return JpegAutre("restarts.jpg"); }, PixelsJpegAutres()},
      TCasValide{"jpeg_octets_de_remplissage", [] { return AvecRemplissage(JpegAutre("restarts.jpg")); },
                 PixelsJpegAutres()},
      TCasValide{"jpeg_progressif_pil", [] { return JpegAutre("progressif_pil.jpg"); }, PixelsJpegAutres()},
      TCasValide{"jpeg_progressif_imagemagick", [] { return JpegAutre("progressif_im.jpg"); },
                 PixelsJpegAutres()}};
  return cas;
}

INSTANTIATE_TEST_SUITE_P(Formes, ValidFile, ::testing::ValuesIn(CasValides()),
                         [](const auto& info) { return std::string(info.param.Nom); });

// Bitmaps from another encoder than ours, at each depth it writes, with the
// picture each holds.
std::vector<std::pair<QByteArray, QImage>> BitmapsEcritsParQt() {
  std::vector<std::pair<QByteArray, QImage>> r;
  const QImage source = PetiteImage();
  for (QImage::Format f :
       {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888, QImage::Format_ARGB32}) {
    const QImage ecrite =
        f == QImage::Format_Mono ? source.convertToFormat(f, Qt::ThresholdDither) : source.convertToFormat(f);
    QByteArray o;
    QBuffer b(&o);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ecrite.save(&b, "BMP"));
    r.emplace_back(o, ecrite);
  }
  return r;
}

TEST(ValidFile, BitmapsWrittenByQt) {
  for (const auto& [o, ecrite] : BitmapsEcritsParQt()) {
    SCOPED_TRACE(ecrite.format());
    QImage image;
    QString raison;
    ASSERT_TRUE(ChargeImageMemoire(o, true, image, raison)) << raison.toStdString();
    EXPECT_EQ(image, ecrite.convertToFormat(QImage::Format_BGR888));
  }
}

// A picture above Qt's default allocation limit of 128 MB loads.
TEST(ValidFile, LargePictureBeyondQtsLimit) {
  QImage grande(6000, 6000, QImage::Format_RGB888);
  grande.fill(Qt::black);
  grande.setPixel(5999, 5999, qRgb(255, 255, 0));
  QImage image;
  QString raison;
  ASSERT_TRUE(ChargeImageMemoire(Png(grande), false, image, raison)) << raison.toStdString();
  EXPECT_EQ(image.size(), QSize(6000, 6000));
  EXPECT_EQ(image.pixel(5999, 5999) & 0xFFFFFF, Jaune);
}

// Uncompressed 24-bit bitmaps in every form the copy takes or leaves to Qt:
// widths that need 0 to 3 bytes of padding, rows from either end, each
// header size, resolutions, masks that Qt ignores at 24 bits, a palette
// before the pixels. Random bytes, padding included, so that a row read
// from the wrong place or a padding byte kept shows.
std::vector<std::pair<std::string, QByteArray>> Variantes24() {
  std::vector<std::pair<std::string, QByteArray>> r;
  uint32_t alea = 12345;
  auto octet = [&] { return static_cast<char>((alea = alea * 1103515245u + 12345u) >> 24); };
  for (const uint32_t entete : {12u, 40u, 52u, 56u, 108u, 124u})
    for (int32_t largeur = 1; largeur <= 5; ++largeur)
      for (const int32_t hauteur : {1, 3, -1, -3}) {
        TBmp b{.TailleEntete = entete, .Largeur = largeur, .Hauteur = hauteur};
        const int32_t n = ((largeur * 3 + 3) / 4) * 4 * (hauteur < 0 ? -hauteur : hauteur);
        for (int32_t i = 0; i < n; ++i) b.Pixels.append(octet());
        const std::string nom =
            std::to_string(entete) + " octets, " + std::to_string(largeur) + " x " + std::to_string(hauteur);
        r.emplace_back(nom, Octets(b));
        if (entete == 12) continue;
        TBmp autre = b;
        autre.Palette = {Rouge, Vert};  // a palette a 24-bit file may carry
        r.emplace_back(nom + ", palette", Octets(autre));
        autre = b;
        autre.Masques = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
        r.emplace_back(nom + ", masques", Octets(autre));
        QByteArray resolution = Octets(b);
        resolution = AvecChamp32(AvecChamp32(resolution, 38, 0), 42, uint32_t(-5));
        r.emplace_back(nom + ", résolution", resolution);
      }
  // Larger than the blocks of rows a file is read in.
  for (const int32_t hauteur : {600, -600}) {
    TBmp b{.Largeur = 701, .Hauteur = hauteur};
    for (int32_t i = 0; i < 2104 * 600; ++i) b.Pixels.append(octet());
    r.emplace_back("701 x " + std::to_string(hauteur), Octets(b));
  }
  return r;
}

// The copy gives what Qt gives, on every file of these tests: the same
// answer, reason, pixels, format and resolution.
TEST(CopieBmp24, SamePictureAsQtOnEveryFile) {
  std::vector<std::pair<std::string, QByteArray>> fichiers = Variantes24();
  for (const TCasValide& c : CasValides()) fichiers.emplace_back(c.Nom, c.Fichier());
  for (const TCasCasse& c : CasCasses())
    if (c.Contenu) fichiers.emplace_back(c.Nom, c.Contenu());
  for (const auto& [o, ecrite] : BitmapsEcritsParQt()) fichiers.emplace_back("Qt", o);
  for (const QFileInfo& f : QDir(QStringLiteral(TRAJECT_CORPUS_CHARGEMENT)).entryInfoList(QDir::Files)) {
    QFile lu(f.filePath());
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    fichiers.emplace_back(f.fileName().toStdString(), lu.readAll());
  }
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  int copiees = 0;
  for (const auto& [nom, octets] : fichiers) {
    SCOPED_TRACE(nom);
    QImage qt;
    QString raisonQt;
    const bool lueQt = ChargeImageMemoire(octets, false, qt, raisonQt, LimitePixels, TDecodage::QtSeul);
    // From memory, and from a file read straight into the picture.
    const QString chemin = dossier.filePath(QStringLiteral("image"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(octets), octets.size());
    f.close();
    for (const bool depuisLeFichier : {false, true}) {
      SCOPED_TRACE(depuisLeFichier ? "file" : "memory");
      QImage copie;
      QString raisonCopie;
      const bool lueCopie = depuisLeFichier ? ChargeImage(chemin, copie, raisonCopie)
                                            : ChargeImageMemoire(octets, false, copie, raisonCopie);
      ASSERT_EQ(lueCopie, lueQt) << raisonCopie.toStdString() << " / " << raisonQt.toStdString();
      EXPECT_EQ(raisonCopie, raisonQt);
      EXPECT_EQ(copie, qt);
      EXPECT_EQ(copie.format(), qt.format());
      EXPECT_EQ(copie.dotsPerMeterX(), qt.dotsPerMeterX());
      EXPECT_EQ(copie.dotsPerMeterY(), qt.dotsPerMeterY());
      EXPECT_EQ(copie.colorSpace(), qt.colorSpace());
    }
    QImage image;
    if (lueQt && CopieBmp24(octets, image) == TCopieBmp24::Copiee) ++copiees;
  }
  // Every variant of 12, 40, 108 and 124 bytes, and the 24-bit files
  // of the tables and of the corpus.
  EXPECT_GE(copiees, 4 * 5 * 4 + 3 * 5 * 4 * 3 + 2 + 5);
}

class BrokenFile : public ::testing::TestWithParam<TCasCasse> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier_.isValid());
    chemin_ = dossier_.filePath(QString::fromUtf8(GetParam().NomFichier));
    ASSERT_TRUE(PrepareCas(GetParam(), chemin_));
  }
  QTemporaryDir dossier_;
  QString chemin_;
};

TEST_P(BrokenFile, LoaderRefusesWithTheReason) {
  QImage image(1, 1, QImage::Format_BGR888);
  image.fill(Qt::red);
  const QImage avant = image;
  // As a user loads it, root included: a file without read permission is refused.
  const std::string faute = AvecDroitsStricts([&]() -> std::string {
    QString raison;
    if (ChargeImage(chemin_, image, raison)) return "loaded";  // a hang is caught by the test's time limit
    if (!raison.contains(QString::fromUtf8(GetParam().Raison))) return "reason: " + raison.toStdString();
    if (image != avant) return "a failed load must leave the picture as it was";
    return {};
  });
  EXPECT_EQ(faute, "");
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFile, ::testing::ValuesIn(CasCasses()),
                         [](const auto& info) { return std::string(info.param.Nom); });

// A bitmap refused for its name is fine under another name: the check is
// about the promise of the name, not about PNG.
TEST(ChargeImage, TheSamePngReadsUnderAPngName) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("vrai.png"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Png(PetiteImage()));
  f.close();
  QImage image;
  QString raison;
  ASSERT_TRUE(ChargeImage(chemin, image, raison)) << raison.toStdString();
  VerifiePixels(image, PixelsPetiteImage);
}

// Pixels that RLE data skips (a move, a line or the picture ended early)
// take palette index 0, as in a fresh bitmap, whatever the memory held
// before: the heap is soiled first, where a decoder that leaves them
// unwritten would show the dirt.
TEST(ChargeImage, RleSkippedPixelsTakePaletteIndexZero) {
  const std::vector<QRgb> palette = {Bleu, Rouge, Vert};
  struct TCas {
    const char* Nom;
    TBmp Bmp;
    TPixels Attendu;
  };
  const TCas cas[] = {
      // Bottom row: a move of one, then two red; top row: one green, then
      // the picture's end.
      {"rle8",
       {.Largeur = 3,
        .Hauteur = 2,
        .Bits = 8,
        .Compression = 1,
        .Palette = palette,
        .Pixels = OctetsBruts({0, 2, 1, 0, 2, 1, 0, 0, 1, 2, 0, 1})},
       {{Vert, Bleu, Bleu}, {Bleu, Rouge, Rouge}}},
      // Bottom row: a move of two, then green and red; the top row is left
      // out whole.
      {"rle4",
       {.Largeur = 4,
        .Hauteur = 2,
        .Bits = 4,
        .Compression = 2,
        .Palette = palette,
        .Pixels = OctetsBruts({0, 2, 2, 0, 2, 0x21, 0, 0, 0, 1})},
       {{Bleu, Bleu, Bleu, Bleu}, {Bleu, Bleu, Vert, Rouge}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QByteArray octets = Octets(c.Bmp);
    for (int essai = 0; essai < 20; ++essai) {
      for (std::size_t taille = 8; taille <= 512; taille += 8) {
        void* sale = std::malloc(taille);
        std::memset(sale, 0x5A, taille);
        asm volatile("" : : "r"(sale) : "memory");  // the writes must happen
        std::free(sale);
      }
      QImage image;
      QString raison;
      ASSERT_TRUE(ChargeImageMemoire(octets, true, image, raison)) << raison.toStdString();
      VerifiePixels(image, c.Attendu);
    }
  }
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray BlocPng(const QByteArray& type, const QByteArray& d) {
  QByteArray o;
  for (int i = 3; i >= 0; --i) o.append(static_cast<char>((d.size() >> (8 * i)) & 0xFF));
  o += type + d;
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : type + d) {
    crc ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 3; i >= 0; --i) o.append(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return o;
}

// Chunks and checksums intact, the compressed rows stop halfway. Left out of
// the table: libpng prints its own English line to stderr before Qt fails.
TEST(ChargeImage, PngWhoseCompressedRowsStopShort) {
  QImage source = PetiteImage().convertToFormat(QImage::Format_RGB888);
  QByteArray lignes;
  for (int y = 0; y < 1; ++y) {  // one row of two
    lignes.append('\0');
    lignes.append(reinterpret_cast<const char*>(source.constScanLine(y)), 9);
  }
  QByteArray zlib = qCompress(lignes).mid(4);  // qCompress puts the size first
  const auto bloc = BlocPng;
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                         bloc("IHDR", OctetsBruts({0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0})) +
                         bloc("IDAT", zlib) + bloc("IEND", QByteArray());
  QImage image;
  QString raison;
  EXPECT_FALSE(ChargeImageMemoire(png, false, image, raison));
  EXPECT_EQ(raison, QStringLiteral("données PNG invalides ou incomplètes (pixels compressés)"));
}

std::mutex VerrouRecus;
std::vector<QString> Recus;
void Enregistre(QtMsgType, const QMessageLogContext&, const QString& message) {
  const std::lock_guard<std::mutex> verrou(VerrouRecus);
  Recus.push_back(message);
}

// Qt's message handler belongs to the whole process, and traject-cli batch
// loads pictures on several threads: each load silences Qt's English
// warnings for its own thread only, and the handler in place before is
// back once the last load ends.
TEST(ChargeImage, LoadsOnSeveralThreadsSilenceOnlyThemselves) {
  // libpng warns of an sRGB chunk of two bytes instead of one, and Qt
  // passes that on; the picture reads all the same.
  const QByteArray bon = Png(PetiteImage());
  const QByteArray png = bon.left(33) + BlocPng("sRGB", QByteArray(2, '\0')) + bon.mid(33);
  const QtMessageHandler avant = qInstallMessageHandler(Enregistre);
  {
    QBuffer b;
    b.setData(png);
    b.open(QIODevice::ReadOnly);
    QImageReader(&b, "png").read();
    ASSERT_EQ(Recus.size(), 1u) << "Qt no longer warns on this file: the test shows nothing";
    Recus.clear();
  }
  std::atomic<int> enCours{8}, echecs{0};
  std::vector<std::thread> fils;
  for (int f = 0; f < 8; ++f)
    fils.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        QImage image;
        QString raison;
        if (!ChargeImageMemoire(png, false, image, raison) || image.pixel(0, 0) != (0xFF000000u | Rouge))
          ++echecs;
      }
      --enCours;
    });
  int temoins = 0;
  while (enCours > 0) {
    qWarning("témoin %d", temoins++);
    std::this_thread::yield();
  }
  for (auto& f : fils) f.join();
  const QtMessageHandler apres = qInstallMessageHandler(avant);
  EXPECT_EQ(echecs, 0);
  EXPECT_EQ(apres, Enregistre);
  ASSERT_EQ(Recus.size(), static_cast<std::size_t>(temoins))
      << "the loads' warnings, or the main thread's lost";
  for (int i = 0; i < temoins; ++i) EXPECT_EQ(Recus[i], QStringLiteral("témoin %1").arg(i));
  Recus.clear();
}

// The checks are public: bytes shorter than any header are refused with a
// reason, without a read past them (the sanitizer build would see it).
TEST(Controles, InputsShorterThanAHeaderAreRefused) {
  using TControle = bool (*)(QByteArrayView, int64_t, QString&);
  const std::pair<const char*, TControle> controles[] = {
      {"BMP", ControleBmp}, {"PNG", ControlePng}, {"PNM", ControlePnm}, {"JPEG", ControleJpeg}};
  for (const auto& [nom, controle] : controles)
    for (const QByteArray& octets : {QByteArray(), QByteArray("P"), QByteArray("BM")}) {
      SCOPED_TRACE(std::string(nom) + " on " + std::to_string(octets.size()) + " bytes");
      // A copy on the heap, exactly as long as its bytes.
      const std::vector<char> tas(octets.begin(), octets.end());
      QString raison;
      EXPECT_FALSE(controle(QByteArrayView(tas.data(), octets.size()), LimitePixels, raison));
      EXPECT_FALSE(raison.isEmpty());
    }
}

// Every cut of a JPEG, at any byte, is refused: no prefix reaches Qt,
// which would fill the rest with grey.
TEST(ChargeImage, JpegCutAnywhereIsRefused) {
  for (const bool progressif : {false, true}) {
    const QByteArray entier = JpegDetaille(progressif);
    QImage image;
    QString raison;
    ASSERT_TRUE(ChargeImageMemoire(entier, TExtension::Jpeg, image, raison)) << raison.toStdString();
    for (qsizetype n = 1; n < entier.size(); ++n) {
      SCOPED_TRACE((progressif ? "progressive, " : "baseline, ") + std::to_string(n) + " bytes");
      ASSERT_FALSE(ChargeImageMemoire(entier.left(n), TExtension::Jpeg, image, raison));
      EXPECT_TRUE(raison.startsWith(QStringLiteral("données JPEG")) ||
                  raison.startsWith(QStringLiteral("en-tête JPEG")) ||
                  raison == QStringLiteral("ce n'est pas une image (contenu non reconnu)"))
          << raison.toStdString();
    }
  }
}

// Bytes after the end marker are no part of the picture; readers ignore them.
TEST(ChargeImage, JpegFollowedByOtherBytesReads) {
  QImage image;
  QString raison;
  ASSERT_TRUE(ChargeImageMemoire(JpegValide() + QByteArray(100, 'x'), TExtension::Jpeg, image, raison))
      << raison.toStdString();
  VerifiePixels(image, PixelsBlocs());
}

// Loads in several threads at once while another thread logs: each load is
// refused for its own decoder's warnings, the other thread's messages all
// reach the handler that was installed before, and that handler is back
// afterwards.
TEST(ChargeImage, LoadsInThreadsLeaveOtherMessagesAlone) {
  static std::atomic<int> recus{0};
  const QtMessageHandler compteur = [](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (m == QStringLiteral("autre fil")) ++recus;
  };
  const auto& table = CasCasses();
  const auto corrompu = std::find_if(table.begin(), table.end(), [](const TCasCasse& c) {
    return std::string_view(c.Nom) == "jpeg_balayage_corrompu";
  });
  ASSERT_NE(corrompu, table.end());
  const QByteArray octets = corrompu->Contenu();
  const QtMessageHandler avant = qInstallMessageHandler(compteur);
  std::atomic<int> refuses{0};
  std::vector<std::thread> fils;
  for (int f = 0; f < 4; ++f)
    fils.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        QImage image;
        QString raison;
        if (!ChargeImageMemoire(octets, TExtension::Jpeg, image, raison) &&
            raison.contains(QStringLiteral("le décodage a signalé")))
          ++refuses;
      }
    });
  fils.emplace_back([] {
    for (int k = 0; k < 2000; ++k) qWarning("autre fil");
  });
  for (std::thread& f : fils) f.join();
  const QtMessageHandler apres = qInstallMessageHandler(avant);
  EXPECT_EQ(refuses, 200);
  EXPECT_EQ(recus, 2000);
  EXPECT_EQ(apres, compteur);
}

}  // namespace
}  // namespace traject::test
